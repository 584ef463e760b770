#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end. Its
// path stays a path: the temporary folder may have a name that no narrow text of this process can
// hold (a Cyrillic one on Windows).

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace pelicon::test_support {

class TempFolder {
 public:
  explicit TempFolder(std::string_view name_start = "pelicon-") {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / (std::string(name_start) + std::to_string(random()) + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace pelicon::test_support
