#pragma once
// How a start-up probe tells the moment its start-up was done: one line "ready <ns>" on standard
// output, the monotonic clock in nanoseconds, which the runner compares with the moment it started
// the probe, and the processor time the process had used by then ("cpu <ns>"); before them, a line
// for the end of each stage on the way.

#include <time.h>

#include <cstdio>

namespace pelicon::bench {

inline long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The end of one stage of start-up, "stage <name> <ns>", for the runner's breakdown.
inline void MarkStage(const char* name) {
  std::printf("stage %s %lld\n", name, MonotonicNs());
}

inline void MarkReady() {
  const long long now = MonotonicNs();
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  std::printf("ready %lld\ncpu %lld\n", now, static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
  std::fflush(stdout);
}

}  // namespace pelicon::bench
