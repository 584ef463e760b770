#include "drivers/shared_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace pelicon::drivers {

#ifdef _WIN32
namespace {

// A bare name is searched for in the program's folder and the system folders only; a library given
// by its path is taken from there, and the libraries it needs also from its own folder. The path
// stays UTF-16 all the way, so any folder name works.
HMODULE Load(const std::filesystem::path& library) {
  if (!library.has_parent_path()) {
    return LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(library, error);
  if (error) return nullptr;
  return LoadLibraryExW(absolute.c_str(), nullptr,
                        LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

}  // namespace

SharedLibrary::SharedLibrary(const std::filesystem::path& library)
    : handle_(reinterpret_cast<void*>(Load(library))) {}
SharedLibrary::~SharedLibrary() {
  if (handle_) FreeLibrary(reinterpret_cast<HMODULE>(handle_));
}
void* SharedLibrary::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}
#else
SharedLibrary::SharedLibrary(const std::filesystem::path& library)
    : handle_(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
SharedLibrary::~SharedLibrary() {
  if (handle_) dlclose(handle_);
}
void* SharedLibrary::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}
#endif

}  // namespace pelicon::drivers
