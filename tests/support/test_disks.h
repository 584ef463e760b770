#pragma once
// Where writes fail as on a full disk: /dev/full on Linux. Windows has no such device: there, small
// file systems mounted while the tests run (tests/support/test_disks.sh), in the folder named by
// PELICON_TEST_DISKS, when they could be mounted.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pelicon::test_support {

#ifdef _WIN32
// The mounted disk `name` of PELICON_TEST_DISKS, when it is there.
inline std::optional<std::filesystem::path> TestDisk(std::string_view name) {
  const char* folder = std::getenv("PELICON_TEST_DISKS");
  if (folder == nullptr) return std::nullopt;
  const std::filesystem::path disk = std::filesystem::path(folder) / name;
  if (!std::filesystem::exists(disk / ".ready")) return std::nullopt;
  return disk;
}
#endif

// A file `name` on a full disk, or nothing (the test should then be skipped, with kNoFullDisk).
inline std::optional<std::filesystem::path> FullDiskFile([[maybe_unused]] std::string_view name) {
#ifdef _WIN32
  const auto disk = TestDisk("full");
  if (!disk) return std::nullopt;
  return *disk / name;
#else
  return std::filesystem::path("/dev/full");
#endif
}

inline constexpr const char* kNoFullDisk =
    "no full disk: tests/support/test_disks.sh could not mount one (it needs root)";

#ifdef _WIN32
// What the files test_disks.sh made before the disks filled up hold.
inline constexpr std::string_view kOldContent = "old content\r\n";

// A file on the full disk that holds kOldContent: kept.txt.
inline std::optional<std::filesystem::path> FullDiskOldFile(std::string_view name) {
  const auto disk = TestDisk("full");
  if (!disk) return std::nullopt;
  return *disk / "old" / name;
}

// A folder where no new file can be made, holding cars.qvt, cars-srv.qvt and pelicon.ini
// (kOldContent), with 64 KiB of room; its other names start with a dot.
inline std::optional<std::filesystem::path> NoRoomFolder() { return TestDisk("no-room"); }
#endif

}  // namespace pelicon::test_support
