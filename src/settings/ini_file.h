#pragma once
// The settings file in the Windows private-profile form, read and written the way the program's
// Windows build sees it through GetPrivateProfileString / WritePrivateProfileString:
//
// - "[name]" starts a section (text after the "]" is ignored); "name=value" is a key, blanks (space,
//   tab) around the name and around the value ignored; lines starting with ";" and any other line are
//   kept as they are and never match a key. Lines before the first section belong to no section.
// - Section and key names match without regard to letter case (ASCII letters).
// - Only the first section of a name and the first key of a name within it count.
// - A value is read as raw bytes (code page 1251 text): blanks around it trimmed, then one pair of
//   matching surrounding double or single quotes removed, then cut to 2047 bytes.
// - Writing a key replaces the first matching line in place as "key=value" (the line keeps its line
//   end), or adds the line after the last key line of the section, or adds the section with the key
//   at the end of the file. New lines take the file's own line end, CR LF for a file that has none.
//   Every other byte of the file stays as it was.
//
// The file is loaded once, when the object is made; a missing or unreadable file, or a path that is
// not a regular file (never waited on: a named pipe reads as empty at once), reads as empty. A
// file that starts with the UTF-8 byte-order mark is read after it and rewritten with it. Each
// write that changes the file lands whole (see WriteFileAtomically: the file keeps its permissions
// and links, and a new one is readable by its owner only, as it holds passwords); when it fails,
// the file on disk and the object both keep their previous contents and the write reports false. A
// write of the value a key already reads as changes nothing and succeeds without touching the
// disk. Writes are not forced to the disk one by one: FlushToDisk does that for all of them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelicon::settings {

// The longest value read, as GetPrivateProfileString with a buffer of 2048 characters gives it.
constexpr std::size_t kMaxValueLength = 2047;

// Writes a whole file; false when nothing was changed on disk.
using FileWriter = std::function<bool(const std::filesystem::path&, std::string_view)>;

class IniFile {
 public:
  // Loads `path`. Writes go through `writer` (by default WriteFileAtomically).
  explicit IniFile(std::filesystem::path path, FileWriter writer = {});

  // The bytes of a file read already (or none, for a file made afresh): read as the file at `path`
  // would be; writes go to `path` through `writer`.
  static IniFile FromContent(std::string content, std::filesystem::path path = {},
                             FileWriter writer = {});

  const std::filesystem::path& Path() const { return path_; }

  // Every key line, in the order of the file: its section (empty before the first section), its
  // name and its value as ReadValue would give it (all of them, whichever come first).
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };
  std::vector<Entry> Entries() const;

  // The file's bytes as they stand, the byte-order mark included.
  std::string Content() const { return Serialize(lines_); }

  // Later writes go to `path` instead, which its first write makes a copy of everything loaded and
  // written so far (whatever is at `path` now is not read).
  void MoveTo(std::filesystem::path path);

  // Forces the writes made so far to the disk; true when there were none.
  bool FlushToDisk();

  // The value of a key, or nothing when the section or the key is missing.
  std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;

  // Text: the value, or `default_value` when the key is missing (a key with an empty value reads
  // as empty).
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // Integer (see ParseIniInteger): `default_value` when the key is missing or its value is not a
  // number in full, so "12abc" gives the default.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t default_value) const;
  // Boolean: the value read as an integer; any number other than 0 is true, and a value that is not
  // a number (such as "yes") gives the default.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // The value unchanged; the caller gives single-line text.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Decimal digits, with "-" for a negative number.
  bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  // "1" for true, "0" for false.
  bool WriteBool(std::string_view section, std::string_view key, bool value);

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", or empty for a last line without one
  };
  struct Section {
    std::size_t header;  // index of the "[name]" line
    std::size_t end;     // index of the line after the section
  };

  struct FromBytes {};
  IniFile(FromBytes, std::string content, std::filesystem::path path, FileWriter writer);
  void UseWriter(FileWriter writer);
  void Parse(std::string content);
  std::optional<Section> FindSection(std::string_view name) const;
  std::optional<std::size_t> FindKey(const Section& section, std::string_view key) const;
  std::string Serialize(const std::vector<Line>& lines) const;

  std::filesystem::path path_;
  FileWriter writer_;
  std::vector<Line> lines_;
  std::string new_line_end_ = "\r\n";
  bool byte_order_mark_ = false;  // the file starts with the UTF-8 byte-order mark
  bool writable_ = true;          // false when the file exists but could not be read
  bool unflushed_ = false;        // written since loading or the last FlushToDisk
};

// An integer as the program reads it from the settings file: an optional "+" or "-", then decimal
// digits, or hexadecimal digits after "0x", "0X" or "$". Decimal numbers must fit in 32 signed bits;
// hexadecimal ones take up to 32 bits, so "$FFFFFFFF" is -1. Nothing when the text is not such a
// number in full (empty, "abc", "12abc", "0x", too large).
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

}  // namespace pelicon::settings
