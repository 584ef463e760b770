#pragma once
// One simulated tracker as its bus and its ports share it: the firmware, the record of the port
// calls, and the switches that make calls fail.

#include <functional>
#include <map>
#include <string>

#include "device/ftdi.h"
#include "sim/port_record.h"
#include "sim/tracker_model.h"

namespace pelicon::sim {

struct SimDevice {
  explicit SimDevice(TrackerSetup setup) : model(std::move(setup)) {}

  TrackerModel model;
  PortRecord record;
  device::FtStatus open_failure = device::kFtOk;  // what Open answers while not kFtOk
  // Port calls by name ("SetDivisor", "Read" ...) that answer a failing status.
  std::map<std::string, device::FtStatus, std::less<>> call_failures;
};

}  // namespace pelicon::sim
