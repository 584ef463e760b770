#pragma once
// A shared library loaded at run time.

#include <filesystem>

namespace pelicon::drivers {

class SharedLibrary {
 public:
  // `library` is a bare name, looked for only where the system keeps trusted libraries (on Windows:
  // the program's folder and the system folders, never the current folder or PATH), or a path.
  explicit SharedLibrary(const std::filesystem::path& library);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  // The address of an exported function, or null.
  void* Symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace pelicon::drivers
