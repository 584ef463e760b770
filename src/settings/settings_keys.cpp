#include "settings/settings_keys.h"

#include <array>
#include <system_error>
#include <type_traits>
#include <variant>

namespace pelicon::settings {
namespace {

using Member = std::variant<std::string SettingsValues::*, bool SettingsValues::*,
                            std::int32_t SettingsValues::*>;

struct SettingKey {
  std::string_view section;
  std::string_view key;
  Member member;  // its type is the value's type in the file
  // Written only when it has a value or the file has the key already.
  bool only_when_needed = false;
};

using S = SettingsValues;

// In the order the window loads them.
constexpr std::array<SettingKey, 30> kKeys = {{
    {"APN", "ApnDef", &S::ApnDef},
    {"APN", "UserDef", &S::UserDef},
    {"APN", "PasswordDef", &S::PasswordDef},
    {"SERVER", "ServPassDef", &S::ServPassDef},
    {"SERVER", "IP", &S::IP},
    {"SERVER", "Port", &S::Port},
    {"DEVICE", "PeriodSendDef", &S::PeriodSendDef},
    {"DEVICE", "PeriodDef", &S::PeriodDef},
    {"DEVICE", "SMS1", &S::SMS1},
    {"DEVICE", "SMS2", &S::SMS2},
    {"DEVICE", "COUNT1", &S::COUNT1},
    {"DEVICE", "COUNT2", &S::COUNT2},
    {"DEVICE", "TEMP1", &S::TEMP1},
    {"DEVICE", "TEMP2", &S::TEMP2},
    {"DEVICE", "GPRS1", &S::GPRS1},
    {"DEVICE", "GPRS2", &S::GPRS2},
    {"DEVICE", "InputBox1", &S::InputBox1},
    {"DEVICE", "InputBox2", &S::InputBox2},
    {"DEVICE", "TelNum1", &S::TelNum1},
    {"DEVICE", "TelNum2", &S::TelNum2},
    {"DEVICE", "AnalogTime", &S::AnalogTime},
    {"DEVICE", "CounterTime", &S::CounterTime},
    {"MISC", "UnRead", &S::UnRead},
    {"DEVICE", "AkkNumber", &S::AkkNumber},
    {"DEVICE", "TelUp1", &S::TelUp1},
    {"DEVICE", "TelUp2", &S::TelUp2},
    {"NET", "USSD", &S::USSD},
    {"NET", "Operator", &S::Operator},
    {"FILE", "LastRoziDB", &S::LastRoziDB},
    {"FILE", "LastRoziDBUtf8", &S::LastRoziDBUtf8, true},
}};

// The order of saving, by key name.
constexpr std::array<std::string_view, 30> kSaveOrder = {
    "ApnDef", "UserDef", "PasswordDef",                                  // APN
    "ServPassDef", "IP", "Port",                                         // SERVER
    "PeriodSendDef", "PeriodDef",                                        // DEVICE
    "LastRoziDB", "LastRoziDBUtf8",                                      // FILE
    "Operator", "USSD",                                                  // NET
    "SMS1", "SMS2", "COUNT1", "COUNT2", "TEMP1", "TEMP2", "GPRS1", "GPRS2",  // DEVICE
    "InputBox1", "InputBox2",
    "TelNum1", "TelNum2", "AkkNumber", "TelUp1", "TelUp2", "AnalogTime", "CounterTime",
    "UnRead",                                                            // MISC
};

constexpr const SettingKey* FindKey(std::string_view name) {
  for (const SettingKey& key : kKeys) {
    if (key.key == name) return &key;
  }
  return nullptr;
}

// Every key is saved exactly once.
consteval bool SaveOrderNamesEveryKeyOnce() {
  for (std::size_t i = 0; i < kSaveOrder.size(); ++i) {
    if (FindKey(kSaveOrder[i]) == nullptr) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kSaveOrder[j] == kSaveOrder[i]) return false;
    }
  }
  return true;
}
static_assert(SaveOrderNamesEveryKeyOnce());

}  // namespace

std::string UnableToWriteMessage(std::string_view path) {
  const std::size_t at = kUnableToWriteFormat.find("%s");
  std::string message(kUnableToWriteFormat.substr(0, at));
  message += path;
  message += kUnableToWriteFormat.substr(at + 2);
  return message;
}

SettingsValues LoadSettings(const IniFile& ini) {
  SettingsValues values;
  for (const SettingKey& key : kKeys) {
    std::visit(
        [&](auto member) {
          auto& field = values.*member;
          using Field = std::remove_reference_t<decltype(field)>;
          if constexpr (std::is_same_v<Field, std::string>) {
            field = ini.ReadString(key.section, key.key, field);
          } else if constexpr (std::is_same_v<Field, bool>) {
            field = ini.ReadBool(key.section, key.key, field);
          } else {
            field = ini.ReadInteger(key.section, key.key, field);
          }
        },
        key.member);
  }
  return values;
}

bool SaveSettings(IniFile& ini, const SettingsValues& values) {
  for (const std::string_view name : kSaveOrder) {
    const SettingKey& key = *FindKey(name);
    if (key.only_when_needed && !ini.ReadValue(key.section, key.key)) {
      const auto* text = std::get_if<std::string SettingsValues::*>(&key.member);
      if (text != nullptr && (values.**text).empty()) continue;
    }
    const bool written = std::visit(
        [&](auto member) {
          const auto& field = values.*member;
          using Field = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<Field, std::string>) {
            return ini.WriteString(key.section, key.key, field);
          } else if constexpr (std::is_same_v<Field, bool>) {
            return ini.WriteBool(key.section, key.key, field);
          } else {
            return ini.WriteInteger(key.section, key.key, field);
          }
        },
        key.member);
    if (!written) return false;
  }
  return ini.FlushToDisk();
}

bool SaveSettingsOrCopy(IniFile& ini, const SettingsValues& values,
                        const std::filesystem::path& copy) {
  if (SaveSettings(ini, values)) return true;
  if (copy.empty() || copy == ini.Path()) return false;
  std::error_code error;
  std::filesystem::create_directories(copy.parent_path(), error);
  ini.MoveTo(copy);
  return SaveSettings(ini, values);
}

}  // namespace pelicon::settings
