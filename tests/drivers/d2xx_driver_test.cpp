// The D2XX driver against the D2XX-compatible simulated tracker library, loaded at run time the way
// the vendor's library is.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/link.h"
#include "device/operation_fixture.h"
#include "device/read_operation.h"
#include "device/write_operation.h"
#include "drivers/d2xx_bus.h"
#include "drivers/shared_library.h"
#include "drivers/test_support.h"
#include "sim/d2xx/d2xx_sim_hooks.h"
#include "sim/setup_text.h"
#include "sim/tracker_settings.h"

namespace pelicon::drivers {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Clock = std::chrono::steady_clock;
namespace filled = sim::filled;
using text::Cp1251;

// Exercises the D2XX-backed bus and its ports against a simulated tracker library loaded from
// disk: device listing, the open and configuration sequence, failure clean-up, read time-outs, and
// a full configuration read and write round trip. SimHooks loads the same library file again and
// resolves its test entry points. Those entry points set up simulated trackers, inject call
// failures, faults and reply delays, and hand back each tracker's call log and received commands.
// Each fixture test has trackers configured in SetUp before LoadD2xxBus runs. The final test loads
// fresh copies of the library to show the tracker list comes from an environment variable read at
// first use.
const std::filesystem::path kLibrary(u8"" PELICON_D2XX_SIM_LIBRARY);
// Status text the feedback must show after WriteConfiguration succeeds.
const char* const kWritten = "Данные успешно записаны в устройство";

// Keeps only newline-terminated lines, so any text after the last '\n' is dropped. For example,
// "a\nb" gives {"a"}, "a\nb\n" gives {"a","b"}, and empty text gives no lines. The simulator's
// logs are therefore read in full only if each line ends with a newline.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The condition stores the newline position in end before the body uses it, and the step moves
  // start just past that newline.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The library's test calls, from the same loaded library the driver uses.
class SimHooks {
 public:
  // Each hook is looked up by its exported name in the loaded library. Because this is the same
  // path the driver loads, the hooks act on the instance the driver talks to. loaded() reports
  // whether all six pointers came back non-null.
  explicit SimHooks(const std::filesystem::path& path) : library_(path) {
    configure_ = reinterpret_cast<PeliconD2xxSimConfigureFn>(library_.Symbol(kPeliconD2xxSimConfigure));
    fail_ = reinterpret_cast<PeliconD2xxSimFailFn>(library_.Symbol(kPeliconD2xxSimFail));
    fault_ = reinterpret_cast<PeliconD2xxSimFaultFn>(library_.Symbol(kPeliconD2xxSimFault));
    reply_delay_ = reinterpret_cast<PeliconD2xxSimReplyDelayFn>(library_.Symbol(kPeliconD2xxSimReplyDelay));
    calls_ = reinterpret_cast<PeliconD2xxSimTextFn>(library_.Symbol(kPeliconD2xxSimCalls));
    received_ = reinterpret_cast<PeliconD2xxSimTextFn>(library_.Symbol(kPeliconD2xxSimReceived));
  }
  // SetUp asserts this before any hook is used; calling through a null pointer would crash the
  // test binary.
  bool loaded() const { return configure_ && fail_ && fault_ && reply_delay_ && calls_ && received_; }

  int Configure(const char* trackers) { return configure_(trackers); }
  // The count test passes a null serial for FT_ListDevices, a call not tied to one tracker.
  // Passing kFtOk lets the named call through again, as the open-failure test does. The tests
  // expect 0 back on success.
  int Fail(const char* serial, const char* call, device::FtStatus status) {
    return fail_(serial, call, status);
  }
  int Fault(const char* serial, const char* order) { return fault_(serial, order); }
  // The delay crosses the boundary as whole microseconds in an unsigned. 60 s is 60,000,000, which
  // still fits in 32 bits.
  int ReplyDelay(const char* serial, std::chrono::microseconds delay) {
    return reply_delay_(serial, static_cast<unsigned>(delay.count()));
  }
  std::vector<std::string> Calls(const char* serial) { return Text(calls_, serial); }
  std::vector<std::string> Received(const char* serial) { return Text(received_, serial); }

 private:
  // Two-call pattern. The first call, with a null buffer and size 0, returns the text length. The
  // second call fills a string of exactly that length and is given length+1, so the terminating
  // NUL lands in std::string's extra slot. A 12-character log gives a 12-char string and a buffer
  // size of 13.
  static std::vector<std::string> Text(PeliconD2xxSimTextFn get, const char* serial) {
    std::string text(get(serial, nullptr, 0), '\0');
    get(serial, text.data(), text.size() + 1);
    return SplitLines(text);
  }

  SharedLibrary library_;
  PeliconD2xxSimConfigureFn configure_ = nullptr;
  PeliconD2xxSimFailFn fail_ = nullptr;
  PeliconD2xxSimFaultFn fault_ = nullptr;
  PeliconD2xxSimReplyDelayFn reply_delay_ = nullptr;
  PeliconD2xxSimTextFn calls_ = nullptr;
  PeliconD2xxSimTextFn received_ = nullptr;
};

class D2xxDriverTest : public ::testing::Test {
 protected:
  // Configure returns how many trackers it set up. The bus is loaded only after that, so index 0
  // lists 00042 and index 1 lists 00107.
  void SetUp() override {
    ASSERT_TRUE(hooks.loaded());
    ASSERT_EQ(hooks.Configure("00042:Quorvanta:RIZE-3.6g:filled;00107:VESPALINE:REDA-3.3g:unset"), 2);
    bus = LoadD2xxBus(kLibrary);
    ASSERT_NE(bus, nullptr);
  }

  // Members are built in declaration order, so hooks exists before SetUp runs. They are destroyed
  // in reverse order, so bus is released before the hooks' library handle.
  SimHooks hooks{kLibrary};
  std::unique_ptr<device::FtdiBus> bus;
  // VirtualClock records requested sleeps instead of waiting; tests read them back through
  // sleeps().
  device::VirtualClock clock;
  device::testing::RecordingFeedback feedback;
};

// An index past the count returns kFtDeviceNotFound and leaves the output string as it was, shown
// by "kept" surviving both calls.
TEST_F(D2xxDriverTest, ListsEachTrackerWithItsDescriptionAndSerialByIndex) {
  std::uint32_t count = 0;
  ASSERT_EQ(bus->DeviceCount(&count), device::kFtOk);
  ASSERT_EQ(count, 2u);
  std::string text;
  EXPECT_EQ(bus->Description(0, &text), device::kFtOk);
  EXPECT_EQ(text, "Quorvanta");
  EXPECT_EQ(bus->SerialNumber(0, &text), device::kFtOk);
  EXPECT_EQ(text, "00042");
  EXPECT_EQ(bus->Description(1, &text), device::kFtOk);
  EXPECT_EQ(text, "VESPALINE");
  EXPECT_EQ(bus->SerialNumber(1, &text), device::kFtOk);
  EXPECT_EQ(text, "00107");
  text = "kept";
  EXPECT_EQ(bus->Description(2, &text), device::kFtDeviceNotFound);
  EXPECT_EQ(bus->SerialNumber(2, &text), device::kFtDeviceNotFound);
  EXPECT_EQ(text, "kept");
}

// Reconfiguring replaces SetUp's two trackers with one whose description is 80 characters. The bus
// hands back only the first kMaxDeviceString characters, not an error.
TEST_F(D2xxDriverTest, AStringLongerThanTheListingBufferIsCutToFit) {
  const std::string long_description(80, 'Q');
  ASSERT_EQ(hooks.Configure(("00042:" + long_description).c_str()), 1);
  std::uint32_t count = 0;
  ASSERT_EQ(bus->DeviceCount(&count), device::kFtOk);
  std::string text;
  ASSERT_EQ(bus->Description(0, &text), device::kFtOk);
  EXPECT_EQ(text, std::string(device::kMaxDeviceString, 'Q'));
}

// A failed count passes the library's status through and zeroes the output instead of keeping the
// earlier 7.
TEST_F(D2xxDriverTest, AFailingCountIsPassedOnWithNoDevices) {
  ASSERT_EQ(hooks.Fail(nullptr, "FT_ListDevices", device::kFtIoError), 0);
  std::uint32_t count = 7;
  EXPECT_EQ(bus->DeviceCount(&count), device::kFtIoError);
  EXPECT_EQ(count, 0u);
}

// OpenLink finds serial 00107 at index 1 and applies the settings in this exact order with these
// arguments. "FL_READ_VERSION$" is 16 bytes. The 10-byte read is filled by "REDA-3.3g" plus a NUL.
// An empty CommandText still issues FT_Write(0). CloseLink resets the device before closing it,
// and tracker 00042 is never touched.
TEST_F(D2xxDriverTest, TheLinkOpensAndConfiguresTheTrackerAndResetsItBeforeClosing) {
  device::Link link(*bus);
  link.SetTarget("00107");
  ASSERT_TRUE(link.OpenLink());
  EXPECT_THAT(hooks.Calls("00107"),
              ElementsAre("FT_Open(1)", "FT_SetDivisor(3)", "FT_SetTimeouts(500,500)",
                          "FT_SetDataCharacteristics(8,0,0)", "FT_SetFlowControl(0,0,0)",
                          "FT_SetLatencyTimer(1)"));
  link.PurgeLink();
  link.CommandText = "FL_READ_VERSION$";
  EXPECT_EQ(link.SendCommand(), device::kFtOk);
  EXPECT_EQ(link.BytesTransferred, 16u);
  char reply[10] = {};
  EXPECT_EQ(link.ReadReply(reply, sizeof reply), device::kFtOk);
  ASSERT_EQ(link.BytesTransferred, 10u);
  EXPECT_EQ(std::string(reply, 10), std::string("REDA-3.3g\0", 10));
  link.CommandText.clear();
  EXPECT_EQ(link.SendCommand(), device::kFtOk);
  EXPECT_EQ(link.BytesTransferred, 0u);
  link.CloseLink();
  EXPECT_THAT(hooks.Calls("00107"),
              ElementsAre("FT_Open(1)", "FT_SetDivisor(3)", "FT_SetTimeouts(500,500)",
                          "FT_SetDataCharacteristics(8,0,0)", "FT_SetFlowControl(0,0,0)",
                          "FT_SetLatencyTimer(1)", "FT_Purge(3)", "FT_Write(16)", "FT_Read(10)",
                          "FT_Write(0)", "FT_ResetDevice", "FT_Close"));
  EXPECT_THAT(hooks.Calls("00042"), ::testing::IsEmpty());
}

// Each round fails one call of the opening sequence. The log holds the calls up to and including
// the failing one. If FT_Open itself fails, no clean-up follows; otherwise FT_ResetDevice and
// FT_Close do. For example, with failing = 2 the log is FT_Open, FT_SetDivisor, FT_SetTimeouts,
// FT_ResetDevice, FT_Close. Configuring anew at the top of each round makes the log start again
// from FT_Open(0).
TEST_F(D2xxDriverTest, AFailingOpenOrConfigurationCallLeavesTheTrackerClosed) {
  const std::vector<std::string> opening = {
      "FT_Open(0)", "FT_SetDivisor(3)", "FT_SetTimeouts(500,500)", "FT_SetDataCharacteristics(8,0,0)",
      "FT_SetFlowControl(0,0,0)", "FT_SetLatencyTimer(1)"};
  const char* const calls[] = {"FT_Open", "FT_SetDivisor", "FT_SetTimeouts",
                               "FT_SetDataCharacteristics", "FT_SetFlowControl",
                               "FT_SetLatencyTimer"};
  for (std::size_t failing = 0; failing < std::size(calls); ++failing) {
    SCOPED_TRACE(calls[failing]);
    ASSERT_EQ(hooks.Configure("00042:Quorvanta:RIZE-3.6g:filled"), 1);
    ASSERT_EQ(hooks.Fail("00042", calls[failing], device::kFtIoError), 0);
    device::Link link(*bus);
    EXPECT_FALSE(link.OpenLink());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.LastOpenStatus(), device::kFtIoError);
    std::vector<std::string> expected(opening.begin(), opening.begin() + failing + 1);
    if (failing > 0) {
      expected.push_back("FT_ResetDevice");
      expected.push_back("FT_Close");
    }
    EXPECT_THAT(hooks.Calls("00042"), ElementsAreArray(expected));
    // Nothing was left open: with the call let through, the tracker opens.
    ASSERT_EQ(hooks.Fail("00042", calls[failing], device::kFtOk), 0);
    EXPECT_TRUE(link.OpenLink());
  }
}

// While first holds tracker 0, a second open of it is refused with kFtDeviceNotOpened. After
// Close, the old port object answers kFtInvalidHandle, and index 0 can be opened again.
TEST_F(D2xxDriverTest, AHeldTrackerCannotBeOpenedAgainAndAClosedHandleIsRefused) {
  std::unique_ptr<device::FtdiPort> first;
  std::unique_ptr<device::FtdiPort> second;
  ASSERT_EQ(bus->Open(0, &first), device::kFtOk);
  EXPECT_EQ(bus->Open(0, &second), device::kFtDeviceNotOpened);
  EXPECT_EQ(bus->Open(1, &second), device::kFtOk);  // another tracker is free
  EXPECT_EQ(bus->Open(2, &second), device::kFtDeviceNotFound);
  EXPECT_EQ(first->Close(), device::kFtOk);
  char byte = 0;
  std::uint32_t received = 0;
  EXPECT_EQ(first->Read(&byte, 1, &received), device::kFtInvalidHandle);
  EXPECT_EQ(bus->Open(0, &first), device::kFtOk);
}

// The read time-out is set to 60000 ms, so a reply already waiting must come back long before it.
// After the silence fault with a 40 ms read time-out, Read still returns kFtOk but with 0 bytes,
// and only after at least 40 ms: running out of time is not an error status.
TEST_F(D2xxDriverTest, AReplyThatIsThereComesAtOnceAndAMissingOneAfterTheReadTimeOut) {
  std::unique_ptr<device::FtdiPort> port;
  ASSERT_EQ(bus->Open(0, &port), device::kFtOk);
  char reply[10] = {};
  std::uint32_t count = 0;

  ASSERT_EQ(port->SetTimeouts(60000, 500), device::kFtOk);
  ASSERT_EQ(port->Write("GSM_GET_PIN$", 12, &count), device::kFtOk);
  auto start = Clock::now();
  ASSERT_EQ(port->Read(reply, 4, &count), device::kFtOk);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));  // not the minute of the time-out
  EXPECT_EQ(std::string(reply, count), filled::kPin);

  ASSERT_EQ(hooks.Fault("00042", "FL_READ_VERSION=silence"), 0);
  ASSERT_EQ(port->SetTimeouts(40, 500), device::kFtOk);
  ASSERT_EQ(port->Write("FL_READ_VERSION$", 16, &count), device::kFtOk);
  start = Clock::now();
  ASSERT_EQ(port->Read(reply, sizeof reply, &count), device::kFtOk);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40));
  EXPECT_EQ(count, 0u);
}

// A 30 ms reply delay makes Read wait at least that long but no longer than needed. With a 60 s
// delay and a 40 ms read time-out, Read gives up after the time-out with 0 bytes instead of
// waiting out the delay.
TEST_F(D2xxDriverTest, AReplyThatTakesItsTimeIsGivenWhenItComesUnlessThatIsAfterTheTimeOut) {
  std::unique_ptr<device::FtdiPort> port;
  ASSERT_EQ(bus->Open(0, &port), device::kFtOk);
  char reply[10] = {};
  std::uint32_t count = 0;

  ASSERT_EQ(hooks.ReplyDelay("00042", std::chrono::milliseconds(30)), 0);
  ASSERT_EQ(port->SetTimeouts(60000, 500), device::kFtOk);
  ASSERT_EQ(port->Write("GSM_GET_PIN$", 12, &count), device::kFtOk);
  auto start = Clock::now();
  ASSERT_EQ(port->Read(reply, 4, &count), device::kFtOk);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));  // not the minute of the time-out
  EXPECT_EQ(std::string(reply, count), filled::kPin);

  ASSERT_EQ(hooks.ReplyDelay("00042", std::chrono::seconds(60)), 0);
  ASSERT_EQ(port->SetTimeouts(40, 500), device::kFtOk);
  ASSERT_EQ(port->Write("GSM_GET_PIN$", 12, &count), device::kFtOk);
  start = Clock::now();
  ASSERT_EQ(port->Read(reply, 4, &count), device::kFtOk);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));  // not the minute of the delay
  EXPECT_EQ(count, 0u);
}

// The tracker set up as RIZE-3.6g reports firmware_version 36. The last logged call being FT_Close
// shows ReadConfiguration closes the link when it is done.
TEST_F(D2xxDriverTest, ReadsTheWholeConfigurationOfASetUpTracker) {
  device::Link link(*bus);
  link.SetTarget("00042");
  config::TrackerFields fields;
  const device::ReadOutcome outcome = device::ReadConfiguration(link, clock, feedback, fields);
  ASSERT_TRUE(outcome.ok) << feedback.status;
  EXPECT_EQ(outcome.firmware_version, 36);
  EXPECT_EQ(fields.server_address, Cp1251(filled::kServerAddress));
  EXPECT_EQ(fields.server_port, Cp1251(filled::kServerPort));
  EXPECT_EQ(fields.apn, Cp1251(filled::kApn));
  EXPECT_EQ(fields.apn_user, Cp1251(filled::kApnUser));
  EXPECT_EQ(fields.apn_password, Cp1251(filled::kApnPassword));
  EXPECT_EQ(fields.recording_period, Cp1251(std::to_string(filled::kRecordPeriod)));
  EXPECT_EQ(fields.sending_period, Cp1251(std::to_string(filled::kSendPeriod)));
  EXPECT_EQ(fields.analog_period, Cp1251(std::to_string(filled::kAnalogPeriod)));
  EXPECT_EQ(fields.counter_period, Cp1251(std::to_string(filled::kCounterPeriod)));
  EXPECT_EQ(fields.pin, Cp1251(filled::kPin));
  EXPECT_EQ(fields.server_password, Cp1251(filled::kServerPassword));
  EXPECT_EQ(fields.battery_phone, Cp1251(filled::kBatteryPhone));
  EXPECT_EQ(fields.answer_phone1, Cp1251(filled::kAnswerPhone1));
  EXPECT_EQ(fields.answer_phone2, Cp1251(filled::kAnswerPhone2));
  EXPECT_EQ(fields.phone, Cp1251(filled::kPhone));
  EXPECT_TRUE(clock.sleeps().empty());  // every reply came at the first attempt
  const std::vector<std::string> calls = hooks.Calls("00042");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "FT_Close");
}

TEST_F(D2xxDriverTest, WritesAWholeConfigurationThatReadsBackTheSame) {
  config::TrackerFields written;
  written.server_address = Cp1251("198.51.100.7");
  written.server_port = Cp1251("7001");
  written.apn = Cp1251("internet.beeline.ru");
  written.apn_user = Cp1251("beeline");
  written.apn_password = Cp1251("vortlan");
  written.input1_gprs = true;
  written.input1_trigger = 1;
  written.input1_phone = Cp1251("9125553311");
  written.serial_number = Cp1251("00107");
  written.pin = Cp1251("4321");
  written.phone = Cp1251("5553311");
  written.battery_phone = Cp1251("5550101");
  written.input1_mode = config::InputMode::kCumulative;
  written.recording_period = Cp1251("45");
  written.sending_period = Cp1251("300");
  written.analog_period = Cp1251("900");
  written.counter_period = Cp1251("1800");
  written.server_password = Cp1251("pass");
  device::testing::FakeWindow host(written);
  device::Link link(*bus);
  link.SetTarget("00107");
  device::WriteConfiguration(link, clock, feedback, host, 33);
  EXPECT_EQ(feedback.status, kWritten);
  EXPECT_FALSE(feedback.red);
  EXPECT_EQ(host.recorded.size(), 1u);
  const std::vector<std::string> received = hooks.Received("00107");
  std::vector<std::string> names;
  // Reduces each received command to its name, the text before the first ',' or '$'. A command
  // with neither keeps its whole text.
  for (const std::string& command : received) names.push_back(command.substr(0, command.find_first_of(",$")));
  // The commands must come in this fixed order, 16 in all, with GSM_SET_SMS sent twice.
  EXPECT_THAT(names, ElementsAre("GSM_SET_IP_PORT", "GSM_SET_APN", "GSM_SET_SMS", "GSM_SET_SMS",
                                 "GSM_SET_SERNUM", "GSM_SET_PIN", "GSM_SET_TELNUM", "GSM_SET_AKKNUM",
                                 "GSM_SET_MAXPACKET", "FL_SET_RATE", "GSM_SET_PERIODSEND",
                                 "FL_SET_ADD_R", "FL_CHANGE_NCOUNT", "FL_SET_COUNT_R",
                                 "GSM_SET_PASSWORD", "FL_CHANGE_NDIST"));
  // The doubled backslash makes the expected text hold a literal backslash followed by "xFA", the
  // form this command takes in the received log.
  EXPECT_THAT(received, ::testing::Contains("GSM_SET_SMS,1,\\xFA9125553311$"));

  config::TrackerFields read;
  ASSERT_TRUE(device::ReadConfiguration(link, clock, feedback, read).ok) << feedback.status;
  EXPECT_EQ(read.server_address, written.server_address);
  EXPECT_EQ(read.server_port, written.server_port);
  EXPECT_EQ(read.apn, written.apn);
  EXPECT_EQ(read.apn_user, written.apn_user);
  EXPECT_EQ(read.apn_password, written.apn_password);
  EXPECT_EQ(read.pin, written.pin);
  EXPECT_EQ(read.phone, written.phone);
  EXPECT_EQ(read.battery_phone, written.battery_phone);
  EXPECT_EQ(read.input1_mode, written.input1_mode);
  EXPECT_EQ(read.recording_period, written.recording_period);
  EXPECT_EQ(read.sending_period, written.sending_period);
  EXPECT_EQ(read.analog_period, written.analog_period);
  EXPECT_EQ(read.counter_period, written.counter_period);
  EXPECT_EQ(read.server_password, Cp1251("pass    "));  // filled with blanks to eight characters
}

// A copy of the library is loaded afresh, so it reads the variable at its first use.
TEST(D2xxSimLibraryTest, TakesItsTrackersFromTheEnvironmentAtFirstUse) {
  // One environment setting per row, with the listing it must produce and the first tracker's PIN
  // reply.
  struct Case {
    const char* value;  // null: the variable is not set
    std::vector<std::string> listed;  // "serial description" for each index
    const char* pin;  // what the first tracker answers to GSM_GET_PIN
  };
  // A serial alone gets the description shown and the "EMPT" PIN. Empty entries between semicolons
  // are skipped. An empty or unset variable lists nothing. An unknown settings word ("maybe") or a
  // repeated serial also lists nothing. A null pin marks rows where no tracker can be opened.
  const Case cases[] = {
      {"00042:Quorvanta:RIZE-3.6g:filled;00107:Quorvanta:REDA-3.3g:unset",
       {"00042 Quorvanta", "00107 Quorvanta"}, "1234"},
      {"00042", {"00042 Quorvanta"}, "EMPT"},
      {";00009:VESPALINE;", {"00009 VESPALINE"}, "EMPT"},
      {"", {}, nullptr},
      {nullptr, {}, nullptr},
      {"00042:Quorvanta:RIZE-3.6g:maybe", {}, nullptr},
      {"00042;00042", {}, nullptr},
  };
  // Each case loads a copy under a new file name, so the loader maps a separate instance instead
  // of reusing one that has already read the variable.
  testing::TempFolder folder;
  int copies = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(not set)");
    const std::filesystem::path copy =
        folder.path() / ("copy" + std::to_string(++copies) + kLibrary.extension().string());
    std::filesystem::copy_file(kLibrary, copy);
    // Set before the first DeviceCount on this copy; a null value unsets the variable.
    testing::SetEnvironment(kPeliconD2xxSimVariable, c.value);
    auto fresh = LoadD2xxBus(copy);
    ASSERT_NE(fresh, nullptr);
    std::uint32_t count = 0;
    ASSERT_EQ(fresh->DeviceCount(&count), device::kFtOk);
    // Read by then: changing it changes nothing.
    testing::SetEnvironment(kPeliconD2xxSimVariable, nullptr);
    std::uint32_t again = 0;
    fresh->DeviceCount(&again);
    EXPECT_EQ(again, count);
    std::vector<std::string> listed;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string serial;
      std::string description;
      fresh->SerialNumber(i, &serial);
      fresh->Description(i, &description);
      listed.push_back(serial + " " + description);
    }
    EXPECT_THAT(listed, ElementsAreArray(c.listed));
    // Rows that list no tracker have nothing to open, so the PIN check is skipped.
    if (c.pin == nullptr) continue;
    std::unique_ptr<device::FtdiPort> port;
    ASSERT_EQ(fresh->Open(0, &port), device::kFtOk);
    std::uint32_t done = 0;
    char reply[4] = {};
    // The return statuses are not checked here; a failed exchange shows up as a reply shorter than
    // expected, because done sets the length compared.
    port->Write("GSM_GET_PIN$", 12, &done);
    port->Read(reply, sizeof reply, &done);
    EXPECT_EQ(std::string(reply, done), c.pin);
  }
}

}  // namespace
}  // namespace pelicon::drivers
