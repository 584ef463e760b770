// pelicon-cli write: a profile and each tracker's row written, checked by reading back, recorded in
// the database and the journal; every attached tracker at once; files refused before anything is
// sent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"

namespace pelicon::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::ordered_json;
using drivers::testing::ReadFile;

// The profile is INI-style text with CRLF line ends. Its SERVER, APN and DEVICE values are the
// ones the first test looks for in the sent GSM_SET_IP_PORT, GSM_SET_APN, FL_SET_RATE and
// GSM_SET_PASSWORD commands.
constexpr char kProfile[] =
    "[SERVER]\r\nIP=10.0.0.1\r\nPort=9000\r\nServPassDef=fleet123\r\n"
    "[APN]\r\nApnDef=internet.beeline.ru\r\nUserDef=beeline\r\nPasswordDef=vortlan\r\n"
    "[DEVICE]\r\nPeriodDef=60\r\n";
// The CSV is semicolon-separated with a heading row. Only 00042 has a phone number, and each
// serial has its own PIN, so the all-trackers test can tell the rows apart by GSM_SET_PIN,1111 and
// GSM_SET_PIN,2222 in the logs.
constexpr char kCsv[] =
    "Serial;PIN;TelNum\r\n00042;4321;+79005556677\r\n00107;1111;\r\n00311;2222;\r\n"
    "00500;3333;\r\n";
// This suffix follows the serial when a write and its read-back check both succeed; the unchecked
// run expects only the part before the semicolon.
constexpr char kWritten[] = ": Данные успешно записаны в устройство; Проверка пройдена\n";

class WriteTest : public testing::CliFixture {
 protected:
  // Every test starts from the same two input files; the bad-file test overwrites them case by
  // case.
  void SetUp() override {
    WriteFile(Path("fleet.qvp"), kProfile);
    WriteFile(Path("fleet.csv"), kCsv);
  }
  // A simulated tracker, set up, whose commands are logged to "<serial>.log".
  void PlugLogged(const std::string& serial, std::vector<std::string> more = {}) {
    // "--log" sends the simulated tracker's command log to the same path that Log(serial) returns,
    // so a test can read back every command sent. Extra flags, such as a fault, go after the
    // standard ones.
    std::vector<std::string> args = {"--serial", serial, "--filled", "--log", Log(serial)};
    args.insert(args.end(), more.begin(), more.end());
    Plug(args);
  }
  std::string Log(const std::string& serial) const { return Path(serial + ".log"); }
  // The serial numbers of the database's records.
  std::vector<std::string> Recorded() {
    // A failing show is reported here, but the JSON parse still runs on whatever was printed; each
    // element's Serial field is collected.
    const testing::CliResult shown = Run({"db", "show", Path("cars.qvt"), "--json"});
    EXPECT_EQ(shown.code, 0) << shown.err;
    std::vector<std::string> serials;
    for (const Json& record : Json::parse(shown.out)) serials.push_back(record["Serial"]);
    return serials;
  }
};

TEST_F(WriteTest, AProfileAndItsCsvRowAreWrittenCheckedRecordedAndJournalled) {
  PlugLogged("00042");
  const testing::CliResult result = Run({"write", "--profile", Path("fleet.qvp"), "--csv",
                                         Path("fleet.csv"), "--db", Path("cars.qvt")});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out, std::string("00042") + kWritten);
  EXPECT_EQ(result.err, "");

  // Each logged command ends with "$" and a newline. Putting a newline before each expected
  // command ties it to the start of its line, so it cannot match inside a longer command.
  const std::string log = ReadFile(Log("00042"));
  for (const char* sent : {"\nGSM_SET_IP_PORT,\"10.0.0.1\",\"9000\"$\n",
                           "\nGSM_SET_APN,\"internet.beeline.ru\",\"beeline\",\"vortlan\"$\n",
                           "\nGSM_SET_PIN,4321$\n", "\nGSM_SET_TELNUM,+79005556677$\n",
                           "\nFL_SET_RATE,60,0$\n", "\nGSM_SET_PASSWORD,fleet123$\n"}) {
    EXPECT_THAT(log, HasSubstr(sent));
  }
  // The read, the write, and the check's read after it.
  EXPECT_THAT(log, ::testing::EndsWith("FL_CHANGE_NDIST,1$\nFL_READ_VERSION$\n"
                                       "GSM_GET_IP_PORT$\nGSM_GET_APN$\nFL_GET_RATE$\n"
                                       "GSM_GET_PERIODSEND$\nFL_GET_ADD_R$\nFL_GET_NCOUNT$\n"
                                       "FL_GET_NTEMP$\nFL_GET_COUNT_R$\nGSM_GET_PIN$\n"
                                       "GSM_GET_PASSWORD$\nGSM_GET_AKKNUM$\nGSM_GET_TELUP1$\n"
                                       "GSM_GET_TELUP2$\nGSM_GET_TELNUM$\nFL_GET_NDIST$\n"));

  const testing::CliResult shown = Run({"db", "show", Path("cars.qvt"), "--json"});
  ASSERT_EQ(shown.code, 0) << shown.err;
  const Json record = Json::parse(shown.out).at(0);
  EXPECT_EQ(record["IP"], "10.0.0.1");
  EXPECT_EQ(record["PIN"], "4321");
  EXPECT_EQ(record["TelNum"], "+79005556677");
  EXPECT_EQ(record["PeriodDef"], "60");

  const std::string journal = ReadFile(Path("cars-journal.csv"));
  // Four newlines mean four lines: the heading plus one line each for the read, the write and the
  // check.
  EXPECT_EQ(std::ranges::count(journal, '\n'), 4);  // the heading, the read, the write, the check
  // The server password from the profile must never reach the journal.
  EXPECT_THAT(journal, Not(HasSubstr("fleet123")));

  // Unchecked, to a journal of its own: the write's last command ends the work.
  const testing::CliResult unchecked =
      Run({"write", "--profile", Path("fleet.qvp"), "--no-check", "--journal", Path("j.csv")});
  // No CSV is given this time, and the run still succeeds. The output and the log both stop at the
  // write: the log ends with GSM_SET_PASSWORD then FL_CHANGE_NDIST, with no read commands after
  // it.
  ASSERT_EQ(unchecked.code, 0) << unchecked.err;
  EXPECT_EQ(unchecked.out, "00042: Данные успешно записаны в устройство\n");
  EXPECT_THAT(ReadFile(Log("00042")), ::testing::EndsWith("GSM_SET_PASSWORD,fleet123$\n"
                                                          "FL_CHANGE_NDIST,1$\n"));
  // There are three lines because --no-check leaves out the check's line.
  EXPECT_EQ(std::ranges::count(ReadFile(Path("j.csv")), '\n'), 3);  // heading, read, write
}

TEST_F(WriteTest, AllTrackersAtOnceEachWithItsOwnResultLineOneSilent) {
  for (const char* serial : {"00042", "00107", "00311"}) PlugLogged(serial);
  // FL_READ_VERSION never gets a reply on 00500, so that tracker fails at its first read, before
  // any write.
  PlugLogged("00500", {"--fault", "FL_READ_VERSION=silence:always"});
  // The expected output and errors have no line at all for 00600.
  Plug({"--serial", "00600", "--description", "FT232R USB UART"});  // no tracker
  const testing::CliResult result =
      Run({"write", "--profile", Path("fleet.qvp"), "--csv", Path("fleet.csv"), "--all", "--db",
           Path("cars.qvt")},
          "ru_RU.UTF-8", {}, testing::kInstantCli);
  // One failing tracker makes the whole run exit 1, while the other three still write and print
  // their lines, in the order 00042, 00107, 00311.
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, std::string("00042") + kWritten + "00107" + kWritten + "00311" + kWritten);
  EXPECT_EQ(result.err,
            "pelicon-cli: 00500: не настроен: Ошибка чтения версии устройства\n");
  EXPECT_THAT(ReadFile(Log("00107")), HasSubstr("\nGSM_SET_PIN,1111$\n"));
  EXPECT_THAT(ReadFile(Log("00311")), HasSubstr("\nGSM_SET_PIN,2222$\n"));
  // The version read failed, so no SET command reached 00500.
  EXPECT_THAT(ReadFile(Log("00500")), Not(HasSubstr("SET")));
  // Recorded in the order their writes reached the database.
  EXPECT_THAT(Recorded(), ::testing::UnorderedElementsAre("00042", "00107", "00311"));
}

TEST_F(WriteTest, ABadFileIsRefusedWithItsReasonBeforeAnythingIsSent) {
  PlugLogged("00042");
  struct Case {
    const char* profile;
    const char* csv;
    const char* error;  // the file and why
  };
  const Case cases[] = {
      {"[SERVER]\r\nIPX=10.0.0.1\r\n", kCsv, "fleet.qvp: [SERVER] IPX: такого ключа в профиле нет\n"},
      {"[DEVICE]\r\nPeriodDef=3o\r\n", kCsv,
       "fleet.qvp: [DEVICE] PeriodDef: значение «3o» может содержать только цифры\n"},
      {kProfile, "Serial;PIN\r\n00042;1234\r\n42;5678\r\n",
       "fleet.csv: Строка 3: серийный номер «42» уже указан в строке 2\n"},
      {kProfile, "Serial;PIN\r\n00042;12a4\r\n",
       "fleet.csv: Строка 2: PIN: значение «12a4» может содержать только цифры\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile + std::string(" / ") + c.csv);
    // Each case replaces both files, so it starts from its own profile and CSV pair.
    WriteFile(Path("fleet.qvp"), c.profile);
    WriteFile(Path("fleet.csv"), c.csv);
    const testing::CliResult result =
        Run({"write", "--profile", Path("fleet.qvp"), "--csv", Path("fleet.csv")});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    // The error begins with the file's full path, which is why the expected text is passed through
    // Path.
    EXPECT_EQ(result.err, "pelicon-cli: " + Path(c.error));
    // The tracker's log stays empty, so the files are refused before any command, even a read, is
    // sent.
    EXPECT_EQ(ReadFile(Log("00042")), "");
  }
}

TEST_F(WriteTest, ExitCodes) {
  const std::string profile = Path("fleet.qvp");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string error;
  };
  // Each case checks the exit code and that stderr contains the expected text. The arguments are
  // printed on failure so the failing case can be identified.
  const auto run = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const testing::CliResult result = Run(c.args);
      EXPECT_EQ(result.code, c.code) << ::testing::PrintToString(c.args);
      EXPECT_THAT(result.err, HasSubstr(c.error)) << ::testing::PrintToString(c.args);
    }
  };
  // With nothing plugged, two cases are command-line errors (exit 2): a missing --profile, and
  // --all together with --serial. A profile that does not exist is also exit 2. No attached
  // tracker gives exit 3, with or without --all.
  run({
      {{"write"}, 2, "bad command line: --profile is required"},
      {{"write", "--profile", profile, "--all", "--serial", "42"}, 2, "bad command line"},
      {{"write", "--profile", Path("none.qvp")}, 2, "none.qvp: Файл не найден"},
      {{"write", "--profile", profile}, 3, "no tracker is attached"},
      {{"write", "--profile", profile, "--all"}, 3, "no tracker is attached"},
  });
  // The trackers are plugged as 00077 then 00042, yet the error below lists them as 00042, 00077.
  PlugLogged("00077");
  PlugLogged("00042");
  // Several trackers without --serial gives 2, and "107" is looked up as 00107, which gives 3. A
  // --db naming the fixture's runtime folder gives 2, prefixed by that path. A serial missing from
  // the CSV gives 1, and so does a journal inside a folder that does not exist. A plain write to
  // 00042 succeeds.
  run({
      {{"write", "--profile", profile}, 2, "several trackers are attached (00042, 00077)"},
      {{"write", "--profile", profile, "--serial", "107"}, 3, "tracker 00107 is not attached"},
      {{"write", "--profile", profile, "--db", runtime.path().string()}, 2, runtime.path().string() + ": "},
      {{"write", "--profile", profile, "--csv", Path("fleet.csv"), "--serial", "77"}, 1,
       "pelicon-cli: 00077: not configured: Прибора 00077 нет в списке приборов: он не записан\n"},
      {{"write", "--profile", profile, "--serial", "42", "--journal", Path("no/j.csv")}, 1,
       "pelicon-cli: 00042: a journal line could not be written: "},
      {{"write", "--profile", profile, "--serial", "42"}, 0, ""},
  });
  // No case sent a SET command to 00077, including the case where it was missing from the CSV.
  EXPECT_THAT(ReadFile(Log("00077")), Not(HasSubstr("SET")));
}

}  // namespace
}  // namespace pelicon::cli
