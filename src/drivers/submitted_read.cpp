#include "drivers/submitted_read.h"

#include <algorithm>
#include <thread>

namespace pelicon::drivers {
namespace {

using Time = std::chrono::steady_clock::time_point;
using std::chrono::microseconds;

// Lets `read` run until it ends or `until`; false when waiting failed.
bool RunUntil(SubmittedRead& read, WaitClock& clock, Time until) {
  while (!read.Ended()) {
    const Time now = clock.Now();
    if (now >= until) return true;
    // The whole rest of the time at once: the read wakes the wait when something happens.
    if (!read.Wait(std::chrono::ceil<microseconds>(until - now))) return false;
  }
  return true;
}

}  // namespace

Time SteadyWaitClock::Now() { return std::chrono::steady_clock::now(); }

void SteadyWaitClock::Pause(microseconds duration) { std::this_thread::sleep_for(duration); }

ReadEnd AwaitRead(SubmittedRead& read, WaitClock& clock, microseconds timeout) {
  const Time start = clock.Now();
  const Time deadline = start + timeout;
  bool waited = RunUntil(read, clock, std::min(deadline, start + kAttentive));
  while (waited && !read.Ended()) {
    const Time now = clock.Now();
    if (now >= deadline) break;
    // The last look ends at the time-out, so that a reply that has come by then is taken.
    const auto pause = std::min<std::chrono::nanoseconds>(kLookEvery, deadline - kLook - now);
    if (pause > pause.zero()) clock.Pause(std::chrono::ceil<microseconds>(pause));
    waited = RunUntil(read, clock, std::min(deadline, clock.Now() + kLook));
  }
  if (read.Ended()) return ReadEnd::kCompleted;
  read.Cancel();
  // Should waiting fail here too, there is no telling when the read stops.
  RunUntil(read, clock, clock.Now() + kCancelGrace);
  if (!read.Ended()) return ReadEnd::kInFlight;
  return waited ? ReadEnd::kTimedOut : ReadEnd::kFailed;
}

}  // namespace pelicon::drivers
