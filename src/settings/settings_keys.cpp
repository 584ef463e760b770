/*
 * Maps the settings file's keys to SettingsValues: tracker settings come from config::kSettings
 * and are read or written by their value kind, and the program's own keys come from kOwnKeys
 * through member pointers. LoadSettings reads each key with the value it already holds as the
 * default, so a missing key keeps its default. SaveSettings writes the keys named in kSaveOrder
 * first, then the tracker keys not listed there; it stops at the first failed write and forces the
 * file to the disk last. SaveSettingsOrCopy repeats the whole save at another path after a
 * failure.
 */
#include "settings/settings_keys.h"

#include <array>
#include <system_error>
#include <type_traits>
#include <variant>

namespace pelicon::settings {
namespace {

using config::IniKey;
using config::SettingDecl;
using config::ValueKind;

using OwnMember = std::variant<text::Cp1251String SettingsValues::*, std::string SettingsValues::*,
                               std::int32_t SettingsValues::*>;

// A key of the program's own: its type is the member's.
struct OwnKey {
  IniKey key;
  // The member's type picks ReadString or ReadInteger in ReadOwn and WriteOwn.
  OwnMember member;
  // Written only when it holds something else than a missing key reads as, or the file has the
  // key already.
  bool only_when_needed = false;
};

// The keys marked true are skipped on save while the file lacks them and they equal a default
// SettingsValues; Operator and LastRoziDB are written every time.
constexpr std::array<OwnKey, 4> kOwnKeys = {{
    {kOperatorKey, &SettingsValues::Operator},
    {{"FILE", "LastRoziDB"}, &SettingsValues::LastRoziDB},
    {{"FILE", "LastRoziDBUtf8"}, &SettingsValues::LastRoziDBUtf8, true},
    {{"MISC", "Verify"}, &SettingsValues::Verify, true},
}};

// The order in which the program has always saved its keys, by key name; the keys added since
// follow.
constexpr std::array<std::string_view, 31> kSaveOrder = {
    "ApnDef", "UserDef", "PasswordDef",                                  // APN
    "ServPassDef", "IP", "Port",                                         // SERVER
    "PeriodSendDef", "PeriodDef",                                        // DEVICE
    "LastRoziDB", "LastRoziDBUtf8",                                      // FILE
    "Operator", "USSD",                                                  // NET
    "SMS1", "SMS2", "COUNT1", "COUNT2", "TEMP1", "TEMP2", "GPRS1", "GPRS2",  // DEVICE
    "InputBox1", "InputBox2",
    "TelNum1", "TelNum2", "AkkNumber", "TelUp1", "TelUp2", "AnalogTime", "CounterTime",
    "UnRead",                                                            // MISC
    "Verify",
};

// The key of a name: a tracker setting's, or one of the program's own.
struct Key {
  // At most one of the two is set; both stay null when the name is neither kind of key.
  const SettingDecl* setting = nullptr;
  const OwnKey* own = nullptr;
};

// Tracker declarations are searched first, so a name used by both kinds resolves to the tracker
// setting. SaveSettings passes only names from kSaveOrder, which the static_assert below proves
// are all keys, so the result is never empty there.
Key FindKey(std::string_view name) {
  for (const SettingDecl& setting : config::kSettings) {
    if (setting.settings_key.key == name) return {.setting = &setting};
  }
  for (const OwnKey& own : kOwnKeys) {
    if (own.key.key == name) return {.own = &own};
  }
  return {};
}

// The same search as FindKey, but constexpr, so the consteval check can use it.
constexpr bool IsKey(std::string_view name) {
  for (const SettingDecl& setting : config::kSettings) {
    if (setting.settings_key.key == name) return true;
  }
  for (const OwnKey& own : kOwnKeys) {
    if (own.key.key == name) return true;
  }
  return false;
}

constexpr bool InSaveOrder(std::string_view name) {
  for (const std::string_view saved : kSaveOrder) {
    if (saved == name) return true;
  }
  return false;
}

// The order names keys of the file, each once; the program's own keys are all in it.
consteval bool SaveOrderNamesKeysOnce() {
  // Each name must be a key and must not repeat an earlier name.
  for (std::size_t i = 0; i < kSaveOrder.size(); ++i) {
    if (!IsKey(kSaveOrder[i])) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kSaveOrder[j] == kSaveOrder[i]) return false;
    }
  }
  // Every own key must be listed, because SaveSettings writes own keys only through kSaveOrder;
  // its second loop covers tracker settings alone.
  for (const OwnKey& own : kOwnKeys) {
    if (!InSaveOrder(own.key.key)) return false;
  }
  return true;
}
// Editing kSaveOrder or kOwnKeys into a broken state stops the build here.
static_assert(SaveOrderNamesKeysOnce());

// A number as the file holds it; 0 when there is none.
std::int32_t FileNumber(std::string_view text) { return ParseIniInteger(text).value_or(0); }

// `missing` holds the alternative for the setting's kind, so the std::get in each case matches. It
// is also what comes back when the key is missing or, for flags and entries, not a number.
config::SettingValue ReadSetting(const IniFile& ini, const SettingDecl& setting,
                                 const config::SettingValue& missing) {
  const IniKey& key = setting.settings_key;
  switch (config::KindOf(setting.id)) {
    case ValueKind::kText:
      return text::Cp1251String(
          ini.ReadString(key.section, key.key, std::get<text::Cp1251String>(missing).view()));
    case ValueKind::kFlag:
      return ini.ReadBool(key.section, key.key, std::get<bool>(missing));
    case ValueKind::kEntry:
      return ini.ReadInteger(key.section, key.key, std::get<std::int32_t>(missing));
  }
  // Reached only for a kind outside the three cases.
  return missing;
}

// The value is taken by the accessor of the setting's kind; false when the file write fails.
bool WriteSetting(IniFile& ini, const SettingDecl& setting, const config::SettingValues& values) {
  const IniKey& key = setting.settings_key;
  switch (config::KindOf(setting.id)) {
    case ValueKind::kText:
      return ini.WriteString(key.section, key.key, values.Text(setting.id).view());
    case ValueKind::kFlag:
      return ini.WriteBool(key.section, key.key, values.Flag(setting.id));
    case ValueKind::kEntry:
      return ini.WriteInteger(key.section, key.key, values.Entry(setting.id));
  }
  return false;
}

// The member's current value is the default, so a missing key leaves it as it was.
void ReadOwn(const IniFile& ini, const OwnKey& own, SettingsValues& values) {
  std::visit(
      [&](auto member) {
        auto& field = values.*member;
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, text::Cp1251String>) {
          field = text::Cp1251String(ini.ReadString(own.key.section, own.key.key, field.view()));
        } else if constexpr (std::is_same_v<Field, std::string>) {
          field = ini.ReadString(own.key.section, own.key.key, field);
        } else {
          field = ini.ReadInteger(own.key.section, own.key.key, field);
        }
      },
      own.member);
}

// For a marked key that the file lacks, the value is compared with a freshly built SettingsValues;
// equal counts as success with nothing written. For example, Verify 1 is skipped while Verify 0 is
// written.
bool WriteOwn(IniFile& ini, const OwnKey& own, const SettingsValues& values) {
  if (own.only_when_needed && !ini.ReadValue(own.key.section, own.key.key)) {
    const SettingsValues missing;
    const bool as_missing =
        std::visit([&](auto member) { return values.*member == missing.*member; }, own.member);
    if (as_missing) return true;
  }
  return std::visit(
      [&](auto member) {
        const auto& field = values.*member;
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, text::Cp1251String>) {
          return ini.WriteString(own.key.section, own.key.key, field.view());
        } else if constexpr (std::is_same_v<Field, std::string>) {
          return ini.WriteString(own.key.section, own.key.key, field);
        } else {
          return ini.WriteInteger(own.key.section, own.key.key, field);
        }
      },
      own.member);
}

// Tracker settings write from values.tracker, own keys from their members.
bool WriteKey(IniFile& ini, const Key& key, const SettingsValues& values) {
  return key.setting != nullptr ? WriteSetting(ini, *key.setting, values.tracker)
                                : WriteOwn(ini, *key.own, values);
}

}  // namespace

// Replaces the first "%s" with the path, so "/tmp/a.ini" gives "Unable to write to /tmp/a.ini".
std::string UnableToWriteMessage(std::string_view path) {
  const std::size_t at = kUnableToWriteFormat.find("%s");
  std::string message(kUnableToWriteFormat.substr(0, at));
  message += path;
  message += kUnableToWriteFormat.substr(at + 2);
  return message;
}

// Each keyed setting's settings_default text is read the way the file would be read: text as
// bytes, and entries through ParseIniInteger with 0 when it does not parse. A flag is a number
// other than 0, so "$10" gives 16 and true, and "abc" gives 0 and false.
config::SettingValues TrackerSettingDefaults() {
  config::SettingValues defaults;
  for (const SettingDecl& setting : config::kSettings) {
    if (setting.settings_key.empty()) continue;
    switch (config::KindOf(setting.id)) {
      case ValueKind::kText:
        defaults.Set(setting.id, text::Cp1251String(setting.settings_default));
        break;
      case ValueKind::kFlag:
        defaults.Set(setting.id, FileNumber(setting.settings_default) != 0);
        break;
      case ValueKind::kEntry:
        defaults.Set(setting.id, FileNumber(setting.settings_default));
        break;
    }
  }
  return defaults;
}

SettingsValues LoadSettings(const IniFile& ini) {
  SettingsValues values;
  for (const SettingDecl& setting : config::kSettings) {
    if (setting.settings_key.empty()) continue;
    // The current value, starting from TrackerSettingDefaults, is the default for the read.
    values.tracker.Set(setting.id, ReadSetting(ini, setting, values.tracker[setting.id]));
  }
  // The own keys are read after the tracker keys, each over its member's initial value.
  for (const OwnKey& own : kOwnKeys) ReadOwn(ini, own, values);
  return values;
}

bool SaveSettings(IniFile& ini, const SettingsValues& values) {
  // kSaveOrder comes first, so a new file gets its sections in the program's usual order.
  for (const std::string_view name : kSaveOrder) {
    if (!WriteKey(ini, FindKey(name), values)) return false;
  }
  for (const SettingDecl& setting : config::kSettings) {
    // Skips settings without a key and keys the first loop already wrote.
    if (setting.settings_key.empty() || InSaveOrder(setting.settings_key.key)) continue;
    if (!WriteSetting(ini, setting, values.tracker)) return false;
  }
  // Reached only after every write succeeded; the flush result becomes the save's result.
  return ini.FlushToDisk();
}

bool SaveSettingsOrCopy(IniFile& ini, const SettingsValues& values,
                        const std::filesystem::path& copy) {
  if (SaveSettings(ini, values)) return true;
  // With no copy path, or with a copy that is the very file that just failed, there is nowhere
  // else to try.
  if (copy.empty() || copy == ini.Path()) return false;
  std::error_code error;
  // The error is ignored; a folder still missing makes the second save fail instead.
  std::filesystem::create_directories(copy.parent_path(), error);
  // The retry's writes go to `copy`; ini.Path() names it afterwards whether or not the retry
  // succeeds.
  ini.MoveTo(copy);
  return SaveSettings(ini, values);
}

// Settings without a key leave their fields untouched.
void PutIntoFields(const SettingsValues& values, config::TrackerFields& fields) {
  for (const SettingDecl& setting : config::kSettings) {
    if (!setting.settings_key.empty()) {
      config::SetSetting(fields, setting.id, values.tracker[setting.id]);
    }
  }
}

// Settings without a key keep their value in values.tracker.
void TakeFromFields(SettingsValues& values, const config::TrackerFields& fields) {
  for (const SettingDecl& setting : config::kSettings) {
    if (!setting.settings_key.empty()) {
      values.tracker.Set(setting.id, config::GetSetting(fields, setting.id));
    }
  }
}

}  // namespace pelicon::settings
