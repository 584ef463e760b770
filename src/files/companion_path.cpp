/*
 * Builds the name of a file that sits beside another one in the same folder, by swapping or adding
 * an ending on the file name alone.
 */
#include "files/companion_path.h"

namespace pelicon::files {

std::filesystem::path CompanionPath(const std::filesystem::path& path, std::string_view ending) {
  using Native = std::filesystem::path::string_type;
  Native name = path.filename().native();
  const auto dot = name.rfind(std::filesystem::path::value_type('.'));
  if (dot != Native::npos) name.erase(dot);
  // The ending is converted through a path so that it is appended in the native character type,
  // wide on Windows.
  name += std::filesystem::path(ending).native();
  return std::filesystem::path(path).replace_filename(name);
}

}  // namespace pelicon::files
