#pragma once
// Reading a tracker as the window does when detection takes it up: the reading operation of the
// device library, run up to five times a second apart until one ends well.

#include <optional>
#include <string>
#include <vector>

#include "cli/attached_devices.h"
#include "cli/environment.h"
#include "cli/progress.h"
#include "config/settings_table.h"
#include "config/tracker_fields.h"
#include "device/ftdi.h"

namespace pelicon::cli {

struct TrackerReading {
  bool ok = false;
  std::string failure;  // UTF-8: what the last run ended with, when none ended well
  std::optional<int> firmware_version;
  config::TrackerFields fields;  // of the run that ended well
  std::vector<config::SettingId> unset;       // reported as never set
  std::vector<config::SettingId> unanswered;  // whose step gave up while the read went on
};

TrackerReading ReadTracker(device::FtdiBus& bus, const AttachedDevice& tracker,
                           const Environment& env, Progress& progress);

// The settings a reading shows, in the order of their declarations: those the tracker was asked
// for at its firmware version and answered.
std::vector<config::SettingId> ShownSettings(const TrackerReading& reading);

// "3.6" for the firmware version 36.
std::string FirmwareText(int firmware_version);

}  // namespace pelicon::cli
