#pragma once
// Simulated trackers and their faults written as text, the way a command line or an environment
// variable gives them, and the bytes a tracker received written readably.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/faults.h"
#include "sim/tracker_model.h"

namespace pelicon::sim {

// A fault waiting for a command.
struct FaultOrder {
  std::string command;
  Fault fault;
  int times = 1;
};

// "COMMAND=KIND[:TIMES]": KIND is silence, short (one byte missing), short-N (N bytes missing),
// garbage or refusal; TIMES is a count from 1 or "always" (1 when left out). COMMAND is the name of a
// command the tracker knows, spelt exactly (GSM_GET_APN), so that a fault never waits for a command
// that will not come. Nothing when the text does not say that; `error`, when given, then tells why.
std::optional<FaultOrder> ParseFaultOrder(std::string_view text, std::string* error = nullptr);

// Trackers separated by ";", each "SERIAL[:DESCRIPTION[:VERSION[:filled|unset]]]"; what is left out
// is as in TrackerSetup. Empty entries are skipped. Nothing, with the reason in `error`, when an
// entry is malformed or a serial string comes twice.
std::optional<std::vector<TrackerSetup>> ParseTrackerList(std::string_view text, std::string* error);

// One line of readable text for any bytes: printable ASCII as it is, "\" doubled, any other byte as
// \xHH (capital hex digits).
std::string EscapeBytes(std::string_view bytes);

}  // namespace pelicon::sim
