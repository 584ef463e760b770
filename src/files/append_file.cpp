#include "files/append_file.h"

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pelicon::files {
namespace {

// The heading, when the file is empty, and the record: what one write sends.
std::string Bytes(bool empty, std::string_view heading, std::string_view record) {
  std::string bytes;
  bytes.reserve((empty ? heading.size() : 0) + record.size());
  if (empty) bytes += heading;
  bytes += record;
  return bytes;
}

}  // namespace

#ifdef _WIN32

namespace {

// The lock is taken on one byte far beyond any end the file will reach: locked bytes of a Windows
// file cannot be written through other handles, and the data must stay writable.
constexpr DWORD kLockOffsetLow = 0xFFFFFFFE;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

class Lock {
 public:
  explicit Lock(HANDLE file) : file_(file) {
    overlapped_.Offset = kLockOffsetLow;
    overlapped_.OffsetHigh = kLockOffsetHigh;
    held_ = LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &overlapped_) != 0;
  }
  ~Lock() {
    if (held_) UnlockFileEx(file_, 0, 1, 0, &overlapped_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  bool Held() const { return held_; }

 private:
  HANDLE file_;
  OVERLAPPED overlapped_{};
  bool held_ = false;
};

bool SizeOf(HANDLE file, LONGLONG* size) {
  LARGE_INTEGER value{};
  if (!GetFileSizeEx(file, &value)) return false;
  *size = value.QuadPart;
  return true;
}

// Takes the bytes of a write that failed part-way back off the end. A handle that only appends
// cannot shorten the file, so this opens it once more.
void TakeBack(const std::filesystem::path& path, LONGLONG start) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = start;
  SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
  CloseHandle(file);
}

}  // namespace

AppendStatus AppendToFile(const std::filesystem::path& path, std::string_view record,
                          std::string_view heading) {
  // Without FILE_WRITE_DATA every write goes to the end of the file. Reading rights are asked for
  // because a lock needs them; a pipe or a device opens without waiting and is told by its type.
  HANDLE file = CreateFileW(path.c_str(),
                            FILE_READ_DATA | FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) return AppendStatus::kNoFolder;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
               ? AppendStatus::kNotRegular
               : AppendStatus::kFailed;
  }
  AppendStatus status = AppendStatus::kFailed;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    status = AppendStatus::kNotRegular;
  } else if (const Lock lock(file); lock.Held()) {
    LONGLONG start = 0;
    if (SizeOf(file, &start)) {
      const std::string bytes = Bytes(start == 0, heading, record);
      DWORD written = 0;
      const BOOL wrote =
          WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      if (wrote && written == bytes.size()) {
        status = AppendStatus::kAppended;
      } else if (LONGLONG end = 0; written > 0 && SizeOf(file, &end) && end == start + written) {
        TakeBack(path, start);
      }
    }
  }
  CloseHandle(file);
  return status;
}

#else

namespace {

class Lock {
 public:
  explicit Lock(int fd) : fd_(fd) {
    int result;
    do {
      result = ::flock(fd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
  }
  ~Lock() {
    if (held_) ::flock(fd_, LOCK_UN);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// Writes `bytes` to the end of the file in one call; on a write that ends part-way, takes its
// bytes back off the end when nothing has been written after them.
bool WriteAtEnd(int fd, const std::string& bytes) {
  ssize_t written;
  do {
    written = ::write(fd, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(bytes.size())) return true;
  if (written > 0) {
    // Appending leaves the offset just after the bytes written.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat info {};
    if (end >= written && ::fstat(fd, &info) == 0 && info.st_size == end) {
      static_cast<void>(::ftruncate(fd, end - written));
    }
  }
  return false;
}

}  // namespace

AppendStatus AppendToFile(const std::filesystem::path& path, std::string_view record,
                          std::string_view heading) {
  // A named pipe without a reader refuses to open for writing at once when opening does not block;
  // with a reader it opens, and is told by its type.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return AppendStatus::kNoFolder;
    return errno == EISDIR || errno == ENXIO ? AppendStatus::kNotRegular : AppendStatus::kFailed;
  }
  AppendStatus status = AppendStatus::kFailed;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    status = AppendStatus::kFailed;
  } else if (!S_ISREG(info.st_mode)) {
    status = AppendStatus::kNotRegular;
  } else if (const Lock lock(fd); lock.Held() && ::fstat(fd, &info) == 0 &&
                                  WriteAtEnd(fd, Bytes(info.st_size == 0, heading, record))) {
    status = AppendStatus::kAppended;
  }
  if (::close(fd) != 0) status = AppendStatus::kFailed;
  return status;
}

#endif

}  // namespace pelicon::files
