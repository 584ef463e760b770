#pragma once
// The program's defaults and last choices kept in the settings file: one value per key, with the
// value a missing key reads as, loaded when the window is first shown and saved at exit. The keys
// of tracker settings are those of their declarations (config/settings_table.h); the file's other
// keys are the program's own: the operator and the last database.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/setting_values.h"
#include "config/tracker_fields.h"
#include "settings/ini_file.h"
#include "text/cp1251.h"

namespace pelicon::settings {

// Shown in a message box when a key cannot be written; %s is the file's path.
constexpr std::string_view kUnableToWriteFormat = "Unable to write to %s";
std::string UnableToWriteMessage(std::string_view path);

// The operator the window's presets come from: "NET" "Operator", the OperatorList entry from 0
// "МТС" to 4 "Другой", or -1 for none.
inline constexpr config::IniKey kOperatorKey = {"NET", "Operator"};
inline constexpr std::int32_t kOperatorCount = 5;

// What the key of every tracker setting reads as when it is missing.
config::SettingValues TrackerSettingDefaults();

struct SettingsValues {
  // Every tracker setting that has a key in the file; each holds what its key reads as when
  // missing. (The others keep their empty values.)
  config::SettingValues tracker = TrackerSettingDefaults();
  // "NET": the OperatorList entry: 0 "МТС" ... 4 "Другой", -1 none.
  std::int32_t Operator = 4;
  // "FILE"
  text::Cp1251String LastRoziDB;  // full path of the last database file
  std::string LastRoziDBUtf8;     // the same path as UTF-8, kept only when code page 1251 lacks
                                  // some of its characters (see last_database.h)
  // "MISC": a write is followed by a read that checks what the tracker took (0: not checked).
  // Written to the file only when it is 0 or the file has it already.
  std::int32_t Verify = 1;

  bool operator==(const SettingsValues&) const = default;
};

// Every key; a missing key or a value that does not parse keeps the default.
SettingsValues LoadSettings(const IniFile& ini);

// Writes every key, one write each, in the order the program has always saved them (so a new file
// gets its sections in that order: APN, SERVER, DEVICE, FILE, NET, MISC; a key of a setting
// declared since follows them), then forces the file to the disk. Stops at the first key that
// cannot be written and returns false; the keys after it are not written. "LastRoziDBUtf8" is
// written only when it holds a path or the file has it already, so that it never stays behind with
// an old path.
bool SaveSettings(IniFile& ini, const SettingsValues& values);

// SaveSettings; when the file cannot be written (its folder or its disk is read-only, it is not a
// regular file) and `copy` names another file, the whole file is saved as `copy` instead, its
// folder made when missing. `ini.Path()` tells where the values went, or the last file that failed.
bool SaveSettingsOrCopy(IniFile& ini, const SettingsValues& values,
                        const std::filesystem::path& copy);

// Puts the tracker settings the file keeps into `fields`, in the order of their declarations (so a
// file with both counter modes of an input on gives the periodic one, declared after).
void PutIntoFields(const SettingsValues& values, config::TrackerFields& fields);

// Takes the tracker settings the file keeps from `fields`.
void TakeFromFields(SettingsValues& values, const config::TrackerFields& fields);

}  // namespace pelicon::settings
