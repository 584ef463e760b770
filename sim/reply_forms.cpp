/*
 * Builds fixed-length reply fields and parses command arguments. Fit cuts or pads text with NUL
 * bytes to an exact length, and the builders on top of it produce markers, all-ones fields,
 * little-endian numbers and comma-joined quoted fields. SplitQuoted and LeadingNumber read values
 * out of arguments.
 */
#include "sim/reply_forms.h"

namespace pelicon::sim {

// For example, Fit("EMPTY", 3) gives "EMP", and Fit("EMPTY", 8) gives "EMPTY" followed by three
// NUL bytes.
std::string Fit(std::string_view text, std::size_t length) {
  std::string out(text.substr(0, length));
  out.resize(length, '\0');
  return out;
}

std::string EmptyMarker(std::size_t length) { return Fit("EMPTY", length); }

std::string AllOnes(std::size_t length) { return std::string(length, '\xFF'); }

std::string LittleEndian(std::uint32_t value, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    // Bytes past the fourth are zero: value 0x0102 with length 6 gives 02 01 00 00 00 00.
    out.push_back(static_cast<char>(i < 4 ? (value >> (8 * i)) & 0xFF : 0));
  }
  return out;
}

std::string QuotedFields(std::initializer_list<std::string_view> fields, std::size_t length) {
  std::string text;
  for (std::string_view field : fields) {
    if (!text.empty()) text += ',';
    text += '"';
    // An empty field is written as "(null)".
    text += field.empty() ? std::string_view("(null)") : field;
    text += '"';
  }
  return Fit(text, length);
}

// Accepts only 2 or 3 fields. With 3 fields, the middle one spans from the first separator to the
// last, so it may itself contain a separator.
std::optional<std::vector<std::string>> SplitQuoted(std::string_view arguments, std::size_t count) {
  constexpr std::string_view kSeparator = "\",\"";
  if (count < 2 || count > 3 || arguments.size() < 2 || arguments.front() != '"' ||
      arguments.back() != '"') {
    return std::nullopt;
  }
  const std::string_view inner = arguments.substr(1, arguments.size() - 2);
  const std::size_t first = inner.find(kSeparator);
  const std::size_t last = inner.rfind(kSeparator);
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = first + kSeparator.size();
  std::vector<std::string> fields;
  fields.emplace_back(inner.substr(0, first));
  if (count == 2) {
    fields.emplace_back(inner.substr(second));
    return fields;
  }
  if (last < second) return std::nullopt;
  fields.emplace_back(inner.substr(second, last - second));
  fields.emplace_back(inner.substr(last + kSeparator.size()));
  return fields;
}

std::uint32_t LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  // Arithmetic wraps modulo 2^32, so "-1" gives 4294967295, and digits that overflow wrap rather
  // than saturate.
  return negative ? 0u - value : value;
}

}  // namespace pelicon::sim
