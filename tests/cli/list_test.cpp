// pelicon-cli list: every attached FTDI device, trackers and others, with its driver and whether it
// opens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"

namespace pelicon::cli {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

class ListTest : public testing::CliFixture {};

TEST_F(ListTest, EveryDeviceWithItsDriverWhetherItOpensAndWhyItIsNoTracker) {
  // These four simulators give one plain tracker, one with a description that is not a tracker's,
  // one with a serial that is not a number, and one that will be held open.
  Plug({"--serial", "00042", "--filled"});
  Plug({"--serial", "00107", "--description", "FT232R USB UART"});
  Plug({"--serial", "ABC"});
  Plug({"--serial", "00311", "--description", "VESPALINE"});
  // Another program holds the tracker 00311.
  std::uint32_t count = 0;
  ASSERT_EQ(bus.DeviceCount(&count), device::kFtOk);
  std::unique_ptr<device::FtdiPort> held;
  // The test's own bus keeps this port open in `held` until the test ends, which is what makes
  // list report "in use" for that row.
  ASSERT_EQ(bus.Open(2, &held), device::kFtOk);

  const testing::CliResult result = Run({"list"});
  EXPECT_EQ(result.code, 0) << result.err;
  // Rows are ordered by serial, so ABC comes last. Each column is as wide as its widest cell plus
  // two blanks.
  EXPECT_EQ(result.out,
            "Serial  Description      Driver     Opens                                          "
            "Tracker\n"
            "00042   Quorvanta        simulated  yes                                            "
            "yes\n"
            "00107   FT232R USB UART  simulated  yes                                            "
            "no: the description is not a tracker's\n"
            "00311   VESPALINE        simulated  no: in use by another program, or unreachable  "
            "yes\n"
            "ABC     Quorvanta        simulated  yes                                            "
            "no: the serial number is not 1 to 99999\n");
  // List ends with code 0 as long as at least one tracker is attached.
  EXPECT_EQ(result.err, "");

  const testing::CliResult json = Run({"list", "--json"}, "ru_RU.UTF-8");
  EXPECT_EQ(json.code, 0) << json.err;
  const Json devices = Json::parse(json.out);
  ASSERT_EQ(devices.size(), 4u);
  // JSON keys stay in English while the reasons follow the locale. OpenFailure is null when the
  // device opens, and NotATracker is absent when the device is a tracker.
  EXPECT_EQ(devices[1], Json::parse(R"({"Serial": "00107", "Description": "FT232R USB UART",
      "Driver": "simulated", "Opens": true, "OpenFailure": null, "Tracker": false,
      "NotATracker": "описание не трекера"})"));
  EXPECT_EQ(devices[2]["Opens"], false);
  EXPECT_EQ(devices[2]["OpenFailure"], "занято другой программой или недоступно");
  EXPECT_EQ(devices[3]["NotATracker"], "серийный номер не от 1 до 99999");
}

TEST_F(ListTest, DevicesThatAreNoTrackersAreListedAndTheCodeSaysNoTrackerIsAttached) {
  // The trailing blank is enough to make the description not a tracker's.
  Plug({"--serial", "00107", "--description", "Quorvanta "});
  const testing::CliResult result = Run({"list"});
  EXPECT_EQ(result.code, 3);
  // The columns are narrower here because only this one row sets their widths.
  EXPECT_THAT(result.out, HasSubstr("00107   Quorvanta    simulated  yes    no: the description"));
  EXPECT_EQ(result.err, "pelicon-cli: no tracker is attached\n");

  // Destroying the simulator processes removes them from the bus, so the next run sees no device
  // at all.
  simulators.clear();
  const testing::CliResult none = Run({"list"}, "ru_RU.UTF-8");
  EXPECT_EQ(none.code, 3);
  // With no device at all, the header row is still printed.
  EXPECT_EQ(none.out, "Серийный номер  Описание  Драйвер  Открывается  Трекер\n");
  EXPECT_EQ(none.err, "pelicon-cli: трекер не подключён\n");
}

}  // namespace
}  // namespace pelicon::cli
