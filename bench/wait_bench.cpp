// Processor time used while the program waits on a silent tracker, on the real clock: a read whose
// every attempt times out, through the simulator endpoint: a simulated tracker process that never
// answers the version request, reached through the local bus, with the simulator's own processor
// time reported beside the program's. (The hardware drivers' waiting is measured by latency_bench.)

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench_process.h"
#include "bench_util.h"
#include "device/clock.h"
#include "device/feedback.h"
#include "device/link.h"
#include "device/read_operation.h"
#include "drivers/local_bus.h"

namespace {

using namespace pelicon;

constexpr char kSimulator[] = PELICON_TRACKER_SIM;
constexpr char kSerial[] = "00077";

void ReportCpu(const std::string& what, double cpu_s, double wall_s) {
  const double share = cpu_s / wall_s * 100;
  bench::Report(what, bench::Format("%.3f%% of a core", share),
                bench::Format("%.1f s waited", wall_s), "at most 1%", share <= 1.0);
}

// Keeps the last status line, to tell how the read ended.
class StatusFeedback final : public device::Feedback {
 public:
  void SetStatus(const text::Cp1251String& text) override { status = text.bytes(); }
  void SetStatusColor(device::StatusColor) override {}
  void SetStatusPointSize(int) override {}
  void Tone(std::uint32_t, std::uint32_t) override {}
  void ErrorBox(const text::Cp1251String&) override {}
  std::string status;
};

// Whether the bus lists `serial`.
bool Listed(device::FtdiBus& bus, const std::string& serial) {
  std::uint32_t count = 0;
  if (bus.DeviceCount(&count) != device::kFtOk) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string listed;
    if (bus.SerialNumber(i, &listed) == device::kFtOk && listed == serial) return true;
  }
  return false;
}

// A whole read of a tracker that never answers the version request: ten attempts, each waiting
// out the 500 ms read time-out and then pausing 100 ms, on the steady clock.
void SimulatorEndpoint() {
  bench::PrivateFolder runtime("pelicon-wait-bench");
  const std::string output = runtime.path().string() + "/simulator.out";
  const pid_t simulator = bench::Spawn(
      kSimulator,
      {"--serial", kSerial, "--version", "RIZE-3.6g", "--filled", "--fault",
       "FL_READ_VERSION=silence:always"},
      bench::EnvironmentWith({{"XDG_RUNTIME_DIR", runtime.path().string()}}), output);
  if (simulator < 0) {
    std::printf("cannot start %s\n", kSimulator);
    return;
  }
  auto stop = [&] {
    kill(simulator, SIGTERM);
    int status = 0;
    waitpid(simulator, &status, 0);
  };

  drivers::LocalBus bus(runtime.path().string() + "/pelicon-sim");
  const double give_up = bench::WallSeconds() + 15;
  while (!Listed(bus, kSerial) && bench::WallSeconds() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!Listed(bus, kSerial)) {
    stop();
    std::printf("the simulated tracker was not listed; it said:\n%s\n",
                bench::ReadWholeFile(output).c_str());
    return;
  }

  device::Link link(bus);
  link.SetTarget(kSerial);
  device::SteadyClock clock;
  StatusFeedback feedback;
  config::TrackerFields fields;

  const double wall0 = bench::WallSeconds();
  const double cpu0 = bench::CpuSeconds();
  const double sim_cpu0 = bench::ProcessCpuSeconds(simulator);
  const device::ReadOutcome outcome = device::ReadConfiguration(link, clock, feedback, fields);
  const double sim_cpu1 = bench::ProcessCpuSeconds(simulator);
  const double cpu1 = bench::CpuSeconds();
  const double wall1 = bench::WallSeconds();
  stop();

  // The read must have opened the port and waited out every attempt of the version step.
  const bool waited = !outcome.ok && !outcome.firmware_version && wall1 - wall0 >= 5.9;
  if (!waited) {
    std::printf("the read did not wait on a silent tracker (%.2f s, status \"%s\")\n", wall1 - wall0,
                feedback.status.c_str());
    return;
  }
  ReportCpu("silent tracker, simulator endpoint", cpu1 - cpu0, wall1 - wall0);
  if (sim_cpu0 < 0 || sim_cpu1 < 0) {
    std::printf("%-44s the simulator's processor time could not be read\n", "");
    return;
  }
  ReportCpu("  the simulator process meanwhile", sim_cpu1 - sim_cpu0, wall1 - wall0);
}

}  // namespace

int main() {
  bench::Header();
  SimulatorEndpoint();
  return 0;
}
