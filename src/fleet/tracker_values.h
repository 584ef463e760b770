#pragma once
// The list of trackers a fleet job takes its per-tracker values from: the per-tracker values file
// (tracker_csv.h) whose columns are "Serial", "PIN", "TelNum" and any setting a profile holds, by
// its profile key, and whose values pass the same checks as a profile's. An empty value gives
// nothing: the setting keeps what the profile or the tracker gave it.

#include <filesystem>
#include <span>
#include <string_view>

#include "config/tracker_fields.h"
#include "fleet/tracker_csv.h"

namespace pelicon::fleet {

// The columns a list may have besides "Serial": the profile keys of the PIN, the phone number and
// every setting a profile holds.
std::span<const std::string_view> TrackerColumns();

// Reads a list and checks every value; a bad one refuses the whole list, with its line.
TrackerCsvResult ReadTrackerValues(std::string_view bytes);
TrackerCsvResult LoadTrackerValues(const std::filesystem::path& path);

// Puts the values a row gives (those not empty) into `fields`, in the order of the declarations; an
// input left without a mode is an ordinary input.
void ApplyTrackerRow(const TrackerRow& row, config::TrackerFields& fields);

}  // namespace pelicon::fleet
