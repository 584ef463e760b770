#pragma once
// Other programs run by a benchmark: a private temporary folder, starting a program with its own
// environment and its output going to a file, and the processor time another process has used.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/support/spawn.h"

namespace pelicon::bench {

// A fresh folder closed to other users (mode 0700), removed with all it holds.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using test_support::EnvironmentWith;
using test_support::Spawn;

// Processor time (user and system, all threads) another process of this user has used so far, in
// seconds; negative when it cannot be read. Taken from the scheduler's nanosecond count of each
// thread where the kernel keeps it, else from the clock ticks of /proc/<pid>/stat.
inline double ProcessCpuSeconds(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  if (DIR* tasks = opendir((base + "/task").c_str())) {
    double total = 0;
    bool all_read = true;
    while (const dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.') continue;
      std::istringstream fields(ReadWholeFile(base + "/task/" + entry->d_name + "/schedstat"));
      std::uint64_t run_ns = 0;
      if (!(fields >> run_ns)) all_read = false;
      total += static_cast<double>(run_ns) / 1e9;
    }
    closedir(tasks);
    if (all_read && total > 0) return total;
  }
  const std::string stat = ReadWholeFile(base + "/stat");
  const std::size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace pelicon::bench
