#pragma once
// Where writes fail as on a full disk: /dev/full on Linux. Windows has no such device: there, a
// small file system filled up while the tests run (tests/support/full_disk.sh), named by PELICON_FULL_DISK,
// when one could be mounted.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

// A file `name` on a full disk, or nothing (the test should then be skipped, with kNoFullDisk).
inline std::optional<std::filesystem::path> FullDiskFile([[maybe_unused]] std::string_view name) {
#ifdef _WIN32
  const char* folder = std::getenv("PELICON_FULL_DISK");
  if (folder == nullptr || !std::filesystem::exists(std::filesystem::path(folder) / ".full")) {
    return std::nullopt;
  }
  return std::filesystem::path(folder) / name;
#else
  return std::filesystem::path("/dev/full");
#endif
}

inline constexpr const char* kNoFullDisk =
    "no full disk: tests/support/full_disk.sh could not mount one (it needs root)";
