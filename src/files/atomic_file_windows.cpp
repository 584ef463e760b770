// Whole-file writes on Windows.

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <thread>

#include "files/atomic_file_detail.h"
#include "files/windows_handle.h"
#include "files/windows_security.h"

namespace pelicon::files::detail {
namespace {

enum class Kind { kMissing, kRegular, kOther };

// The attributes a new file is made with to match the old one; ReplaceFileW keeps them too, but
// not every implementation of it does (Wine's drops them).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// What is at `target`. Opening it with no access asked for never waits and is not refused by the
// sharing of other handles.
Kind KindOf(const std::filesystem::path& target) {
  HANDLE file =
      CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? Kind::kMissing : Kind::kOther;
  }
  const bool regular = IsRegularFile(file);
  CloseHandle(file);
  return regular ? Kind::kRegular : Kind::kOther;
}

bool WriteAll(HANDLE file, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
    if (!WriteFile(file, content.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

// Writes over the existing file itself. The bytes beyond its old end go first, so that a full disk
// fails before a byte of the old content has changed (and what got written of them is taken off
// again); setting a larger size first would not do, as some file systems grow a file without
// reserving the room.
bool WriteInPlace(const std::filesystem::path& target, std::string_view content, bool flush) {
  HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER old_size{};
  bool ok = IsRegularFile(file) && GetFileSizeEx(file, &old_size);
  const std::size_t kept = std::min(content.size(), static_cast<std::size_t>(old_size.QuadPart));
  if (ok && content.size() > kept &&
      !(SetFilePointerEx(file, old_size, nullptr, FILE_BEGIN) &&
        WriteAll(file, content.substr(kept)))) {
    SetFilePointerEx(file, old_size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    ok = false;
  }
  LARGE_INTEGER start{};
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(content.size());
  ok = ok && SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
       WriteAll(file, content.substr(0, kept)) && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) &&
       SetEndOfFile(file) && (!flush || FlushFileBuffers(file));
  return CloseHandle(file) && ok;
}

// Refusals that last only while another process (a virus scanner, an indexer) holds the file.
bool HeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Whether `target` may be replaced now: opened with the access a replace needs, it is not refused
// by another process's handle. Asked before ReplaceFileW, which in some implementations (Wine's)
// leaves a temporary file of its own behind each time it is refused. Sets `error` when it is not.
bool FreeToReplace(const std::filesystem::path& target, DWORD* error) {
  HANDLE probe = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    return false;
  }
  CloseHandle(probe);
  return true;
}

// Puts the finished temporary file in the place of `target`: ReplaceFileW over an existing file (it
// keeps that file's attributes and security), MoveFileExW for a new one.
bool Replace(const std::filesystem::path& temp, const std::filesystem::path& target, bool exists,
             const WriteOptions& options) {
  for (int attempt = 1;; ++attempt) {
    DWORD error = NO_ERROR;
    if (!exists) {
      if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
      error = GetLastError();
    } else if (FreeToReplace(target, &error)) {
      if (ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
        return true;
      }
      error = GetLastError();
    }
    if (attempt >= kReplaceAttempts) return false;
    // The old file went away meanwhile (or ReplaceFileW removed it and then failed), or a new one
    // came: the other call fits now.
    const bool there = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (there != exists) {
      exists = there;
      continue;
    }
    if (!HeldByAnother(error)) return false;
    if (options.pause) {
      options.pause(kReplacePause);
    } else {
      std::this_thread::sleep_for(kReplacePause);
    }
  }
}

}  // namespace

bool WriteResolved(const std::filesystem::path& target, std::string_view content,
                   const WriteOptions& options) {
  const Kind kind = KindOf(target);
  if (kind == Kind::kOther) return false;
  const bool exists = kind == Kind::kRegular;

  const DWORD old_attributes = exists ? GetFileAttributesW(target.c_str()) : 0;
  if (old_attributes == INVALID_FILE_ATTRIBUTES) return false;
  // Windows itself refuses to change or replace a read-only file: it is refused at once, not tried
  // again as if another process held it.
  if ((old_attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
  const DWORD attributes = old_attributes & kKeptAttributes;
  NewFileSecurity security = exists                        ? NewFileSecurity::KeptFrom(target)
                             : options.owner_only_when_new ? NewFileSecurity::OwnerOnly()
                                                           : NewFileSecurity();
  std::filesystem::path temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE;
       ++attempt) {
    temp = TemporaryBeside(target);
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, security.Attributes(), CREATE_NEW,
                       attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  // No new file may be made beside it: the file itself is written.
  if (file == INVALID_HANDLE_VALUE) {
    return exists && WriteInPlace(target, content, options.flush_to_disk);
  }

  bool ok = WriteAll(file, content) && (!options.flush_to_disk || FlushFileBuffers(file));
  ok = CloseHandle(file) && ok;
  if (ok && Replace(temp, target, exists, options)) return true;
  DeleteFileW(temp.c_str());
  return false;
}

bool FlushResolved(const std::filesystem::path& target) {
  HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileType(file) == FILE_TYPE_DISK && FlushFileBuffers(file);
  CloseHandle(file);
  return ok;
}

}  // namespace pelicon::files::detail

#endif
