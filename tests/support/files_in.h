#pragma once
// The names in a folder, for tests that check what a write left behind.

#include <filesystem>
#include <set>

namespace pelicon::test_support {

inline std::set<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename());
  }
  return names;
}

}  // namespace pelicon::test_support
