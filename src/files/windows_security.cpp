/*
 * Builds the security descriptor that a new Windows file is made with, and hands it to CreateFileW
 * as SECURITY_ATTRIBUTES. The descriptor is either an access list for the current user and the
 * system only, or the access list of an existing file. Each descriptor is allocated by a Windows
 * call and freed with LocalFree by the one object that holds it; a move hands it over and leaves
 * the source empty. Any failure gives an object without a descriptor, whose Attributes() is null,
 * so the file gets the folder's usual security.
 */
#include "files/windows_security.h"

#ifdef _WIN32

// After windows.h.
#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace pelicon::files::detail {
namespace {

// The security identifier of the user this process runs as, in its text form ("S-1-5-21-..."), from
// the process's token; empty when it cannot be had.
std::wstring CurrentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  std::wstring sid;
  DWORD size = 0;
  // The first call only learns the buffer size it needs; it fails by design and sets `size`.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  // `size` stays 0 when the first call could not report one, and then no identifier is read.
  if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    wchar_t* text = nullptr;
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    if (ConvertSidToStringSidW(user->User.Sid, &text)) {
      sid = text;
      // The text is copied into `sid` before its buffer, allocated by the conversion, is freed.
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return sid;
}

}  // namespace

NewFileSecurity NewFileSecurity::OwnerOnly() {
  const std::wstring user = CurrentUserSid();
  if (user.empty()) return {};
  // P: protected, nothing inherited; FA: all access to the file.
  const std::wstring text = L"D:P(A;;FA;;;" + user + L")(A;;FA;;;SY)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return {};
  }
  return NewFileSecurity(descriptor);
}

NewFileSecurity NewFileSecurity::KeptFrom(const std::filesystem::path& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // Only the access list is asked for; the call allocates the descriptor, which LocalFree releases
  // in the destructor.
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  return NewFileSecurity(descriptor);
}

NewFileSecurity::~NewFileSecurity() {
  if (descriptor_ != nullptr) LocalFree(descriptor_);
}

NewFileSecurity::NewFileSecurity(NewFileSecurity&& other) noexcept
    : descriptor_(other.descriptor_) {
  other.descriptor_ = nullptr;
}

SECURITY_ATTRIBUTES* NewFileSecurity::Attributes() {
  if (descriptor_ == nullptr) return nullptr;
  // The structure points into this object, so the returned pointer holds only while this object
  // lives where it is.
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = descriptor_;
  attributes_.bInheritHandle = FALSE;
  return &attributes_;
}

}  // namespace pelicon::files::detail

#endif
