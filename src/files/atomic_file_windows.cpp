// Whole-file writes on Windows.

#ifdef _WIN32

#include <windows.h>
// After windows.h.
#include <sddl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "files/atomic_file_detail.h"
#include "files/windows_handle.h"

namespace pelicon::files::detail {
namespace {

enum class Kind { kMissing, kRegular, kOther };

// The attributes a new file is made with to match the old one; ReplaceFileW keeps them too, but
// not every implementation of it does.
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

// The security identifier of the user this process runs as, in its text form ("S-1-5-21-..."), from
// the process's token; empty when it cannot be had.
std::wstring CurrentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  std::wstring sid;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    wchar_t* text = nullptr;
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    if (ConvertSidToStringSidW(user->User.Sid, &text)) {
      sid = text;
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return sid;
}

// The security of a new file that only the user who makes it (and the system itself) may open. The
// user is named by their own identifier: the "owner rights" identifier is not known everywhere (a
// new file's owner may also be a group, such as the administrators of an elevated process).
class OwnerOnly {
 public:
  OwnerOnly() {
    const std::wstring user = CurrentUserSid();
    if (user.empty()) return;
    const std::wstring descriptor = L"D:P(A;;FA;;;" + user + L")(A;;FA;;;SY)";
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1,
                                                             &descriptor_, nullptr)) {
      attributes_.nLength = sizeof attributes_;
      attributes_.lpSecurityDescriptor = descriptor_;
      attributes_.bInheritHandle = FALSE;
    }
  }
  ~OwnerOnly() {
    if (descriptor_ != nullptr) LocalFree(descriptor_);
  }
  OwnerOnly(const OwnerOnly&) = delete;
  OwnerOnly& operator=(const OwnerOnly&) = delete;

  SECURITY_ATTRIBUTES* Attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// Writes over the existing file itself. Growing it sets the new size first, so that a full disk
// fails before a byte of the old content has changed.
bool WriteInPlace(const std::filesystem::path& target, std::string_view content, bool flush) {
  HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER old_size{};
  LARGE_INTEGER size{};
  size.QuadPart = static_cast<LONGLONG>(content.size());
  bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &old_size);
  if (ok && size.QuadPart > old_size.QuadPart &&
      !(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file))) {
    SetFilePointerEx(file, old_size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    ok = false;
  }
  const LARGE_INTEGER start{};
  ok = ok && SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, content) &&
       SetEndOfFile(file) && (!flush || FlushFileBuffers(file));
  return CloseHandle(file) && ok;
}

// Refusals that last only while another process (a virus scanner, an indexer) holds the file.
bool HeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Puts the finished temporary file in the place of `target`: ReplaceFileW over an existing file (it
// keeps that file's attributes and security), MoveFileExW for a new one.
bool Replace(const std::filesystem::path& temp, const std::filesystem::path& target, bool exists,
             const WriteOptions& options) {
  for (int attempt = 1;; ++attempt) {
    const bool replaced =
        exists ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
               : MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (replaced) return true;
    const DWORD error = GetLastError();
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

  // Without the user's identifier (never seen) the new file gets the folder's usual security.
  std::optional<OwnerOnly> owner_only;
  if (!exists && options.owner_only_when_new) owner_only.emplace();
  SECURITY_ATTRIBUTES* security = owner_only ? owner_only->Attributes() : nullptr;
  const DWORD old_attributes = exists ? GetFileAttributesW(target.c_str()) : 0;
  const DWORD attributes =
      old_attributes != INVALID_FILE_ATTRIBUTES ? old_attributes & kKeptAttributes : 0;
  std::filesystem::path temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE;
       ++attempt) {
    temp = TemporaryBeside(target);
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW,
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
