#pragma once
// A virtual clock for operations that run on a thread of their own: each pause waits at a gate
// (gate.h) until the test lets it pass, or until the operation is asked to stop. Every pause is
// remembered, as VirtualClock does, and time moves only by the pauses that passed.

#include <cstdint>
#include <mutex>
#include <stop_token>
#include <vector>

#include "device/clock.h"
#include "support/gate.h"

namespace pelicon::test_support {

class GatedClock final : public device::Clock {
 public:
  std::uint64_t NowMs() override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return now_;
  }
  // A pause that no stop can cut short.
  void Sleep(std::uint32_t ms) override { Pause(ms, {}); }
  bool Pause(std::uint32_t ms, std::stop_token stop) override {
    if (stop.stop_requested()) return false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      sleeps_.push_back(ms);
    }
    if (!gate.Wait(stop)) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    now_ += ms;
    return true;
  }

  std::vector<std::uint32_t> sleeps() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return sleeps_;
  }

  // Every pause waits here (open: pauses pass at once).
  Gate gate;

 private:
  std::mutex mutex_;
  std::uint64_t now_ = 0;
  std::vector<std::uint32_t> sleeps_;
};

}  // namespace pelicon::test_support
