// Plugging trackers into the simulated bus, listing them, opening them and pulling them out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/sim_bus.h"

namespace pelicon::sim {
namespace {

using device::FtdiPort;
using device::FtStatus;
using device::kFtAccessDenied;
using device::kFtDeviceNotFound;
using device::kFtDeviceNotOpened;
using device::kFtInvalidHandle;
using device::kFtIoError;
using device::kFtOk;
using ::testing::ElementsAre;

// Gathers a (description, serial) pair for every index DeviceCount reports. count starts at 99, so
// a DeviceCount that did not set it would show up as a wrong listing size.
std::vector<std::pair<std::string, std::string>> Listing(SimBus& bus) {
  std::uint32_t count = 99;
  EXPECT_EQ(bus.DeviceCount(&count), kFtOk);
  std::vector<std::pair<std::string, std::string>> out;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string description, serial;
    EXPECT_EQ(bus.Description(i, &description), kFtOk);
    EXPECT_EQ(bus.SerialNumber(i, &serial), kFtOk);
    out.emplace_back(description, serial);
  }
  return out;
}

// port starts null, so an Open that fails without filling it returns null and marks the test
// failed.
std::unique_ptr<FtdiPort> OpenOk(SimBus& bus, std::uint32_t index) {
  std::unique_ptr<FtdiPort> port;
  EXPECT_EQ(bus.Open(index, &port), kFtOk);
  return port;
}

// Each failed lookup leaves its output argument as it was and the port null.
TEST(SimBus, ABusWithNothingPluggedInListsNothingAndOpensNothing) {
  SimBus bus;
  EXPECT_TRUE(Listing(bus).empty());
  std::string text = "untouched";
  EXPECT_EQ(bus.Description(0, &text), kFtDeviceNotFound);
  EXPECT_EQ(bus.SerialNumber(0, &text), kFtDeviceNotFound);
  std::unique_ptr<FtdiPort> port;
  EXPECT_EQ(bus.Open(0, &port), kFtDeviceNotFound);
  EXPECT_EQ(port, nullptr);
  EXPECT_EQ(text, "untouched");
}

TEST(SimBus, ListsTrackersInPlugOrderAndKeepsTheirModels) {
  SimBus bus;
  // Plug with no setup gives serial 00042 and the default description. The returned reference
  // still names the same model after 21 more plugs, which Find confirms by address.
  TrackerModel& first = bus.Plug();
  bus.Plug({.serial = "123", .description = "VESPALINE"});
  for (int i = 0; i < 20; ++i) bus.Plug({.serial = std::to_string(1000 + i)});
  EXPECT_EQ(&first, bus.Find("00042"));
  EXPECT_EQ(first.setup().serial, "00042");

  const auto listing = Listing(bus);
  ASSERT_EQ(listing.size(), 22u);
  EXPECT_EQ(listing[0], (std::pair<std::string, std::string>{"Quorvanta", "00042"}));
  EXPECT_EQ(listing[1], (std::pair<std::string, std::string>{"VESPALINE", "123"}));
  // Index 21 is the last tracker plugged in the loop: 1000 + 19.
  EXPECT_EQ(listing[21].second, "1019");
  std::string text;
  EXPECT_EQ(bus.SerialNumber(22, &text), kFtDeviceNotFound);
}

// The 80- and 70-character strings come back cut to 63 characters each.
TEST(SimBus, DeviceStringsAreCutToWhatTheDriverReports) {
  SimBus bus;
  bus.Plug({.serial = std::string(80, '7'), .description = std::string(70, 'Q')});
  const auto listing = Listing(bus);
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0].first, std::string(63, 'Q'));
  EXPECT_EQ(listing[0].second, std::string(63, '7'));
}

// The record counts per serial: two opens, one refused open, one close, and open again after the
// second Open.
TEST(SimBus, ATrackerHeldByOnePortCannotBeOpenedByAnother) {
  SimBus bus;
  bus.Plug();
  auto port = OpenOk(bus, 0);
  std::unique_ptr<FtdiPort> second;
  EXPECT_EQ(bus.Open(0, &second), kFtDeviceNotOpened);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(port->Close(), kFtOk);
  auto again = OpenOk(bus, 0);

  const PortRecord& record = bus.Record("00042");
  EXPECT_EQ(record.opens, 2);
  EXPECT_EQ(record.refused_opens, 1);
  EXPECT_EQ(record.closes, 1);
  EXPECT_TRUE(record.open);
}

// Only Close releases the tracker. Destroying the port does not, so a second Open is refused and
// no close is recorded.
TEST(SimBus, APortDroppedWithoutCloseKeepsTheTrackerOpen) {
  SimBus bus;
  bus.Plug();
  OpenOk(bus, 0).reset();
  std::unique_ptr<FtdiPort> port;
  EXPECT_EQ(bus.Open(0, &port), kFtDeviceNotOpened);
  EXPECT_TRUE(bus.Record("00042").open);
  EXPECT_EQ(bus.Record("00042").closes, 0);
}

// A failure set for a serial answers every Open until it is reset with kFtOk, and a failed open is
// not counted in opens.
TEST(SimBus, AnOpenFailureIsAnsweredUntilLifted) {
  SimBus bus;
  bus.Plug();
  bus.SetOpenFailure("00042", kFtAccessDenied);
  std::unique_ptr<FtdiPort> port;
  EXPECT_EQ(bus.Open(0, &port), kFtAccessDenied);
  EXPECT_EQ(bus.Record("00042").opens, 0);
  EXPECT_FALSE(bus.Record("00042").open);
  bus.SetOpenFailure("00042", kFtOk);
  EXPECT_NE(OpenOk(bus, 0), nullptr);
}

TEST(SimBus, PullingATrackerOutDropsItFromTheListAndFailsItsPort) {
  SimBus bus;
  bus.Plug({.serial = "00001"});
  bus.Plug({.serial = "00002"});
  auto port = OpenOk(bus, 1);

  // Unplugging a serial that is not plugged in returns false.
  EXPECT_FALSE(bus.Unplug("00003"));
  EXPECT_TRUE(bus.Unplug("00002"));
  EXPECT_EQ(bus.Find("00002"), nullptr);
  EXPECT_THAT(Listing(bus), ElementsAre(std::pair<std::string, std::string>{"Quorvanta", "00001"}));

  // moved starts at 7 so the test sees the failed Write set it to 0.
  std::uint32_t moved = 7;
  EXPECT_EQ(port->Write("FL_READ_VERSION$", 16, &moved), kFtIoError);
  EXPECT_EQ(moved, 0u);
  char buffer[10];
  EXPECT_EQ(port->Read(buffer, 10, &moved), kFtIoError);
  EXPECT_EQ(moved, 0u);
  // Close still succeeds on a port whose tracker is gone.
  EXPECT_EQ(port->Close(), kFtOk);
  // What the program did stays on record after the tracker is gone.
  EXPECT_EQ(bus.Record("00002").closes, 1);
  EXPECT_FALSE(bus.Record("00002").open);
}

TEST(SimBus, ATrackerPluggedBackInIsANewDevice) {
  SimBus bus;
  bus.Plug({.filled = true});
  bus.Unplug("00042");
  TrackerModel& back = bus.Plug();
  EXPECT_FALSE(back.settings().pin.has_value());
  EXPECT_EQ(bus.Record("00042").opens, 0);
  // Record throws std::out_of_range for a serial that was never plugged in.
  EXPECT_THROW(bus.Record("99999"), std::out_of_range);
}

TEST(SimBus, ATrackerToldToUnplugAnswersItsLastCommandThenVanishes) {
  SimBus bus;
  TrackerModel& tracker = bus.Plug({.filled = true});
  // UnplugAfter(2) lets the tracker take two commands. It stays listed until the reply to the
  // second has been read, then vanishes, and its port fails every later call.
  tracker.UnplugAfter(2);
  auto port = OpenOk(bus, 0);
  std::uint32_t moved = 0;
  char buffer[16];

  ASSERT_EQ(port->Write("GSM_GET_PIN$", 12, &moved), kFtOk);
  ASSERT_EQ(port->Read(buffer, 4, &moved), kFtOk);
  ASSERT_EQ(port->Write("FL_GET_NDIST$", 13, &moved), kFtOk);
  std::uint32_t count = 0;
  bus.DeviceCount(&count);
  EXPECT_EQ(count, 1u) << "still there until its last reply is read";
  ASSERT_EQ(port->Read(buffer, 7, &moved), kFtOk);
  EXPECT_EQ(std::string(buffer, moved), "NDIST=1");

  bus.DeviceCount(&count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(port->Purge(3), kFtIoError);
  EXPECT_EQ(port->Write("GSM_GET_PIN$", 12, &moved), kFtIoError);
  // Only the two commands taken before vanishing are recorded, in order; the third Write is not.
  EXPECT_THAT(tracker.received(), ElementsAre("GSM_GET_PIN$", "FL_GET_NDIST$"));
}

// If the last reply is never read, the next call on the port (Purge here) finds the tracker gone.
TEST(SimBus, ATrackerWhoseLastReplyIsNotReadVanishesAtTheNextCall) {
  SimBus bus;
  TrackerModel& tracker = bus.Plug();
  tracker.UnplugAfter(1);
  auto port = OpenOk(bus, 0);
  std::uint32_t moved = 0;
  ASSERT_EQ(port->Write("GSM_GET_PIN$", 12, &moved), kFtOk);
  EXPECT_EQ(port->Purge(3), kFtIoError);
  std::uint32_t count = 9;
  bus.DeviceCount(&count);
  EXPECT_EQ(count, 0u);
}

// With no commands allowed, Open still succeeds. The port's first call fails, and index 0 is gone
// afterwards.
TEST(SimBus, UnplugAfterNoCommandsVanishesAtOnce) {
  SimBus bus;
  bus.Plug().UnplugAfter(0);
  auto port = OpenOk(bus, 0);
  EXPECT_EQ(port->SetDivisor(3), kFtIoError);
  std::unique_ptr<FtdiPort> other;
  EXPECT_EQ(bus.Open(0, &other), kFtDeviceNotFound);
}

}  // namespace
}  // namespace pelicon::sim
