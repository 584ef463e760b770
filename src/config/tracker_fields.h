#pragma once
// The settings of one tracker as the window shows them and the device operations read and write
// them: texts in code page 1251, check states, list entries and the mode of each digital input.
// Every member is a setting declared in settings_table.h.

#include <cstdint>

#include "text/cp1251.h"

namespace pelicon::config {

// The three mutually exclusive modes of one digital input. kNone: none of its radio buttons is
// checked (a read can uncheck the checked one).
enum class InputMode : std::uint8_t {
  kNone,
  kNormal,      // "Обычный вход"
  kCumulative,  // "Накопительный счётчик"
  kPeriodic,    // "Периодический счётчик"
};

// Checking a button of a radio group; unchecking one leaves the group without a checked button only
// when that button was the checked one.
constexpr InputMode CheckMode(InputMode current, InputMode button, bool checked) {
  if (checked) return button;
  return current == button ? InputMode::kNone : current;
}

struct TrackerFields {
  // SIM card and GPRS.
  text::Cp1251String phone;
  text::Cp1251String pin;
  text::Cp1251String ussd;
  text::Cp1251String apn;
  text::Cp1251String apn_user;
  text::Cp1251String apn_password;
  // Digital inputs: what each reports and how it is used.
  std::int32_t input1_trigger = 0;  // 0 "Масса (-)", 1 "Питание (+)", -1 none
  std::int32_t input2_trigger = 0;
  bool input1_gprs = false;
  bool input2_gprs = false;
  bool input1_sms = false;
  bool input2_sms = false;
  text::Cp1251String input1_phone;
  text::Cp1251String input2_phone;
  text::Cp1251String analog_period;
  text::Cp1251String counter_period;
  InputMode input1_mode = InputMode::kNormal;
  InputMode input2_mode = InputMode::kNormal;
  // Server.
  text::Cp1251String server_password;
  text::Cp1251String server_address;
  text::Cp1251String server_port;
  // Recording.
  std::int32_t write_method = 1;  // 0 "Запись по времени", 1 "Адаптивная запись", -1 none
  text::Cp1251String recording_period;
  text::Cp1251String sending_period;
  // Phone numbers for warnings and voice calls.
  text::Cp1251String battery_phone;
  text::Cp1251String answer_phone1;
  text::Cp1251String answer_phone2;
  // The window's own choice: read the version only, not the settings.
  bool skip_reading = false;
  // The serial number as shown: five digits, or "-----" while no tracker is attached.
  text::Cp1251String serial_number;

  bool operator==(const TrackerFields&) const = default;
};

// An input left without a mode (its counter flags turned off) is an ordinary input.
inline void MakeModelessInputsOrdinary(TrackerFields& fields) {
  for (InputMode* mode : {&fields.input1_mode, &fields.input2_mode}) {
    if (*mode == InputMode::kNone) *mode = InputMode::kNormal;
  }
}

}  // namespace pelicon::config
