#pragma once
// The window's fields as the device operations see them: texts as code page 1251 bytes, check
// states, list indices and the mode of each digital input.

#include "text/cp1251.h"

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
  text::Cp1251String TelNum;
  text::Cp1251String PIN;
  text::Cp1251String USSD;
  text::Cp1251String Apn;
  text::Cp1251String User;
  text::Cp1251String Password;
  // Tab "Настройки входов".
  int InputBox1 = 0;  // 0 "Масса (-)", 1 "Питание (+)", -1 none
  int InputBox2 = 0;
  bool GPRS1 = false;
  bool GPRS2 = false;
  bool SMS1 = false;
  bool SMS2 = false;
  text::Cp1251String TelNum1;
  text::Cp1251String TelNum2;
  text::Cp1251String AnalogTime;
  text::Cp1251String CounterTime;
  InputMode Input1 = InputMode::kNormal;
  InputMode Input2 = InputMode::kNormal;
  // Tab "Настройки сервера".
  text::Cp1251String Edit6;  // server password
  text::Cp1251String ip;
  text::Cp1251String port;
  // Tab "Настройки устройства".
  int WriteMethod = 1;  // 0 "Запись по времени", 1 "Адаптивная запись", -1 none
  text::Cp1251String Edit1;  // recording period
  text::Cp1251String Edit2;  // sending period
  // Tab "Дополнительно".
  text::Cp1251String AkkNumber;
  bool UnReadBox = false;
  // Tab "Голосовая связь".
  text::Cp1251String TelUp1;
  text::Cp1251String TelUp2;
  // Header.
  text::Cp1251String SerNum;  // caption of the serial-number panel

  bool operator==(const TrackerFields&) const = default;
};

}  // namespace pelicon::device
