#pragma once
// Code page 1251 is the text of the tracker, the database files and the settings file.
// This unit is the one place where it meets Unicode.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelicon::text {

// The Unicode code point of one code page 1251 byte. The byte 0x98 has no character; it maps to
// U+FFFD and never comes back from Unicode.
char32_t DecodeByte(unsigned char byte);

// The byte of a code point, or nothing when the code page has no such character.
std::optional<unsigned char> EncodeChar(char32_t code_point);

// Code page 1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);

struct EncodeResult {
  std::string bytes;                    // the code page 1251 text, unencodable characters left out
  std::optional<char32_t> unencodable;  // the first character that has no byte, if any
  std::size_t unencodable_at = 0;       // its index, in code points, within the input
};

// UTF-8 to code page 1251 bytes; tells which character could not be encoded. Malformed UTF-8
// sequences count as unencodable U+FFFD.
EncodeResult Utf8ToCp1251(std::string_view utf8);

// The code page 1251 bytes of a UTF-8 text known to be encodable, such as a message written in the
// source code.
std::string Cp1251(std::string_view utf8);

}  // namespace pelicon::text
