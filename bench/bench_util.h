#pragma once
// Small timing helpers shared by the benchmarks: wall time, processor time and a printed row.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace pelicon::bench {

inline double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of the whole process (all threads).
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One result line: what was measured, its figure, the reference and the goal.
inline void Report(const std::string& what, const std::string& figure, const std::string& reference,
                   const std::string& goal, bool met) {
  std::printf("%-44s %-22s %-30s %-18s %s\n", what.c_str(), figure.c_str(), reference.c_str(),
              goal.c_str(), met ? "met" : "NOT MET");
}

inline void Header() {
  std::printf("%-44s %-22s %-30s %-18s %s\n", "benchmark", "figure", "reference", "goal", "");
}

inline std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace pelicon::bench
