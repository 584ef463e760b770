// One setting's text judged as typing and the write judge it, wherever it comes from.

#include "device/value_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp1251.h"

namespace pelicon::device {
namespace {

using config::SettingId;
using S = config::SettingId;

// TextProblem returns the problem text for one setting's value, empty when accepted. Digit-only
// rules come before range rules, so "3o" gets the digits message and "65536" the range message.
// The analog period has no digit rule, so -1 reaches the range check. "$" is refused in every
// setting that is sent. A quote is refused only where the value is sent between quotes. The unsent
// USSD accepts "$" but not a control character, and a byte outside code page 1251 is refused.
TEST(ValueChecksTest, ATextIsJudgedByItsFieldsRulesAndItsCommand) {
  const struct {
    SettingId setting;
    std::string value;  // code page 1251 bytes
    const char* problem;
  } cases[] = {
      {S::kRecordingPeriod, "30", ""},
      {S::kRecordingPeriod, "030", ""},
      {S::kRecordingPeriod, "3o", "может содержать только цифры"},
      {S::kRecordingPeriod, "", "должно быть числом от 0 до 65535"},
      {S::kRecordingPeriod, "65536", "должно быть числом от 0 до 65535"},
      {S::kSendingPeriod, "-1", "может содержать только цифры"},
      {S::kAnalogPeriod, "-1", "должно быть числом от 0 до 65535"},  // no typing rule, a range
      {S::kCounterPeriod, "65535", ""},
      {S::kPin, "1234", ""},
      {S::kPin, "123", "должно состоять из 4 цифр"},
      {S::kPin, "12a4", "может содержать только цифры"},
      {S::kServerPassword, "pw:1", "содержит недопустимый символ «:»"},
      {S::kServerPassword, text::Cp1251("пароль").bytes(), ""},
      {S::kServerPassword, "a$", "содержит недопустимый символ «$»"},
      {S::kApn, "internet\"x", "содержит недопустимый символ «\"»"},  // sent between quotes
      {S::kPhone, "+7\"900", ""},                                     // sent without quotes
      {S::kPhone, "12$", "содержит недопустимый символ «$»"},
      {S::kUssd, "*100#$", ""},  // kept, never sent
      {S::kUssd, "a\tb", "содержит управляющий символ"},
      {S::kApn, "a\x98", "содержит байт 0x98, которого нет в кодовой странице 1251"},
      {S::kServerAddress, text::Cp1251("сервер.рф").bytes(), ""},
  };
  for (const auto& c : cases) {
    // The trace gives the setting's declared name and the raw value, so a failing row can be
    // found.
    SCOPED_TRACE(std::string(config::Declaration(c.setting).name) + " " + c.value);
    EXPECT_EQ(TextProblem(c.setting, text::Cp1251String(c.value)), c.problem);
  }
}

}  // namespace
}  // namespace pelicon::device
