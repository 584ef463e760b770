// Whole-file writes on Linux and other POSIX systems.

#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/atomic_file_detail.h"

namespace pelicon::files::detail {
namespace {

bool WriteAll(int fd, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = ::pwrite(fd, content.data() + done, content.size() - done,
                                     static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Forces the file's data to the disk. A file system that has no such thing (EINVAL) is not a
// failure.
bool Sync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINVAL || errno == ENOTSUP || errno == ENOSYS) return true;
    if (errno != EINTR) return false;
  }
  return true;
}

// Makes a rename in the folder of `file` last. The file is in place by then, so a failure here is
// not reported.
void SyncFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (!Sync(fd)) {
    // The rename may not survive a power cut; the file itself is complete.
  }
  ::close(fd);
}

// The old file's owner and group where the process may give them (root); otherwise its group
// alone, where the user belongs to it; then its permission bits. A file system without owners
// keeps what it has.
void TakeOver(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // The new file stays the writer's.
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) {
    // As created: readable by its owner only.
  }
}

// Writes over the existing file itself. Growing it reserves the new size first, so that a full
// disk or a size limit fails before a byte of the old content has changed.
bool WriteInPlace(const std::filesystem::path& target, std::string_view content, bool flush) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const auto size = static_cast<off_t>(content.size());
  if (ok && size > info.st_size) {
    const int reserved = ::posix_fallocate(fd, info.st_size, size - info.st_size);
    if (reserved == ENOSPC || reserved == EFBIG || reserved == EDQUOT || reserved == EIO) {
      // Whatever was reserved goes again; the content is untouched.
      if (::ftruncate(fd, info.st_size) != 0) {
        // Only zeros past the old end could remain.
      }
      ok = false;
    }
  }
  ok = ok && WriteAll(fd, content) && ::ftruncate(fd, size) == 0 && (!flush || Sync(fd));
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool WriteResolved(const std::filesystem::path& target, std::string_view content,
                   const WriteOptions& options) {
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists ? !S_ISREG(old.st_mode) : errno != ENOENT) return false;

  // The temporary file is its owner's alone until it has taken over the old file's permissions.
  const mode_t mode = exists || options.owner_only_when_new ? 0600 : 0666;
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
    temp = TemporaryBeside(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  // No new file may be made beside it (a folder the user may not write to, no inodes left).
  if (fd < 0) return exists && WriteInPlace(target, content, options.flush_to_disk);

  if (exists) TakeOver(fd, old);
  bool ok = WriteAll(fd, content) && (!options.flush_to_disk || Sync(fd));
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
    if (options.flush_to_disk) SyncFolder(target);
    return true;
  }
  const int rename_error = errno;
  ::unlink(temp.c_str());
  // A sticky folder (such as /tmp) lets only its owner replace a file the user may still write.
  return ok && exists && (rename_error == EPERM || rename_error == EACCES) &&
         WriteInPlace(target, content, options.flush_to_disk);
}

bool FlushResolved(const std::filesystem::path& target) {
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && Sync(fd);
  ::close(fd);
  if (ok) SyncFolder(target);
  return ok;
}

}  // namespace pelicon::files::detail

#endif
