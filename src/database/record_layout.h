#pragma once
// The settings a database record keeps, in the order of a record line, each with its value in
// RecordValues; the key of each field is its setting's record key (config/settings_table.h) and
// "=". Loading, saving and the list's lines work from these tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/settings_table.h"
#include "database/device_record.h"

namespace pelicon::database {

struct RecordField {
  config::SettingId setting;
  std::string_view RecordValues::*text = nullptr;  // a text,
  std::int32_t RecordValues::*number = nullptr;    // or a number
  // The room a line's value has, its terminator included: the record's field, or 7 for a number.
  std::size_t width = 0;
  // The end of the value is looked for only once it is this long (a password always has 8).
  std::size_t minimum_length = 0;
};

// The fields of a record line after the serial number, in the order the program writes them.
inline constexpr std::array<RecordField, 11> kRecordLine = {{
    {.setting = config::SettingId::kServerPassword,
     .text = &RecordValues::ServerPassword,
     .width = sizeof(DeviceRecord::ServerPassword),
     .minimum_length = 8},
    {.setting = config::SettingId::kPhone,
     .text = &RecordValues::TelNumber,
     .width = sizeof(DeviceRecord::TelNumber)},
    {.setting = config::SettingId::kPin,
     .text = &RecordValues::Pin,
     .width = sizeof(DeviceRecord::Pin)},
    {.setting = config::SettingId::kRecordingPeriod,
     .number = &RecordValues::PeriodWrite,
     .width = 7},
    {.setting = config::SettingId::kSendingPeriod, .number = &RecordValues::PeriodSend, .width = 7},
    {.setting = config::SettingId::kApn,
     .text = &RecordValues::ApnName,
     .width = sizeof(DeviceRecord::ApnName)},
    {.setting = config::SettingId::kApnUser,
     .text = &RecordValues::ApnUser,
     .width = sizeof(DeviceRecord::ApnUser)},
    {.setting = config::SettingId::kApnPassword,
     .text = &RecordValues::ApnPassword,
     .width = sizeof(DeviceRecord::ApnPassword)},
    {.setting = config::SettingId::kServerAddress,
     .text = &RecordValues::ServerIp,
     .width = sizeof(DeviceRecord::ServerIp)},
    {.setting = config::SettingId::kServerPort,
     .text = &RecordValues::ServerPort,
     .width = sizeof(DeviceRecord::ServerPort)},
    {.setting = config::SettingId::kUssd,
     .text = &RecordValues::UssdCode,
     .width = sizeof(DeviceRecord::UssdCode)},
}};

namespace layout {

// A key with its "=", in room of its own.
struct KeyText {
  std::array<char, 24> chars{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {chars.data(), size}; }
};

consteval std::array<KeyText, kRecordLine.size()> MakeKeyTexts() {
  std::array<KeyText, kRecordLine.size()> keys{};
  for (std::size_t i = 0; i < kRecordLine.size(); ++i) {
    const std::string_view key = config::Declaration(kRecordLine[i].setting).record_key;
    for (const char c : key) keys[i].chars[keys[i].size++] = c;
    keys[i].chars[keys[i].size++] = '=';
  }
  return keys;
}

inline constexpr std::array<KeyText, kRecordLine.size()> kKeyTexts = MakeKeyTexts();

}  // namespace layout

// The key of each field of kRecordLine, "=" included: "PASSWORD=", "TELNUM=", ...
inline constexpr std::array<std::string_view, kRecordLine.size()> kRecordKeys = [] {
  std::array<std::string_view, kRecordLine.size()> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = layout::kKeyTexts[i].view();
  return keys;
}();

// A column of the database list after the serial number: a setting of the record and the caption
// of its column.
struct ListColumn {
  config::SettingId setting;
  std::string_view caption;  // UTF-8
};

inline constexpr std::array<ListColumn, 11> kListColumns = {{
    {config::SettingId::kServerPassword, "Пароль"},
    {config::SettingId::kPhone, "Телефон"},
    {config::SettingId::kPin, "PIN"},
    {config::SettingId::kApn, "APN"},
    {config::SettingId::kApnUser, "APN User"},
    {config::SettingId::kApnPassword, "APN Password"},
    {config::SettingId::kServerAddress, "IP"},
    {config::SettingId::kServerPort, "Порт"},
    {config::SettingId::kUssd, "USSD"},
    {config::SettingId::kRecordingPeriod, "Т записи"},
    {config::SettingId::kSendingPeriod, "Т отсылки"},
}};

// The field of kRecordLine that keeps a setting.
constexpr const RecordField& FieldOf(config::SettingId setting) {
  for (const RecordField& field : kRecordLine) {
    if (field.setting == setting) return field;
  }
  return kRecordLine.front();
}

namespace layout {

constexpr bool InRecordLine(config::SettingId setting) {
  for (const RecordField& field : kRecordLine) {
    if (field.setting == setting) return true;
  }
  return false;
}

// A record line has a field for every setting with a record key, each once, a text or a number;
// the list shows every field.
consteval bool RecordAndDeclarationsAgree() {
  std::size_t with_key = 0;
  for (const config::SettingDecl& setting : config::kSettings) {
    if (setting.record_key.empty()) continue;
    ++with_key;
    if (!InRecordLine(setting.id)) return false;
  }
  for (const RecordField& field : kRecordLine) {
    if ((field.text == nullptr) == (field.number == nullptr) || field.width == 0) return false;
  }
  for (const ListColumn& column : kListColumns) {
    if (!InRecordLine(column.setting)) return false;
  }
  return with_key == kRecordLine.size() && kListColumns.size() == kRecordLine.size();
}
static_assert(RecordAndDeclarationsAgree());

}  // namespace layout

}  // namespace pelicon::database
