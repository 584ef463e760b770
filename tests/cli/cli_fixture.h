#pragma once
// pelicon-cli run as a program, as a script runs it, with simulated trackers plugged in through a
// runtime folder of the test's own: its exit code, what it printed on each stream, in the language
// a locale asks for.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/local_bus.h"
#include "drivers/process_support.h"

namespace pelicon::cli::testing {

inline constexpr char kCli[] = PELICON_CLI;
// The same program with a clock whose pauses take no time (instant_cli_main.cpp).
inline constexpr char kInstantCli[] = PELICON_INSTANT_CLI;
inline constexpr char kSimulator[] = PELICON_TRACKER_SIM;

struct CliResult {
  int code = -1;  // the exit code; -1 when it did not end normally
  std::string out;
  std::string err;
};

class CliFixture : public ::testing::Test {
 protected:
  // Runs the program to its end with `args`, in the given locale (LC_ALL, with LC_MESSAGES and
  // LANG empty unless `extra_env` gives them: "NAME=value").
  CliResult Run(const std::vector<std::string>& args, const std::string& locale = "C",
                const std::vector<std::string>& extra_env = {}, const char* program = kCli) {
    static int runs = 0;
    const std::string base = runtime.path().string() + "/cli-" + std::to_string(++runs);
    std::map<std::string, std::string> changes = {
        {"XDG_RUNTIME_DIR", runtime.path().string()}, {"LC_ALL", locale}, {"LC_MESSAGES", ""}, {"LANG", ""}};
    for (const std::string& variable : extra_env) {
      const std::size_t equals = variable.find('=');
      changes[variable.substr(0, equals)] = variable.substr(equals + 1);
    }
    CliResult result;
    const pid_t pid = drivers::testing::Spawn(program, args, drivers::testing::EnvironmentWith(changes),
                                              base + ".out", base + ".err");
    if (pid < 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
    result.out = drivers::testing::ReadFile(base + ".out");
    result.err = drivers::testing::ReadFile(base + ".err");
    return result;
  }

  // Plugs a simulated tracker in; the test goes on once the bus lists every simulator started.
  void Plug(const std::vector<std::string>& args) {
    simulators.push_back(
        std::make_unique<drivers::testing::Process>(kSimulator, args, runtime.path()));
    ASSERT_TRUE(simulators.back()->started());
    const std::size_t expected = simulators.size();
    ASSERT_TRUE(drivers::testing::WaitUntil([&] {
      std::uint32_t count = 0;
      return bus.DeviceCount(&count) == device::kFtOk && count == expected;
    })) << simulators.back()->Output();
  }

  // A file in the test's folder, and one written there.
  std::string Path(const std::string& name) const { return runtime.path().string() + "/" + name; }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  drivers::testing::TempFolder runtime;
  drivers::LocalBus bus{runtime.path().string() + "/pelicon-sim"};
  std::vector<std::unique_ptr<drivers::testing::Process>> simulators;
};

}  // namespace pelicon::cli::testing
