/*
 * Tests detection on a bus that only lists devices. Each pass counts the devices, reads each
 * description and serial, keeps devices whose description matches one of two exact names, shows
 * the serial as a five-digit caption and asks the host to read a tracker not yet taken up.
 * `last_serial` carries from one pass to the next, so a second pass for the same tracker reads
 * nothing, while an empty list or a failed count clears it. The virtual clock records the
 * one-second pauses between failed reads.
 */
#include "device/detection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace pelicon::device {
namespace {

using ::testing::ElementsAre;

struct ListedDevice {
  std::string description;
  std::string serial;
  // These flags make Description or SerialNumber fail for this device alone.
  bool description_fails = false;
  bool serial_fails = false;
};

// A bus that only lists devices; detection never opens one.
class ListingBus final : public FtdiBus {
 public:
  FtStatus DeviceCount(std::uint32_t* count) override {
    *count = static_cast<std::uint32_t>(devices.size());
    return count_fails ? kFtIoError : kFtOk;
  }
  FtStatus Description(std::uint32_t i, std::string* d) override {
    if (i >= devices.size() || devices[i].description_fails) return kFtIoError;
    *d = devices[i].description;
    return kFtOk;
  }
  FtStatus SerialNumber(std::uint32_t i, std::string* s) override {
    if (i >= devices.size() || devices[i].serial_fails) return kFtIoError;
    *s = devices[i].serial;
    return kFtOk;
  }
  // Any open adds a test failure, so every test here also checks that detection never opens a
  // port.
  FtStatus Open(std::uint32_t, std::unique_ptr<FtdiPort>*) override {
    ADD_FAILURE() << "detection opened a device";
    return kFtIoError;
  }
  std::vector<ListedDevice> devices;
  bool count_fails = false;
};

class RecordingHost final : public DetectionHost {
 public:
  void ShowSerial(const text::Cp1251String& caption) override { serial_caption = caption.bytes(); }
  void EnableWrite(bool enabled) override { write_enabled = enabled; }
  bool ReadTracker(const std::string& serial) override {
    reads.push_back(serial);
    return read_succeeds;
  }
  // The "?" and true starting values show whether ShowSerial or EnableWrite was ever called.
  std::string serial_caption = "?";
  bool write_enabled = true;
  bool read_succeeds = true;
  std::vector<std::string> reads;
};

class DetectionTest : public ::testing::Test {
 protected:
  void Detect() { DetectDevice(bus, clock, host, last_serial); }
  ListingBus bus;
  VirtualClock clock;
  RecordingHost host;
  std::int32_t last_serial = 0;
};

TEST_F(DetectionTest, SerialStringsAndWhatTheyShow) {
  struct Case {
    const char* serial;
    const char* caption;
    bool read;
  };
  // Leading spaces are skipped and trailing text ignored, so "  42xyz" shows 00042; 1 to 99999 is
  // padded to five digits, while zero, negatives, 100000, letters and a number too long are shown
  // as "-----", are not read and leave write disabled.
  const Case cases[] = {
      {"123", "00123", true},   {"99999", "99999", true},  {"1", "00001", true},
      {"  42xyz", "00042", true}, {"100000", "-----", false}, {"0", "-----", false},
      {"-5", "-----", false},   {"ABC", "-----", false},   {"99999999999999", "-----", false},
  };
  for (const Case& c : cases) {
    bus.devices = {{"Quorvanta", c.serial}};
    host = RecordingHost();
    // Clearing the serial makes every case a new tracker, so each one can be read.
    last_serial = 0;
    Detect();
    EXPECT_EQ(host.serial_caption, c.caption) << c.serial;
    EXPECT_EQ(host.reads.size(), c.read ? 1u : 0u) << c.serial;
    EXPECT_EQ(host.write_enabled, c.read) << c.serial;
  }
}

TEST_F(DetectionTest, OnlyTheTrackersOwnDescriptionsCount) {
  for (const char* description : {"Quorvanta", "VESPALINE"}) {
    bus.devices = {{description, "7"}};
    host = RecordingHost();
    last_serial = 0;
    Detect();
    EXPECT_EQ(host.reads.size(), 1u) << description;
  }
  // Matching is exact: a trailing space, other letter case, another FTDI description or an empty
  // one is not taken up.
  for (const char* description : {"Quorvanta ", "quorvanta", "QUORVANTA", "Vespaline", "FT232R USB UART", ""}) {
    bus.devices = {{description, "7"}};
    host = RecordingHost();
    last_serial = 0;
    Detect();
    EXPECT_TRUE(host.reads.empty()) << description;
    EXPECT_EQ(host.serial_caption, "?") << description;  // untouched
  }
}

TEST_F(DetectionTest, ASecondDeviceChangeForTheSameTrackerReadsNothing) {
  bus.devices = {{"Quorvanta", "00042"}};
  Detect();
  host.write_enabled = false;  // say the user emptied the PIN meanwhile
  // The same serial is already taken up, so nothing is read and the write state the host set stays
  // as it is.
  Detect();
  EXPECT_THAT(host.reads, ElementsAre("00042"));
  EXPECT_FALSE(host.write_enabled);
  EXPECT_EQ(last_serial, 42);
}

TEST_F(DetectionTest, AFailingReadIsTriedFiveTimesASecondApart) {
  bus.devices = {{"Quorvanta", "00042"}};
  host.read_succeeds = false;
  host.write_enabled = false;
  Detect();
  EXPECT_EQ(host.reads.size(), 5u);
  // Five failed reads, each followed by a 1000 ms pause; the tracker still counts as taken up, so
  // its serial is kept.
  EXPECT_THAT(clock.sleeps(), ElementsAre(1000, 1000, 1000, 1000, 1000));
  EXPECT_EQ(host.serial_caption, "00042");
  EXPECT_FALSE(host.write_enabled);
  EXPECT_EQ(last_serial, 42);
}

TEST_F(DetectionTest, UnpluggingEverythingResetsSoTheTrackerIsReadAgain) {
  bus.devices = {{"Quorvanta", "00042"}};
  Detect();
  bus.devices.clear();
  // An empty list resets the caption, disables write and clears `last_serial`, which is why the
  // third pass reads the tracker again.
  Detect();
  EXPECT_EQ(host.serial_caption, "-----");
  EXPECT_FALSE(host.write_enabled);
  EXPECT_EQ(last_serial, 0);
  bus.devices = {{"Quorvanta", "00042"}};
  Detect();
  EXPECT_EQ(host.reads.size(), 2u);
}

TEST_F(DetectionTest, AnotherFtdiDeviceKeepsTheTrackerTakenUp) {
  bus.devices = {{"FT232R USB UART", "A50285BI"}, {"Quorvanta", "00042"}};
  Detect();
  EXPECT_THAT(host.reads, ElementsAre("00042"));  // the tracker is named, whatever its index
  bus.devices = {{"FT232R USB UART", "A50285BI"}};
  // Unlike an empty list, a list still holding another device leaves `last_serial` and the caption
  // as they were.
  Detect();
  EXPECT_EQ(last_serial, 42);
  EXPECT_EQ(host.serial_caption, "00042");
}

TEST_F(DetectionTest, AFailedDescriptionEndsTheWalkAFailedSerialSkipsTheDevice) {
  // Device 0 is skipped for its failed serial, device 1 is read, device 2's failed description
  // ends the walk before device 3.
  bus.devices = {{"Quorvanta", "1", false, true}, {"Quorvanta", "2"}, {"x", "", true}, {"Quorvanta", "3"}};
  Detect();
  EXPECT_THAT(host.reads, ElementsAre("2"));
}

TEST_F(DetectionTest, EveryNewTrackerIsTakenUpInIndexOrder) {
  bus.devices = {{"Quorvanta", "11"}, {"VESPALINE", "22"}};
  Detect();
  EXPECT_THAT(host.reads, ElementsAre("11", "22"));
  // Both trackers are read in index order, so the caption ends on the last one's serial.
  EXPECT_EQ(host.serial_caption, "00022");
}

TEST_F(DetectionTest, AFailedDeviceCountShowsNoDevice) {
  bus.devices = {{"Quorvanta", "00042"}};
  Detect();
  // A failed count is treated like an empty list.
  bus.count_fails = true;
  Detect();
  EXPECT_EQ(host.serial_caption, "-----");
  EXPECT_FALSE(host.write_enabled);
  EXPECT_EQ(last_serial, 0);
}

}  // namespace
}  // namespace pelicon::device
