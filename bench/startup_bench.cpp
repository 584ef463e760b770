// Start-up: from starting the process to the window shown with start-up detection done (no tracker
// attached), against a minimal Qt Widgets program showing an empty window of the same size; both
// offscreen. Each is started many times, in turns; the wall time to "start-up done", the wall time
// to the process's end and its peak resident memory are taken for every run. The same minimal
// program with one label in its window is measured beside them, to tell what text alone costs.
//
//   startup_bench [RUNS]     (default 20 of each)
//
// The program's start-up runs from a folder of its own holding its settings file, which names a
// database of 100 trackers, so that no file dialog appears; the simulators' folder is empty.

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_process.h"
#include "bench_util.h"
#include "database/device_list.h"
#include "database/save_database.h"
#include "startup_mark.h"

namespace {

using namespace pelicon;
namespace fs = std::filesystem;

constexpr char kProgramProbe[] = PELICON_STARTUP_PROBE;
constexpr char kMinimalProbe[] = PELICON_STARTUP_MINIMAL;
constexpr double kGoalRatio = 1.3;

struct Run {
  double ready_s = 0;  // start to start-up done
  double cpu_s = 0;    // processor time of the process by then
  double exit_s = 0;   // start to the end of the process
  double peak_mb = 0;  // peak resident memory
  // Each stage the probe named and how long it took after the previous one (the first from the
  // start of the process); the last is the wait for the quit queued after showing.
  std::vector<std::pair<std::string, double>> stages;
};

struct Probe {
  std::string name;
  std::string executable;
  std::vector<std::string> args;
  std::vector<Run> runs;
};

// One start of `probe`; nothing when it did not end well or did not say when it was ready.
std::optional<Run> Start(const Probe& probe, const std::vector<std::string>& env,
                         const std::string& output, std::string* said) {
  const long long start_ns = bench::MonotonicNs();
  const pid_t pid = bench::Spawn(probe.executable, probe.args, env, output);
  if (pid < 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
  const long long end_ns = bench::MonotonicNs();
  *said = bench::ReadWholeFile(output);
  const std::size_t at = said->find("ready ");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return std::nullopt;
  const long long ready_ns = std::atoll(said->c_str() + at + 6);
  Run run;
  run.ready_s = static_cast<double>(ready_ns - start_ns) / 1e9;
  run.exit_s = static_cast<double>(end_ns - start_ns) / 1e9;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
  const std::size_t cpu = said->find("\ncpu ", at);
  if (cpu != std::string::npos) run.cpu_s = static_cast<double>(std::atoll(said->c_str() + cpu + 5)) / 1e9;
  long long previous_ns = start_ns;
  for (std::size_t line = said->find("stage "); line != std::string::npos && line < at;
       line = said->find("\nstage ", line + 1)) {
    const std::size_t name = said->find("stage ", line) + 6;
    const std::size_t space = said->find(' ', name);
    const long long stage_ns = std::atoll(said->c_str() + space + 1);
    run.stages.emplace_back(said->substr(name, space - name),
                            static_cast<double>(stage_ns - previous_ns) / 1e9);
    previous_ns = stage_ns;
  }
  run.stages.emplace_back("to quit", static_cast<double>(ready_ns - previous_ns) / 1e9);
  return run;
}

// The value of the line "`key` ..." in what a probe said.
std::string Said(const std::string& said, const std::string& key) {
  const std::size_t at = said.find("\n" + key + " ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size() + 2;
  return said.substr(from, said.find('\n', from) - from);
}

double Best(std::vector<double> values) { return *std::min_element(values.begin(), values.end()); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<double> Field(const Probe& probe, double Run::*field) {
  std::vector<double> values;
  for (const Run& run : probe.runs) values.push_back(run.*field);
  return values;
}

// The median time of each stage, as "name 1.2 ms, ...".
std::string Stages(const Probe& probe) {
  std::string text;
  const auto& first = probe.runs.front().stages;
  for (std::size_t i = 0; i < first.size(); ++i) {
    std::vector<double> times;
    for (const Run& run : probe.runs) {
      if (i < run.stages.size()) times.push_back(run.stages[i].second);
    }
    text += (i ? ", " : "") + first[i].first + bench::Format(" %.1f", Median(times) * 1e3);
  }
  return text + " ms";
}

// A database of `records` trackers at `path`.
void WriteDatabase(const fs::path& path, int records) {
  database::DeviceList list;
  for (int i = 1; i <= records; ++i) {
    using text::Cp1251String;
    const auto stored = database::StoreDeviceRecord(
        list, Cp1251String(std::to_string(10000 + i)), Cp1251String("1234"),
        Cp1251String("kT4mZ9qw"), 30, 120, Cp1251String("internet.beeline.ru"),
        Cp1251String("beeline"), Cp1251String("vortlan"), Cp1251String("192.0.2.10"),
        Cp1251String("2225"), Cp1251String("+79990001122"), Cp1251String("*102#"));
    if (stored.outcome != database::StoreOutcome::kAdded) std::abort();
  }
  database::SaveDatabase(list, path, text::Cp1251String(path.filename().string()));
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

  bench::PrivateFolder folder("pelicon-startup-bench");
  const fs::path root = folder.path();
  const fs::path runtime = root / "runtime";  // empty: no simulated tracker is listed
  const fs::path program_folder = root / "program";
  const fs::path minimal_folder = root / "minimal";
  for (const fs::path& f : {runtime, program_folder, minimal_folder}) {
    fs::create_directory(f);
    fs::permissions(f, fs::perms::owner_all, fs::perm_options::replace);
  }

  // The program as a user has it: the executable and its settings file beside it.
  Probe program{"program", (program_folder / "pelicon").string(), {}, {}};
  Probe minimal{"minimal", (minimal_folder / "minimal").string(), {}, {}};
  Probe labelled{"minimal with a label", minimal.executable, {"--label"}, {}};
  fs::copy_file(kProgramProbe, program.executable);
  fs::copy_file(kMinimalProbe, minimal.executable);
  const fs::path database = program_folder / "trackers.qvt";
  WriteDatabase(database, 100);
  std::ofstream(program_folder / "pelicon.ini", std::ios::binary)
      << "[FILE]\r\nLastRoziDB=" << database.string() << "\r\n";

  const std::vector<std::string> env = bench::EnvironmentWith(
      {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", runtime.string()}});
  const std::string output = (root / "probe.out").string();

  // A first start of each, not counted, brings the files into memory; then they take turns, a
  // different one going first every round, so that the machine's other work weighs on all alike.
  Probe* const probes[] = {&program, &minimal, &labelled};
  for (int round = -1; round < runs; ++round) {
    for (int turn = 0; turn < 3; ++turn) {
      Probe& probe = *probes[(round + 1 + turn) % 3];
      std::string said;
      const std::optional<Run> run = Start(probe, env, output, &said);
      if (!run) {
        std::printf("the %s probe did not start up and end as expected; it said:\n%s\n",
                    probe.name.c_str(), said.c_str());
        return 1;
      }
      if (&probe == &program) {
        const std::string detections = Said(said, "detections");
        const std::string size = Said(said, "size");
        if (detections.empty() || std::atoi(detections.c_str()) < 1 || size != "292x565") {
          std::printf("the program probe ended before start-up was done (detections %s, size %s)\n",
                      detections.c_str(), size.c_str());
          return 1;
        }
        if (round == -1) {
          std::printf("the program's status line once started: %s\n", Said(said, "status").c_str());
        }
      }
      if (round >= 0) probe.runs.push_back(*run);
    }
  }

  std::printf("%d starts of each, offscreen, in turns; best (median)\n", runs);
  bench::Header();
  auto best = [](const Probe& p, double Run::*field) { return Best(Field(p, field)); };
  auto median = [](const Probe& p, double Run::*field) { return Median(Field(p, field)); };
  // One goal line: the program's figure beside the reference's, best (median), and the ratios.
  auto compare = [&](const char* what, const Probe& reference, const char* reference_name,
                     double Run::*field, double scale, const char* unit) {
    const double ratio = best(program, field) / best(reference, field);
    bench::Report(what,
                  bench::Format("%.1f ", best(program, field) * scale) + unit +
                      bench::Format(" (%.1f)", median(program, field) * scale),
                  std::string(reference_name) + bench::Format(" %.1f ", best(reference, field) * scale) +
                      unit + bench::Format(" (%.1f)", median(reference, field) * scale),
                  "ratio at most 1.3", ratio <= kGoalRatio);
    std::printf("%-44s ratio %.2f best, %.2f median\n", "", ratio,
                median(program, field) / median(reference, field));
  };

  compare("start-up to window shown, detection done", minimal, "empty window", &Run::ready_s, 1e3, "ms");
  std::printf("%-44s to the process's end: %.1f ms against %.1f ms, ratio %.2f\n", "",
              best(program, &Run::exit_s) * 1e3, best(minimal, &Run::exit_s) * 1e3,
              best(program, &Run::exit_s) / best(minimal, &Run::exit_s));
  compare("peak resident memory", minimal, "empty window", &Run::peak_mb, 1, "MB");

  // What any window with text pays for the font system, the label window pays too: the program
  // beside it shows what building the window itself costs.
  compare("start-up beside a window with one label", labelled, "label window", &Run::ready_s, 1e3, "ms");
  // Processor time is hardly touched by the machine's other work, as wall time is.
  std::printf("%-44s processor time to start-up done: %.1f ms against %.1f ms (best), ratio %.2f\n", "",
              best(program, &Run::cpu_s) * 1e3, best(labelled, &Run::cpu_s) * 1e3,
              best(program, &Run::cpu_s) / best(labelled, &Run::cpu_s));
  std::printf("%-44s peak memory %.1f MB against %.1f MB, ratio %.2f\n", "", best(program, &Run::peak_mb),
              best(labelled, &Run::peak_mb), best(program, &Run::peak_mb) / best(labelled, &Run::peak_mb));

  std::printf("\nmedian time of each stage, the first from the start of the process:\n");
  for (const Probe* probe : probes) std::printf("  %s: %s\n", probe->name.c_str(), Stages(*probe).c_str());
  return 0;
}
