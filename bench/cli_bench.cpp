// pelicon-cli write --all over 1, 2, 4 and 8 simulated tracker processes that hold each reply back
// for its wire time at 1,000,000 baud plus 1 ms (pelicon-tracker-sim --wire-delay), on the real
// clock: the time for 8 trackers against the time for 1, and the program's own time per tracker
// (its time for one tracker beyond the wire time) against the wire time of the tracker's read,
// write and check, which the in-process simulated tracker counts for the same job; beside it the
// time of `pelicon-cli list`, the part of it that is starting the program and listing the devices.

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_process.h"
#include "bench_util.h"
#include "quiet_feedback.h"
#include "device/clock.h"
#include "device/link.h"
#include "drivers/local_bus.h"
#include "fleet/fleet_job.h"
#include "sim/sim_bus.h"

namespace {

using namespace pelicon;

constexpr char kCli[] = PELICON_CLI;
constexpr char kSimulator[] = PELICON_TRACKER_SIM;
constexpr int kRuns = 7;  // of each count of trackers; the best is taken

constexpr char kProfile[] =
    "[SERVER]\r\nIP=10.0.0.1\r\nPort=9000\r\nServPassDef=fleet123\r\n"
    "[APN]\r\nApnDef=internet.beeline.ru\r\nUserDef=beeline\r\nPasswordDef=vortlan\r\n"
    "[DEVICE]\r\nPeriodDef=60\r\nPeriodSendDef=120\r\n";

std::string Serial(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%05d", n);
  return text;
}

class NoRecorder final : public fleet::TrackerRecorder {
 public:
  Result Record(const config::TrackerFields&) override { return {}; }
};

// The wire time of one tracker's job, the profile already written once (as in the timed runs).
double JobWireSeconds() {
  device::VirtualClock clock;
  sim::SimBus bus(&clock);
  sim::TrackerModel& tracker = bus.Plug({Serial(1), "Quorvanta", "RIZE-3.6g", true});
  device::Link link(bus);
  bench::QuietFeedback feedback;
  NoRecorder recorder;
  const fleet::ProfileResult profile = fleet::ReadProfile(kProfile);
  const fleet::JobSettings settings = {.profile = &profile.profile};
  fleet::ConfigureTracker(link, clock, feedback, recorder, Serial(1), settings);
  tracker.ResetWireTime();
  const fleet::JobOutcome outcome =
      fleet::ConfigureTracker(link, clock, feedback, recorder, Serial(1), settings);
  if (!outcome.Ok()) return -1;
  return static_cast<double>(tracker.wire_time_us()) / 1e6;
}

std::uint32_t Listed(device::FtdiBus& bus) {
  std::uint32_t count = 0;
  return bus.DeviceCount(&count) == device::kFtOk ? count : 0;
}

// The best wall time of pelicon-cli run with `args` over `trackers` simulator processes; negative
// on a failure.
double BestSeconds(int trackers, const std::vector<std::string>& args) {
  bench::PrivateFolder runtime("pelicon-cli-bench");
  const auto env = bench::EnvironmentWith({{"XDG_RUNTIME_DIR", runtime.path().string()}});
  std::vector<pid_t> simulators;
  for (int i = 1; i <= trackers; ++i) {
    simulators.push_back(bench::Spawn(kSimulator, {"--serial", Serial(i), "--filled", "--wire-delay"},
                                      env, runtime.path().string() + "/sim-" + Serial(i) + ".out"));
  }
  drivers::LocalBus bus(runtime.path().string() + "/pelicon-sim");
  const double give_up = bench::WallSeconds() + 15;
  while (Listed(bus) < static_cast<std::uint32_t>(trackers) && bench::WallSeconds() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  double best = -1;
  if (Listed(bus) == static_cast<std::uint32_t>(trackers)) {
    const std::string output = runtime.path().string() + "/cli.out";
    for (int run = 0; run < kRuns; ++run) {
      const double start = bench::WallSeconds();
      const pid_t cli = bench::Spawn(kCli, args, env, output);
      int status = -1;
      if (cli > 0) waitpid(cli, &status, 0);
      const double took = bench::WallSeconds() - start;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("pelicon-cli %s over %d trackers failed:\n%s\n", args.front().c_str(),
                    trackers, bench::ReadWholeFile(output).c_str());
        best = -1;
        break;
      }
      best = best < 0 ? took : std::min(best, took);
    }
  } else {
    std::printf("the %d simulated trackers were not listed\n", trackers);
  }
  for (const pid_t simulator : simulators) {
    kill(simulator, SIGTERM);
    waitpid(simulator, nullptr, 0);
  }
  return best;
}

}  // namespace

int main() {
  const double wire = JobWireSeconds();
  if (wire <= 0) {
    std::printf("the in-process job failed\n");
    return 1;
  }
  bench::PrivateFolder files("pelicon-cli-bench-files");
  const std::string profile = files.path() + "/fleet.qvp";
  { std::ofstream(profile, std::ios::binary) << kProfile; }

  bench::Header();
  double one = -1;
  for (const int trackers : {1, 2, 4, 8}) {
    const double took = BestSeconds(trackers, {"write", "--profile", profile, "--all", "--quiet"});
    if (took < 0) return 1;
    const std::string what = "write --all, " + std::to_string(trackers) +
                             (trackers == 1 ? " tracker" : " trackers");
    if (trackers == 1) {
      one = took;
      const double own = took - wire;
      std::printf("%-44s %-22s %s\n", what.c_str(), bench::Format("%.1f ms", took * 1e3).c_str(),
                  bench::Format("wire time %.1f ms", wire * 1e3).c_str());
      std::printf("%-44s %-22s %s\n", "  the program's own time for the tracker",
                  bench::Format("%.1f ms", own * 1e3).c_str(),
                  bench::Format("%.1f%% of the wire time", own / wire * 100).c_str());
      const double list = BestSeconds(1, {"list"});
      if (list < 0) return 1;
      std::printf("%-44s %-22s %s\n", "  of which starting and listing the devices",
                  bench::Format("%.1f ms", list * 1e3).c_str(), "pelicon-cli list");
    } else if (trackers < 8) {
      std::printf("%-44s %-22s %s\n", what.c_str(), bench::Format("%.1f ms", took * 1e3).c_str(),
                  bench::Format("%.2f x the time for 1", took / one).c_str());
    } else {
      const double ratio = took / one;
      bench::Report(what, bench::Format("%.1f ms", took * 1e3),
                    bench::Format("%.2f x the time for 1", ratio), "at most 1.3 x", ratio <= 1.3);
    }
  }
  return 0;
}
