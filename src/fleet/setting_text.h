#pragma once
// A setting's value as files write it and as messages show it. In a file (a profile, a list of
// trackers) a text is its code page 1251 bytes, a flag "1" or "0", a list entry its number (-1:
// none), as the settings file has them; a value read from a file passes the same checks as a value
// typed into the window (device/value_checks.h).

#include <optional>
#include <string>
#include <string_view>

#include "config/setting_values.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

struct FileValue {
  std::optional<config::SettingValue> value;
  std::string problem;  // UTF-8, to follow "значение «...»"; empty when there is a value
};

// The value of a file's text for the setting, or why it is none.
FileValue ParseFileValue(config::SettingId id, std::string_view cp1251);

// The text a file holds for the value (code page 1251 bytes).
std::string FileValueText(config::SettingId id, const config::SettingValue& value);

// The value as a message shows it: a text as it is, a flag "да" or "нет", an entry its caption.
text::Cp1251String ShownValue(config::SettingId id, const config::SettingValue& value);

// The name the user knows the setting by.
text::Cp1251String Caption(config::SettingId id);

}  // namespace pelicon::fleet
