/*
 * Reads the per-tracker values file with the PIN, the phone and the profile settings as its
 * allowed columns. Every non-empty value is then checked with ParseFileValue before the table is
 * handed out. ApplyTrackerRow later puts a row's values into tracker fields. Both sides choose
 * columns with IsColumn over the same settings table, so a column the reader accepts is one
 * ApplyTrackerRow looks up.
 */
#include "fleet/tracker_values.h"

#include <vector>

#include "config/settings_table.h"
#include "fleet/line_message.h"
#include "fleet/profile.h"
#include "fleet/setting_text.h"

namespace pelicon::fleet {
namespace {

bool IsColumn(const config::SettingDecl& setting) {
  return setting.id == config::SettingId::kPin || setting.id == config::SettingId::kPhone ||
         Profile::Holds(setting.id);
}

// The setting a canonical column name (as the reader gives it) stands for.
const config::SettingDecl* SettingOf(std::string_view column) {
  for (const config::SettingDecl& setting : config::kSettings) {
    // The first column setting whose profile key equals the name exactly is taken; the reader has
    // already made the name canonical.
    if (IsColumn(setting) && setting.profile_key.key == column) return &setting;
  }
  return nullptr;
}

// Every value of the table, checked; the first bad one refuses it.
TrackerCsvResult Checked(TrackerCsvResult read) {
  if (!read.Ok()) return read;
  for (const auto& [serial, row] : read.table.rows) {
    for (const auto& [column, value] : row.values) {
      const config::SettingDecl* setting = SettingOf(column);
      // An empty value means "not given" and is not checked; a column with no setting is left
      // alone.
      if (setting == nullptr || value.empty()) continue;
      const FileValue parsed = ParseFileValue(setting->id, value.view());
      if (parsed.value) continue;
      TrackerCsvResult refused;
      refused.error_line = row.line;
      // Only the first bad value is reported, with the line its row began on. Rows are visited in
      // serial order, not file order.
      refused.error = LineMessage(row.line, text::Cp1251(column + ": значение «") + value +
                                                text::Cp1251("» " + parsed.problem));
      return refused;
    }
  }
  return read;
}

}  // namespace

std::span<const std::string_view> TrackerColumns() {
  // Built once on the first call; the returned span stays valid because the vector is a
  // function-local static.
  static const std::vector<std::string_view> columns = [] {
    std::vector<std::string_view> keys;
    for (const config::SettingDecl& setting : config::kSettings) {
      if (IsColumn(setting)) keys.push_back(setting.profile_key.key);
    }
    return keys;
  }();
  return columns;
}

TrackerCsvResult ReadTrackerValues(std::string_view bytes) {
  return Checked(ReadTrackerCsv(bytes, TrackerColumns()));
}

TrackerCsvResult LoadTrackerValues(const std::filesystem::path& path) {
  return Checked(LoadTrackerCsv(path, TrackerColumns()));
}

void ApplyTrackerRow(const TrackerRow& row, config::TrackerFields& fields) {
  for (const config::SettingDecl& setting : config::kSettings) {
    if (!IsColumn(setting)) continue;
    const auto value = row.values.find(std::string(setting.profile_key.key));
    // Empty values are skipped so the setting keeps what it already had; a value ParseFileValue
    // refuses is skipped too.
    if (value == row.values.end() || value->second.empty()) continue;
    if (const FileValue parsed = ParseFileValue(setting.id, value->second.view()); parsed.value) {
      config::SetSetting(fields, setting.id, *parsed.value);
    }
  }
  // Runs after every value is set, so it sees the inputs the row gave.
  config::MakeModelessInputsOrdinary(fields);
}

}  // namespace pelicon::fleet
