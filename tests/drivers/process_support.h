#pragma once
// Simulated trackers started as processes for a test, in a runtime folder of the test's own, and
// waiting for what another process does.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/spawn.h"

namespace pelicon::drivers::testing {

inline constexpr std::chrono::seconds kGenerousWait{15};

// Polls `condition` with short pauses until it holds or `limit` has passed; whether it held.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = kGenerousWait) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A fresh folder, removed with all it holds.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelicon-drivers-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using test_support::EnvironmentWith;
using test_support::Spawn;

// A program run with XDG_RUNTIME_DIR set to `runtime`, its output going to a file. Ended (and
// waited for) when the object goes.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args, const std::string& runtime) {
    static int started = 0;
    output_ = runtime + "/process-" + std::to_string(getpid()) + "-" + std::to_string(++started) + ".out";
    pid_ = Spawn(program, args, EnvironmentWith({{"XDG_RUNTIME_DIR", runtime}}), output_);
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
  std::string output_;
};

// CPU time (user and system) a process has used so far, in clock ticks.
inline long CpuTicks(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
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
