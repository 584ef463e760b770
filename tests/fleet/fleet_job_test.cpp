// The whole job on one tracker: read, profile and row, checks, write, check by reading again,
// record and journal; the trackers it leaves alone; line mode's count.

#include "fleet/fleet_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/operation_fixture.h"
#include "fleet/line_session.h"
#include "fleet/tracker_values.h"
#include "settings/temp_folder.h"
#include "sim/faults.h"

namespace pelicon::fleet {
namespace {

using config::SettingId;
using text::Cp1251;
using ::testing::HasSubstr;
using ::testing::Not;

// A fixed moment the fixture's journal clock returns, so every journal line carries the same time
// and can be compared whole.
constexpr LocalTime kNow = {2024, 3, 5, 9, 7, 3};

// Each record kept, and what it answers.
class RecordingRecorder final : public TrackerRecorder {
 public:
  // Keeps each set of fields the job hands over, in order, and gives back the same answer every
  // call, so a test can count the records and compare them with what was written.
  Result Record(const config::TrackerFields& written) override {
    recorded.push_back(written);
    return answer;
  }
  // Returned by every Record call; the tests here leave it as constructed.
  Result answer;
  std::vector<config::TrackerFields> recorded;
};

// Splits the file's bytes at each CRLF and turns every piece into UTF-8, dropping the separators.
// It expects every line, the last one too, to end with CRLF, as journal lines do. For "a\r\nb\r\n"
// it gives {"a", "b"}, and the heading is always the first element.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < file.size();) {
    const std::size_t end = file.find("\r\n", start);
    lines.push_back(text::Cp1251ToUtf8(text::Cp1251String(file.substr(start, end - start))));
    start = end + 2;
  }
  return lines;
}

class FleetJobTest : public device::testing::OperationFixture {
 protected:
  void SetUp() override {
    // Plugs the tracker the list knows as 00042; its firmware RIZE-3.6g comes back from the job as
    // 36 and in the journal as 3.6.
    tracker = &Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
    const ProfileResult read = ReadProfile(
        "[SERVER]\r\nIP=10.0.0.1\r\nPort=9000\r\nServPassDef=fleet123\r\n"
        "[APN]\r\nApnDef=internet.beeline.ru\r\nUserDef=beeline\r\nPasswordDef=vortlan\r\n"
        "[DEVICE]\r\nPeriodDef=60\r\nGPRS1=1\r\n");
    ASSERT_TRUE(read.Ok()) << read.error;
    profile = read.profile;
    // Two rows: 00042 with a PIN and a phone number, and 00107 with an empty phone number. The
    // tracker 00077, plugged later, is in neither.
    const TrackerCsvResult list =
        ReadTrackerValues("Serial;PIN;TelNum\r\n00042;4321;+79005556677\r\n00107;1111;\r\n");
    ASSERT_TRUE(list.Ok()) << list.error;
    trackers = list.table;
    // The settings point at the fixture's own profile, list and journal, so a test can change a
    // member or null a pointer and the next Run sees the change.
    settings = {.profile = &profile, .trackers = &trackers, .verify = true, .journal = &journal};
  }
  JobOutcome Run(const std::string& serial = "00042") {
    return ConfigureTracker(link, clock, feedback, recorder, serial, settings);
  }
  std::vector<std::string> JournalLines() { return Lines(settings::FileBytes(journal.Path())); }
  // Keeps only the received command names that hold SET or CHANGE, the ones a write sends, so an
  // empty result means nothing was written; reads, named GET, never match.
  std::vector<std::string> SetCommands() {
    std::vector<std::string> sets;
    for (const std::string& name : Names(tracker->received())) {
      if (name.find("SET") != std::string::npos || name.find("CHANGE") != std::string::npos) {
        sets.push_back(name);
      }
    }
    return sets;
  }

  sim::TrackerModel* tracker = nullptr;
  Profile profile;
  TrackerTable trackers;
  settings::TempFolder folder;
  // Lives in the temporary folder, so each test starts with no journal and the first append writes
  // the heading.
  Journal journal{folder / "cars-journal.csv", [] { return kNow; }};
  RecordingRecorder recorder;
  JobSettings settings;
};

TEST_F(FleetJobTest, ATrackerGetsTheProfileAndItsRowIsCheckedRecordedAndJournalled) {
  const JobOutcome outcome = Run();
  ASSERT_EQ(outcome.result, JobResult::kDone) << outcome.why;
  // The tracker's serial "00042" comes back as a number.
  EXPECT_EQ(outcome.serial, 42);
  EXPECT_EQ(outcome.firmware_version, 36);
  ASSERT_TRUE(outcome.check);
  EXPECT_TRUE(outcome.check->Passed());
  EXPECT_EQ(text::Cp1251ToUtf8(outcome.why), "Данные успешно записаны в устройство");

  // The tracker holds the profile and its row; what it had of its own and the profile does not
  // give stays (its answer numbers).
  const sim::TrackerSettings& now = tracker->settings();
  EXPECT_EQ(now.server, (sim::ServerAddress{"10.0.0.1", "9000"}));
  EXPECT_EQ(now.server_password, "fleet123");
  EXPECT_EQ(now.record_period, 60);
  EXPECT_EQ(now.pin, "4321");
  EXPECT_EQ(now.phone, "+79005556677");
  EXPECT_EQ(now.answer_phone1, std::string(sim::filled::kAnswerPhone1));
  EXPECT_EQ(now.input_reports[0]->flags, 0xFB);  // GPRS; the trigger as the read left it

  // One record for one job, holding exactly what the job reports it wrote.
  ASSERT_EQ(recorder.recorded.size(), 1u);
  // The password is the profile's and the serial is the tracker's own, so the record joins both.
  EXPECT_EQ(recorder.recorded[0].server_password, Cp1251("fleet123"));
  EXPECT_EQ(recorder.recorded[0].serial_number, Cp1251("00042"));
  EXPECT_EQ(recorder.recorded[0], outcome.written);

  const std::vector<std::string> lines = JournalLines();
  // The heading, then one line each for the read, the write and the check, in that order.
  ASSERT_EQ(lines.size(), 4u);
  // A read changes nothing, so its last field is empty.
  EXPECT_EQ(lines[1], "2024-03-05 09:07:03;00042;3.6;чтение;Данные успешно считаны из устройства;");
  EXPECT_THAT(lines[2], HasSubstr(";00042;3.6;запись;Данные успешно записаны в устройство;\""));
  // Each change shows what the tracker held before the write and what it holds now.
  EXPECT_THAT(lines[2], HasSubstr("IP: 192.0.2.10 -> 10.0.0.1, Порт: 2225 -> 9000"));
  EXPECT_THAT(lines[2], HasSubstr("PIN - код: *** -> ***"));
  EXPECT_THAT(lines[2], HasSubstr("Пароль: *** -> ***"));
  EXPECT_THAT(lines[2], HasSubstr("Пароль (Password): *** -> ***"));
  EXPECT_THAT(lines[2], HasSubstr("Номер телефона: +79990001122 -> +79005556677"));
  EXPECT_THAT(lines[2], HasSubstr("Период записи: 30 -> 60"));
  // The read gives no old value for this flag, so it shows as a question mark.
  EXPECT_THAT(lines[2], HasSubstr("Отсылать по GPRS (вход 1): ? -> да"));
  EXPECT_THAT(lines[2], Not(HasSubstr("Период отсылки")));  // unchanged
  EXPECT_EQ(lines[3], "2024-03-05 09:07:03;00042;3.6;проверка;Проверка пройдена;");
  // No secret reaches the file, old or new.
  const std::string file = settings::FileBytes(journal.Path());
  // Neither the profile's and list's values nor the other values here appear anywhere in the file,
  // the heading included.
  for (const char* secret : {"fleet123", "kT4mZ9qw", "4321", "1234", "vortlan", "kqz"}) {
    EXPECT_THAT(file, Not(HasSubstr(secret)));
  }
}

TEST_F(FleetJobTest, ACheckThatFindsAnotherValueIsJournalledAsWrittenAndReadBack) {
  // With kAlways, every FL_GET_RATE gets this reply, including the one in the check's read.
  tracker->InjectFault("FL_GET_RATE", sim::Fault::CustomReply(std::string("\x3D\0\0\0", 4)),
                       sim::kAlways);  // it reports 61
  const JobOutcome outcome = Run();
  EXPECT_EQ(outcome.result, JobResult::kCheckFailed);
  EXPECT_EQ(text::Cp1251ToUtf8(outcome.why),
            "Проверка не пройдена: Период записи: записано 60, считано 61");
  EXPECT_EQ(recorder.recorded.size(), 1u);  // written, and recorded before the check
  // A failed check journals each difference as written -> read back, quoted like a change.
  EXPECT_EQ(JournalLines().back(),
            "2024-03-05 09:07:03;00042;3.6;проверка;Проверка не пройдена;\"Период записи: 60 -> "
            "61\"");
}

TEST_F(FleetJobTest, NothingIsWrittenToATrackerTheListLacksOrWhoseValuesWouldBeRefused) {
  // A tracker the list does not hold. The tracker member now points at it, so SetCommands looks
  // only at what this tracker received.
  tracker = &Plug({"00077", "Quorvanta", "RIZE-3.6g", true});
  const JobOutcome missing = Run("00077");
  EXPECT_EQ(missing.result, JobResult::kNotInList);
  EXPECT_EQ(text::Cp1251ToUtf8(missing.why), "Прибора 00077 нет в списке приборов: он не записан");
  // The same words reach the window's status, shown red.
  EXPECT_EQ(feedback.status, text::Cp1251ToUtf8(missing.why));
  EXPECT_TRUE(feedback.red);
  EXPECT_TRUE(SetCommands().empty());
  // The job reads the tracker before looking for it in the list, so the read's line is journalled.
  EXPECT_EQ(JournalLines().size(), 2u);  // the read alone

  // A tracker whose own values would not pass the checks (a profile does not give them).
  settings.trackers = nullptr;
  // One over the 0 to 99999 range that a profile's PeriodSendDef may hold, so the checks refuse it
  // before any write.
  tracker->settings().send_period = 100000;
  const JobOutcome invalid = Run("00077");
  EXPECT_EQ(invalid.result, JobResult::kInvalid);
  EXPECT_THAT(text::Cp1251ToUtf8(invalid.why), HasSubstr("Период отсылки данных по GPRS"));
  EXPECT_TRUE(SetCommands().empty());
  // An invalid job records nothing.
  EXPECT_TRUE(recorder.recorded.empty());
}

TEST_F(FleetJobTest, AFailedReadOrWriteEndsTheJobWithItsOwnWords) {
  tracker->InjectFault("FL_READ_VERSION", sim::Fault::Silence(), 10);
  const JobOutcome unread = Run();
  EXPECT_EQ(unread.result, JobResult::kReadFailed);
  EXPECT_EQ(text::Cp1251ToUtf8(unread.why), "Ошибка чтения версии устройства");
  // The version was never read, so the firmware field stays empty.
  EXPECT_EQ(JournalLines()[1], "2024-03-05 09:07:03;00042;;чтение;Ошибка чтения версии устройства;");

  // This run gets past the version read, so the first run used up the ten silences. The refusal
  // then stops the write at the PIN.
  tracker->InjectFault("GSM_SET_PIN", sim::Fault::Refusal());
  const JobOutcome refused = Run();
  EXPECT_EQ(refused.result, JobResult::kWriteFailed);
  EXPECT_EQ(text::Cp1251ToUtf8(refused.why), "Ошибка установки PIN");
  // A write that fails is never read back.
  EXPECT_FALSE(refused.check);
  EXPECT_THAT(JournalLines().back(), HasSubstr(";запись;Ошибка установки PIN;"));

  // Without checking, the write's last command ends the job.
  settings.verify = false;
  // Cleared so the received names hold only the next run's commands. The refusal does not come
  // back, so this write goes through.
  tracker->ClearReceived();
  EXPECT_TRUE(Run().Ok());
  EXPECT_EQ(Names(tracker->received()).back(), "FL_CHANGE_NDIST");
}

TEST(LineSessionTest, CountsTrackersAndLeavesTheOneJustWrittenAlone) {
  // After 42 is counted as done, ShouldConfigure answers false for it until ConfigureAgain. A
  // tracker counted as failed stays one to configure.
  LineSession session;
  JobOutcome done;
  done.serial = 42;
  done.result = JobResult::kDone;
  done.why = Cp1251("Данные успешно записаны в устройство");
  JobOutcome failed;
  failed.serial = 107;
  failed.result = JobResult::kWriteFailed;
  failed.why = Cp1251("Ошибка установки PIN");

  EXPECT_TRUE(session.ShouldConfigure(42));
  session.Count(done);
  EXPECT_FALSE(session.ShouldConfigure(42));
  session.Count(failed);
  EXPECT_TRUE(session.ShouldConfigure(107));  // a failed tracker is tried again
  // The failure counted after it does not undo that.
  EXPECT_FALSE(session.ShouldConfigure(42));
  session.ConfigureAgain();
  EXPECT_TRUE(session.ShouldConfigure(42));
  // One job done and one failed, counted as the session saw them.
  EXPECT_EQ(text::Cp1251ToUtf8(CounterText(session)), "Готово: 1, ошибок: 1");
  EXPECT_EQ(text::Cp1251ToUtf8(LineModeMessage(done, true)),
            "Готово: прибор 00042 настроен и проверен. Отключите его");
  EXPECT_EQ(text::Cp1251ToUtf8(LineModeMessage(failed, true)),
            "Ошибка: прибор 00107: Ошибка установки PIN");
  // A success sounds higher than a failure.
  EXPECT_GT(ToneAfter(done).hz, ToneAfter(failed).hz);
}

}  // namespace
}  // namespace pelicon::fleet
