#pragma once
// The window's fields as the device operations see them: texts as code page 1251 bytes, check
// states, list indices and the mode of each digital input.

#include <string>

namespace pelicon::device {

// The three mutually exclusive radio buttons of one digital input. kNone: none is checked (the
// reading can uncheck the checked one).
enum class InputMode {
  kNone,
  kNormal,      // RadioButton1 / RadioButton4, "Обычный вход"
  kCumulative,  // CheckBox1 / CheckBox2, "Накопительный счётчик"
  kPeriodic,    // TempBox1 / TempBox2, "Периодический счётчик"
};

// Checking a button of a radio group; unchecking one leaves the group without a checked button only
// when that button was the checked one.
inline InputMode CheckMode(InputMode current, InputMode button, bool checked) {
  if (checked) return button;
  return current == button ? InputMode::kNone : current;
}

struct TrackerFields {
  // Tab "Настройки  GSM/GPRS".
  std::string TelNum;
  std::string PIN;
  std::string USSD;
  std::string Apn;
  std::string User;
  std::string Password;
  // Tab "Настройки входов".
  int InputBox1 = 0;  // 0 "Масса (-)", 1 "Питание (+)", -1 none
  int InputBox2 = 0;
  bool GPRS1 = false;
  bool GPRS2 = false;
  bool SMS1 = false;
  bool SMS2 = false;
  std::string TelNum1;
  std::string TelNum2;
  std::string AnalogTime;
  std::string CounterTime;
  InputMode Input1 = InputMode::kNormal;
  InputMode Input2 = InputMode::kNormal;
  // Tab "Настройки сервера".
  std::string Edit6;  // server password
  std::string ip;
  std::string port;
  // Tab "Настройки устройства".
  int WriteMethod = 1;  // 0 "Запись по времени", 1 "Адаптивная запись", -1 none
  std::string Edit1;    // recording period
  std::string Edit2;    // sending period
  // Tab "Дополнительно".
  std::string AkkNumber;
  bool UnReadBox = false;
  // Tab "Голосовая связь".
  std::string TelUp1;
  std::string TelUp2;
  // Header.
  std::string SerNum;  // caption of the serial-number panel

  bool operator==(const TrackerFields&) const = default;
};

}  // namespace pelicon::device
