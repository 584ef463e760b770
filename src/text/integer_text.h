#pragma once
// Decimal integers in texts: the strict conversion of a whole text (a field that must be a number),
// and the lenient reading of a number at the start of a text, the way "%d" reads one. Both read the
// same way and have one rule for a number beyond the signed 32-bit range: it is refused (nothing),
// never cut to the nearest value.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace pelicon::text {

// The whole text as a signed 32-bit decimal integer: an optional "+" or "-" followed by one or
// more digits and nothing else (no blanks). Nothing when the text is not one or is out of range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The message shown when a text that must be a number is not one.
Cp1251String NotAValidIntegerMessage(const Cp1251String& text);

// A decimal integer at the start of a text, the way "%d" reads one: white space is skipped, an
// optional sign, then at least one digit; whatever follows the digits does not matter. Nothing
// when the text does not begin with an integer or the integer is out of range. `end`, when given,
// is set to the index just after the last digit (when there is a number).
std::optional<std::int32_t> ReadLeadingInteger(std::string_view text, std::size_t* end = nullptr);

}  // namespace pelicon::text
