#pragma once
// pelicon-cli run as a program, as a script runs it, with simulated trackers plugged in through a
// runtime folder of the test's own: its exit code, what it printed on each stream, in the language
// a locale asks for.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/local_bus.h"
#include "drivers/process_support.h"

extern char** environ;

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
  // Runs the program to its end with `args`, in the given locale (LC_ALL; none: English by the
  // default "C"), and `extra_env` ("NAME=value").
  CliResult Run(const std::vector<std::string>& args, const std::string& locale = "C",
                const std::vector<std::string>& extra_env = {}, const char* program = kCli) {
    static int runs = 0;
    const std::string base = runtime.path() + "/cli-" + std::to_string(++runs);
    const std::string out_path = base + ".out";
    const std::string err_path = base + ".err";
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      const std::string_view name = entry.substr(0, entry.find('='));
      if (name != "XDG_RUNTIME_DIR" && name != "LC_ALL" && name != "LC_MESSAGES" && name != "LANG") {
        env_text.emplace_back(entry);
      }
    }
    env_text.push_back("XDG_RUNTIME_DIR=" + runtime.path());
    env_text.push_back("LC_ALL=" + locale);
    env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    CliResult result;
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
    result.out = drivers::testing::ReadFile(out_path);
    result.err = drivers::testing::ReadFile(err_path);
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

  drivers::testing::TempFolder runtime;
  drivers::LocalBus bus{runtime.path() + "/pelicon-sim"};
  std::vector<std::unique_ptr<drivers::testing::Process>> simulators;
};

}  // namespace pelicon::cli::testing
