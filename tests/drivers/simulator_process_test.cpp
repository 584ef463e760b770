// Simulated trackers running as processes of their own, found and driven through the local bus.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "device/clock.h"
#include "device/link.h"
#include "device/operation_fixture.h"
#include "device/read_operation.h"
#include "device/write_operation.h"
#include "drivers/local_bus.h"
#include "drivers/local_endpoint.h"
#include "drivers/process_support.h"
#include "drivers/system_bus.h"
#include "sim/setup_text.h"
#include "sim/sim_bus.h"
#include "sim/tracker_settings.h"

namespace pelicon::drivers {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::Process;
using testing::WaitUntil;
using Clock = std::chrono::steady_clock;
namespace filled = sim::filled;
using text::Cp1251;

// The simulator program's path, which the build supplies as a string macro.
constexpr char kSimulator[] = PELICON_TRACKER_SIM;

// The serial strings a bus lists now, by index.
std::vector<std::string> ListedOn(device::FtdiBus& bus) {
  std::uint32_t count = 0;
  // A failed count returns a one-element list that matches no expected serials, so a comparison
  // fails and the reason shows in its message.
  if (bus.DeviceCount(&count) != device::kFtOk) return {"(the count failed)"};
  std::vector<std::string> serials;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string serial;
    bus.SerialNumber(i, &serial);
    serials.push_back(serial);
  }
  return serials;
}

// The version reply as the firmware sends it: padded with NUL bytes to 10.
std::string VersionReply(std::string version) {
  // "RIZE-3.6g" has 9 characters, so one NUL is appended; a version longer than 10 would be cut to
  // 10.
  version.resize(10, '\0');
  return version;
}

// The layout matches the watcher test: a private runtime folder whose pelicon-sim subfolder holds
// the endpoints, a bus over that subfolder, a virtual clock that records its sleeps, and feedback
// that records status and colour.
class SimulatorProcessTest : public ::testing::Test {
 protected:
  std::unique_ptr<Process> Start(const std::vector<std::string>& args) {
    auto process = std::make_unique<Process>(kSimulator, args, runtime.path());
    // EXPECT is used because ASSERT cannot appear in a function that returns a value; a failed
    // spawn still returns the process, so the test's later waits fail.
    EXPECT_TRUE(process->started());
    return process;
  }
  std::vector<std::string> Listed() { return ListedOn(bus); }
  bool WaitListed(const std::vector<std::string>& serials) {
    // This polls until the listing equals serials exactly, order included.
    return WaitUntil([&] { return Listed() == serials; });
  }
  std::string Endpoint(const std::string& serial) const { return folder + "/" + serial + ".sock"; }
  // An endpoint as a simulator that was killed leaves it: a socket file nobody listens on.
  void LeaveStaleEndpoint(const std::string& serial) {
    std::string error;
    // The folder is made the way simulators make it; a later test shows that a folder open to
    // others is not looked into.
    ASSERT_TRUE(endpoint::MakeSimulatorFolder(folder, &error)) << error;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Endpoint(serial);
    // The copy takes the terminating NUL too, so the path and its NUL must fit in sun_path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The file is closed without being unlinked, which leaves a socket file with no listener, as a
    // killed simulator does.
    close(fd);
  }

  testing::TempFolder runtime;
  std::string folder = (runtime.path() / "pelicon-sim").string();
  LocalBus bus{folder};
  device::VirtualClock clock;
  device::testing::RecordingFeedback feedback;
};

TEST_F(SimulatorProcessTest, AStartedSimulatorIsListedAndReadAndAnEndedOneIsGone) {
  // --filled loads the preset values of sim::filled, which the read below is checked against.
  auto sim = Start({"--serial", "00042", "--version", "RIZE-3.6g", "--filled"});
  ASSERT_TRUE(WaitListed({"00042"})) << sim->Output();
  std::string description;
  EXPECT_EQ(bus.Description(0, &description), device::kFtOk);
  EXPECT_EQ(description, "Quorvanta");

  device::Link link(bus);
  link.SetTarget("00042");
  config::TrackerFields fields;
  const device::ReadOutcome outcome = device::ReadConfiguration(link, clock, feedback, fields);
  ASSERT_TRUE(outcome.ok) << feedback.status;
  // The version "RIZE-3.6g" is read as firmware version 36.
  EXPECT_EQ(outcome.firmware_version, 36);
  EXPECT_EQ(fields.server_address, Cp1251(filled::kServerAddress));
  EXPECT_EQ(fields.apn, Cp1251(filled::kApn));
  EXPECT_EQ(fields.sending_period, Cp1251(std::to_string(filled::kSendPeriod)));
  EXPECT_EQ(fields.answer_phone2, Cp1251(filled::kAnswerPhone2));
  EXPECT_EQ(fields.phone, Cp1251(filled::kPhone));
  // The virtual clock records every sleep, so an empty list means no retry had to wait.
  EXPECT_TRUE(clock.sleeps().empty());  // every reply came at the first attempt

  // SIGTERM lets the simulator end normally with exit code 0 and remove its own files, and it
  // prints "pulled out" on the way.
  EXPECT_EQ(sim->Stop(SIGTERM), 0);
  EXPECT_THAT(Listed(), IsEmpty());
  EXPECT_TRUE(std::filesystem::is_empty(folder));  // neither endpoint nor lock left behind
  EXPECT_THAT(sim->Output(), HasSubstr("pulled out"));
}

TEST_F(SimulatorProcessTest, SeveralRunAtOnceListedBySerialWhateverOrderTheyStartedIn) {
  // The simulators are started in reverse serial order yet listed as 00042 then 00107, so index 1
  // is 00107 with its own description.
  auto later = Start({"--serial", "00107", "--description", "VESPALINE", "--version", "REDA-3.3g"});
  auto earlier = Start({"--serial", "00042", "--filled"});
  ASSERT_TRUE(WaitListed({"00042", "00107"}));
  std::string description;
  bus.Description(1, &description);
  EXPECT_EQ(description, "VESPALINE");

  // The trackers are visited in the reverse of the listing order, so each link must find its
  // tracker by serial rather than by index.
  for (const auto& [serial, version] : {std::pair("00107", "REDA-3.3g"), std::pair("00042", "RIZE-3.6g")}) {
    SCOPED_TRACE(serial);
    device::Link link(bus);
    link.SetTarget(serial);
    ASSERT_TRUE(link.OpenLink());
    link.CommandText = "FL_READ_VERSION$";
    link.SendCommand();
    char reply[10] = {};
    link.ReadReply(reply, sizeof reply);
    // BytesTransferred bounds the string, so the NUL padding is compared as well.
    EXPECT_EQ(std::string(reply, link.BytesTransferred), VersionReply(version));
  }

  // SIGINT also ends the simulator with exit code 0, and only the other one stays listed.
  EXPECT_EQ(earlier->Stop(SIGINT), 0);
  EXPECT_THAT(Listed(), ElementsAre("00107"));
}

TEST_F(SimulatorProcessTest, ASecondSimulatorWithTheSameSerialRefusesToStart) {
  auto first = Start({"--serial", "00042"});
  ASSERT_TRUE(WaitListed({"00042"}));
  auto second = Start({"--serial", "00042", "--filled"});
  // The duplicate exits with code 1 and leaves the first simulator's endpoint alone.
  EXPECT_EQ(second->Wait(), 1);
  EXPECT_THAT(second->Output(), HasSubstr("already running"));
  EXPECT_THAT(Listed(), ElementsAre("00042"));
  std::unique_ptr<device::FtdiPort> port;
  EXPECT_EQ(bus.Open(0, &port), device::kFtOk);  // the first one still answers
}

TEST_F(SimulatorProcessTest, AnEndpointLeftBehindIsNotListedAndIsReplacedByANewSimulator) {
  LeaveStaleEndpoint("00042");
  // Nobody listens on the stale endpoint, so it is left out of the listing.
  EXPECT_THAT(Listed(), IsEmpty());

  auto sim = Start({"--serial", "00042", "--filled"});
  ASSERT_TRUE(WaitListed({"00042"})) << sim->Output();
  // Stop gives minus the signal number when a signal ended the process, which is -SIGKILL here.
  EXPECT_EQ(sim->Stop(SIGKILL), -SIGKILL);  // killed: it cannot clean up
  // The killed simulator's socket file stays but is not listed, and the next simulator with the
  // same serial must take over that path.
  EXPECT_TRUE(std::filesystem::exists(Endpoint("00042")));
  EXPECT_THAT(Listed(), IsEmpty());

  auto again = Start({"--serial", "00042"});
  ASSERT_TRUE(WaitListed({"00042"})) << again->Output();
  device::Link link(bus);
  EXPECT_TRUE(link.OpenLink());
}

TEST_F(SimulatorProcessTest, OnlyOneClientAtATimeHoldsTheTracker) {
  auto sim = Start({"--serial", "00042"});
  ASSERT_TRUE(WaitListed({"00042"}));
  std::unique_ptr<device::FtdiPort> first;
  std::unique_ptr<device::FtdiPort> second;
  ASSERT_EQ(bus.Open(0, &first), device::kFtOk);
  // The first open holds the tracker, so a second open fails with kFtDeviceNotOpened while listing
  // still works.
  EXPECT_EQ(bus.Open(0, &second), device::kFtDeviceNotOpened);
  EXPECT_THAT(Listed(), ElementsAre("00042"));  // listing needs no open
  EXPECT_EQ(first->Close(), device::kFtOk);
  // After Close, calls on the port give kFtInvalidHandle.
  EXPECT_EQ(first->Purge(device::kPurgeRx), device::kFtInvalidHandle);
  EXPECT_EQ(bus.Open(0, &second), device::kFtOk);
  // A client that goes away without closing lets go of the tracker too.
  second.reset();
  EXPECT_EQ(bus.Open(0, &first), device::kFtOk);
}

TEST_F(SimulatorProcessTest, CallsFailAtOnceWhenTheSimulatorGoesAwayMidOperation) {
  auto sim = Start({"--serial", "00042", "--filled"});
  ASSERT_TRUE(WaitListed({"00042"}));
  std::unique_ptr<device::FtdiPort> port;
  ASSERT_EQ(bus.Open(0, &port), device::kFtOk);
  // These 500 ms time-outs are far longer than the failures below may take, since they must all
  // come within kSimulatorGraceMs.
  ASSERT_EQ(port->SetTimeouts(500, 500), device::kFtOk);
  // Stop waits until the process has ended, so the peer is surely gone before the port is used.
  ASSERT_TRUE(sim->Stop(SIGKILL).has_value());

  const auto start = Clock::now();
  std::uint32_t count = 0;
  char reply[16] = {};
  EXPECT_EQ(port->Write("FL_READ_VERSION$", 16, &count), device::kFtIoError);
  EXPECT_EQ(port->Read(reply, 10, &count), device::kFtIoError);
  // A failed read reports zero bytes.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(port->Purge(3), device::kFtIoError);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kSimulatorGraceMs));
  // Close still returns kFtOk although the peer is gone.
  EXPECT_EQ(port->Close(), device::kFtOk);
}

TEST_F(SimulatorProcessTest, ATrackerPulledOutPartWayEndsTheReadAndItsProcess) {
  // With --unplug-after 3 the simulator goes away part way through the read; the second command's
  // reply, the server address, still arrives.
  auto sim = Start({"--serial", "00042", "--filled", "--unplug-after", "3"});
  ASSERT_TRUE(WaitListed({"00042"}));
  device::Link link(bus);
  config::TrackerFields fields;
  const device::ReadOutcome outcome = device::ReadConfiguration(link, clock, feedback, fields);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(feedback.red);
  EXPECT_EQ(fields.server_address,
            Cp1251(filled::kServerAddress));  // the second command was still answered
  // Being unplugged ends the process normally with exit code 0, and its endpoint is no longer
  // listed.
  EXPECT_EQ(sim->Wait(), 0);
  EXPECT_THAT(Listed(), IsEmpty());
}

TEST_F(SimulatorProcessTest, ASilentTrackerCostsTheReadTimeOutAndNoProcessorTime) {
  // silence:always leaves every FL_READ_VERSION unanswered.
  auto sim = Start({"--serial", "00042", "--filled", "--fault", "FL_READ_VERSION=silence:always"});
  ASSERT_TRUE(WaitListed({"00042"}));
  std::unique_ptr<device::FtdiPort> port;
  ASSERT_EQ(bus.Open(0, &port), device::kFtOk);
  std::uint32_t count = 0;
  char reply[10] = {};

  // With a 400 ms read time-out, the Read below returns kFtOk with zero bytes after at least 400
  // ms.
  ASSERT_EQ(port->SetTimeouts(400, 500), device::kFtOk);
  ASSERT_EQ(port->Write("FL_READ_VERSION$", 16, &count), device::kFtOk);
  // CPU time of both processes is sampled around the wait to show that neither side spins while it
  // waits.
  const long sim_ticks = testing::CpuTicks(sim->pid());
  const std::clock_t own_cpu = std::clock();
  auto start = Clock::now();
  ASSERT_EQ(port->Read(reply, sizeof reply, &count), device::kFtOk);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_EQ(count, 0u);
  // Waiting is sleeping on the socket on both sides: well under a tenth of the wait.
  EXPECT_LT(std::clock() - own_cpu, CLOCKS_PER_SEC / 25);
  // At most 4 clock ticks of the simulator's CPU time, which is 40 ms at the common rate of 100
  // ticks a second.
  EXPECT_LE(testing::CpuTicks(sim->pid()) - sim_ticks, 4);

  // A reply that is there comes at once, whatever the time-out.
  ASSERT_EQ(port->SetTimeouts(60000, 500), device::kFtOk);
  ASSERT_EQ(port->Write("GSM_GET_PIN$", 12, &count), device::kFtOk);
  start = Clock::now();
  ASSERT_EQ(port->Read(reply, 4, &count), device::kFtOk);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(std::string(reply, count), filled::kPin);
}

TEST_F(SimulatorProcessTest, TheLogHoldsEveryCommandReceivedInOrderReadably) {
  config::TrackerFields fields;
  // The phone number yields a command holding a byte outside ASCII, and server_password holds a
  // backslash; both appear escaped in the log, as checked at the end.
  fields.server_address = Cp1251("192.0.2.10");
  fields.server_port = Cp1251("2225");
  fields.apn = Cp1251("internet.mts.ru");
  fields.input1_gprs = true;
  fields.input1_trigger = 1;
  fields.input1_phone = Cp1251("9125553311");
  fields.serial_number = Cp1251("00042");
  fields.pin = Cp1251("1234");
  fields.recording_period = Cp1251("30");
  fields.sending_period = Cp1251("120");
  fields.analog_period = Cp1251("60");
  fields.counter_period = Cp1251("600");
  fields.server_password = Cp1251("pw\\1");

  // The same write to a tracker in this process tells what the simulator must have received.
  sim::SimBus local_bus;
  // This in-process tracker has the same serial and version as the simulator and is not filled,
  // like the simulator started without --filled.
  sim::TrackerModel& local = local_bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", false});
  device::Link local_link(local_bus);
  device::testing::FakeWindow local_host(fields);
  // The firmware version passed is 36, the value that RIZE-3.6g is read as.
  device::WriteConfiguration(local_link, clock, feedback, local_host, 36);
  std::string expected;
  // The expected log is one escaped command per line, in the order the in-process tracker received
  // them.
  for (const std::string& command : local.received()) expected += sim::EscapeBytes(command) + "\n";
  ASSERT_FALSE(local.received().empty());

  const std::string log = (runtime.path() / "commands.log").string();
  auto sim = Start({"--serial", "00042", "--log", log});
  ASSERT_TRUE(WaitListed({"00042"}));
  device::Link link(bus);
  device::testing::FakeWindow host(fields);
  device::WriteConfiguration(link, clock, feedback, host, 36);
  EXPECT_FALSE(feedback.red) << feedback.status;
  // Each line is there as soon as its command has been answered, before the simulator ends.
  EXPECT_EQ(testing::ReadFile(log), expected);
  EXPECT_THAT(expected, HasSubstr("GSM_SET_SMS,1,\\xFA9125553311$\n"));
  // The backslash in "pw\1" is doubled by the escaping, and the spaces before '$' are part of the
  // command as sent.
  EXPECT_THAT(expected, HasSubstr("GSM_SET_PASSWORD,pw\\\\1    $\n"));
}

TEST_F(SimulatorProcessTest, HelpAndOptionsItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* says;
  };
  // --help and -h exit with 0 and print usage, while each bad option exits with 2 and a message
  // naming the problem.
  const Case cases[] = {
      {{"--help"}, 0, "--fault COMMAND=KIND[:TIMES]"},
      {{"-h"}, 0, "--unplug-after N"},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"--serial"}, 2, "--serial needs a value"},
      {{"--serial="}, 2, "--serial may not be empty"},
      {{"--fault", "GSM_GET_APN=boom"}, 2, "--fault GSM_GET_APN=boom: \"boom\" is not silence"},
      {{"--fault", "GSM_GET_APN=silence:0"}, 2, "\"0\" is neither a count"},
      {{"--fault", "NOPE=silence"}, 2, "\"NOPE\" is no command of the tracker"},
      {{"--fault", "fl_read_version=silence"}, 2, "\"fl_read_version\" is no command"},
      {{"--unplug-after", "soon"}, 2, "--unplug-after needs a count"},
      {{"--filled=yes"}, 2, "--filled takes no value"},
  };
  for (const Case& c : cases) {
    // front() labels each case, so every case has at least one argument.
    SCOPED_TRACE(c.args.front());
    auto sim = Start(c.args);
    EXPECT_EQ(sim->Wait(), c.exit_code);
    EXPECT_THAT(sim->Output(), HasSubstr(c.says));
  }
  // Neither the help runs nor the refused ones created the simulators' folder.
  EXPECT_FALSE(std::filesystem::exists(folder));  // none of them plugged anything in
}

TEST_F(SimulatorProcessTest, AFolderOpenToOthersIsNeitherUsedNorLookedInto) {
  auto sim = Start({"--serial", "00042"});
  ASSERT_TRUE(WaitListed({"00042"}));
  // Adding group and other read access opens the folder to others, after which the bus lists
  // nothing and a new simulator exits with 1.
  std::filesystem::permissions(folder, std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  EXPECT_THAT(Listed(), IsEmpty());
  auto another = Start({"--serial", "00107"});
  EXPECT_EQ(another->Wait(), 1);
  EXPECT_THAT(another->Output(), HasSubstr("closed to others"));
  // Going back to owner-only 0700 makes the first simulator, still running, listed again.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  EXPECT_THAT(Listed(), ElementsAre("00042"));
}

TEST_F(SimulatorProcessTest, AClientSendingNonsenseIsRefusedOrDroppedAndOthersAreStillServed) {
  auto sim = Start({"--serial", "00042", "--filled"});
  ASSERT_TRUE(WaitListed({"00042"}));
  // Each send and receive gets a fresh deadline 5 s ahead.
  const auto deadline = [] { return Clock::now() + std::chrono::seconds(5); };
  struct Case {
    std::string message;
    std::optional<std::uint32_t> status;  // nothing: the connection is dropped
  };
  // The messages go in order over one raw connection, so the open in the fourth case stays in
  // force for the cases after it.
  const Case cases[] = {
      {"", device::kFtInvalidParameter},                   // no operation at all
      {"Z", device::kFtInvalidParameter},                  // no such operation
      {"D", device::kFtInvalidHandle},                     // a port call without an open
      {"O", device::kFtOk},                                // open ...
      {"D", device::kFtInvalidParameter},                  // ... then a call short of its argument
      {"R\x01", device::kFtInvalidParameter},
      {std::string(endpoint::kMaxFrame + 1, 'W'), std::nullopt},
  };
  const int fd = endpoint::ConnectEndpoint(Endpoint("00042"));
  ASSERT_GE(fd, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 8));
    // A frame too long may be cut off while it is still being sent.
    const bool sent = endpoint::SendMessage(fd, c.message, deadline());
    std::string reply;
    const bool answered = sent && endpoint::ReceiveMessage(fd, &reply, deadline());
    ASSERT_EQ(answered, c.status.has_value());
    // After the drop nothing more can be sent on this fd.
    if (!answered) break;
    std::uint32_t status = 0;
    // Each reply starts with a 32-bit status, which is read and compared.
    ASSERT_TRUE(endpoint::MessageReader(reply).U32(&status));
    EXPECT_EQ(status, *c.status);
  }
  close(fd);
  // The dropped client held the tracker: it is free again, and the simulator still answers.
  device::Link link(bus);
  config::TrackerFields fields;
  // The open is polled because the simulator may take a moment to see that the dropped client is
  // gone.
  EXPECT_TRUE(WaitUntil([&] { return link.OpenLink(); }));
  link.CloseLink();
  EXPECT_TRUE(device::ReadConfiguration(link, clock, feedback, fields).ok) << feedback.status;
}

TEST_F(SimulatorProcessTest, TheSystemBusListsSimulatorsOfTheRuntimeFolderAfterTheHardware) {
  // The variable is set before the system bus is made, so the bus looks for simulators under this
  // test's runtime folder.
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  auto system_bus = MakeSystemBus();
  auto sim = Start({"--serial", "00042", "--filled"});
  ASSERT_TRUE(WaitUntil([&] {
    const auto serials = ListedOn(*system_bus);
    // Hardware devices, if any, are listed first, so only the last serial is checked.
    return !serials.empty() && serials.back() == "00042";
  }));
  device::Link link(*system_bus);
  link.SetTarget("00042");
  config::TrackerFields fields;
  EXPECT_TRUE(device::ReadConfiguration(link, clock, feedback, fields).ok) << feedback.status;
  // The PIN read through the system bus is the filled preset's.
  EXPECT_EQ(fields.pin, Cp1251(filled::kPin));
}

}  // namespace
}  // namespace pelicon::drivers
