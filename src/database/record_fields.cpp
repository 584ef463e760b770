#include "database/record_fields.h"

#include <optional>

namespace pelicon::database {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsLine(char c) { return c == '\r' || c == '\n'; }

// Where the first field begins: after the leading serial number (blanks and a sign allowed
// before it), then a ":" and a tab if they are there. A line without a leading number has its
// first field at its start.
std::size_t FirstFieldStart(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
  const std::size_t digits = at;
  while (at < line.size() && IsDigit(line[at])) ++at;
  if (at == digits) return 0;
  if (at < line.size() && line[at] == ':') ++at;
  if (at < line.size() && line[at] == '\t') ++at;
  return at;
}

bool IsSeparatorAt(std::string_view line, std::size_t at) {
  return at + 1 < line.size() && line[at] == ';' && line[at + 1] == '\t';
}

// Where the value of the first field that starts with `key` begins.
std::optional<std::size_t> FindValue(std::string_view line, std::string_view key) {
  std::size_t start = FirstFieldStart(line);
  while (true) {
    if (line.substr(start).starts_with(key)) return start + key.size();
    std::size_t separator = start;
    while (separator < line.size() && !IsSeparatorAt(line, separator)) ++separator;
    if (separator >= line.size()) return std::nullopt;
    start = separator + 2;
  }
}

}  // namespace

std::int32_t ExtractField(std::string_view line, std::string_view key, std::size_t minimum_length,
                          std::size_t capacity, char* out) {
  // A line ends at its first NUL, as a C string does.
  line = line.substr(0, line.find('\0'));
  const std::optional<std::size_t> value = FindValue(line, key);
  if (!value) return -1;
  if (capacity == 0) return 0;
  // A value that ends before its first character is empty, whatever its minimum length.
  std::size_t copied = 0;
  if (IsSeparatorAt(line, *value)) {
    out[0] = '\0';
    return 0;
  }
  for (std::size_t at = *value; at < line.size() && copied + 1 < capacity; ++at) {
    if (EndsLine(line[at])) break;
    if (copied >= minimum_length && IsSeparatorAt(line, at)) break;
    out[copied++] = line[at];
  }
  out[copied] = '\0';
  return static_cast<std::int32_t>(copied);
}

}  // namespace pelicon::database
