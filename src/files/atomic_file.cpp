#include "files/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pelicon::files {
namespace {

// The new content is not forced to the disk before the rename: the file systems in use order a
// replacing rename after the data it names, and forcing it would cost several milliseconds a file
// on every save.

std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static std::mt19937_64 random{std::random_device{}()};
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(random() % 1000000);
  return temp;
}

#ifdef _WIN32
bool WriteAndClose(const std::filesystem::path& temp, std::string_view content) {
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < content.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
    ok = WriteFile(file, content.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  return CloseHandle(file) && ok;
}

bool Replace(const std::filesystem::path& temp, const std::filesystem::path& path) {
  return MoveFileExW(temp.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
bool WriteAndClose(const std::filesystem::path& temp, std::string_view content) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < content.size()) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0) {
      ok = errno == EINTR;
      continue;
    }
    done += static_cast<std::size_t>(written);
  }
  return ::close(fd) == 0 && ok;
}

bool Replace(const std::filesystem::path& temp, const std::filesystem::path& path) {
  return std::rename(temp.c_str(), path.c_str()) == 0;
}
#endif

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
  // A path that names a device (such as /dev/full) cannot be replaced by a rename; write it directly
  // so that its own errors are seen.
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    const bool ok = static_cast<bool>(out);
    out.close();
    return ok && !out.fail();
  }
  const std::filesystem::path temp = TemporaryBeside(path);
  if (!WriteAndClose(temp, content) || !Replace(temp, path)) {
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace pelicon::files
