#pragma once
// The width of UTF-8 text on a terminal, taken as one column per character (the Cyrillic and
// Latin letters the program shows are all one column wide).

#include <cstddef>
#include <string>
#include <string_view>

namespace pelicon::cli {

std::size_t TextWidth(std::string_view utf8);

// The text cut to at most `width` characters, never inside a character.
std::string CutToWidth(std::string_view utf8, std::size_t width);

// The text followed by blanks up to `width` characters.
std::string PadToWidth(std::string_view utf8, std::size_t width);

}  // namespace pelicon::cli
