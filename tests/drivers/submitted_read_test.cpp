// Waiting for a submitted read, against a read whose events happen at scripted moments of a clock
// that moves only when the wait lets time pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "drivers/submitted_read.h"

namespace pelicon::drivers {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Time = std::chrono::steady_clock::time_point;

constexpr milliseconds kTimeout{500};

class ScriptedClock final : public WaitClock {
 public:
  Time Now() override { return now; }
  void Pause(microseconds duration) override {
    pauses.push_back({now, duration});
    now += duration;
  }
  struct Span {
    Time from;
    microseconds length;
  };
  Time now{};
  std::vector<Span> pauses;
};

// The device's side of a read: it completes at `completes_at` (counted from the submission),
// wakes the wait with a packet without data every `packet_every`, stops `stops_after` a cancel,
// and has waiting fail at `wait_fails_at`. Every wait lets time pass up to the first of these or
// to its limit; what happened during a pause is taken in at once by the next wait.
struct Script {
  std::optional<microseconds> completes_at = std::nullopt;
  std::optional<microseconds> packet_every = std::nullopt;
  std::optional<microseconds> stops_after = microseconds(50);
  std::optional<microseconds> wait_fails_at = std::nullopt;
};

class ScriptedRead final : public SubmittedRead {
 public:
  ScriptedRead(ScriptedClock& clock, const Script& script)
      : clock_(clock), script_(script), start_(clock.now), ended_(script.completes_at == microseconds(0)) {}

  bool Ended() const override { return ended_; }
  bool Wait(microseconds limit) override {
    EXPECT_FALSE(ended_) << "waited on a read that had ended";
    const microseconds now = Elapsed();
    waits.push_back({now, limit});
    microseconds until = now + limit;
    if (script_.wait_fails_at && *script_.wait_fails_at <= until) {
      clock_.now = start_ + std::max(now, *script_.wait_fails_at);
      script_.wait_fails_at.reset();
      return false;
    }
    std::optional<microseconds> end = script_.completes_at;
    if (cancelled_at && script_.stops_after) {
      const microseconds stop = *cancelled_at + *script_.stops_after;
      if (!end || stop < *end) end = stop;
    }
    if (script_.packet_every) {
      const auto packets = [&](microseconds at) { return at / *script_.packet_every; };
      // A packet that came during a pause waits to be taken.
      const bool waiting = packets(now) > packets(taken_);
      until = std::min(until, waiting ? now : (packets(now) + 1) * *script_.packet_every);
    }
    if (end && *end <= until) {
      until = std::max(*end, now);
      ended_ = true;
    }
    clock_.now = start_ + until;
    taken_ = until;
    return true;
  }
  void Cancel() override {
    EXPECT_FALSE(cancelled_at) << "cancelled twice";
    cancelled_at = Elapsed();
  }

  microseconds Elapsed() const { return std::chrono::duration_cast<microseconds>(clock_.now - start_); }

  struct WaitCall {
    microseconds at;
    microseconds limit;
  };
  std::vector<WaitCall> waits;
  std::optional<microseconds> cancelled_at;

 private:
  ScriptedClock& clock_;
  Script script_;
  Time start_;
  bool ended_;
  microseconds taken_{0};  // time up to which the device's events have been taken in
};

struct Case {
  const char* name;
  Script script;
  ReadEnd end;
  microseconds returns_at;
  std::optional<microseconds> cancelled_at;
};

const Case kCases[] = {
    {"ReplyAlreadyThere", {.completes_at = microseconds(0)}, ReadEnd::kCompleted, microseconds(0), {}},
    {"ReplyTakenTheMomentItCompletes", {.completes_at = milliseconds(15)}, ReadEnd::kCompleted,
     milliseconds(15), {}},
    {"ReplyAmongEmptyPackets", {.completes_at = microseconds(40500), .packet_every = milliseconds(1)},
     ReadEnd::kCompleted, microseconds(40500), {}},
    {"LastReplyTakenAtOnce", {.completes_at = kAttentive, .packet_every = milliseconds(1)},
     ReadEnd::kCompleted, kAttentive, {}},
    // Looks at 70-72, 92-94 ... 488-490 ms and 498-500 ms.
    {"LaterReplyTakenAtTheNextLook", {.completes_at = milliseconds(75), .packet_every = milliseconds(1)},
     ReadEnd::kCompleted, milliseconds(92), {}},
    {"ReplyAtTheTimeOut", {.completes_at = kTimeout}, ReadEnd::kCompleted, kTimeout, {}},
    {"SilentDeviceIsCancelledAtTheTimeOut", {.packet_every = milliseconds(1)}, ReadEnd::kTimedOut,
     kTimeout + microseconds(50), kTimeout},
    {"ReplyJustTooLateStillStopsTheRead",
     {.completes_at = kTimeout + microseconds(10), .stops_after = milliseconds(5)}, ReadEnd::kTimedOut,
     kTimeout + microseconds(10), kTimeout},
    {"ReadThatDoesNotStopIsGivenUpAfterTheGrace",
     {.packet_every = milliseconds(1), .stops_after = std::nullopt}, ReadEnd::kInFlight,
     kTimeout + kCancelGrace, kTimeout},
    {"FailedWaitCancelsTheRead", {.packet_every = milliseconds(1), .wait_fails_at = milliseconds(3)},
     ReadEnd::kFailed, milliseconds(3) + microseconds(50), milliseconds(3)},
};

class ReadEndTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReadEndTest, EndsAsTheReadDoesAndNeverWaitsPastTheTimeOut) {
  const Case& c = GetParam();
  ScriptedClock clock;
  ScriptedRead read(clock, c.script);
  EXPECT_EQ(AwaitRead(read, clock, kTimeout), c.end);
  EXPECT_EQ(read.Elapsed(), c.returns_at);
  EXPECT_EQ(read.cancelled_at, c.cancelled_at);
  EXPECT_EQ(read.Ended(), c.end != ReadEnd::kInFlight);
  // No wait reaches past the time-out, nor, once the read is cancelled, past the time it is
  // given to stop; pauses come only once the read has gone unanswered for kAttentive, and the
  // read is looked at after each.
  for (const auto& wait : read.waits) {
    const bool stopping = read.cancelled_at && wait.at >= *read.cancelled_at;
    EXPECT_LE(wait.at + wait.limit, stopping ? *read.cancelled_at + kCancelGrace : kTimeout);
  }
  for (const auto& pause : clock.pauses) {
    const microseconds from = std::chrono::duration_cast<microseconds>(pause.from - Time{});
    EXPECT_GE(from, kAttentive);
    EXPECT_LE(pause.length, kLookEvery);
    EXPECT_LE(from + pause.length + kLook, kTimeout);
  }
}

// While replies are awaited, each wait is for the whole rest of that time: nothing but the read
// itself wakes it.
TEST(AwaitReadTest, EachEmptyPacketWakesTheWaitOnce) {
  ScriptedClock clock;
  ScriptedRead read(clock, {.completes_at = microseconds(3500), .packet_every = milliseconds(1)});
  EXPECT_EQ(AwaitRead(read, clock, kTimeout), ReadEnd::kCompleted);
  std::vector<microseconds> limits;
  for (const auto& wait : read.waits) limits.push_back(wait.limit);
  EXPECT_EQ(limits, (std::vector<microseconds>{kAttentive, kAttentive - milliseconds(1),
                                               kAttentive - milliseconds(2), kAttentive - milliseconds(3)}));
  EXPECT_TRUE(clock.pauses.empty());
}

// A silent device wakes the wait with each of its packets while replies are awaited, and only a
// few times each look after that.
TEST(AwaitReadTest, ASilentDeviceIsLookedAtNowAndThen) {
  ScriptedClock clock;
  ScriptedRead read(clock, {.packet_every = milliseconds(1)});
  EXPECT_EQ(AwaitRead(read, clock, kTimeout), ReadEnd::kTimedOut);
  const std::size_t looks = clock.pauses.size();
  EXPECT_EQ(looks, 21u);  // 70, 92 ... 466, 488 and 498 ms
  EXPECT_LE(read.waits.size(), 50 + looks * 3 + 1);
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadEndTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelicon::drivers
