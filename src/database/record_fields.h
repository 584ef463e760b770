#pragma once
// The "KEY=value" fields of a database record line. The program writes
//   00012:<tab>PASSWORD=abcdefgh;<tab>TELNUM=...;<tab>...;<tab>USSD=*100#
// and reads back exactly what it wrote. A line in any other form (edited by hand: tabs turned into
// blanks, no ":" after the serial number, two tabs, fields left out or in another order) is read
// by these rules:
// - a field starts right after the leading serial number (with or without its ":"), and after a
//   ";" that a tab or a key follows; either may be followed by any run of blanks and tabs;
// - a key is recognised only where a field starts, so a value that holds the text of another key
//   does not hide that key;
// - a value ends at a ";" that starts the next field, or at the end of the line (end of text, NUL,
//   CR or LF); any other ";" belongs to the value;
// - a ";" at the end of the line (blanks and tabs around it allowed) ends the last value.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "database/record_layout.h"

namespace pelicon::database {

// A record line read once, its fields found, so that every value can be taken from it.
class RecordFields {
 public:
  explicit RecordFields(std::string_view line);

  // Copies the value of the first field that starts with `key` into `out`, which has room for
  // `capacity` bytes: at most capacity - 1 characters and a terminator. The end of a value is
  // looked for only once `minimum_length` characters have been taken (a password always has 8).
  // Returns the number of characters copied, 0 for an empty value, and -1 when no field starts
  // with the key (`out` is then left as it was). With a capacity of 0 nothing is written.
  std::int32_t Extract(std::string_view key, std::size_t minimum_length, std::size_t capacity,
                       char* out) const;

 private:
  struct Field {
    std::size_t start;  // where its key begins
    std::size_t end;    // the ";" that ends its value, or the end of the line
  };

  bool EndsValueAt(std::size_t at) const;

  std::string_view line_;  // up to the end of the line and without a ";" that ends it
  bool written_form_ = false;  // exactly the form the program writes
  std::vector<Field> fields_;
};

// The same for a single value.
std::int32_t ExtractField(std::string_view line, std::string_view key, std::size_t minimum_length,
                          std::size_t capacity, char* out);

// The length of `text` as the last value of a line: without a closing run of ";", blanks and tabs
// that holds a ";", which reads as the end of the line.
std::size_t LastValueLength(std::string_view text);

}  // namespace pelicon::database
