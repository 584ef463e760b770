#pragma once
// The libftdi1 driver's former read, kept as the reference its waiting is measured against: over a
// device call that hands over at once whatever has arrived, poll until the bytes are there or the
// time is up, pausing 1, 2, 4, 8, then 10 ms after each empty poll.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace pelicon::bench {

constexpr std::chrono::milliseconds kFirstPollPause{1};
constexpr std::chrono::milliseconds kLongestPollPause{10};

// `read_some(buffer, size)` returns the bytes it placed (0 when nothing has arrived) or a negative
// number on failure. Returns the bytes received, or -1 when a call failed.
template <typename ReadSome>
std::int64_t ReadUntil(ReadSome&& read_some, unsigned char* buffer, std::uint32_t size,
                       std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  std::uint32_t received = 0;
  auto pause = kFirstPollPause;
  while (received < size) {
    const int got = read_some(buffer + received, size - received);
    if (got < 0) return -1;
    received += static_cast<std::uint32_t>(got);
    const auto now = Clock::now();
    if (received == size || now >= deadline) break;
    if (got > 0) {
      pause = kFirstPollPause;
      continue;
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPollPause);
  }
  return received;
}

}  // namespace pelicon::bench
