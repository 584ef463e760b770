#pragma once
// The "KEY=value" fields of a database record line:
//   00012:<tab>PASSWORD=abcdefgh;<tab>TELNUM=...;<tab>...;<tab>USSD=*100#
// A field starts right after the line's leading serial number, its ":" and tab, or right after a
// ";" and a tab. A key is recognised only where a field starts, so a value that holds the text of
// another key does not hide that key. A value ends at a ";" followed by a tab, or at the end of
// the line (end of text, NUL, CR or LF); a ";" not followed by a tab belongs to the value.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelicon::database {

// Copies the value of the first field of `line` that starts with `key` into `out`, which has room
// for `capacity` bytes: at most capacity - 1 characters and a terminator. A ";" and tab end the
// value only once `minimum_length` characters have been taken (a password always has 8).
// Returns the number of characters copied, 0 for an empty value, and -1 when no field starts with
// the key (`out` is then left as it was). With a capacity of 0 nothing is written.
std::int32_t ExtractField(std::string_view line, std::string_view key, std::size_t minimum_length,
                          std::size_t capacity, char* out);

}  // namespace pelicon::database
