#pragma once
// Every wait of the program goes through a clock, so that tests run at once and can see each pause.

#include <cstdint>
#include <stop_token>
#include <vector>

namespace pelicon::device {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start.
  virtual std::uint64_t NowMs() = 0;
  // Blocks for `ms` milliseconds.
  virtual void Sleep(std::uint32_t ms) = 0;
  // A pause of an operation that may be stopped: blocks for `ms` milliseconds, or less when a stop
  // is requested meanwhile. True when the whole pause passed without a stop. A clock that cannot
  // be woken looks at the request before and after an ordinary Sleep.
  virtual bool Pause(std::uint32_t ms, std::stop_token stop);
};

// The wall clock. Its pauses end as soon as a stop is requested.
class SteadyClock final : public Clock {
 public:
  std::uint64_t NowMs() override;
  void Sleep(std::uint32_t ms) override;
  bool Pause(std::uint32_t ms, std::stop_token stop) override;
};

// A clock that only moves when told; it remembers every pause asked of it.
class VirtualClock final : public Clock {
 public:
  std::uint64_t NowMs() override { return now_; }
  void Sleep(std::uint32_t ms) override {
    sleeps_.push_back(ms);
    now_ += ms;
  }
  // Moves time without counting it as a pause (a read waiting for its time-out, wire time).
  void Advance(std::uint64_t ms) { now_ += ms; }
  const std::vector<std::uint32_t>& sleeps() const { return sleeps_; }
  void ClearSleeps() { sleeps_.clear(); }

 private:
  std::uint64_t now_ = 0;
  std::vector<std::uint32_t> sleeps_;
};

}  // namespace pelicon::device
