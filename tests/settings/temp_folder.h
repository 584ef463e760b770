#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "files/atomic_file.h"
#include "files/regular_file.h"

namespace pelicon::settings {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("pelicon-settings-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The bytes of a file; "<missing>" when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::string content;
  return files::ReadWholeFile(path, &content) == files::ReadStatus::kRead ? content : "<missing>";
}

inline void PutFile(const std::filesystem::path& path, const std::string& content) {
  if (!files::WriteFileAtomically(path, content)) throw std::runtime_error("cannot write test file");
}

}  // namespace pelicon::settings
