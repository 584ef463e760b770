// Whole-file writes on Windows: the replace keeps the file's attributes, waits out another process
// that holds the file for a while, and a write that fails leaves the old file whole and nothing
// beside it.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "files/atomic_file.h"
#include "settings/temp_folder.h"
#include "support/files_in.h"
#include "support/test_disks.h"
#include "support/windows_access.h"

namespace pelicon::files {
namespace {

namespace fs = std::filesystem;
using settings::FileBytes;
using settings::PutFile;
using settings::TempFolder;
using test_support::FilesIn;

// The file held open by another handle that lets others read it only, as a virus scanner or an
// indexer does, until Release().
class Holder {
 public:
  explicit Holder(const fs::path& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
  }
  ~Holder() { Release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  void Release() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

TEST(AtomicFileWindowsTest, TheReplaceKeepsTheAttributes) {
  TempFolder folder;
  const fs::path path = folder / "cars.qvt";
  PutFile(path, "old");
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), test_support::kKeptAttributes));
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(FileBytes(path), "new");
  EXPECT_EQ(test_support::AttributesOf(path) & test_support::kKeptAttributes,
            test_support::kKeptAttributes);
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"cars.qvt"}));
}

// Windows refuses to change a read-only file: the write is refused at once, without retries.
TEST(AtomicFileWindowsTest, AReadOnlyFileIsRefusedAtOnce) {
  TempFolder folder;
  const fs::path path = folder / "cars.qvt";
  PutFile(path, "old");
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  int pauses = 0;
  EXPECT_FALSE(WriteFileAtomically(path, "new", {.pause = [&](auto) { ++pauses; }}));
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(FileBytes(path), "old");
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"cars.qvt"}));
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(AtomicFileWindowsTest, TheReplaceIsTriedAgainWhileAnotherHandleHoldsTheFile) {
  TempFolder folder;
  const fs::path path = folder / "cars.qvt";
  PutFile(path, "old");
  Holder holder(path);
  int pauses = 0;
  const WriteOptions options{.pause = [&](std::chrono::milliseconds pause) {
    EXPECT_EQ(pause, kReplacePause);
    if (++pauses == 3) holder.Release();
  }};
  EXPECT_TRUE(WriteFileAtomically(path, "new", options));
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(FileBytes(path), "new");
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"cars.qvt"}));
}

TEST(AtomicFileWindowsTest, AFileHeldLongerThanTheRetriesIsLeftAsItWas) {
  TempFolder folder;
  const fs::path path = folder / "cars.qvt";
  PutFile(path, "old");
  const Holder holder(path);
  int pauses = 0;
  EXPECT_FALSE(WriteFileAtomically(path, "new", {.pause = [&](auto) { ++pauses; }}));
  EXPECT_EQ(pauses, kReplaceAttempts - 1);
  EXPECT_EQ(FileBytes(path), "old");
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"cars.qvt"}));
}

// On a full disk (test_disks.sh) the temporary file is made but cannot take the content.
TEST(AtomicFileWindowsTest, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporaryFile) {
  const auto path = test_support::FullDiskOldFile("kept.txt");
  if (!path) GTEST_SKIP() << test_support::kNoFullDisk;
  const std::set<fs::path> before = FilesIn(path->parent_path());
  EXPECT_FALSE(WriteFileAtomically(*path, std::string(200000, 'x')));
  EXPECT_EQ(FileBytes(*path), test_support::kOldContent);
  EXPECT_EQ(FilesIn(path->parent_path()), before);
}

}  // namespace
}  // namespace pelicon::files
