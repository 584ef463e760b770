/*
 * Tests Link against a scripted bus whose ports append each call to a shared log and fail any call
 * whose text starts with a chosen prefix. Covers the order of the configuration calls on opening,
 * the reset and single close after a failed configuration call, finding a target device by its
 * serial, and how command text and reply bytes pass through Write and Read and are counted in
 * BytesTransferred.
 */
#include "device/link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pelicon::device {
namespace {

using ::testing::ElementsAre;

// A bus of scripted devices whose port writes down every call made on it.
struct CallLog {
  // Every call in order, the bus's Open included, as readable text with its arguments.
  std::vector<std::string> calls;
  // A prefix; left empty, no call fails.
  std::string fail_at;  // the call that fails
};

class RecordingPort final : public FtdiPort {
 public:
  RecordingPort(CallLog& log, std::string reply) : log_(log), reply_(std::move(reply)) {}
  FtStatus SetDivisor(std::uint16_t d) override { return Log("SetDivisor(" + N(d) + ")"); }
  FtStatus SetTimeouts(std::uint32_t r, std::uint32_t w) override {
    return Log("SetTimeouts(" + N(r) + "," + N(w) + ")");
  }
  FtStatus SetDataCharacteristics(std::uint8_t b, std::uint8_t s, std::uint8_t p) override {
    return Log("SetDataCharacteristics(" + N(b) + "," + N(s) + "," + N(p) + ")");
  }
  FtStatus SetFlowControl(std::uint16_t f, std::uint8_t on, std::uint8_t off) override {
    return Log("SetFlowControl(" + N(f) + "," + N(on) + "," + N(off) + ")");
  }
  FtStatus SetLatencyTimer(std::uint8_t ms) override { return Log("SetLatencyTimer(" + N(ms) + ")"); }
  FtStatus Purge(std::uint32_t mask) override { return Log("Purge(" + N(mask) + ")"); }
  FtStatus Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
    *written = size;
    // The payload goes into the log byte for byte with its size, so a test can check a non-ASCII
    // byte inside a command.
    return Log("Write(" + std::string(static_cast<const char*>(data), size) + "," + N(size) + ")");
  }
  FtStatus Read(void* buffer, std::uint32_t size, std::uint32_t* received) override {
    *received = std::min<std::uint32_t>(size, static_cast<std::uint32_t>(reply_.size()));
    std::memcpy(buffer, reply_.data(), *received);
    return Log("Read(" + N(size) + ")");
  }
  FtStatus ResetDevice() override { return Log("ResetDevice"); }
  FtStatus Close() override { return Log("Close"); }

 private:
  static std::string N(std::uint32_t v) { return std::to_string(v); }
  FtStatus Log(const std::string& call) {
    log_.calls.push_back(call);
    // Each string starts with the empty prefix, so the emptiness check is what keeps an unset
    // `fail_at` from failing every call.
    return call.rfind(log_.fail_at, 0) == 0 && !log_.fail_at.empty() ? kFtIoError : kFtOk;
  }
  CallLog& log_;
  std::string reply_;
};

class ScriptedBus final : public FtdiBus {
 public:
  ScriptedBus(CallLog& log, std::vector<std::string> serials) : log_(log), serials_(std::move(serials)) {}
  FtStatus DeviceCount(std::uint32_t* count) override {
    *count = static_cast<std::uint32_t>(serials_.size());
    return kFtOk;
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
  FtStatus Open(std::uint32_t i, std::unique_ptr<FtdiPort>* port) override {
    // Open is logged before the bounds check, so an open that fails still shows in the log.
    log_.calls.push_back("Open(" + std::to_string(i) + ")");
    if (i >= serials_.size()) return kFtDeviceNotFound;
    *port = std::make_unique<RecordingPort>(log_, reply);
    return kFtOk;
  }
  std::string reply = "SET_OK";

 private:
  CallLog& log_;
  std::vector<std::string> serials_;
};

TEST(LinkTest, OpensTheFirstDeviceWithTheTrackersLineSettings) {
  CallLog log;
  ScriptedBus bus(log, {"00042"});
  Link link(bus);
  ASSERT_TRUE(link.OpenLink());
  // With no target the first device is opened, then divisor 3, 500 ms read and write timeouts, 8
  // data bits, flow control off and a 1 ms latency.
  EXPECT_THAT(log.calls, ElementsAre("Open(0)", "SetDivisor(3)", "SetTimeouts(500,500)",
                                     "SetDataCharacteristics(8,0,0)", "SetFlowControl(0,0,0)",
                                     "SetLatencyTimer(1)"));
  EXPECT_TRUE(link.IsOpen());
}

TEST(LinkTest, AFailedConfigurationCallResetsAndClosesOnce) {
  for (const char* failing : {"SetDivisor", "SetTimeouts", "SetDataCharacteristics",
                              "SetFlowControl", "SetLatencyTimer"}) {
    CallLog log;
    log.fail_at = failing;
    ScriptedBus bus(log, {"1"});
    Link link(bus);
    EXPECT_FALSE(link.OpenLink()) << failing;
    ASSERT_GE(log.calls.size(), 3u);
    // The failing call is third from last, followed only by ResetDevice and Close, so no
    // configuration call comes after a failure.
    EXPECT_EQ(log.calls[log.calls.size() - 3].rfind(failing, 0), 0u) << failing;
    EXPECT_EQ(log.calls[log.calls.size() - 2], "ResetDevice") << failing;
    EXPECT_EQ(log.calls.back(), "Close") << failing;
    EXPECT_FALSE(link.IsOpen());
    // A second close sends nothing, so the log still holds one Close.
    link.CloseLink();  // closing again touches nothing
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "Close"), 1) << failing;
  }
}

TEST(LinkTest, NoDeviceMeansNoFurtherCall) {
  CallLog log;
  ScriptedBus bus(log, {});
  Link link(bus);
  EXPECT_FALSE(link.OpenLink());
  EXPECT_THAT(log.calls, ElementsAre("Open(0)"));
  // The not-found status from the bus's Open is kept for the caller.
  EXPECT_EQ(link.LastOpenStatus(), kFtDeviceNotFound);
}

TEST(LinkTest, OpensTheTargetDeviceFoundAgainByItsSerial) {
  CallLog log;
  ScriptedBus bus(log, {"FT1234", "00042"});
  Link link(bus);
  link.SetTarget("00042");
  ASSERT_TRUE(link.OpenLink());
  // The target serial is at index 1, so that index is opened rather than the first device.
  EXPECT_EQ(log.calls.front(), "Open(1)");

  Link gone(bus);
  gone.SetTarget("00077");
  log.calls.clear();
  EXPECT_FALSE(gone.OpenLink());
  // The serial is not on the bus, so the link gives up without any Open call.
  EXPECT_TRUE(log.calls.empty());
}

TEST(LinkTest, SendsTheCommandTextAsItStandsAndReadsWhatCame) {
  CallLog log;
  ScriptedBus bus(log, {"1"});
  bus.reply = "SET_O";
  Link link(bus);
  ASSERT_TRUE(link.OpenLink());
  log.calls.clear();
  // The length is given because the text holds a byte past ASCII; 17 bytes are sent in all.
  link.CommandText = std::string("GSM_SET_AKKNUM,\xFF$", 17);
  // Purge logs mask 3.
  link.PurgeLink();
  link.SendCommand();
  // After a send, BytesTransferred holds the bytes written.
  EXPECT_EQ(link.BytesTransferred, 17u);
  char buffer[6];
  link.ReadReply(buffer, 6);
  // After a read it holds the bytes received: 5, since the scripted reply is one byte shorter than
  // the buffer.
  EXPECT_EQ(link.BytesTransferred, 5u);
  link.CommandText.clear();
  // An empty command still reaches Write, with size 0.
  link.SendCommand();
  // Closing an open link resets the device before closing it, as the last two log entries show.
  link.CloseLink();
  EXPECT_THAT(log.calls, ElementsAre("Purge(3)", std::string("Write(GSM_SET_AKKNUM,\xFF$,17)", 27),
                                     "Read(6)", "Write(,0)", "ResetDevice", "Close"));
}

}  // namespace
}  // namespace pelicon::device
