#pragma once
// Reading the tracker's replies. Every helper looks only at the bytes that were received.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelicon::device {

// Compares the first `n` bytes of `received` with `expected` the way a fixed-length C string
// comparison does: it ends early, as equal, where both have a NUL at the same place. Bytes missing
// from `received` count as different.
bool PrefixEquals(std::string_view received, std::string_view expected, std::size_t n);

// Matches a form with literal characters and two "%d" (optional white space, an optional sign and
// decimal digits, read by text::ReadLeadingInteger: a number beyond 32 bits does not convert), such
// as "NCOUNT=%d,%d". Nothing unless both numbers were converted.
std::optional<std::pair<std::int32_t, std::int32_t>> MatchTwoNumbers(std::string_view received,
                                                                     std::string_view form);

// The text at the start of a reply: up to the first NUL, at most `max` characters.
std::string TextUpTo(std::string_view received, std::size_t max);

// Quoted fields: field k is the run after the next double quote up to the one after it. A missing
// opening quote leaves the field empty; a missing closing quote takes what stands up to the end of
// the received text. Each field is cut to its capacity. The reply is taken as text: a NUL ends it.
std::vector<std::string> QuotedFields(std::string_view received,
                                      const std::vector<std::size_t>& capacities);

// Little-endian numbers; bytes missing from `received` count as zero.
std::uint16_t LittleEndian16(std::string_view received);
std::uint32_t LittleEndian32(std::string_view received);

}  // namespace pelicon::device
