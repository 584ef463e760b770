// The reading and writing steps against the declarations of the settings, and the checks before a
// write, which follow from the writing steps alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "config/setting_values.h"
#include "device/operation_fixture.h"
#include "device/read_steps.h"
#include "device/write_steps.h"
#include "device/write_validation.h"

namespace pelicon::device {
namespace {

using config::SettingId;
using testing::Configuration;
using text::Cp1251;
using text::Cp1251String;

constexpr int kNewestFirmware = 99;

std::set<SettingId> Written() {
  std::set<SettingId> written;
  for (const WriteStep& step : WriteSteps()) {
    for (const CommandValue& value : step.values) {
      for (const SettingId id : value.Settings()) written.insert(id);
    }
  }
  return written;
}

std::set<SettingId> Read() {
  std::set<SettingId> read;
  for (const ReadStep& step : ReadSteps()) read.insert(step.settings.begin(), step.settings.end());
  return read;
}

TEST(StepTablesTest, TheStepsSendAndAskForWhatTheDeclarationsSay) {
  const std::set<SettingId> written = Written(), read = Read();
  for (const config::SettingDecl& setting : config::kSettings) {
    SCOPED_TRACE(std::string(setting.name));
    EXPECT_EQ(written.contains(setting.id), config::IsWritten(setting.id));
    EXPECT_EQ(read.contains(setting.id), config::IsRead(setting.id));
  }
}

// A step is sent from the version of its settings, so they must agree.
TEST(StepTablesTest, TheSettingsOfOneStepShareTheirFirmwareVersion) {
  for (const WriteStep& step : WriteSteps()) {
    for (const CommandValue& value : step.values) {
      for (const SettingId id : value.Settings()) {
        EXPECT_EQ(config::Declaration(id).since_version, SinceVersion(step)) << step.format;
      }
    }
  }
  for (const ReadStep& step : ReadSteps()) {
    for (const SettingId id : step.settings) {
      EXPECT_EQ(config::Declaration(id).since_version, SinceVersion(step)) << step.command;
    }
  }
}

// What each refusal looks like: the field's caption and what it holds.
std::string Refusal(SettingId id, const char* problem) {
  return "Поле \"" + std::string(config::Declaration(id).caption) + "\" содержит " + problem +
         ". Ничего не записано в устройство";
}

std::string Shown(const std::optional<ValidationFailure>& failure) {
  return failure ? Cp1251ToUtf8(failure->text) : "nothing";
}

// Every text a write sends is checked, each as its command frames it: a "$" ends any command, a
// double quote ends a quoted text. Numbers, the PIN and the serial number have stricter checks
// of their own, which refuse these too.
TEST(StepTablesTest, EveryTextAWriteSendsIsChecked) {
  ASSERT_FALSE(ValidateForWrite(Configuration(), kNewestFirmware));
  const std::vector<SentText> sent = SentTexts(WriteSteps(), kNewestFirmware);
  ASSERT_EQ(sent.size(), 18u);
  for (const SentText& text : sent) {
    SCOPED_TRACE(std::string(config::Declaration(text.setting).name));
    const bool own_check = config::Declaration(text.setting).largest >= 0 ||
                           text.setting == SettingId::kPin ||
                           text.setting == SettingId::kSerialNumber;
    config::TrackerFields fields = Configuration();
    config::SetSetting(fields, text.setting, Cp1251String("12$4"));
    const auto dollar = ValidateForWrite(fields, kNewestFirmware);
    ASSERT_TRUE(dollar.has_value());
    if (!own_check) {
      EXPECT_EQ(Shown(dollar), Refusal(text.setting, "недопустимый символ «$»"));
    }

    config::SetSetting(fields, text.setting, Cp1251String("12\"4"));
    const auto quote = ValidateForWrite(fields, kNewestFirmware);
    EXPECT_EQ(quote.has_value(), text.quoted || own_check);
    if (text.quoted) {
      EXPECT_EQ(Shown(quote), Refusal(text.setting, "недопустимый символ «\"»"));
    }
  }
  const auto quoted = [&](SettingId id) {
    return std::any_of(sent.begin(), sent.end(),
                       [id](const SentText& s) { return s.setting == id && s.quoted; });
  };
  EXPECT_TRUE(quoted(SettingId::kServerPort));
  EXPECT_FALSE(quoted(SettingId::kAnswerPhone2));
}

// A setting put into a command is checked as soon as it is there, with no other edit.
TEST(StepTablesTest, ASettingAddedToAStepIsCheckedWithoutAnotherEdit) {
  config::TrackerFields fields = Configuration();
  fields.ussd = Cp1251("*1\"0#");
  ASSERT_FALSE(ValidateForWrite(fields, kNewestFirmware));  // the write does not send the USSD

  std::vector<WriteStep> steps = WriteSteps();
  steps.insert(
      steps.begin() + 2,
      {.format = "GSM_SET_USSD,\"%s\"$", .values = {Text(SettingId::kUssd)}, .reply_size = 6});
  EXPECT_EQ(Shown(ValidateForWrite(fields, kNewestFirmware, steps)),
            Refusal(SettingId::kUssd, "недопустимый символ «\"»"));
  // A text of a setting that older firmware does not take is checked from its version on.
  steps.back().values.push_back(Text(SettingId::kAnswerPhone1));
  fields.ussd = Cp1251("*100#");
  fields.answer_phone1 = Cp1251("1\t2");
  EXPECT_FALSE(ValidateForWrite(fields, 35, steps));
  EXPECT_EQ(Shown(ValidateForWrite(fields, 36, steps)),
            Refusal(SettingId::kAnswerPhone1, "управляющий символ"));
}

}  // namespace
}  // namespace pelicon::device
