/*
 * A stream buffer that reads a regular file through its own 64 KiB buffer with the platform's file
 * calls, and a whole-file read built on it. Open closes any earlier file and clears the failure
 * flag. It opens without waiting and keeps the handle or descriptor only when it names a regular
 * file. It also empties the get area, so the first read goes to underflow. underflow refills the
 * buffer each time it runs dry; a read error sets the flag and reports end of file, so the content
 * simply ends early. ReadWholeFile opens, drains the buffer to its end and checks the flag
 * afterwards.
 */
#include "files/regular_file.h"

#include <cerrno>
#include <istream>
#include <iterator>

#ifdef _WIN32
#include "files/windows_handle.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pelicon::files {
namespace {

// 65536 bytes are asked for per read call.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

InputFile::InputFile() : buffer_(new char[kBufferSize]) {}

InputFile::~InputFile() { Close(); }

#ifdef _WIN32

ReadStatus InputFile::Open(const std::filesystem::path& path) {
  // Reopening releases the previous file first, and an earlier read error does not carry over to
  // the new one.
  Close();
  failed_ = false;
  // FILE_FLAG_BACKUP_SEMANTICS opens a folder too (without it, a folder is refused as if access
  // were denied); a pipe or a device opens without waiting. What was opened is checked before
  // anything is read.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Any other error, such as access denied, counts as present but unreadable.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadStatus::kMissing
                                                                           : ReadStatus::kFailed;
  }
  if (!detail::IsRegularFile(file)) {
    CloseHandle(file);
    return ReadStatus::kNotRegular;
  }
  handle_ = file;
  // An empty get area makes the next read call underflow, so no bytes left from an earlier file
  // are served.
  setg(nullptr, nullptr, nullptr);
  return ReadStatus::kRead;
}

InputFile::int_type InputFile::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (handle_ == nullptr) return traits_type::eof();
  DWORD got = 0;
  if (!ReadFile(static_cast<HANDLE>(handle_), buffer_.get(), static_cast<DWORD>(kBufferSize), &got,
                nullptr)) {
    failed_ = true;
    return traits_type::eof();
  }
  // Zero bytes read with success is the end of the file.
  if (got == 0) return traits_type::eof();
  setg(buffer_.get(), buffer_.get(), buffer_.get() + got);
  return traits_type::to_int_type(*gptr());
}

void InputFile::Close() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

#else

ReadStatus InputFile::Open(const std::filesystem::path& path) {
  Close();
  failed_ = false;
  // Opening a named pipe for reading would wait for a writer; without blocking it opens at once,
  // and what was opened is checked before anything is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means a part of the path is not a folder, reported the same as a missing file.
    return errno == ENOENT || errno == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kFailed;
  }
  struct stat info {};
  // A failed fstat is also reported as not regular, after closing the descriptor.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadStatus::kNotRegular;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  setg(nullptr, nullptr, nullptr);
  return ReadStatus::kRead;
}

InputFile::int_type InputFile::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.get(), kBufferSize);
  } while (got < 0 && errno == EINTR);
  if (got < 0) failed_ = true;
  // A read error ends the content like the end of the file; only failed_ tells them apart.
  if (got <= 0) return traits_type::eof();
  setg(buffer_.get(), buffer_.get(), buffer_.get() + got);
  return traits_type::to_int_type(*gptr());
}

void InputFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

#endif

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string* content) {
  InputFile file;
  const ReadStatus status = file.Open(path);
  if (status != ReadStatus::kRead) return status;
  // The iterators stop at the first end of file from underflow, whether that is the real end or an
  // error, hence the check that follows.
  std::string bytes(std::istreambuf_iterator<char>(&file), std::istreambuf_iterator<char>{});
  if (file.Failed()) return ReadStatus::kFailed;
  *content = std::move(bytes);
  return ReadStatus::kRead;
}

}  // namespace pelicon::files
