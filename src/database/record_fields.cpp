#include "database/record_fields.h"

#include <algorithm>

namespace pelicon::database {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsLine(char c) { return c == '\r' || c == '\n' || c == '\0'; }

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

bool KeyStartsAt(std::string_view line, std::size_t at) {
  const std::string_view rest = line.substr(std::min(at, line.size()));
  return std::any_of(kRecordKeys.begin(), kRecordKeys.end(),
                     [rest](std::string_view key) { return rest.starts_with(key); });
}

// Just after the leading serial number (blanks and a sign allowed before it); nothing for a line
// that does not begin with a number.
std::size_t AfterSerialNumber(std::string_view line) {
  std::size_t at = SkipBlanks(line, 0);
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
  const std::size_t digits = at;
  while (at < line.size() && IsDigit(line[at])) ++at;
  return at == digits ? std::string_view::npos : at;
}

// The first ";" and tab at or after `from` that the key `next` follows.
std::size_t FindWrittenSeparator(std::string_view line, std::size_t from, std::string_view next) {
  for (std::size_t at = line.find(";\t", from); at != std::string_view::npos;
       at = line.find(";\t", at + 1)) {
    if (line.substr(at + 2).starts_with(next)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t LastValueLength(std::string_view text) {
  std::size_t end = text.size();
  bool semicolon = false;
  while (end > 0 && (text[end - 1] == ';' || IsBlank(text[end - 1]))) {
    semicolon = semicolon || text[end - 1] == ';';
    --end;
  }
  return semicolon ? end : text.size();
}

RecordFields::RecordFields(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && !EndsLine(line[end])) ++end;
  line_ = line.substr(0, end);
  line_ = line_.substr(0, LastValueLength(line_));

  // The program's own form: "NNNNN:", a tab, then every key in its order, each value ending at
  // the ";" and tab before the next key. Its values hold no tab after a ";" that a key follows, so
  // any value it wrote, whatever ";" and key texts it holds, reads back as written.
  const std::size_t serial_end = AfterSerialNumber(line_);
  if (serial_end != std::string_view::npos && line_.substr(serial_end).starts_with(":\t")) {
    std::size_t at = serial_end + 2;
    for (std::size_t i = 0; i < kRecordKeys.size(); ++i) {
      if (!line_.substr(at).starts_with(kRecordKeys[i])) break;
      const std::size_t value = at + kRecordKeys[i].size();
      if (i + 1 == kRecordKeys.size()) {
        fields_.push_back({at, line_.size()});
        written_form_ = true;
        return;
      }
      // A value that always has its minimum length (the password) may hold the separator itself.
      const std::size_t separator =
          FindWrittenSeparator(line_, value + kRecordLine[i].minimum_length, kRecordKeys[i + 1]);
      if (separator == std::string_view::npos) break;
      fields_.push_back({at, separator});
      at = separator + 2;
    }
    fields_.clear();
  }

  // Any other form: the first field after the serial number and its ":", the others after each
  // ";" that a tab or a key follows, blanks and tabs skipped. A line without a leading number has its first
  // field at its start.
  std::size_t start = 0;
  if (serial_end != std::string_view::npos) {
    start = serial_end;
    if (start < line_.size() && line_[start] == ':') ++start;
  }
  while (true) {
    start = SkipBlanks(line_, start);
    std::size_t stop = start;
    while (stop < line_.size() && !EndsValueAt(stop)) ++stop;
    fields_.push_back({start, stop});
    if (stop >= line_.size()) return;
    start = stop + 1;
  }
}

bool RecordFields::EndsValueAt(std::size_t at) const {
  if (line_[at] != ';') return false;
  return (at + 1 < line_.size() && line_[at + 1] == '\t') ||
         KeyStartsAt(line_, SkipBlanks(line_, at + 1));
}

std::int32_t RecordFields::Extract(std::string_view key, std::size_t minimum_length,
                                   std::size_t capacity, char* out) const {
  const auto field = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) {
    return line_.substr(f.start).starts_with(key);
  });
  if (field == fields_.end()) return -1;
  if (capacity == 0) return 0;
  const std::size_t value = field->start + key.size();
  std::size_t copied = 0;
  if (written_form_) {
    copied = std::min(field->end - value, capacity - 1);
    std::copy_n(line_.begin() + static_cast<std::ptrdiff_t>(value), copied, out);
  } else {
    // A value ends at the start of the next field once it has its minimum length; a value that
    // ends before its first character is empty, whatever its minimum length.
    for (std::size_t at = value; at < line_.size() && copied + 1 < capacity; ++at) {
      if (EndsValueAt(at) && (copied >= minimum_length || at == value)) break;
      out[copied++] = line_[at];
    }
  }
  out[copied] = '\0';
  return static_cast<std::int32_t>(copied);
}

std::int32_t ExtractField(std::string_view line, std::string_view key, std::size_t minimum_length,
                          std::size_t capacity, char* out) {
  return RecordFields(line).Extract(key, minimum_length, capacity, out);
}

}  // namespace pelicon::database
