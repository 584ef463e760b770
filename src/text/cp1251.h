#pragma once
// Code page 1251 is the text of the tracker, the database files and the settings file.
// This unit is the one place where it meets Unicode.

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pelicon::text {

// Text in code page 1251 bytes. It has a type of its own so that it is never taken for UTF-8
// text, which is a plain std::string: passing one where the other is meant does not compile.
// Bytes become a Cp1251String only by saying so (the explicit constructors), UTF-8 only through
// Cp1251() or Utf8ToCp1251() below.
class Cp1251String {
 public:
  Cp1251String() = default;
  explicit Cp1251String(const char* bytes) : bytes_(bytes) {}
  explicit Cp1251String(std::string&& bytes) : bytes_(std::move(bytes)) {}
  explicit Cp1251String(std::string_view bytes) : bytes_(bytes) {}

  const std::string& bytes() const { return bytes_; }
  std::string_view view() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }
  // Fills the text with `byte` up to `size` bytes, or cuts it there.
  void resize(std::size_t size, char byte) { bytes_.resize(size, byte); }

  Cp1251String& operator+=(const Cp1251String& more) {
    bytes_ += more.bytes_;
    return *this;
  }
  friend Cp1251String operator+(Cp1251String text, const Cp1251String& more) {
    return text += more;
  }
  friend bool operator==(const Cp1251String&, const Cp1251String&) = default;
  friend std::strong_ordering operator<=>(const Cp1251String&, const Cp1251String&) = default;

 private:
  std::string bytes_;
};

// Shows the text as UTF-8 (for test messages and logs).
std::ostream& operator<<(std::ostream& out, const Cp1251String& text);

// The Unicode code point of one code page 1251 byte. The byte 0x98 has no character; it maps to
// U+FFFD and never comes back from Unicode.
char32_t DecodeByte(unsigned char byte);

// The byte of a code point, or nothing when the code page has no such character.
std::optional<unsigned char> EncodeChar(char32_t code_point);

// Code page 1251 text to UTF-8.
std::string Cp1251ToUtf8(const Cp1251String& text);

struct EncodeResult {
  Cp1251String bytes;                   // the code page 1251 text, unencodable characters left out
  std::optional<char32_t> unencodable;  // the first character that has no byte, if any
  std::size_t unencodable_at = 0;       // its index, in code points, within the input
};

// UTF-8 to code page 1251 bytes; tells which character could not be encoded. Malformed UTF-8
// sequences count as unencodable U+FFFD.
EncodeResult Utf8ToCp1251(std::string_view utf8);

// The code page 1251 text of a UTF-8 text known to be encodable, such as a message written in the
// source code.
Cp1251String Cp1251(std::string_view utf8);

}  // namespace pelicon::text
