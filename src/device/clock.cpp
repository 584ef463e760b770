#include "device/clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelicon::device {

bool Clock::Pause(std::uint32_t ms, std::stop_token stop) {
  if (stop.stop_requested()) return false;
  Sleep(ms);
  return !stop.stop_requested();
}

std::uint64_t SteadyClock::NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::Sleep(std::uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SteadyClock::Pause(std::uint32_t ms, std::stop_token stop) {
  // Nothing ever notifies this condition: the wait ends at its time or at the stop request.
  std::mutex mutex;
  std::condition_variable_any never;
  std::unique_lock<std::mutex> lock(mutex);
  never.wait_for(lock, stop, std::chrono::milliseconds(ms), [] { return false; });
  return !stop.stop_requested();
}

}  // namespace pelicon::device
