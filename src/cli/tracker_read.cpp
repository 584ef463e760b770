/*
 * Reads one tracker's configuration with device::ReadWithRetries. Each run starts from fresh
 * fields that hold only the serial caption, and the version, unset and unanswered lists are taken
 * from the last run. ShownSettings filters the settings table with these results, and FirmwareText
 * formats a version number.
 */
#include "cli/tracker_read.h"

#include <algorithm>

#include "cli/output.h"
#include "cli/tracker_feedback.h"
#include "device/detection.h"
#include "device/link.h"
#include "device/read_operation.h"

namespace pelicon::cli {

TrackerReading ReadTracker(device::FtdiBus& bus, const AttachedDevice& tracker,
                           const Environment& env, Progress& progress) {
  device::Link link(bus);
  link.SetTarget(tracker.serial_string);
  TrackerFeedback feedback(progress, env.tr, SerialText(tracker.serial));
  TrackerReading reading;
  reading.ok = device::ReadWithRetries(env.clock, [&](std::uint32_t run) {
    // The run is shown as a count out of device::kReadAttempts.
    feedback.StartRun({run, device::kReadAttempts});
    // Resetting the fields keeps a failed run's values out of the next run.
    reading.fields = config::TrackerFields();
    reading.fields.serial_number = device::SerialCaption(tracker.serial);
    const device::ReadOutcome outcome =
        device::ReadConfiguration(link, env.clock, feedback, reading.fields);
    reading.firmware_version = outcome.firmware_version;
    reading.unset = outcome.unset;
    reading.unanswered = outcome.unanswered;
    return outcome.ok;
  });
  // LastFailure holds only the last run's failure, because StartRun clears it.
  if (!reading.ok) reading.failure = feedback.LastFailure();
  return reading;
}

std::vector<config::SettingId> ShownSettings(const TrackerReading& reading) {
  std::vector<config::SettingId> shown;
  // Without a firmware version, no setting can be judged, so none is shown.
  if (!reading.firmware_version) return shown;
  for (const config::SettingDecl& setting : config::kSettings) {
    if (!config::IsRead(setting.id) || !config::SupportedBy(setting.id, *reading.firmware_version)) {
      continue;
    }
    if (std::ranges::find(reading.unanswered, setting.id) != reading.unanswered.end()) continue;
    shown.push_back(setting.id);
  }
  return shown;
}

std::string FirmwareText(int firmware_version) {
  // For example, 105 gives "10.5".
  return std::to_string(firmware_version / 10) + "." + std::to_string(firmware_version % 10);
}

}  // namespace pelicon::cli
