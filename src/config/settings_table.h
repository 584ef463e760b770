#pragma once
// One declaration per tracker setting: its name, the caption the user knows it by, its field in
// TrackerFields, its keys in the settings file, a profile and a database record, the firmware
// version from which the tracker reads and takes it, whether a write sends it and a read asks for
// it, the range of a number, and whether it is a secret or differs from tracker to tracker.
// Reading, writing and the checks before a write (src/device), the settings file (src/settings),
// the database record (src/database) and the window's controls (src/app) all work from this table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "config/tracker_fields.h"

namespace pelicon::config {

// In the order of the table below.
enum class SettingId : std::uint8_t {
  kPhone,
  kPin,
  kUssd,
  kApn,
  kApnUser,
  kApnPassword,
  kInput1Trigger,
  kInput2Trigger,
  kInput1Gprs,
  kInput2Gprs,
  kInput1Sms,
  kInput2Sms,
  kInput1Phone,
  kInput2Phone,
  kAnalogPeriod,
  kCounterPeriod,
  kInput1Cumulative,
  kInput2Cumulative,
  kInput1Periodic,
  kInput2Periodic,
  kServerPassword,
  kServerAddress,
  kServerPort,
  kWriteMethod,
  kRecordingPeriod,
  kSendingPeriod,
  kBatteryPhone,
  kSkipReading,
  kAnswerPhone1,
  kAnswerPhone2,
  kSerialNumber,
};
inline constexpr std::size_t kSettingCount = static_cast<std::size_t>(SettingId::kSerialNumber) + 1;

// A flag that is on while an input is in one mode: the tracker keeps one flag per input and mode,
// the window one radio group per input.
struct ModeFlag {
  InputMode TrackerFields::*mode;
  InputMode on;
};

// A setting's field: a text, a flag, a list entry (-1: none), or a mode flag.
using Member = std::variant<text::Cp1251String TrackerFields::*, bool TrackerFields::*,
                            std::int32_t TrackerFields::*, ModeFlag>;

// The kind of value a setting has.
enum class ValueKind : std::uint8_t { kText, kFlag, kEntry };

// A key of an INI file: the settings file, or a profile.
struct IniKey {
  std::string_view section;
  std::string_view key;
  constexpr bool empty() const { return key.empty(); }
};

// What typing may put into a setting's field, character by character (code page 1251 bytes). The
// same rule judges a value from a file (a profile, a list of trackers).
enum class Typing : std::uint8_t {
  kAny,             // any character of the code page
  kDigits,          // "0" to "9" only
  kServerPassword,  // anything but \ / " : * ? < > |
};

// The captions of a list's entries (UTF-8), in order; a setting that is no list has none.
using EntryCaptions = std::array<std::string_view, 2>;

// What the device operations do with a setting.
enum class Access : std::uint8_t {
  kReadAndWritten,  // a write sends it, a read asks for it
  kWritten,         // a write sends it, no read asks for it
  kKept,            // neither: only the database record or the settings file keeps it
};

struct SettingDecl {
  SettingId id;
  // The self-explaining name (profiles, the journal and the command line use it).
  std::string_view name;
  // The name the user knows it by, in messages (UTF-8).
  std::string_view caption;
  Member member;
  // Its key in the settings file; empty when the file does not keep it.
  IniKey settings_key = {};
  // What a missing settings-file key reads as, in the file's own form ("1" for a flag that is on).
  std::string_view settings_default = {};
  // Its key in a profile: the settings-file key where there is one, otherwise one in the same
  // style. A per-tracker setting is no part of a profile: its key is its column in a list of
  // trackers, without a section.
  IniKey profile_key = {};
  // Its key in a database record line (before the "="); empty when the record lacks it.
  std::string_view record_key = {};
  // The firmware version (major * 10 + minor) from which the tracker reads and takes it.
  int since_version = 0;
  Access access = Access::kReadAndWritten;
  // A number sent to the tracker must be 0 to `largest` (digits only); -1 for a text.
  std::int32_t largest = -1;
  // Never shown in full outside the window (journals show "***").
  bool secret = false;
  Typing typing = Typing::kAny;
  // A list's entries; an entry may also be -1, none.
  EntryCaptions entries = {};
  // Differs from tracker to tracker (the serial number, the SIM card's PIN and phone number).
  bool per_tracker = false;
};

namespace declare {
using F = TrackerFields;
using S = SettingId;
inline constexpr std::int32_t kLargest16Bit = 65535;  // the tracker keeps the period in 16 bits
// The sending period is kept in 32 bits, but its field holds five digits.
inline constexpr std::int32_t kLargestSendingPeriod = 99999;
inline constexpr EntryCaptions kTriggerEntries = {"Масса (-)", "Питание (+)"};
}  // namespace declare

inline constexpr std::array<SettingDecl, kSettingCount> kSettings = {{
    // SIM card and GPRS.
    {.id = declare::S::kPhone, .name = "phone", .caption = "Номер телефона",
     .member = &declare::F::phone, .profile_key = {"", "TelNum"}, .record_key = "TELNUM",
     .per_tracker = true},
    {.id = declare::S::kPin, .name = "pin", .caption = "PIN - код", .member = &declare::F::pin,
     .profile_key = {"", "PIN"}, .record_key = "PIN", .secret = true,
     .typing = Typing::kDigits, .per_tracker = true},
    {.id = declare::S::kUssd, .name = "ussd", .caption = "USSD", .member = &declare::F::ussd,
     .settings_key = {"NET", "USSD"}, .profile_key = {"NET", "USSD"}, .record_key = "USSD",
     .access = Access::kKept},
    {.id = declare::S::kApn, .name = "apn", .caption = "Точка доступа (APN)",
     .member = &declare::F::apn, .settings_key = {"APN", "ApnDef"},
     .profile_key = {"APN", "ApnDef"}, .record_key = "APNAPN"},
    {.id = declare::S::kApnUser, .name = "apn_user", .caption = "Имя пользователя (User)",
     .member = &declare::F::apn_user, .settings_key = {"APN", "UserDef"},
     .profile_key = {"APN", "UserDef"}, .record_key = "APNUSR"},
    {.id = declare::S::kApnPassword, .name = "apn_password", .caption = "Пароль (Password)",
     .member = &declare::F::apn_password, .settings_key = {"APN", "PasswordDef"},
     .profile_key = {"APN", "PasswordDef"}, .record_key = "APNPWD", .secret = true},
    // Digital inputs.
    {.id = declare::S::kInput1Trigger, .name = "input1_trigger",
     .caption = "Состояние срабатывания входа 1", .member = &declare::F::input1_trigger,
     .settings_key = {"DEVICE", "InputBox1"}, .settings_default = "0",
     .profile_key = {"DEVICE", "InputBox1"}, .access = Access::kWritten,
     .entries = declare::kTriggerEntries},
    {.id = declare::S::kInput2Trigger, .name = "input2_trigger",
     .caption = "Состояние срабатывания входа 2", .member = &declare::F::input2_trigger,
     .settings_key = {"DEVICE", "InputBox2"}, .settings_default = "0",
     .profile_key = {"DEVICE", "InputBox2"}, .access = Access::kWritten,
     .entries = declare::kTriggerEntries},
    {.id = declare::S::kInput1Gprs, .name = "input1_gprs", .caption = "Отсылать по GPRS (вход 1)",
     .member = &declare::F::input1_gprs, .settings_key = {"DEVICE", "GPRS1"},
     .settings_default = "0", .profile_key = {"DEVICE", "GPRS1"}, .access = Access::kWritten},
    {.id = declare::S::kInput2Gprs, .name = "input2_gprs", .caption = "Отсылать по GPRS (вход 2)",
     .member = &declare::F::input2_gprs, .settings_key = {"DEVICE", "GPRS2"},
     .settings_default = "0", .profile_key = {"DEVICE", "GPRS2"}, .access = Access::kWritten},
    {.id = declare::S::kInput1Sms, .name = "input1_sms", .caption = "Отсылать по SMS (вход 1)",
     .member = &declare::F::input1_sms, .settings_key = {"DEVICE", "SMS1"},
     .settings_default = "0", .profile_key = {"DEVICE", "SMS1"}, .access = Access::kWritten},
    {.id = declare::S::kInput2Sms, .name = "input2_sms", .caption = "Отсылать по SMS (вход 2)",
     .member = &declare::F::input2_sms, .settings_key = {"DEVICE", "SMS2"},
     .settings_default = "0", .profile_key = {"DEVICE", "SMS2"}, .access = Access::kWritten},
    {.id = declare::S::kInput1Phone, .name = "input1_phone", .caption = "Номер телефона входа 1",
     .member = &declare::F::input1_phone, .settings_key = {"DEVICE", "TelNum1"},
     .profile_key = {"DEVICE", "TelNum1"}, .access = Access::kWritten},
    {.id = declare::S::kInput2Phone, .name = "input2_phone", .caption = "Номер телефона входа 2",
     .member = &declare::F::input2_phone, .settings_key = {"DEVICE", "TelNum2"},
     .profile_key = {"DEVICE", "TelNum2"}, .access = Access::kWritten},
    {.id = declare::S::kAnalogPeriod, .name = "analog_period",
     .caption = "Период опроса аналоговых входов", .member = &declare::F::analog_period,
     .settings_key = {"DEVICE", "AnalogTime"}, .settings_default = "3600",
     .profile_key = {"DEVICE", "AnalogTime"}, .since_version = 30,
     .largest = declare::kLargest16Bit},
    {.id = declare::S::kCounterPeriod, .name = "counter_period",
     .caption = "Период записи показаний счётчиков", .member = &declare::F::counter_period,
     .settings_key = {"DEVICE", "CounterTime"}, .settings_default = "3600",
     .profile_key = {"DEVICE", "CounterTime"}, .since_version = 30,
     .largest = declare::kLargest16Bit},
    // The cumulative flags come before the periodic ones: a settings file that has both on for one
    // input gives a periodic counter.
    {.id = declare::S::kInput1Cumulative, .name = "input1_cumulative",
     .caption = "Накопительный счётчик на входе 1",
     .member = ModeFlag{&declare::F::input1_mode, InputMode::kCumulative},
     .settings_key = {"DEVICE", "COUNT1"}, .settings_default = "0",
     .profile_key = {"DEVICE", "COUNT1"}, .since_version = 33},
    {.id = declare::S::kInput2Cumulative, .name = "input2_cumulative",
     .caption = "Накопительный счётчик на входе 2",
     .member = ModeFlag{&declare::F::input2_mode, InputMode::kCumulative},
     .settings_key = {"DEVICE", "COUNT2"}, .settings_default = "0",
     .profile_key = {"DEVICE", "COUNT2"}, .since_version = 33},
    {.id = declare::S::kInput1Periodic, .name = "input1_periodic",
     .caption = "Периодический счётчик на входе 1",
     .member = ModeFlag{&declare::F::input1_mode, InputMode::kPeriodic},
     .settings_key = {"DEVICE", "TEMP1"}, .settings_default = "0",
     .profile_key = {"DEVICE", "TEMP1"}, .since_version = 36},
    {.id = declare::S::kInput2Periodic, .name = "input2_periodic",
     .caption = "Периодический счётчик на входе 2",
     .member = ModeFlag{&declare::F::input2_mode, InputMode::kPeriodic},
     .settings_key = {"DEVICE", "TEMP2"}, .settings_default = "0",
     .profile_key = {"DEVICE", "TEMP2"}, .since_version = 36},
    // Server.
    {.id = declare::S::kServerPassword, .name = "server_password", .caption = "Пароль",
     .member = &declare::F::server_password, .settings_key = {"SERVER", "ServPassDef"},
     .profile_key = {"SERVER", "ServPassDef"}, .record_key = "PASSWORD", .secret = true,
     .typing = Typing::kServerPassword},
    {.id = declare::S::kServerAddress, .name = "server_address", .caption = "IP",
     .member = &declare::F::server_address, .settings_key = {"SERVER", "IP"},
     .settings_default = "192.0.2.10",  // a documentation address (RFC 5737)
     .profile_key = {"SERVER", "IP"}, .record_key = "IP"},
    {.id = declare::S::kServerPort, .name = "server_port", .caption = "Порт",
     .member = &declare::F::server_port, .settings_key = {"SERVER", "Port"},
     .settings_default = "2225", .profile_key = {"SERVER", "Port"}, .record_key = "PORT"},
    // Recording.
    {.id = declare::S::kWriteMethod, .name = "write_method", .caption = "Способ записи",
     .member = &declare::F::write_method, .profile_key = {"DEVICE", "WriteMethod"},
     .entries = {"Запись по времени", "Адаптивная запись"}},
    {.id = declare::S::kRecordingPeriod, .name = "recording_period", .caption = "Период записи",
     .member = &declare::F::recording_period, .settings_key = {"DEVICE", "PeriodDef"},
     .settings_default = "5", .profile_key = {"DEVICE", "PeriodDef"}, .record_key = "PERIODWR",
     .largest = declare::kLargest16Bit, .typing = Typing::kDigits},
    {.id = declare::S::kSendingPeriod, .name = "sending_period",
     .caption = "Период отсылки данных по GPRS", .member = &declare::F::sending_period,
     .settings_key = {"DEVICE", "PeriodSendDef"}, .settings_default = "120",
     .profile_key = {"DEVICE", "PeriodSendDef"}, .record_key = "PERIODSEND",
     .largest = declare::kLargestSendingPeriod, .typing = Typing::kDigits},
    // Phone numbers for warnings and voice calls.
    {.id = declare::S::kBatteryPhone, .name = "battery_phone",
     .caption = "Тел. для SMS о разряде аккумулятора", .member = &declare::F::battery_phone,
     .settings_key = {"DEVICE", "AkkNumber"}, .profile_key = {"DEVICE", "AkkNumber"},
     .since_version = 33},
    {.id = declare::S::kSkipReading, .name = "skip_reading",
     .caption = "Не считывать настройки из устройства", .member = &declare::F::skip_reading,
     .settings_key = {"MISC", "UnRead"}, .settings_default = "0",
     .profile_key = {"MISC", "UnRead"}, .access = Access::kKept},
    {.id = declare::S::kAnswerPhone1, .name = "answer_phone1", .caption = "Тел. 1 голосовой связи",
     .member = &declare::F::answer_phone1, .settings_key = {"DEVICE", "TelUp1"},
     .profile_key = {"DEVICE", "TelUp1"}, .since_version = 36},
    {.id = declare::S::kAnswerPhone2, .name = "answer_phone2", .caption = "Тел. 2 голосовой связи",
     .member = &declare::F::answer_phone2, .settings_key = {"DEVICE", "TelUp2"},
     .profile_key = {"DEVICE", "TelUp2"}, .since_version = 36},
    // The tracker's serial number, as detection found it.
    {.id = declare::S::kSerialNumber, .name = "serial_number", .caption = "Серийный номер",
     .member = &declare::F::serial_number, .profile_key = {"", "Serial"},
     .access = Access::kWritten, .per_tracker = true},
}};

constexpr const SettingDecl& Declaration(SettingId id) {
  return kSettings[static_cast<std::size_t>(id)];
}

constexpr ValueKind KindOf(SettingId id) {
  const Member& member = Declaration(id).member;
  if (std::holds_alternative<text::Cp1251String TrackerFields::*>(member)) return ValueKind::kText;
  if (std::holds_alternative<std::int32_t TrackerFields::*>(member)) return ValueKind::kEntry;
  return ValueKind::kFlag;
}

// The window offers the inputs panel from firmware 2.1; what stands on it has its own version.
inline constexpr int kInputsPanelSince = 21;

// Whether a tracker with this firmware version reads and takes the setting.
constexpr bool SupportedBy(SettingId id, int firmware_version) {
  return firmware_version >= Declaration(id).since_version;
}

constexpr bool IsWritten(SettingId id) { return Declaration(id).access != Access::kKept; }

// Whether typing may put this code page 1251 character into a field of the rule.
constexpr bool TypingAccepts(Typing typing, unsigned char c) {
  switch (typing) {
    case Typing::kAny:
      return true;
    case Typing::kDigits:
      return c >= '0' && c <= '9';
    case Typing::kServerPassword:
      return std::string_view("\\/\":*?<>|").find(static_cast<char>(c)) == std::string_view::npos;
  }
  return false;
}

// The number of a list's entries; 0 for a setting that is no list.
constexpr std::int32_t EntryCount(SettingId id) {
  const EntryCaptions& entries = Declaration(id).entries;
  std::int32_t count = 0;
  while (count < static_cast<std::int32_t>(entries.size()) &&
         !entries[static_cast<std::size_t>(count)].empty()) {
    ++count;
  }
  return count;
}
constexpr bool IsRead(SettingId id) { return Declaration(id).access == Access::kReadAndWritten; }

}  // namespace pelicon::config
