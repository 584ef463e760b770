// pelicon-cli read: a tracker read as the window reads it, every setting by its profile key.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"
#include "sim/tracker_settings.h"

namespace pelicon::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;
namespace filled = sim::filled;

class ReadTest : public testing::CliFixture {};

TEST_F(ReadTest, EveryValueOfASetUpTrackerAsOneJsonObject) {
  Plug({"--serial", "00042", "--filled"});
  const testing::CliResult result = Run({"read", "--json"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Each setting is keyed by its profile name. Periods are strings, flags are booleans and
  // WriteMethod is a number.
  const Json expected = {
      {"Serial", "00042"},
      {"Firmware", "3.6"},
      {"TelNum", filled::kPhone},
      {"PIN", filled::kPin},
      {"ApnDef", filled::kApn},
      {"UserDef", filled::kApnUser},
      {"PasswordDef", filled::kApnPassword},
      {"AnalogTime", std::to_string(filled::kAnalogPeriod)},
      {"CounterTime", std::to_string(filled::kCounterPeriod)},
      {"COUNT1", true},  // input 1 is a cumulative counter
      {"COUNT2", false},
      {"TEMP1", false},
      {"TEMP2", true},  // input 2 is a periodic counter
      {"ServPassDef", filled::kServerPassword},
      {"IP", filled::kServerAddress},
      {"Port", filled::kServerPort},
      {"WriteMethod", 0},  // recording by time
      {"PeriodDef", std::to_string(filled::kRecordPeriod)},
      {"PeriodSendDef", std::to_string(filled::kSendPeriod)},
      {"AkkNumber", filled::kBatteryPhone},
      {"TelUp1", filled::kAnswerPhone1},
      {"TelUp2", filled::kAnswerPhone2},
  };
  EXPECT_EQ(Json::parse(result.out), expected);
}

TEST_F(ReadTest, SettingsAnOlderFirmwareDoesNotReportAreLeftOut) {
  Plug({"--serial", "00107", "--version", "REDA-3.3g", "--filled"});
  // A serial without leading zeros, 107, selects tracker 00107.
  const testing::CliResult result = Run({"read", "--json", "--serial", "107"});
  ASSERT_EQ(result.code, 0) << result.err;
  const Json reading = Json::parse(result.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : reading.items()) keys.push_back(key);
  // For this firmware TEMP1, TEMP2, TelUp1 and TelUp2 are missing from the reading.
  EXPECT_THAT(keys, ElementsAre("Serial", "Firmware", "TelNum", "PIN", "ApnDef", "UserDef",
                                "PasswordDef", "AnalogTime", "CounterTime", "COUNT1", "COUNT2",
                                "ServPassDef", "IP", "Port", "WriteMethod", "PeriodDef",
                                "PeriodSendDef", "AkkNumber"));
  // Only the version number is kept from "REDA-3.3g".
  EXPECT_EQ(reading["Firmware"], "3.3");
}

TEST_F(ReadTest, AnUnsetTrackerTellsEachSettingItNeverSet) {
  Plug({"--serial", "00042", "--unset"});
  const testing::CliResult json = Run({"read", "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  const Json reading = Json::parse(json.out);
  std::vector<std::string> unset;
  for (const auto& [key, value] : reading.items()) {
    if (value.is_null()) unset.push_back(key);
  }
  // Every setting the tracker never set comes out as null, and Serial and Firmware are still
  // present.
  EXPECT_THAT(unset, ElementsAre("TelNum", "PIN", "ApnDef", "UserDef", "PasswordDef", "AnalogTime",
                                 "CounterTime", "ServPassDef", "IP", "Port", "PeriodDef",
                                 "PeriodSendDef", "AkkNumber", "TelUp1", "TelUp2"));
  // The flags a tracker always reports.
  EXPECT_EQ(reading["COUNT1"], false);

  const testing::CliResult text = Run({"read"}, "ru_RU.UTF-8");
  ASSERT_EQ(text.code, 0) << text.err;
  // In text form the key column is 15 wide, the longest key plus two blanks. Unset values read
  // "(не задано)" in the Russian locale, and flags are written as 0 or 1.
  EXPECT_THAT(text.out, HasSubstr("Serial         00042\n"
                                  "Firmware       3.6\n"
                                  "TelNum         (не задано)\n"
                                  "PIN            (не задано)\n"));
  EXPECT_THAT(text.out, HasSubstr("COUNT1         0\n"));
}

TEST_F(ReadTest, AProfileSavedFromOneTrackerMakesAnotherOneReadTheSame) {
  Plug({"--serial", "00042", "--filled"});
  Plug({"--serial", "00107", "--unset"});
  const std::string profile = Path("fleet.qvp");
  const testing::CliResult saved = Run({"read", "--serial", "42", "--save-profile", profile});
  ASSERT_EQ(saved.code, 0) << saved.err;
  // The CSV supplies the values that belong to tracker 107 alone, and the profile supplies
  // everything else.
  WriteFile(Path("sim.csv"), "Serial;PIN;TelNum\r\n107;9876;+79001112233\r\n");
  const testing::CliResult written =
      Run({"write", "--profile", profile, "--csv", Path("sim.csv"), "--serial", "107"});
  ASSERT_EQ(written.code, 0) << written.err;

  Json original = Json::parse(Run({"read", "--serial", "42", "--json"}).out);
  Json copy = Json::parse(Run({"read", "--serial", "107", "--json"}).out);
  // What belongs to one tracker is not in a profile.
  for (const char* own : {"Serial", "TelNum", "PIN"}) {
    // These own values must differ; otherwise the equality below would prove nothing about the
    // profile.
    EXPECT_NE(original[own], copy[own]) << own;
    original.erase(own);
    copy.erase(own);
  }
  EXPECT_EQ(copy, original);

  const testing::CliResult unsaved =
      Run({"read", "--serial", "42", "--save-profile", Path("none/fleet.qvp")});
  // A profile that cannot be saved ends with code 2 and its own message.
  EXPECT_EQ(unsaved.code, 2);
  EXPECT_EQ(unsaved.err, "pelicon-cli: " + Path("none/fleet.qvp") + ": the profile could not be saved\n");
}

TEST_F(ReadTest, AFailingTrackerIsReadFiveTimesASecondApartAndEndsWithCodeOne) {
  const std::string log = runtime.path().string() + "/commands.log";
  const std::string pauses = runtime.path().string() + "/pauses";
  // The unknown version string makes every read fail. The log records each command the simulator
  // receives.
  Plug({"--serial", "00042", "--version", "XXXX-3.6g", "--log", log});
  const testing::CliResult result =
      Run({"read"}, "ru_RU.UTF-8", {"PELICON_TEST_PAUSES=" + pauses}, testing::kInstantCli);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "");
  // The failure ends with code 1, and the message gives the last failure and the number of reads.
  EXPECT_EQ(result.err, "pelicon-cli: 00042: Неизвестная версия (попыток чтения: 5)\n");
  std::string five_version_requests;
  for (int run = 0; run < 5; ++run) five_version_requests += "FL_READ_VERSION$\n";
  EXPECT_EQ(drivers::testing::ReadFile(log), five_version_requests);
  // Five reads, each of which sends the version request once, and five pauses of 1000 ms.
  EXPECT_EQ(drivers::testing::ReadFile(pauses), "1000\n1000\n1000\n1000\n1000\n");
}

TEST_F(ReadTest, WhichTrackerIsRead) {
  const testing::CliResult none = Run({"read"});
  // Code 3 is used when no tracker is attached.
  EXPECT_EQ(none.code, 3);
  EXPECT_EQ(none.err, "pelicon-cli: no tracker is attached\n");

  Plug({"--serial", "00042", "--filled"});
  Plug({"--serial", "107", "--filled"});
  Plug({"--serial", "00500", "--description", "FT232R USB UART"});
  const testing::CliResult several = Run({"read"});
  // Code 2 is used when the choice is ambiguous. The device whose description is not a tracker's
  // is not counted among the trackers.
  EXPECT_EQ(several.code, 2);
  EXPECT_EQ(several.err,
            "pelicon-cli: several trackers are attached (00042, 00107): name one with --serial\n");

  const testing::CliResult absent = Run({"read", "--serial", "500"});
  EXPECT_EQ(absent.code, 3);
  // Naming a device that is not a tracker reports it as not attached, with its serial padded to
  // five digits.
  EXPECT_EQ(absent.err, "pelicon-cli: tracker 00500 is not attached\n");

  const testing::CliResult chosen = Run({"read", "--serial", "00107", "--json"});
  ASSERT_EQ(chosen.code, 0) << chosen.err;
  EXPECT_EQ(Json::parse(chosen.out)["Serial"], "00107");
}

}  // namespace
}  // namespace pelicon::cli
