#pragma once
// Files of the settings' tests: a folder of their own, and files as bytes.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "support/temporary_folder.h"

namespace pelicon::settings {

class TempFolder : public test_support::TempFolder {
 public:
  const std::filesystem::path& Path() const { return path(); }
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
