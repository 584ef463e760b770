/*
 * Tests a bus that joins several buses into one index range. A count lists each added bus once,
 * skips any bus whose count fails, and numbers the devices of the rest in the order the buses were
 * added; serials, driver names and open probes are then answered by that joined index. A counting
 * fake bus, which records its listings and can fail its count, stands beside a simulated bus
 * holding one tracker. One failing bus on its own makes the count an error with zero, while an
 * empty composite counts zero without error.
 */
#include "device/composite_bus.h"

#include <gtest/gtest.h>

#include "sim/sim_bus.h"

namespace pelicon::device {
namespace {

// A bus that counts how often it is listed.
class CountingBus final : public FtdiBus {
 public:
  // `listings` is a counter owned by the test and shared by every fake; `fails` makes DeviceCount
  // report an I/O error.
  CountingBus(int* listings, std::vector<std::string> serials, bool fails = false)
      : listings_(listings), serials_(std::move(serials)), fails_(fails) {}
  FtStatus DeviceCount(std::uint32_t* count) override {
    // Counting here lets a test check how often the composite lists each bus during a walk of
    // serial lookups.
    ++*listings_;
    *count = static_cast<std::uint32_t>(serials_.size());
    // The count is written even when the call fails, so a composite that added it anyway would
    // report 4 devices instead of 3 in the first test.
    return fails_ ? kFtIoError : kFtOk;
  }
  FtStatus Description(std::uint32_t, std::string* d) override {
    *d = "Quorvanta";
    return kFtOk;
  }
  FtStatus SerialNumber(std::uint32_t i, std::string* s) override {
    if (i >= serials_.size()) return kFtDeviceNotFound;
    *s = serials_[i];
    return kFtOk;
  }
  // Opening always fails, so ProbeOpen on an index that falls on this bus reports
  // kFtDeviceNotOpened.
  FtStatus Open(std::uint32_t, std::unique_ptr<FtdiPort>*) override { return kFtDeviceNotOpened; }
  std::string DriverName(std::uint32_t) override { return "D2XX"; }

 private:
  int* listings_;
  std::vector<std::string> serials_;
  bool fails_;
};

TEST(CompositeBusTest, OneIndexedListOverEveryBusThatAnswers) {
  int listings = 0;
  CompositeBus bus;
  bus.Add(std::make_unique<CountingBus>(&listings, std::vector<std::string>{"A1", "A2"}));
  bus.Add(std::make_unique<CountingBus>(&listings, std::vector<std::string>{"X"}, true));
  // Expected indices: 0 is A1, 1 is A2, the failing bus adds none, 2 is 00042.
  bus.Add(std::make_unique<CountingBus>(&listings, std::vector<std::string>{"00042"}));

  std::uint32_t count = 0;
  ASSERT_EQ(bus.DeviceCount(&count), kFtOk);
  EXPECT_EQ(count, 3u);
  std::vector<std::string> serials;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string serial;
    ASSERT_EQ(bus.SerialNumber(i, &serial), kFtOk);
    serials.push_back(serial);
  }
  EXPECT_EQ(serials, (std::vector<std::string>{"A1", "A2", "00042"}));
  std::string beyond;
  // Index 3 is one past the three devices counted, so it is not found.
  EXPECT_EQ(bus.SerialNumber(3, &beyond), kFtDeviceNotFound);
  // Three listings for three buses: the four SerialNumber lookups after the count do not list any
  // bus again.
  EXPECT_EQ(listings, 3);  // each bus listed once for the whole walk
}

TEST(CompositeBusTest, TheCountFailsOnlyWhenEveryBusFails) {
  int listings = 0;
  CompositeBus bus;
  bus.Add(std::make_unique<CountingBus>(&listings, std::vector<std::string>{"A"}, true));
  // Starting at 7 shows that a failed count still sets the result to zero.
  std::uint32_t count = 7;
  EXPECT_NE(bus.DeviceCount(&count), kFtOk);
  EXPECT_EQ(count, 0u);
  CompositeBus none;
  EXPECT_EQ(none.DeviceCount(&count), kFtOk);
  EXPECT_EQ(count, 0u);
}

TEST(CompositeBusTest, EachDeviceTellsItsDriverAndWhetherItOpensWithoutBeingKeptOpen) {
  int listings = 0;
  CompositeBus bus;
  bus.Add(std::make_unique<CountingBus>(&listings, std::vector<std::string>{"A1"}));
  auto simulated = std::make_unique<sim::SimBus>();
  sim::SimBus& sim_bus = *simulated;
  sim_bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  bus.Add(std::move(simulated));

  std::uint32_t count = 0;
  ASSERT_EQ(bus.DeviceCount(&count), kFtOk);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(bus.DriverName(0), "D2XX");
  EXPECT_EQ(bus.DriverName(1), "simulated");
  // Index 2 lies past both devices, so no driver name is given.
  EXPECT_EQ(bus.DriverName(2), "");
  EXPECT_EQ(bus.ProbeOpen(0), kFtDeviceNotOpened);
  EXPECT_EQ(bus.ProbeOpen(1), kFtOk);
  EXPECT_EQ(bus.ProbeOpen(2), kFtDeviceNotFound);
  const sim::PortRecord& port = sim_bus.Record("00042");
  // One open and one close with the port left shut: the probe opens the tracker and closes it
  // again.
  EXPECT_EQ(port.opens, 1);
  EXPECT_EQ(port.closes, 1);
  EXPECT_FALSE(port.open);

  // A tracker another port holds does not open.
  std::unique_ptr<FtdiPort> held;
  // The port kept in `held` holds the simulated tracker open, so probing that same index cannot
  // open it.
  ASSERT_EQ(bus.Open(1, &held), kFtOk);
  EXPECT_EQ(bus.ProbeOpen(1), kFtDeviceNotOpened);
}

}  // namespace
}  // namespace pelicon::device
