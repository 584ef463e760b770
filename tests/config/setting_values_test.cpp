/*
 * Checks how each SettingId reaches its own part of TrackerFields through SetSetting and
 * GetSetting, and how DifferingSettings reports changes in table order. Each setting has one value
 * kind: text, flag or entry number. Writing a value of another kind is ignored, both on
 * TrackerFields and on SettingValues, whose reads give empty, false or zero until a value is set.
 * An input's mode flags share one InputMode field and behave like a group where one choice at most
 * is on. The typing rules are also tested as per-character filters, together with which
 * declarations use them.
 */
#include "config/setting_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace pelicon::config {
namespace {

using ::testing::ElementsAre;
using text::Cp1251String;

// A value of the setting's kind that differs from the one in a fresh TrackerFields.
SettingValue Changed(SettingId id) {
  // Each kind gets a value that differs from the default: text gets the setting's own name, a flag
  // gets true, and an entry gets -1. The return after the switch covers a kind outside the three
  // cases.
  switch (KindOf(id)) {
    case ValueKind::kText:
      return Cp1251String(std::string(Declaration(id).name));
    case ValueKind::kFlag:
      return true;
    case ValueKind::kEntry:
      return std::int32_t{-1};
  }
  return {};
}

// Every declaration reaches a field of its own: changing one setting changes that setting alone,
// and it reads back as set.
TEST(SettingValuesTest, EachSettingHasAFieldOfItsOwn) {
  for (const SettingDecl& setting : kSettings) {
    SCOPED_TRACE(std::string(setting.name));
    TrackerFields fields;
    // If one declaration's value landed in another setting's field, either the read-back or the
    // one-element differing list would fail.
    SetSetting(fields, setting.id, Changed(setting.id));
    EXPECT_EQ(GetSetting(fields, setting.id), Changed(setting.id));
    EXPECT_THAT(DifferingSettings(TrackerFields(), fields), ElementsAre(setting.id));
  }
}

// kInput1Periodic and kInput1Cumulative both map onto input1_mode. Clearing the flag that is not
// on changes nothing, and clearing the one that is on leaves kNone.
TEST(SettingValuesTest, ModeFlagsActLikeTheRadioButtonsOfTheirInput) {
  TrackerFields fields;  // an ordinary input
  SetSetting(fields, SettingId::kInput1Periodic, true);
  SetSetting(fields, SettingId::kInput1Cumulative, false);  // not the checked one: no change
  EXPECT_EQ(fields.input1_mode, InputMode::kPeriodic);
  SetSetting(fields, SettingId::kInput1Cumulative, true);
  EXPECT_EQ(fields.input1_mode, InputMode::kCumulative);
  EXPECT_EQ(GetSetting(fields, SettingId::kInput1Periodic), SettingValue(false));
  SetSetting(fields, SettingId::kInput1Cumulative, false);
  EXPECT_EQ(fields.input1_mode, InputMode::kNone);
  // input2_mode keeps its default, kNormal, so input 1's flags never touch input 2.
  EXPECT_EQ(fields.input2_mode, InputMode::kNormal);
}

TEST(SettingValuesTest, AValueOfAnotherKindIsIgnored) {
  TrackerFields fields;
  // A flag given to the port, text given to the write method and an entry number given to an input
  // flag all leave the fields equal to a fresh TrackerFields.
  SetSetting(fields, SettingId::kServerPort, true);
  SetSetting(fields, SettingId::kWriteMethod, Cp1251String("0"));
  SetSetting(fields, SettingId::kInput1Gprs, std::int32_t{1});
  EXPECT_EQ(fields, TrackerFields());

  SettingValues values;
  // An entry number given to the port, a text setting, is dropped, so the set stays equal to an
  // empty one.
  values.Set(SettingId::kServerPort, std::int32_t{7});
  EXPECT_EQ(values, SettingValues());
}

TEST(SettingValuesTest, ASetOfValuesStartsEmptyOffAndAtTheFirstEntry) {
  SettingValues values;
  EXPECT_EQ(values.Text(SettingId::kApn), Cp1251String());
  EXPECT_FALSE(values.Flag(SettingId::kInput2Sms));
  EXPECT_EQ(values.Entry(SettingId::kInput1Trigger), 0);
  values.Set(SettingId::kApn, text::Cp1251("интернет"));
  values.Set(SettingId::kInput2Sms, true);
  values.Set(SettingId::kWriteMethod, std::int32_t{-1});
  EXPECT_EQ(values.Text(SettingId::kApn), text::Cp1251("интернет"));
  EXPECT_TRUE(values.Flag(SettingId::kInput2Sms));
  EXPECT_EQ(values.Entry(SettingId::kWriteMethod), -1);
  // Asked for another kind, a value reads as empty.
  EXPECT_EQ(values.Text(SettingId::kInput2Sms), Cp1251String());
}

// b was changed in the order serial, APN, input 2 mode. The result still follows the order of the
// kSettings table, and an input mode of kPeriodic shows up as the kInput2Periodic flag.
TEST(SettingValuesTest, DifferingSettingsAreListedInTheOrderOfTheTable) {
  TrackerFields a, b;
  b.serial_number = Cp1251String("00042");
  b.apn = Cp1251String("internet");
  b.input2_mode = InputMode::kPeriodic;
  EXPECT_THAT(DifferingSettings(a, b),
              ElementsAre(SettingId::kApn, SettingId::kInput2Periodic, SettingId::kSerialNumber));
  EXPECT_TRUE(DifferingSettings(b, b).empty());
}

}  // namespace
}  // namespace pelicon::config

namespace pelicon::config {
namespace {

// The characters each typing rule lets through, and the fields that have one.
TEST(SettingValuesTest, TypingRulesAreTheFieldsKeyFilters) {
  // Counts through 1 to 255; the unsigned char wraps to 0 after 255, which ends the loop, so byte
  // 0 is never tested.
  for (unsigned char c = 1; c != 0; ++c) {
    EXPECT_TRUE(TypingAccepts(Typing::kAny, c));
    EXPECT_EQ(TypingAccepts(Typing::kDigits, c), c >= '0' && c <= '9') << int{c};
    // These nine characters are the only ones the server password filter refuses; every other byte
    // passes.
    const bool banned = std::string_view("\\/\":*?<>|").find(static_cast<char>(c)) !=
                        std::string_view::npos;
    EXPECT_EQ(TypingAccepts(Typing::kServerPassword, c), !banned) << int{c};
  }
  // A byte above 127 also passes the server password filter.
  EXPECT_TRUE(TypingAccepts(Typing::kServerPassword, 0xC0));  // "А"
  // Exactly three settings take digits only, and only the server password uses its own filter.
  for (const SettingDecl& setting : kSettings) {
    const bool digits = setting.id == SettingId::kPin ||
                        setting.id == SettingId::kRecordingPeriod ||
                        setting.id == SettingId::kSendingPeriod;
    EXPECT_EQ(setting.typing == Typing::kDigits, digits) << setting.name;
    EXPECT_EQ(setting.typing == Typing::kServerPassword, setting.id == SettingId::kServerPassword)
        << setting.name;
  }
  // The write method and input 1's trigger each offer two entries. The APN is text and has none.
  EXPECT_EQ(EntryCount(SettingId::kWriteMethod), 2);
  EXPECT_EQ(EntryCount(SettingId::kInput1Trigger), 2);
  EXPECT_EQ(EntryCount(SettingId::kApn), 0);
}

}  // namespace
}  // namespace pelicon::config
