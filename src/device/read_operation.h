#pragma once
// Reading the tracker: the firmware version, then the settings of read_steps.h in their order,
// into the fields.

#include <optional>
#include <stop_token>
#include <vector>

#include "config/settings_table.h"
#include "config/tracker_fields.h"
#include "device/clock.h"
#include "device/feedback.h"
#include "device/link.h"

namespace pelicon::device {

struct ReadOutcome {
  bool ok = false;
  // major * 10 + minor, when the version reply was understood.
  std::optional<int> firmware_version;
  // The version as the tracker names it ("RIZE-3.6g"), when the version reply was understood.
  text::Cp1251String firmware_name;
  // Whether the recording-method reply was taken (the window then relabels the period field).
  bool write_method_read = false;
  // The read was stopped through its stop token (ok is false): the link is closed and the status
  // line says how far it had got.
  bool cancelled = false;
  // Settings the tracker reported as never set (an empty marker or an all-ones number): their
  // fields were kept, or emptied where the step says so.
  std::vector<config::SettingId> unset;
  // Settings of steps that gave up and let the read go on: their fields were kept.
  std::vector<config::SettingId> unanswered;
};

// Opens the link, reads, closes it. Settings read go into `fields` as they arrive, so a read that
// stops part-way leaves what it got. Status texts, colours, progress and tones go to `feedback`.
// A stop requested through `stop` ends the read at the next exchange boundary.
ReadOutcome ReadConfiguration(Link& link, Clock& clock, Feedback& feedback,
                              config::TrackerFields& fields, std::stop_token stop = {});

}  // namespace pelicon::device
