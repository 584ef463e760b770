#pragma once
// The text of files that come from outside, written by hand or by a spreadsheet (profiles, lists of
// trackers): code page 1251 bytes, or UTF-8 when the file begins with the UTF-8 byte-order mark
// (turned into code page 1251 here). UTF-16 is refused.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace pelicon::fleet {

struct FileText {
  std::string cp1251;          // the whole text, without the byte-order mark
  std::size_t error_line = 0;  // the line the error is about; 0 when it is about the whole file
  text::Cp1251String error;    // empty when the text was read whole

  bool Ok() const { return error.empty(); }
};

// The code page 1251 text of a file's bytes; a character of a UTF-8 file that the code page lacks
// is refused with its line.
FileText DecodeFileText(std::string_view bytes);

// Reads and decodes the file at `path`; only a regular file is read.
FileText ReadFileText(const std::filesystem::path& path);

// The file name of a path as code page 1251 text, for messages (characters the code page lacks are
// left out).
text::Cp1251String FileNameText(const std::filesystem::path& path);

}  // namespace pelicon::fleet
