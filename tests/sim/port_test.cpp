// The port of a simulated tracker: its record of calls, purging, reading in pieces, the time a
// short read waits, and the wire time of an exchange.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/sim_bus.h"

namespace pelicon::sim {
namespace {

using device::FtdiPort;
using device::kFtInvalidHandle;
using device::kFtInvalidParameter;
using device::kFtIoError;
using device::kFtOk;
using device::kPurgeRx;
using device::kPurgeTx;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts with one set-up tracker plugged into a bus and its port already opened at index
// 0; the bus keeps the record of that port under the tracker's serial, "00042".
class PortTest : public ::testing::Test {
 protected:
  // ASSERT_EQ inside SetUp stops the test when the open fails, so no test body runs with a null
  // port.
  void SetUp() override { ASSERT_EQ(bus.Open(0, &port), kFtOk); }

  // Fails the test unless the port accepts every byte in one call; the tracker answers as soon as
  // a command ends in "$".
  void Write(std::string_view bytes) {
    std::uint32_t written = 0;
    ASSERT_EQ(port->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written), kFtOk);
    ASSERT_EQ(written, bytes.size());
  }

  // Returns only the bytes the port says it received, after cutting away the unused '?' filler.
  std::string Read(std::uint32_t size) {
    std::string buffer(size, '?');
    // The count starts far from any real one, so a Read that left it unset would show up as a
    // wrong result instead of passing.
    std::uint32_t received = 12345;
    EXPECT_EQ(port->Read(buffer.data(), size, &received), kFtOk);
    buffer.resize(received);
    return buffer;
  }

  // Declared before the bus, which keeps its address, so it is built first and outlives the bus.
  device::VirtualClock clock;
  SimBus bus{&clock};
  // The tracker is plugged while the fixture is built, so it is at index 0 when SetUp opens the
  // port.
  TrackerModel& tracker = bus.Plug({.filled = true});
  std::unique_ptr<FtdiPort> port;
};

TEST_F(PortTest, RecordsTheLineSettingsAndEveryCallInOrder) {
  EXPECT_EQ(port->SetDivisor(3), kFtOk);
  EXPECT_EQ(port->SetTimeouts(500, 400), kFtOk);
  EXPECT_EQ(port->SetDataCharacteristics(8, 0, 0), kFtOk);
  EXPECT_EQ(port->SetFlowControl(0, 0x11, 0x13), kFtOk);
  EXPECT_EQ(port->SetLatencyTimer(1), kFtOk);
  EXPECT_EQ(port->Purge(kPurgeRx | kPurgeTx), kFtOk);
  Write("GSM_GET_PIN$");
  // "1234" is the PIN the set-up tracker reports.
  EXPECT_EQ(Read(4), "1234");
  EXPECT_EQ(port->ResetDevice(), kFtOk);
  EXPECT_EQ(port->Close(), kFtOk);

  const PortRecord& r = bus.Record("00042");
  EXPECT_EQ(r.divisor, 3);
  EXPECT_EQ(r.read_timeout_ms, 500u);
  EXPECT_EQ(r.write_timeout_ms, 400u);
  EXPECT_EQ(r.data_bits, 8);
  EXPECT_EQ(r.stop_bits, 0);
  EXPECT_EQ(r.parity, 0);
  EXPECT_EQ(r.flow_control, 0);
  EXPECT_EQ(r.xon, 0x11);
  EXPECT_EQ(r.xoff, 0x13);
  EXPECT_EQ(r.latency_ms, 1);
  EXPECT_EQ(r.resets, 1);
  EXPECT_EQ(r.opens, 1);
  EXPECT_EQ(r.closes, 1);
  EXPECT_FALSE(r.open);
  // The flow-control bytes are logged in decimal, the purge mask as 3 (the value of kPurgeRx |
  // kPurgeTx), and Write and Read with their byte counts.
  EXPECT_THAT(r.calls, ElementsAre("Open", "SetDivisor(3)", "SetTimeouts(500,400)",
                                   "SetDataCharacteristics(8,0,0)", "SetFlowControl(0,17,19)",
                                   "SetLatencyTimer(1)", "Purge(3)", "Write(12)", "Read(4)",
                                   "ResetDevice", "Close"));
}

// An injected status holds for that call until it is set back to kFtOk, and other calls still
// succeed meanwhile.
TEST_F(PortTest, AFailingCallAnswersItsStatusAndSetsNothing) {
  bus.SetCallFailure("00042", "SetDivisor", kFtIoError);
  EXPECT_EQ(port->SetDivisor(3), kFtIoError);
  // The failed call leaves the setting unrecorded instead of storing the value it was given.
  EXPECT_FALSE(bus.Record("00042").divisor.has_value());
  EXPECT_EQ(port->SetLatencyTimer(1), kFtOk);
  bus.SetCallFailure("00042", "SetDivisor", kFtOk);
  EXPECT_EQ(port->SetDivisor(3), kFtOk);
  EXPECT_EQ(bus.Record("00042").divisor, 3);
}

TEST_F(PortTest, CallsOnAClosedHandleFailAndAreCounted) {
  EXPECT_EQ(port->Close(), kFtOk);
  // Starts non-zero to show that the failing Write still clears it.
  std::uint32_t moved = 5;
  EXPECT_EQ(port->Write("GSM_GET_PIN$", 12, &moved), kFtInvalidHandle);
  EXPECT_EQ(moved, 0u);
  EXPECT_EQ(port->Close(), kFtInvalidHandle);
  // Both the Write and the second Close are counted, and the failed Close does not add to closes.
  EXPECT_EQ(bus.Record("00042").calls_after_close, 2);
  EXPECT_EQ(bus.Record("00042").closes, 1);
  EXPECT_THAT(tracker.received(), IsEmpty());
}

TEST_F(PortTest, AReadTakesWhatIsQueuedUpToTheSizeAsked) {
  Write("GSM_GET_IP_PORT$");
  // The 30-byte reply is handed out in order: taking 13 bytes leaves 17 queued, and the next read
  // takes 6 of them.
  EXPECT_EQ(Read(13), "\"192.0.2.10\",");
  EXPECT_EQ(tracker.queued(), 17u);
  EXPECT_EQ(Read(6), "\"2225\"");
  // Both reads were filled in full, so no time-out ran.
  EXPECT_EQ(clock.NowMs(), 0u);
}

TEST_F(PortTest, ShortReadsWaitForTheReadTimeoutOnTheClockWithoutSleeping) {
  Write("FL_READ_VERSION$");
  EXPECT_EQ(Read(10).size(), 10u);
  EXPECT_EQ(clock.NowMs(), 0u) << "a full read does not wait";

  Write("FL_READ_VERSION$");
  // Only 10 bytes are queued, so asking for 11 waits the whole default read time-out, 500 ms, on
  // the virtual clock.
  EXPECT_EQ(Read(11).size(), 10u);
  EXPECT_EQ(clock.NowMs(), 500u) << "the default read time-out";

  ASSERT_EQ(port->SetTimeouts(200, 500), kFtOk);
  EXPECT_EQ(Read(4), "");
  // Nothing was queued, so the new 200 ms time-out runs in full: 500 + 200.
  EXPECT_EQ(clock.NowMs(), 700u);

  // A read of zero bytes is already full and so does not wait.
  EXPECT_EQ(Read(0), "");
  EXPECT_EQ(clock.NowMs(), 700u);
  // The waits only advance the virtual clock; no sleep was requested.
  EXPECT_THAT(clock.sleeps(), IsEmpty());
}

TEST_F(PortTest, ATimeoutThatFailedToSetLeavesTheOldOne) {
  bus.SetCallFailure("00042", "SetTimeouts", kFtIoError);
  EXPECT_EQ(port->SetTimeouts(100, 100), kFtIoError);
  EXPECT_EQ(Read(1), "");
  // The empty read waited the default 500 ms, not the 100 ms that failed to be set.
  EXPECT_EQ(clock.NowMs(), 500u);
}

TEST_F(PortTest, PurgingTheReceiveSideDropsQueuedReplies) {
  Write("GSM_GET_PIN$GSM_GET_PIN$");
  // Two 4-byte replies are queued; taking 2 bytes leaves 6 for the purge to drop.
  EXPECT_EQ(Read(2), "12");
  EXPECT_EQ(port->Purge(kPurgeRx), kFtOk);
  EXPECT_EQ(Read(4), "");
}

TEST_F(PortTest, PurgingTheTransmitSideDropsAnUnfinishedCommand) {
  Write("GSM_GET_");
  EXPECT_EQ(port->Purge(kPurgeTx), kFtOk);
  Write("PIN$");
  EXPECT_EQ(Read(4), "");
  // The unfinished "GSM_GET_" was dropped, so "PIN$" reaches the tracker as a command of its own,
  // which it does not answer.
  EXPECT_THAT(tracker.received(), ElementsAre("PIN$"));
}

TEST_F(PortTest, PurgingOneSideKeepsTheOther) {
  Write("GSM_GET_PIN$GSM_GET_");
  EXPECT_EQ(port->Purge(kPurgeTx), kFtOk);
  // Only the unfinished second command was dropped; the reply to the first stays queued.
  EXPECT_EQ(Read(4), "1234");
  Write("GSM_GET_");
  EXPECT_EQ(port->Purge(kPurgeRx), kFtOk);
  // Purging the receive side keeps the half-written command, which "PIN$" completes.
  Write("PIN$");
  EXPECT_EQ(Read(4), "1234");
}

TEST_F(PortTest, APurgeOfUnknownBitsIsRejected) {
  Write("GSM_GET_PIN$");
  // Mask 4 lies outside kPurgeRx | kPurgeTx; the rejected call leaves the queued reply in place.
  EXPECT_EQ(port->Purge(4), kFtInvalidParameter);
  EXPECT_EQ(Read(4), "1234");
}

TEST_F(PortTest, AResetDropsEverythingInFlight) {
  Write("GSM_GET_PIN$GSM_GET_");
  EXPECT_EQ(port->ResetDevice(), kFtOk);
  Write("PIN$");
  // The reset dropped both the queued reply and the unfinished command, so "PIN$" alone gets
  // nothing.
  EXPECT_EQ(Read(8), "");
}

TEST_F(PortTest, AnEmptyWriteSendsNothing) {
  // Preset to 9 so that the port clearing it to 0 can be seen.
  std::uint32_t written = 9;
  EXPECT_EQ(port->Write("", 0, &written), kFtOk);
  EXPECT_EQ(written, 0u);
  EXPECT_THAT(tracker.received(), IsEmpty());
  EXPECT_EQ(tracker.wire_time_us(), 0u);
}

TEST_F(PortTest, WireTimeCountsTenMicrosecondsABytePlusAMillisecondAReply) {
  Write("FL_READ_VERSION$");  // 16 bytes out, 10 back
  // 16 bytes out at 10 µs make 160, the reply adds 1000, and its 10 bytes add 100.
  EXPECT_EQ(tracker.wire_time_us(), 160u + 1000u + 100u);
  tracker.ResetWireTime();
  // GSM_GET_PIN now goes unanswered, so the next exchange counts only the 12 bytes sent.
  tracker.InjectFault("GSM_GET_PIN", Fault::Silence());
  Write("GSM_GET_PIN$");  // 12 bytes out, nothing back
  EXPECT_EQ(tracker.wire_time_us(), 120u);
  EXPECT_EQ(clock.NowMs(), 0u) << "wire time is counted, not waited";
}

// With no clock on the bus, a read of an empty queue still returns at once with nothing.
TEST(SimPortClock, APortWithoutAClockStillReadsShort) {
  SimBus bus;
  bus.Plug();
  std::unique_ptr<FtdiPort> port;
  ASSERT_EQ(bus.Open(0, &port), kFtOk);
  char buffer[4];
  std::uint32_t received = 7;
  EXPECT_EQ(port->Read(buffer, 4, &received), kFtOk);
  EXPECT_EQ(received, 0u);
}

TEST(SimPortClock, AClockGivenLaterIsUsedByPortsOpenedAfter) {
  SimBus bus;
  device::VirtualClock clock;
  bus.set_clock(&clock);
  bus.Plug();
  std::unique_ptr<FtdiPort> port;
  ASSERT_EQ(bus.Open(0, &port), kFtOk);
  char buffer[4];
  std::uint32_t received = 0;
  // Nothing is queued, so the read waits the default 500 ms on the clock given after the bus was
  // built.
  port->Read(buffer, 4, &received);
  EXPECT_EQ(clock.NowMs(), 500u);
}

}  // namespace
}  // namespace pelicon::sim
