/*
 * Decimal integers are read by one scanner that takes an optional sign and digits from a given
 * index. It reports where the digits end, and it gives the value only when that value fits in 32
 * bits. ParseInteger accepts a number only when the digits reach the end of the text, so trailing
 * characters or an empty text give nothing. ReadLeadingInteger skips white space first and ignores
 * whatever follows the digits.
 */
#include "text/integer_text.h"

#include <limits>

namespace pelicon::text {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct Scan {
  std::optional<std::int32_t> value;
  std::size_t end = 0;  // index just after the last digit
};

// Optional sign and digits starting at `at`.
Scan ScanSignedDigits(std::string_view text, std::size_t at) {
  Scan scan;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  const std::size_t first_digit = at;
  // A magnitude past 2^31 is out of range whatever digits follow, so it stops growing there.
  constexpr std::int64_t kBeyondRange = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  while (at < text.size() && IsDigit(text[at])) {
    // The growth stops once magnitude passes 2^31, so the int64 cannot overflow. For example,
    // eleven nines stop at 9999999999, and that value is refused below.
    if (magnitude <= kBeyondRange) magnitude = magnitude * 10 + (text[at] - '0');
    ++at;
  }
  scan.end = at;
  // No digit follows the sign, so value stays empty while end still points past any sign.
  if (at == first_digit) return scan;
  const std::int64_t value = negative ? -magnitude : magnitude;
  // The value -2147483648 passes because 2^31 negated is the int32 minimum, but +2147483648 is
  // refused.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return scan;
  }
  scan.value = static_cast<std::int32_t>(value);
  return scan;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  const Scan scan = ScanSignedDigits(text, 0);
  if (scan.end != text.size()) return std::nullopt;
  return scan.value;
}

Cp1251String NotAValidIntegerMessage(const Cp1251String& text) {
  return Cp1251String("'") + text + Cp1251String("' is not a valid integer value");
}

std::optional<std::int32_t> ReadLeadingInteger(std::string_view text, std::size_t* end) {
  std::size_t at = 0;
  while (at < text.size() && IsWhiteSpace(text[at])) ++at;
  const Scan scan = ScanSignedDigits(text, at);
  // On failure `end` is left untouched.
  if (scan.value && end != nullptr) *end = scan.end;
  return scan.value;
}

}  // namespace pelicon::text
