#pragma once
// Simulated trackers started as processes for a test, in a runtime folder of the test's own (Unix:
// the simulator process and the local bus live there only).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drivers/test_support.h"
#include "support/spawn.h"

namespace pelicon::drivers::testing {

using test_support::EnvironmentWith;
using test_support::Spawn;

// A program run with XDG_RUNTIME_DIR set to `runtime`, its output going to a file. Ended (and
// waited for) when the object goes.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args,
          const std::filesystem::path& runtime) {
    static int started = 0;
    output_ = runtime / ("process-" + std::to_string(getpid()) + "-" + std::to_string(++started) + ".out");
    pid_ = Spawn(program, args, EnvironmentWith({{"XDG_RUNTIME_DIR", runtime.string()}}), output_.string());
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
