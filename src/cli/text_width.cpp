/*
 * Measures, cuts and pads UTF-8 text by characters, counting each byte that is not a continuation
 * byte (10xxxxxx) as one column.
 */
#include "cli/text_width.h"

namespace pelicon::cli {
namespace {

// A byte that continues a character begun before it.
bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::size_t TextWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (const char byte : utf8) width += Continues(byte) ? 0 : 1;
  return width;
}

std::string CutToWidth(std::string_view utf8, std::size_t width) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Cuts at the start byte of character number width+1. For example, with width 2, "абв" is cut
    // before "в" at byte 4, and "аб" is returned whole.
    if (!Continues(utf8[i]) && characters++ == width) return std::string(utf8.substr(0, i));
  }
  return std::string(utf8);
}

std::string PadToWidth(std::string_view utf8, std::size_t width) {
  std::string padded(utf8);
  const std::size_t has = TextWidth(utf8);
  // Text that is already wider is returned uncut.
  if (has < width) padded.append(width - has, ' ');
  return padded;
}

}  // namespace pelicon::cli
