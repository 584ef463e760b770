#pragma once
// A folder in memory for benchmarks that write files, so that they measure the program's own work
// and not the disk's: /dev/shm where it is a tmpfs, the temporary folder otherwise.

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <filesystem>
#include <string>

namespace pelicon::bench {

inline std::filesystem::path MemoryFolder(const std::string& name) {
#ifdef __linux__
  struct statfs info {};
  if (statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC) {
    return std::filesystem::path("/dev/shm") / name;
  }
#endif
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace pelicon::bench
