#pragma once
// Who may open a Windows file, and its attributes, as tests see them.

#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <aclapi.h>
#include <lmcons.h>
#include <sddl.h>

#include <filesystem>
#include <map>
#include <string>

namespace pelicon::test_support {

// The security identifier of a SID in its text form ("S-1-5-18").
inline std::wstring SidText(PSID sid) {
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text)) return L"?";
  std::wstring result = text;
  LocalFree(text);
  return result;
}

// The user this process runs as, in text form: looked up by the user's name.
inline std::wstring CurrentUserSid() {
  wchar_t name[UNLEN + 1];
  DWORD name_size = UNLEN + 1;
  if (!GetUserNameW(name, &name_size)) return L"?";
  unsigned char sid[SECURITY_MAX_SID_SIZE];
  DWORD sid_size = sizeof sid;
  wchar_t domain[256];
  DWORD domain_size = 256;
  SID_NAME_USE use{};
  if (!LookupAccountNameW(nullptr, name, sid, &sid_size, domain, &domain_size, &use)) return L"?";
  return SidText(sid);
}

inline const std::wstring kSystemSid = L"S-1-5-18";

// Whom the access list of the file lets in, and with which rights; {"?", 0} when it cannot be read.
inline std::map<std::wstring, DWORD> AllowedOf(const std::filesystem::path& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL list = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {{L"?", 0}};
  }
  std::map<std::wstring, DWORD> allowed;
  for (DWORD i = 0; list != nullptr && i < list->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(list, i, &entry)) continue;
    const auto* header = static_cast<ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    auto* allow = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    allowed[SidText(&allow->SidStart)] |= allow->Mask;
  }
  LocalFree(descriptor);
  return allowed;
}

// True when only the user this process runs as and the system may open the file, with every right.
inline bool OnlyTheUserAndTheSystemMayOpen(const std::filesystem::path& path) {
  return AllowedOf(path) == std::map<std::wstring, DWORD>{{CurrentUserSid(), FILE_ALL_ACCESS},
                                                          {kSystemSid, FILE_ALL_ACCESS}};
}

// Attributes that a test sets and a save keeps (Wine keeps no others, such as "not indexed").
inline constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

inline DWORD AttributesOf(const std::filesystem::path& path) {
  return GetFileAttributesW(path.c_str());
}

}  // namespace pelicon::test_support

#endif
