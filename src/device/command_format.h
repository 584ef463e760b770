#pragma once
// Tracker commands are printf-style templates filled into bytes: "%s" inserts a text unchanged,
// "%c" one raw byte (0x00 and 0xFF included), "%d" a decimal integer, "%%" a percent sign.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/cp1251.h"

namespace pelicon::device {

struct RawByte {
  unsigned char value;
};

using CommandArg = std::variant<text::Cp1251String, RawByte, std::int32_t>;

// Fills `format` (ASCII) with `args` in order. A directive without its argument inserts nothing.
text::Cp1251String FormatCommand(std::string_view format, const std::vector<CommandArg>& args);

}  // namespace pelicon::device
