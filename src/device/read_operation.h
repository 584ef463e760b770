#pragma once
// Reading the tracker: the firmware version, then every setting in a fixed order, into the fields.

#include <optional>

#include "config/tracker_fields.h"
#include "device/clock.h"
#include "device/feedback.h"
#include "device/link.h"

namespace pelicon::device {

// Which controls the firmware version enables.
struct VersionGates {
  bool inputs_panel = false;          // Panel1 (and its window colour), from 21
  bool analog_and_counter_time = false;  // AnalogTime, CounterTime, from 30
  bool counters_and_akk_number = false;  // CheckBox1, CheckBox2, AkkNumber, from 33
  bool periodic_and_voice = false;       // TempBox1, TempBox2, TelUp1, TelUp2, from 36
};
VersionGates GatesFor(int firmware_version);

struct ReadOutcome {
  bool ok = false;
  // major * 10 + minor, when the version reply was understood.
  std::optional<int> firmware_version;
  // Whether the recording-method reply was taken (the window then relabels the period field).
  bool write_method_read = false;
};

// Opens the link, reads, closes it. Settings read go into `fields` as they arrive, so a read that
// stops part-way leaves what it got. Status texts, colours and tones go to `feedback`.
ReadOutcome ReadConfiguration(Link& link, Clock& clock, Feedback& feedback,
                              config::TrackerFields& fields);

}  // namespace pelicon::device
