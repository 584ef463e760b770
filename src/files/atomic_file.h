#pragma once
// Whole-file writes that never leave a half-written file behind and leave the file what it was.
//
// The content goes to a temporary file in the same folder; every write and the close are checked,
// the data is flushed to the disk, and only then does the new file replace the old one in a single
// rename (on Linux the folder is flushed after it, so that the rename survives a power cut too).
// The replaced file keeps what it was:
// - a symbolic link is followed, and the file it names is replaced; the link stays;
// - the new file gets the old one's permission bits, and its owner and group where the process may
//   give them (the group alone when only that is allowed);
// - on Windows the replace keeps the old file's attributes and security (ReplaceFileW; the new
//   file is made with them too), and is tried again for about a second while another process
//   holds the file open; a read-only file is refused at once.
// When no temporary file can be made beside an existing file (a folder where no new file may be
// created), the file is written in place instead: the room for its new size is had first (reserved
// on Linux, the part beyond the old end written first on Windows), so a full disk fails before
// anything is changed, then every write and the close are checked.
// Anything that is not a regular file (a named pipe, a device, a folder) is refused at once.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace pelicon::files {

struct WriteOptions {
  // A file that does not exist yet is made readable and writable by its owner only (it holds
  // passwords). Otherwise a new file gets the usual permissions; an existing one always keeps its
  // own.
  bool owner_only_when_new = false;
  // Whether the data reaches the disk before the write returns. A caller that writes the same file
  // many times in a row may leave it to FlushToDisk after the last write.
  bool flush_to_disk = true;
  // Windows: the pause before the replace is tried again while another process holds the file;
  // std::this_thread::sleep_for when empty.
  std::function<void(std::chrono::milliseconds)> pause = nullptr;
};

// How often, and after how long a pause, a replace refused because another process holds the file
// is tried on Windows: about a second in all.
constexpr int kReplaceAttempts = 10;
constexpr std::chrono::milliseconds kReplacePause{100};

// Writes `content` as the whole of `path`. Returns false, leaving any previous file untouched, when
// anything fails (missing folder, full device, no permission, not a regular file). Only the
// in-place write, when a write fails after its start, leaves the file damaged.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         const WriteOptions& options = {});

// Forces what has been written to the regular file at `path` (after following symbolic links) to
// the disk, with its folder on Linux. False when it is missing, not a regular file, or the flush
// fails.
bool FlushToDisk(const std::filesystem::path& path);

// The file a write to `path` replaces: `path` itself, or the file its chain of symbolic links
// names (which need not exist yet). Nothing when the links form a loop.
std::optional<std::filesystem::path> ResolveLinks(std::filesystem::path path);

}  // namespace pelicon::files
