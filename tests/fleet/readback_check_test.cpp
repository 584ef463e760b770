// The check after a write: which settings it compares, how a value is compared as the tracker keeps
// it, and a tracker that reports something else than it was sent.

#include "fleet/readback_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "device/operation_fixture.h"
#include "fleet/write_and_check.h"
#include "sim/faults.h"

namespace pelicon::fleet {
namespace {

using config::SettingId;
using S = config::SettingId;
using device::testing::Configuration;
using device::testing::FakeWindow;
using text::Cp1251;
using ::testing::ElementsAre;

// True when the list of checked settings for this firmware version holds the setting.
bool Checks(int version, SettingId id) {
  const std::vector<SettingId> checked = CheckedSettings(version);
  return std::find(checked.begin(), checked.end(), id) != checked.end();
}

TEST(ReadbackCheckTest, ComparesWhatTheWriteSendsAndAReadReports) {
  for (const int version : {0, 21, 30, 33, 36}) {
    SCOPED_TRACE(version);
    for (const config::SettingDecl& setting : config::kSettings) {
      // A setting is compared exactly when a read reports it and the firmware version supports it,
      // version 0 included.
      const bool expected = config::IsRead(setting.id) && config::SupportedBy(setting.id, version);
      EXPECT_EQ(Checks(version, setting.id), expected) << setting.name;
    }
  }
  // Never the inputs' reports, the serial number or what only the window keeps.
  for (const SettingId id : {S::kInput1Gprs, S::kInput2Trigger, S::kInput1Phone, S::kSerialNumber,
                             S::kUssd, S::kSkipReading}) {
    EXPECT_FALSE(Checks(36, id));
  }
}

TEST(ReadbackCheckTest, AValueIsComparedAsTheTrackerKeepsIt) {
  // Each case writes one value and reads another back. Numbers compare by value, so 030 matches
  // 30. A value that a read cuts short matches when the part read agrees, as with the 20-digit
  // phone read as 19 digits. An empty address matches (null). A write method of -1 matches a read
  // of 1, but 0 does not.
  const struct {
    const char* what;
    SettingId setting;
    config::SettingValue written;
    config::SettingValue read_back;
    bool same;
  } cases[] = {
      {"a number with a leading zero", S::kRecordingPeriod, Cp1251("030"), Cp1251("30"), true},
      {"another number", S::kSendingPeriod, Cp1251("120"), Cp1251("121"), false},
      {"an access point longer than a read takes", S::kApn,
       Cp1251("internet.very-long-operator.example"), Cp1251("internet.very-long-operator.e"), true},
      {"an access point that differs within what is read", S::kApn, Cp1251("internet.a"),
       Cp1251("internet.b"), false},
      {"an empty server address reported as (null)", S::kServerAddress, Cp1251(""),
       Cp1251("(null)"), true},
      {"a 20-digit phone number, of which a read takes 19", S::kPhone,
       Cp1251("12345678901234567890"), Cp1251("1234567890123456789"), true},
      {"no recording method is adaptive recording", S::kWriteMethod, std::int32_t{-1},
       std::int32_t{1}, true},
      {"recording by time", S::kWriteMethod, std::int32_t{0}, std::int32_t{1}, false},
      {"a counter mode", S::kInput2Cumulative, true, false, false},
      {"the PIN", S::kPin, Cp1251("1234"), Cp1251(""), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sides start from the same configuration, so the one setting set below is the only
    // possible difference.
    config::TrackerFields written = Configuration();
    config::TrackerFields read_back = Configuration();
    config::SetSetting(written, c.setting, c.written);
    config::SetSetting(read_back, c.setting, c.read_back);
    const std::vector<SettingDifference> differences =
        CompareWithReadBack(written, read_back, 36);
    if (c.same) {
      EXPECT_TRUE(differences.empty());
    } else {
      // A difference keeps both values as given rather than as compared, so 120 and 121 come back
      // unchanged.
      ASSERT_EQ(differences.size(), 1u);
      EXPECT_EQ(differences[0].setting, c.setting);
      EXPECT_EQ(differences[0].written, c.written);
      EXPECT_EQ(differences[0].read_back, c.read_back);
    }
  }
}

class WriteAndCheckTest : public device::testing::OperationFixture {
 protected:
  void SetUp() override {
    window.fields = Configuration();
    // Serial 00042 on firmware RIZE-3.6g, matching the version 36 passed to WriteAndCheck.
    tracker = &Plug({"00042", "Quorvanta", "RIZE-3.6g", false});
  }
  WriteCheckOutcome Run(bool verify) {
    // verify decides whether the write is read back; 36 is the version the comparison uses.
    return WriteAndCheck(link, clock, feedback, window, 36, verify);
  }

  FakeWindow window;
  sim::TrackerModel* tracker = nullptr;
};

// The read of the check follows the write's last command; the write's messages stay as they were
// and the check adds none.
TEST_F(WriteAndCheckTest, AGoodWriteIsReadBackAndPasses) {
  const WriteCheckOutcome outcome = Run(true);
  ASSERT_TRUE(outcome.write.ok);
  ASSERT_TRUE(outcome.check);
  EXPECT_TRUE(outcome.check->Passed());
  EXPECT_EQ(text::Cp1251ToUtf8(CheckVerdict(*outcome.check)), "Проверка пройдена");
  // The written fields keep the password with its trailing blanks.
  EXPECT_EQ(outcome.written.server_password, Cp1251("abc     "));
  const std::vector<std::string> names = Names(tracker->received());
  // The write ends with FL_CHANGE_NDIST, so everything after it belongs to the check's read.
  const auto last_write = std::find(names.begin(), names.end(), "FL_CHANGE_NDIST");
  ASSERT_NE(last_write, names.end());
  // The read starts with the version and then asks for each compared setting in this order.
  EXPECT_EQ(std::vector<std::string>(last_write + 1, names.end()),
            (std::vector<std::string>{"FL_READ_VERSION", "GSM_GET_IP_PORT", "GSM_GET_APN",
                                      "FL_GET_RATE", "GSM_GET_PERIODSEND", "FL_GET_ADD_R",
                                      "FL_GET_NCOUNT", "FL_GET_NTEMP", "FL_GET_COUNT_R",
                                      "GSM_GET_PIN", "GSM_GET_PASSWORD", "GSM_GET_AKKNUM",
                                      "GSM_GET_TELUP1", "GSM_GET_TELUP2", "GSM_GET_TELNUM",
                                      "FL_GET_NDIST"}));
  EXPECT_EQ(feedback.status, "Данные успешно записаны в устройство");
  EXPECT_EQ(feedback.events.back(), "status Данные успешно записаны в устройство");
  EXPECT_TRUE(feedback.Tones().empty());
  // The port was opened twice, for the write and for the read after it, and is closed at the end.
  EXPECT_EQ(Port().opens, 2);
  EXPECT_FALSE(Port().open);
}

TEST_F(WriteAndCheckTest, ATrackerThatReportsAnotherValueFailsTheCheck) {
  // It takes the recording period but reports 31, and reports a PIN it never had.
  tracker->InjectFault("FL_GET_RATE", sim::Fault::CustomReply(std::string("\x1F\0\0\0", 4)));
  tracker->InjectFault("GSM_GET_PIN", sim::Fault::CustomReply("4321"));
  const WriteCheckOutcome outcome = Run(true);
  ASSERT_TRUE(outcome.write.ok);
  ASSERT_TRUE(outcome.check);
  EXPECT_FALSE(outcome.check->Passed());
  ASSERT_EQ(outcome.check->differences.size(), 2u);
  // Each difference names the setting with what was written and what was read, and the PIN comes
  // before the recording period.
  EXPECT_EQ(text::Cp1251ToUtf8(CheckVerdict(*outcome.check)),
            "Проверка не пройдена: PIN - код: записано 1234, считано 4321; Период записи: "
            "записано 30, считано 31");
  // With a limit of 1, only the first difference is spelled out and the rest are counted.
  EXPECT_EQ(text::Cp1251ToUtf8(CheckVerdict(*outcome.check, 1)),
            "Проверка не пройдена: PIN - код: записано 1234, считано 4321; и ещё 1");
  EXPECT_EQ(feedback.status, "Данные успешно записаны в устройство");
}

TEST_F(WriteAndCheckTest, ATrackerThatCannotBeReadAgainLeavesTheWriteUnchecked) {
  // The write still succeeds; only the check's read fails, at its first command.
  tracker->InjectFault("FL_READ_VERSION", sim::Fault::Silence(), sim::kAlways);
  const WriteCheckOutcome outcome = Run(true);
  ASSERT_TRUE(outcome.write.ok);
  ASSERT_TRUE(outcome.check);
  // An unread check counts as not passed and gets its own verdict.
  EXPECT_FALSE(outcome.check->Passed());
  EXPECT_EQ(text::Cp1251ToUtf8(CheckVerdict(*outcome.check)),
            "Проверка не выполнена: Ошибка чтения версии устройства");
  // The status still reports the write's success, and not in red.
  EXPECT_EQ(feedback.status, "Данные успешно записаны в устройство");
  EXPECT_FALSE(feedback.red);
}

TEST_F(WriteAndCheckTest, WithoutTheCheckOrAfterAFailedWriteNothingIsRead) {
  // Without verify, the last command received is the write's last.
  EXPECT_FALSE(Run(false).check);
  EXPECT_EQ(Names(tracker->received()).back(), "FL_CHANGE_NDIST");
  tracker->ClearReceived();
  // The refusal stops the write at the PIN, and nothing is read after it.
  tracker->InjectFault("GSM_SET_PIN", sim::Fault::Refusal());
  const WriteCheckOutcome refused = Run(true);
  EXPECT_FALSE(refused.write.ok);
  EXPECT_FALSE(refused.check);
  EXPECT_EQ(Names(tracker->received()).back(), "GSM_SET_PIN");
}

}  // namespace
}  // namespace pelicon::fleet
