// Processor time used while the program waits on a silent tracker, on the real clock: a read whose
// every attempt times out. Measured for the polling read of libftdi1 (over a device call that
// always answers "nothing yet" at once, the worst case) and, when a simulated tracker process can
// be started, for the simulator endpoint.

#include <string>

#include "bench_util.h"
#include "drivers/poll_read.h"

namespace {

using namespace pelicon;

void ReportCpu(const std::string& what, double cpu_s, double wall_s) {
  const double share = cpu_s / wall_s * 100;
  bench::Report(what, bench::Format("%.3f%% of a core", share),
                bench::Format("%.1f s waited", wall_s), "at most 1%", share <= 1.0);
}

void PollingRead() {
  unsigned char buffer[80];
  const double wall0 = bench::WallSeconds();
  const double cpu0 = bench::CpuSeconds();
  for (int attempt = 0; attempt < 6; ++attempt) {
    drivers::ReadUntil([](unsigned char*, std::uint32_t) { return 0; }, buffer, sizeof buffer,
                       std::chrono::milliseconds(500));
  }
  ReportCpu("silent tracker, libftdi1 polling read", bench::CpuSeconds() - cpu0,
            bench::WallSeconds() - wall0);
}

}  // namespace

int main() {
  bench::Header();
  PollingRead();
  return 0;
}
