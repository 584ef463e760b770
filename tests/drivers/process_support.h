#pragma once
// Simulated trackers started as processes for a test, in a runtime folder of the test's own (Unix:
// the simulator process and the local bus live there only).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drivers/test_support.h"

extern char** environ;

namespace pelicon::drivers::testing {

// A program run with XDG_RUNTIME_DIR set to `runtime`, its output going to a file. Ended (and
// waited for) when the object goes.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args,
          const std::filesystem::path& runtime) {
    static int started = 0;
    output_ = runtime / ("process-" + std::to_string(getpid()) + "-" + std::to_string(++started) + ".out");
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string_view(*e).substr(0, 16) != "XDG_RUNTIME_DIR=") env_text.emplace_back(*e);
    }
    env_text.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    if (running()) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  bool running() const { return pid_ > 0 && !exit_status_; }
  pid_t pid() const { return pid_; }
  void Signal(int signal) const {
    if (running()) kill(pid_, signal);
  }
  // The exit code once the process has ended within the generous wait (-signal when a signal
  // ended it), or nothing.
  std::optional<int> Wait() {
    WaitUntil([this] {
      int status = 0;
      if (exit_status_ || waitpid(pid_, &status, WNOHANG) != pid_) return exit_status_.has_value();
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      return true;
    });
    return exit_status_;
  }
  std::optional<int> Stop(int signal = SIGTERM) {
    Signal(signal);
    return Wait();
  }
  // What it printed so far, both streams.
  std::string Output() const { return ReadFile(output_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> exit_status_;
  std::filesystem::path output_;
};

// CPU time (user and system) a process has used so far, in clock ticks.
inline long CpuTicks(pid_t pid) {
  std::string stat = ReadFile(std::filesystem::path("/proc") / std::to_string(pid) / "stat");
  const std::size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

}  // namespace pelicon::drivers::testing
