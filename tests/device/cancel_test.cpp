// Stopping an operation from outside, and how far it tells it has got. A stop is looked at where an
// exchange begins and in the pauses between attempts: an attempt that has begun is finished, a step
// whose reply was accepted is the last one, the link is closed and the status line says how far
// the operation got. The stops here are requested from inside the operation's own feedback, at a
// chosen attempt or status, so each case is exact without a second thread.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stop_token>
#include <thread>

#include "device/detection.h"
#include "device/operation_fixture.h"
#include "device/read_operation.h"
#include "device/write_operation.h"
#include "sim/faults.h"

namespace pelicon::device {
namespace {

using sim::Fault;
using sim::kAlways;
using testing::Configuration;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FakeWindow;
using testing::RecordingFeedback;
using namespace std::string_literals;

// Shows through `shown` and requests a stop at a chosen attempt, or once a chosen status has been
// shown; keeps every progress told.
class StoppingFeedback final : public Feedback {
 public:
  StoppingFeedback(RecordingFeedback& shown, std::stop_source& source)
      : shown_(shown), source_(source) {}
  void SetStatus(const text::Cp1251String& text) override {
    shown_.SetStatus(text);
    if (!stop_after_status.empty() && text::Cp1251ToUtf8(text) == stop_after_status) {
      source_.request_stop();
    }
  }
  void SetStatusColor(StatusColor color) override { shown_.SetStatusColor(color); }
  void SetStatusPointSize(int points) override { shown_.SetStatusPointSize(points); }
  void Tone(std::uint32_t hz, std::uint32_t ms) override { shown_.Tone(hz, ms); }
  void ErrorBox(const text::Cp1251String& text) override { shown_.ErrorBox(text); }
  void SetProgress(const Progress& progress) override {
    progresses.push_back(progress);
    if (stop_at && progress == *stop_at) source_.request_stop();
  }

  std::optional<Progress> stop_at;
  std::string stop_after_status;
  std::vector<Progress> progresses;

 private:
  RecordingFeedback& shown_;
  std::stop_source& source_;
};

class CancelTest : public testing::OperationFixture {
 protected:
  // A tracker on a bus of its own for one case, a fresh stop source, and no pauses yet.
  sim::TrackerModel& PrepareCase(bool filled, const char* silent, std::optional<Progress> stop_at,
                                 bool stop_before) {
    case_link.reset();
    case_bus = std::make_unique<sim::SimBus>(&clock);
    case_link = std::make_unique<Link>(*case_bus);
    sim::TrackerModel& tracker = case_bus->Plug({"00042", "Quorvanta", "RIZE-3.6g", filled});
    if (silent) tracker.InjectFault(silent, Fault::Silence(), kAlways);
    source = std::stop_source();
    stopping.stop_at = stop_at;
    if (stop_before) source.request_stop();
    clock.ClearSleeps();
    return tracker;
  }
  // The case's link was opened `opens` times and is closed; the status line says why, in red.
  void ExpectStopped(int opens, const char* message) {
    const sim::PortRecord& port = case_bus->Record("00042");
    EXPECT_FALSE(port.open);
    EXPECT_EQ(port.opens, opens);
    EXPECT_EQ(port.closes, opens);
    EXPECT_EQ(feedback.status, message);
    EXPECT_TRUE(feedback.red);
  }

  std::stop_source source;
  StoppingFeedback stopping{feedback, source};
  std::unique_ptr<sim::SimBus> case_bus;
  std::unique_ptr<Link> case_link;
};

TEST_F(CancelTest, AReadStopsWhereTheNextExchangeWouldBegin) {
  const std::vector<std::string> up_to_akknum = {
      "FL_READ_VERSION$", "GSM_GET_IP_PORT$", "GSM_GET_APN$",      "FL_GET_RATE$",
      "GSM_GET_PERIODSEND$", "FL_GET_ADD_R$", "FL_GET_NCOUNT$",    "FL_GET_NTEMP$",
      "FL_GET_COUNT_R$",  "GSM_GET_PIN$",     "GSM_GET_PASSWORD$", "GSM_GET_AKKNUM$",
      "GSM_GET_AKKNUM$"};
  struct Case {
    const char* name;
    const char* silent;  // never answered
    std::optional<Progress> stop_at;
    const char* stop_after_status;
    bool stop_before;
    std::vector<std::string> sent;
    std::vector<std::uint32_t> pauses;
    const char* message;
  };
  const Case cases[] = {
      {"before it begins", nullptr, std::nullopt, "", true, {}, {},
       "Чтение прервано: настройки не считаны"},
      {"during the first attempt, which is finished", nullptr, Progress{1, 0, 1}, "", false,
       {"FL_READ_VERSION$"}, {}, "Чтение прервано на шаге 2 из 16: считаны не все настройки"},
      {"at the third attempt of a silent version step", "FL_READ_VERSION", Progress{1, 0, 3}, "",
       false, std::vector<std::string>(3, "FL_READ_VERSION$"), {100, 100},
       "Чтение прервано: настройки не считаны"},
      {"between steps", nullptr, std::nullopt, "GSM_GET_APN$", false,
       {"FL_READ_VERSION$", "GSM_GET_IP_PORT$", "GSM_GET_APN$"}, {},
       "Чтение прервано на шаге 4 из 16: считаны не все настройки"},
      {"at a retry of a step with a pause before it", "GSM_GET_AKKNUM", Progress{12, 16, 2}, "",
       false, up_to_akknum, {100, 100},
       "Чтение прервано на шаге 12 из 16: считаны не все настройки"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::TrackerModel& tracker = PrepareCase(true, c.silent, c.stop_at, c.stop_before);
    stopping.stop_after_status = c.stop_after_status;
    config::TrackerFields fields;
    const ReadOutcome outcome =
        ReadConfiguration(*case_link, clock, stopping, fields, source.get_token());
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(tracker.received(), c.sent);
    EXPECT_EQ(clock.sleeps(), c.pauses);
    ExpectStopped(c.stop_before ? 0 : 1, c.message);
  }
}

TEST_F(CancelTest, AWriteStopsWhereTheNextExchangeWouldBeginAndRecordsNothingBeforeItsTime) {
  const char* const kNotRecorded =
      "устройство может быть настроено не полностью, в базу ничего не записано";
  struct Case {
    const char* name;
    int version;
    const char* silent;
    std::optional<Progress> stop_at;
    bool stop_before;
    std::size_t sent;  // commands sent
    std::size_t recorded;
    std::vector<std::uint32_t> pauses;
    std::string message;
  };
  const Case cases[] = {
      {"before it begins", 36, nullptr, std::nullopt, true, 0, 0, {},
       "Запись прервана: в устройство ничего не записано"},
      {"at the second attempt of a silent step", 36, "GSM_SET_PIN", Progress{6, 19, 2}, false, 7,
       0, {100}, "Запись прервана на шаге 6 из 19: "s + kNotRecorded},
      {"after the server password, before the tracker is recorded", 36, nullptr,
       Progress{18, 19, 1}, false, 18, 0, {}, "Запись прервана на шаге 19 из 19: "s + kNotRecorded},
      {"once the tracker is recorded", 36, "FL_CHANGE_NDIST", Progress{19, 19, 2}, false, 20, 1,
       {100},
       "Запись прервана на шаге 19 из 19: устройство может быть настроено не полностью; прибор "
       "уже записан в базу"},
      {"with the steps of an unknown version", 0, nullptr, Progress{2, 12, 1}, false, 2, 0, {},
       "Запись прервана на шаге 3 из 12: "s + kNotRecorded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::TrackerModel& tracker = PrepareCase(false, c.silent, c.stop_at, c.stop_before);
    FakeWindow window(Configuration());
    const WriteOutcome outcome =
        WriteConfiguration(*case_link, clock, stopping, window, c.version, source.get_token());
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(tracker.received().size(), c.sent);
    EXPECT_EQ(window.recorded.size(), c.recorded);
    EXPECT_EQ(clock.sleeps(), c.pauses);
    ExpectStopped(c.stop_before ? 0 : 1, c.message.c_str());
  }
}

TEST_F(CancelTest, ProgressCountsTheStepsOfTheVersionAndTheAttemptsOfEach) {
  sim::TrackerModel& tracker = Plug({"00042", "Quorvanta", "REDA-2.1g", true});
  tracker.InjectFault("FL_GET_RATE", Fault::ShortReply());
  config::TrackerFields fields;
  ASSERT_TRUE(ReadConfiguration(link, clock, stopping, fields).ok);
  // The version, then the eight settings a version 2.1 tracker is asked for.
  EXPECT_THAT(
      stopping.progresses,
      ElementsAre(Progress{1, 0, 1}, Progress{2, 9, 1}, Progress{3, 9, 1}, Progress{4, 9, 1},
                  Progress{4, 9, 2}, Progress{5, 9, 1}, Progress{6, 9, 1}, Progress{7, 9, 1},
                  Progress{8, 9, 1}, Progress{9, 9, 1}));
  EXPECT_EQ(feedback.status, "Данные успешно считаны из устройства");

  stopping.progresses.clear();
  FakeWindow window(Configuration());
  EXPECT_TRUE(WriteConfiguration(link, clock, stopping, window, 21).ok);
  std::vector<Progress> steps;
  for (int step = 1; step <= 12; ++step) steps.push_back({step, 12, 1});
  EXPECT_THAT(stopping.progresses, ElementsAreArray(steps));
}

TEST_F(CancelTest, DetectionTakesUpNothingMoreOnceStopped) {
  class Host final : public DetectionHost {
   public:
    explicit Host(std::stop_source& source) : source_(source) {}
    void ShowSerial(const text::Cp1251String& caption) override {
      shown.push_back(caption.bytes());
    }
    void EnableWrite(bool) override {}
    // The second read of the first tracker is cancelled.
    bool ReadTracker(const std::string& serial) override {
      reads.push_back(serial);
      if (reads.size() == 2) source_.request_stop();
      return false;
    }
    std::vector<std::string> shown, reads;

   private:
    std::stop_source& source_;
  };
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  bus.Plug({"00043", "Quorvanta", "RIZE-3.6g", true});
  Host host(source);
  std::int32_t last_serial = 0;
  DetectDevice(bus, clock, host, last_serial, source.get_token());
  EXPECT_THAT(host.reads, ElementsAre("00042", "00042"));
  EXPECT_THAT(host.shown, ElementsAre("00042"));
  EXPECT_THAT(clock.sleeps(),
              ElementsAre(1000));  // the pause after the cancelled read is not taken
  EXPECT_EQ(last_serial, 42);
}

TEST(SteadyClockTest, APauseEndsWhenAStopIsRequested) {
  SteadyClock clock;
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_FALSE(clock.Pause(60000, stopped.get_token()));
  EXPECT_TRUE(clock.Pause(0, {}));

  // Requested from another thread while the pause runs: it ends long before its minute.
  std::stop_source source;
  const auto began = std::chrono::steady_clock::now();
  std::thread stopper([&] { source.request_stop(); });
  EXPECT_FALSE(clock.Pause(60000, source.get_token()));
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
}

}  // namespace
}  // namespace pelicon::device
