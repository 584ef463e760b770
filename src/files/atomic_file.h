#pragma once
// Whole-file writes that never leave a half-written file behind: the content goes to a temporary
// file in the same folder, every write and the close are checked, and only then does the new file
// replace the old one in a single rename.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelicon::files {

// Writes `content` as the whole of `path`. Returns false, leaving any previous file untouched, when
// anything fails (missing folder, full device, no permission).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// Reads the whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string* content);

}  // namespace pelicon::files
