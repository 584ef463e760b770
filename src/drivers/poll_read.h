#pragma once
// A read with a time-out over a device call that hands over at once whatever has arrived: poll until
// the bytes are there or the time is up, pausing between empty polls so that waiting on a silent
// device does not keep a processor core busy.

#include <chrono>
#include <cstdint>
#include <thread>

namespace pelicon::drivers {

constexpr std::chrono::milliseconds kPollPause{2};

// `read_some(buffer, size)` returns the bytes it placed (0 when nothing has arrived) or a negative
// number on failure. Returns the bytes received, or -1 when a call failed.
template <typename ReadSome>
std::int64_t ReadUntil(ReadSome&& read_some, unsigned char* buffer, std::uint32_t size,
                       std::chrono::milliseconds timeout,
                       std::chrono::milliseconds pause = kPollPause) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  std::uint32_t received = 0;
  while (received < size) {
    const int got = read_some(buffer + received, size - received);
    if (got < 0) return -1;
    received += static_cast<std::uint32_t>(got);
    if (received == size || Clock::now() >= deadline) break;
    if (got == 0) std::this_thread::sleep_for(pause);
  }
  return received;
}

}  // namespace pelicon::drivers
