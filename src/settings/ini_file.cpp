/*
 * Keeps an INI file as a list of lines, each with its own line end, so a rewrite keeps the
 * comments, order, spacing and line ends it did not touch. Reads find the first section, then the
 * first key in it, by ASCII-case-blind name; they unquote the value and cut it to kMaxValueLength.
 * WriteString edits a copy of the lines and hands the whole serialized file to the writer; the
 * copy is adopted only when the writer succeeds. FlushToDisk then pushes what was written to disk
 * once. A file that could not be read, or is not a regular file, is not written until MoveTo gives
 * it a new path.
 */
#include "settings/ini_file.h"

#include <charconv>
#include <utility>

#include "files/atomic_file.h"
#include "files/regular_file.h"

namespace pelicon::settings {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // The name is everything between "[" and the first "]", untrimmed; text after "]" is ignored, so
  // "[Main] ; x" gives "Main".
  return line.substr(1, close - 1);
}

struct KeyLine {
  std::string_view name;
  std::string_view value;  // trimmed, still quoted
};

// A "name=value" line; sections and ";" comments are not keys.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  // A closed "[...]" line is a section, not a key, even if it also holds "=".
  if (trimmed.empty() || trimmed.front() == ';' || SectionName(trimmed)) return std::nullopt;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = TrimBlanks(trimmed.substr(0, equals));
  if (name.empty()) return std::nullopt;
  // The name ends at the first "=", so a value may itself hold "=": "a = b=c" gives name "a" and
  // value "b=c".
  return KeyLine{name, TrimBlanks(trimmed.substr(equals + 1))};
}

std::string_view Unquote(std::string_view value) {
  // Only a matching pair of the same quote is removed; "'a"" and a lone quote stay as they are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path, FileWriter writer) : path_(std::move(path)) {
  UseWriter(std::move(writer));
  std::string content;
  switch (files::ReadWholeFile(path_, &content)) {
    case files::ReadStatus::kRead:
      break;
    // A missing file leaves no lines and stays writable, so the first write creates it.
    case files::ReadStatus::kMissing:
      return;
    case files::ReadStatus::kNotRegular:  // a named pipe or a device is never read or written
    case files::ReadStatus::kFailed:      // rewriting it would lose what could not be read
      writable_ = false;
      return;
  }
  Parse(std::move(content));
}

IniFile::IniFile(FromBytes, std::string content, std::filesystem::path path, FileWriter writer)
    : path_(std::move(path)) {
  UseWriter(std::move(writer));
  Parse(std::move(content));
}

IniFile IniFile::FromContent(std::string content, std::filesystem::path path, FileWriter writer) {
  return IniFile(FromBytes{}, std::move(content), std::move(path), std::move(writer));
}

void IniFile::UseWriter(FileWriter writer) {
  // Without a given writer, the default writes atomically and skips the disk flush, which
  // FlushToDisk does once after a batch. A newly created file is made accessible to its owner
  // only.
  writer_ = std::move(writer);
  if (!writer_) {
    // The file holds passwords. It is written once per key, and flushed once at the end.
    writer_ = [](const std::filesystem::path& file, std::string_view content) {
      return files::WriteFileAtomically(file, content,
                                        {.owner_only_when_new = true, .flush_to_disk = false});
    };
  }
}

void IniFile::Parse(std::string content) {
  // The byte-order mark is removed before lines are split, and Serialize puts it back.
  if (content.starts_with(kByteOrderMark)) {
    byte_order_mark_ = true;
    content.erase(0, kByteOrderMark.size());
  }
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t newline = content.find('\n', start);
    if (newline == std::string::npos) {
      lines_.push_back({content.substr(start), ""});
      break;
    }
    // A CR is part of the line end only right before LF, so "a\r\nb" gives ("a", CR LF) and ("b",
    // no end).
    const bool crlf = newline > start && content[newline - 1] == '\r';
    const std::size_t text_end = crlf ? newline - 1 : newline;
    lines_.push_back({content.substr(start, text_end - start), crlf ? "\r\n" : "\n"});
    start = newline + 1;
  }
  // New lines take the ending of the first line; with no complete first line, new_line_end_ keeps
  // its initial value.
  if (!lines_.empty() && !lines_.front().end.empty()) new_line_end_ = lines_.front().end;
}

std::vector<IniFile::Entry> IniFile::Entries() const {
  std::vector<Entry> entries;
  std::string_view section;
  for (const Line& line : lines_) {
    if (const auto name = SectionName(line.text)) {
      section = *name;
      continue;
    }
    const auto key = ParseKeyLine(line.text);
    if (!key) continue;
    // Keys before any section header are listed under an empty section name; every duplicate key
    // is listed.
    entries.push_back({std::string(section), std::string(key->name),
                       std::string(Unquote(key->value).substr(0, kMaxValueLength))});
  }
  return entries;
}

std::optional<IniFile::Section> IniFile::FindSection(std::string_view name) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto found = SectionName(lines_[i].text);
    if (!found || !SameName(*found, name)) continue;
    // A section runs up to the next section line or the end of the file; only the first section of
    // a name is found.
    std::size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
    return Section{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(const Section& section, std::string_view key) const {
  for (std::size_t i = section.header + 1; i < section.end; ++i) {
    const auto line = ParseKeyLine(lines_[i].text);
    // The first matching key in the section wins; later duplicates are never read or written.
    if (line && SameName(line->name, key)) return i;
  }
  return std::nullopt;
}

void IniFile::MoveTo(std::filesystem::path path) {
  path_ = std::move(path);
  // The new path may be written even if the old file could not be read. The lines in memory are
  // kept, so the next write puts the whole content at the new path.
  writable_ = true;
  unflushed_ = false;
}

bool IniFile::FlushToDisk() {
  if (!unflushed_) return true;
  // The flag is cleared before the flush, whatever its result.
  unflushed_ = false;
  return files::FlushToDisk(path_);
}

std::string IniFile::Serialize(const std::vector<Line>& lines) const {
  std::string content(byte_order_mark_ ? kByteOrderMark : "");
  for (const Line& line : lines) content += line.text + line.end;
  return content;
}

std::optional<std::string> IniFile::ReadValue(std::string_view section,
                                              std::string_view key) const {
  const auto found = FindSection(section);
  if (!found) return std::nullopt;
  const auto index = FindKey(*found, key);
  if (!index) return std::nullopt;
  // ParseKeyLine succeeds here because FindKey returned this line only after parsing it.
  const std::string_view value = Unquote(ParseKeyLine(lines_[*index].text)->value);
  return std::string(value.substr(0, kMaxValueLength));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  auto value = ReadValue(section, key);
  return value ? std::move(*value) : std::string(default_value);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t default_value) const {
  const auto value = ReadValue(section, key);
  // A missing key and a value ParseIniInteger refuses both give the default.
  const auto number = value ? ParseIniInteger(*value) : std::nullopt;
  return number.value_or(default_value);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  // Any non-zero integer is true; a value that is not an integer gives the default, so "yes" reads
  // as the default.
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!writable_) return false;
  std::string key_line = std::string(key) + "=" + std::string(value);
  // Edits go to a copy, so lines_ keeps matching the file when the writer fails.
  std::vector<Line> lines = lines_;
  // Something goes after `index`: that line needs a line end if it is the last line without one.
  auto insert_after = [&](std::size_t index, std::vector<Line> added) {
    if (lines[index].end.empty()) lines[index].end = new_line_end_;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, added.begin(),
                 added.end());
  };
  if (const auto found = FindSection(section)) {
    if (const auto index = FindKey(*found, key)) {
      // An unchanged value, compared after unquoting, needs no write and returns true. Otherwise
      // the whole line becomes an unquoted name=value.
      if (Unquote(ParseKeyLine(lines[*index].text)->value) == value) return true;
      lines[*index].text = std::move(key_line);
    } else {
      std::size_t last = found->header;
      // The new key goes after the section's last key line, so trailing blank lines and comments
      // stay below it; a section with no keys gets it right after its header.
      for (std::size_t i = found->header + 1; i < found->end; ++i) {
        if (ParseKeyLine(lines[i].text)) last = i;
      }
      insert_after(last, {{std::move(key_line), new_line_end_}});
    }
  } else {
    std::vector<Line> added = {{"[" + std::string(section) + "]", new_line_end_},
                               {std::move(key_line), new_line_end_}};
    // An empty file becomes just the new section and its key; otherwise they are appended at the
    // end.
    if (lines.empty()) {
      lines = std::move(added);
    } else {
      insert_after(lines.size() - 1, std::move(added));
    }
  }
  if (!writer_(path_, Serialize(lines))) return false;
  // Tells FlushToDisk it has work to do.
  unflushed_ = true;
  lines_ = std::move(lines);
  return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  bool negative = false;
  // One leading sign is taken, then "0x", "0X" or "$" selects hex, so "-0x10" gives -16.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with('$')) {
    base = 16;
    text.remove_prefix(1);
  }
  std::uint32_t magnitude = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
  // The rest must be digits of the base and nothing else: empty text, blanks or a second sign are
  // refused.
  if (error != std::errc{} || stop != end) return std::nullopt;
  // Decimal is held to the int32 range, with 2147483648 allowed only when negative. Hex may take
  // any 32-bit pattern, so "0xFFFFFFFF" gives -1.
  if (base == 10 && magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return std::nullopt;
  // Two's complement, as the 32-bit integer of the Windows build holds it.
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace pelicon::settings
