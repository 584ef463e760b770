#pragma once
// The security a new Windows file is made with.

#ifdef _WIN32

#include <windows.h>

#include <filesystem>

namespace pelicon::files::detail {

// A security descriptor for CreateFileW, or none (the folder's usual security) when it could not be
// had.
class NewFileSecurity {
 public:
  // Access for the user who runs this process, named by their own identifier from the process's
  // token, and for the system; nothing inherited from the folder. (The "owner rights" identifier is
  // not known everywhere, and a new file's owner may be a group, such as the administrators of an
  // elevated process.)
  static NewFileSecurity OwnerOnly();
  // The access list of the existing file at `path`. ReplaceFileW gives it to the file that replaces
  // that one, but not every implementation of it does; a file made with it from the start has it
  // either way.
  static NewFileSecurity KeptFrom(const std::filesystem::path& path);
  // The folder's usual security.
  NewFileSecurity() = default;

  ~NewFileSecurity();
  NewFileSecurity(NewFileSecurity&& other) noexcept;
  NewFileSecurity(const NewFileSecurity&) = delete;
  NewFileSecurity& operator=(const NewFileSecurity&) = delete;
  NewFileSecurity& operator=(NewFileSecurity&&) = delete;

  // For CreateFileW; null when there is no descriptor.
  SECURITY_ATTRIBUTES* Attributes();

 private:
  explicit NewFileSecurity(PSECURITY_DESCRIPTOR descriptor) : descriptor_(descriptor) {}

  PSECURITY_DESCRIPTOR descriptor_ = nullptr;  // freed with LocalFree
  SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace pelicon::files::detail

#endif
