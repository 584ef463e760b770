// Whole-file writes: links followed, anything but a regular file refused, the in-place write when
// no new file can be made, and no temporary file left behind whatever fails.

#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "settings/temp_folder.h"
#include "support/deadline.h"
#include "support/files_in.h"
#include "support/file_size_limit.h"
#include "support/named_pipe.h"
#include "support/test_mount.h"

namespace pelicon::files {
namespace {

namespace fs = std::filesystem;
using settings::FileBytes;
using settings::PutFile;
using settings::TempFolder;
using test_support::FilesIn;

#ifndef _WIN32  // symbolic links need a privilege of their own on Windows

// One arrangement of symbolic links. Each link is made in the order listed, and each target is
// relative to the folder its own link sits in. The first link is the path that gets written, and
// `written` is the path, relative to the test folder, of the file that must end up with the
// content.
struct LinkCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> links;  // name, what it points to
  const char* written;                                     // the file that gets the content
};

TEST(AtomicFileTest, AChainOfLinksIsFollowedToTheFileItNames) {
  // The chain case takes three hops: "a" to "b", then to "sub/c", then to "../real". The last case
  // points at a file that does not exist, so resolving must still yield a path, and the write
  // creates "sub/new".
  const LinkCase cases[] = {
      {"relative", {{"a", "real"}}, "real"},
      {"into a folder", {{"a", "sub/real"}}, "sub/real"},
      {"up from a folder", {{"sub/a", "../real"}}, "real"},
      {"chain", {{"a", "b"}, {"b", "sub/c"}, {"sub/c", "../real"}}, "real"},
      {"to a file not there yet", {{"a", "sub/new"}}, "sub/new"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    // "sub" exists before any link points into it, and "real" starts as "old", so a successful
    // write shows up as a change.
    fs::create_directory(folder / "sub");
    PutFile(folder / "real", "old");
    for (const auto& [name, target] : c.links) fs::create_symlink(target, folder / name);
    const fs::path first = folder / c.links.front().first;

    const std::optional<fs::path> resolved = ResolveLinks(first);
    ASSERT_TRUE(resolved);
    EXPECT_FALSE(fs::is_symlink(*resolved));
    // weakly_canonical lets two spellings of the same file compare equal, such as one containing
    // "..". It also works before "sub/new" exists.
    EXPECT_EQ(fs::weakly_canonical(*resolved), fs::weakly_canonical(folder / c.written));
    ASSERT_TRUE(WriteFileAtomically(first, "new"));
    EXPECT_EQ(FileBytes(folder / c.written), "new");
    // Every link is still a link with its old target. The content went into the file the links
    // name and did not replace a link with a regular file.
    for (const auto& [name, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
      EXPECT_EQ(fs::read_symlink(folder / name), target) << name;
    }
  }
}

TEST(AtomicFileTest, AbsoluteLinkIsFollowed) {
  TempFolder folder;
  PutFile(folder / "real", "old");
  // Here the target is absolute, built from the test folder's own path.
  fs::create_symlink(folder / "real", folder / "link");
  ASSERT_TRUE(WriteFileAtomically(folder / "link", "new"));
  EXPECT_EQ(FileBytes(folder / "real"), "new");
  // Only the link and the file remain, so no temporary file was left beside them.
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"link", "real"}));
}

TEST(AtomicFileTest, LinksInALoopAreLeftAlone) {
  TempFolder folder;
  // "a" and "b" name each other, so following them never reaches a file.
  fs::create_symlink("b", folder / "a");
  fs::create_symlink("a", folder / "b");
  EXPECT_EQ(ResolveLinks(folder / "a"), std::nullopt);
  EXPECT_FALSE(WriteFileAtomically(folder / "a", "new"));
  EXPECT_TRUE(fs::is_symlink(folder / "a"));
  EXPECT_TRUE(fs::is_symlink(folder / "b"));
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"a", "b"}));
}
#endif

TEST(AtomicFileTest, AnythingButARegularFileIsRefusedAndLeftAsItIs) {
  TempFolder folder;
  fs::create_directory(folder / "folder");
  // Opening a named pipe can wait for the other end. Each call below therefore goes through
  // WithinDeadline instead of being made directly.
  const test_support::NamedPipe pipe(folder / "pipe");
  std::vector<fs::path> paths = {folder / "folder", pipe.path()};
#ifdef _WIN32
  paths.emplace_back("NUL");  // the null device
#else
  // A link to the pipe is followed, so the pipe behind it must be refused as well. /dev/full is a
  // device, not a regular file.
  fs::create_symlink("pipe", folder / "link to pipe");
  paths.insert(paths.end(), {folder / "link to pipe", "/dev/full"});
#endif
  for (const fs::path& path : paths) {
    SCOPED_TRACE(test_support::Shown(path));
    EXPECT_FALSE(
        test_support::WithinDeadline(path, [&] { return WriteFileAtomically(path, "x"); }));
    EXPECT_FALSE(test_support::WithinDeadline(path, [&] { return FlushToDisk(path); }));
  }
  // Everything refused is still there, unchanged, and the folder holds nothing new.
  EXPECT_TRUE(fs::is_directory(folder / "folder"));
  EXPECT_TRUE(pipe.StillAPipe());
#ifdef _WIN32
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"folder"}));
#else
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"folder", "pipe", "link to pipe"}));
#endif
}

TEST(AtomicFileTest, FlushToDiskNeedsAFile) {
  TempFolder folder;
  EXPECT_FALSE(FlushToDisk(folder / "missing"));
  PutFile(folder / "file", "x");
  EXPECT_TRUE(FlushToDisk(folder / "file"));
}

#ifndef _WIN32  // size limits and mounts; on Windows, see atomic_file_windows_test.cpp
TEST(AtomicFileTest, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  PutFile(folder / "file", "old");
  {
    // While this block is open, a size limit of 100 is in force. The 1000-byte content goes past
    // it, so the write stops partway. The limit ends with the block, before the checks.
    const test_support::FileSizeLimit limit(100);
    EXPECT_FALSE(WriteFileAtomically(folder / "file", std::string(1000, 'x')));
  }
  EXPECT_EQ(FileBytes(folder / "file"), "old");
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<fs::path>{"file"}));
}

// The in-place write reserves the new size before it writes, so a size limit fails with the old
// content whole.
TEST(AtomicFileTest, InPlaceWriteBeyondALimitKeepsTheOldContent) {
  TempFolder folder;
  const fs::path full = folder / "full";
  // With nr_inodes=2, the mount's root and one file use up every inode. Once "file" exists, no
  // temporary file can be made, so later writes to it go in place.
  const test_support::TestMount mount = test_support::TestMount::Tmpfs(full, "size=1m,nr_inodes=2");
  SKIP_UNLESS_MOUNTED(mount);
  ASSERT_TRUE(WriteFileAtomically(full / "file", "old content"));
  {
    const test_support::FileSizeLimit limit(100);
    EXPECT_FALSE(WriteFileAtomically(full / "file", std::string(1000, 'x')));
  }
  EXPECT_EQ(FileBytes(full / "file"), "old content");
  // Without the limit, the same content fits within the 1m file system and is written in place.
  ASSERT_TRUE(WriteFileAtomically(full / "file", std::string(1000, 'x')));
  EXPECT_EQ(FileBytes(full / "file"), std::string(1000, 'x'));
  // Nothing new can be made there.
  EXPECT_FALSE(WriteFileAtomically(full / "other", "x"));
  EXPECT_EQ(FilesIn(full), (std::set<fs::path>{"file"}));
}

TEST(AtomicFileTest, AReadOnlyFileSystemIsNotWritten) {
  TempFolder folder;
  const fs::path shut = folder / "shut";
  fs::create_directory(shut);
  PutFile(shut / "file", "old");
  // The file is made before the read-only mount, so it exists but cannot be changed. "other"
  // cannot be created either.
  const test_support::TestMount mount = test_support::TestMount::ReadOnly(shut);
  SKIP_UNLESS_MOUNTED(mount);
  EXPECT_FALSE(WriteFileAtomically(shut / "file", "new"));
  EXPECT_FALSE(WriteFileAtomically(shut / "other", "new"));
  EXPECT_EQ(FileBytes(shut / "file"), "old");
}
#endif

}  // namespace
}  // namespace pelicon::files
