#pragma once
// Waiting for a read that has been handed to the device and completes by itself, the way a
// submitted USB transfer does. For kAttentive after the command, when replies come, the wait wakes
// the moment the read completes. A device that has not answered by then is as good as silent, and
// is only looked at now and then: an FTDI chip answers a pending transfer with a packet without
// data every latency-timer period (1 ms), and waking for each of them through a whole silent read
// would keep a good part of a processor core busy. At the read time-out the wait cancels the read
// and returns only once it has really stopped: a read still in flight would go on writing into its
// buffer.

#include <chrono>

namespace pelicon::drivers {

// A read in flight.
class SubmittedRead {
 public:
  virtual ~SubmittedRead() = default;
  // Whether the read has ended: all its bytes came, it was cancelled, or it failed. An ended read
  // is no longer in flight.
  virtual bool Ended() const = 0;
  // Takes in what has happened to the read, waiting at most `limit` for something to happen; it
  // may return sooner (a packet without data, a completion of something else). False when waiting
  // itself failed.
  virtual bool Wait(std::chrono::microseconds limit) = 0;
  // Asks for the read to stop; it ends through a later Wait.
  virtual void Cancel() = 0;
};

// The time the deadlines are kept on.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual std::chrono::steady_clock::time_point Now() = 0;
  // Lets time pass without taking in anything of the read.
  virtual void Pause(std::chrono::microseconds duration) = 0;
};

class SteadyWaitClock final : public WaitClock {
 public:
  std::chrono::steady_clock::time_point Now() override;
  void Pause(std::chrono::microseconds duration) override;
};

enum class ReadEnd {
  kCompleted,  // it ended by itself within the time
  kTimedOut,   // the time was up: it was cancelled and has stopped
  kFailed,     // waiting failed: it was cancelled and has stopped
  kInFlight,   // it was cancelled but did not stop within kCancelGrace: its buffers must be kept
};

// For this long after the command each reply is taken the moment it arrives.
constexpr std::chrono::milliseconds kAttentive{50};
// After that, the read is taken in for kLook every kLookEvery, the last time up to the time-out.
constexpr std::chrono::milliseconds kLookEvery{20};
constexpr std::chrono::milliseconds kLook{2};
// How long a cancelled read is given to stop.
constexpr std::chrono::milliseconds kCancelGrace{100};

// Waits until `read` ends or `timeout` has passed, then, if it has not ended, cancels it and waits
// for it to stop.
ReadEnd AwaitRead(SubmittedRead& read, WaitClock& clock, std::chrono::microseconds timeout);

}  // namespace pelicon::drivers
