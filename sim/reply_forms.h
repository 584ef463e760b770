#pragma once
// The byte shapes of the tracker's replies and of the arguments it takes apart.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelicon::sim {

// `text` cut or padded with NUL bytes to exactly `length` bytes.
std::string Fit(std::string_view text, std::size_t length);

// The marker of a setting never set: "EMPTY" fitted to the reply ("EMPT" in a 4-byte reply).
std::string EmptyMarker(std::size_t length);

// `length` bytes 0xFF: a number never set.
std::string AllOnes(std::size_t length);

// The low `length` bytes of `value`, least significant first.
std::string LittleEndian(std::uint32_t value, std::size_t length);

// Each field between double quotes, separated by commas, fitted to `length`. An empty field is
// written as (null), the way the firmware prints a text it does not have.
std::string QuotedFields(std::initializer_list<std::string_view> fields, std::size_t length);

// The arguments `"a","b"` (or `"a","b","c"`) taken apart into `count` fields, 2 or 3. A field may
// hold double quotes itself: the first field ends at the first `","`; of three, the last begins
// after the last one. Nothing when the arguments are not of that shape.
std::optional<std::vector<std::string>> SplitQuoted(std::string_view arguments, std::size_t count);

// The number at the start of `text` as the firmware reads it: white space, an optional sign,
// decimal digits up to the first other byte; no digits give 0. The result wraps to 32 bits.
std::uint32_t LeadingNumber(std::string_view text);

}  // namespace pelicon::sim
