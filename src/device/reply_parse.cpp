/*
 * Parses the tracker's raw reply bytes into comparisons, numbers and texts, and no helper reads
 * past the end of the received bytes. The text readers stop at the first NUL. The little-endian
 * readers take raw bytes and count missing ones as zero.
 */
#include "device/reply_parse.h"

#include "text/integer_text.h"

namespace pelicon::device {

bool PrefixEquals(std::string_view received, std::string_view expected, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= received.size()) return false;
    // Past the end of `expected` a NUL is wanted. With "SET_OK" and n of 8, "SET_OK\0" stops there
    // as equal, while "SET_OK!" or a six-byte reply is refused.
    const char want = i < expected.size() ? expected[i] : '\0';
    if (received[i] != want) return false;
    if (want == '\0') return true;
  }
  return true;
}


std::optional<std::pair<std::int32_t, std::int32_t>> MatchTwoNumbers(std::string_view received,
                                                                     std::string_view form) {
  // The reply is text: a NUL ends it.
  received = received.substr(0, received.find('\0'));
  std::optional<std::int32_t> numbers[2];
  int converted = 0;
  std::size_t pos = 0;
  // Walks the form and the reply side by side: a literal must match the next reply byte, and each
  // %d takes the integer standing at the current position. The loop ends at the second number, so
  // whatever the form has after it is not checked. "NCOUNT=%d,%d" matches "NCOUNT=3,4xyz" as (3,
  // 4).
  for (std::size_t f = 0; f < form.size() && converted < 2; ++f) {
    if (form[f] == '%' && f + 1 < form.size() && form[f + 1] == 'd') {
      ++f;
      std::size_t length = 0;
      numbers[converted] = text::ReadLeadingInteger(received.substr(pos), &length);
      if (!numbers[converted]) return std::nullopt;
      pos += length;
      ++converted;
    } else {
      if (pos >= received.size() || received[pos] != form[f]) return std::nullopt;
      ++pos;
    }
  }
  if (converted < 2) return std::nullopt;
  return std::make_pair(*numbers[0], *numbers[1]);
}

std::string TextUpTo(std::string_view received, std::size_t max) {
  const std::string_view text = received.substr(0, received.find('\0'));
  return std::string(text.substr(0, max));
}

std::vector<std::string> QuotedFields(std::string_view received,
                                      const std::vector<std::size_t>& capacities) {
  received = received.substr(0, received.find('\0'));
  std::vector<std::string> fields(capacities.size());
  std::size_t pos = 0;
  for (std::size_t k = 0; k < capacities.size(); ++k) {
    const std::size_t open = received.find('"', pos);
    if (open == std::string_view::npos) break;
    std::size_t close = received.find('"', open + 1);
    const bool closed = close != std::string_view::npos;
    if (!closed) close = received.size();
    // Trace for the reply "ab","cdef" with capacities {1, 3}: the first field is "a". The search
    // then resumes after the closing quote at 3, and the second field is "cde".
    fields[k] = std::string(received.substr(open + 1, std::min(close - open - 1, capacities[k])));
    if (!closed) break;
    pos = close + 1;
  }
  return fields;
}

std::uint16_t LittleEndian16(std::string_view received) {
  std::uint16_t value = 0;
  for (std::size_t i = 0; i < 2 && i < received.size(); ++i) {
    value |= static_cast<std::uint16_t>(static_cast<unsigned char>(received[i]) << (8 * i));
  }
  return value;
}

std::uint32_t LittleEndian32(std::string_view received) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && i < received.size(); ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(received[i])) << (8 * i);
  }
  return value;
}

}  // namespace pelicon::device
