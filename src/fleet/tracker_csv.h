#pragma once
// The per-tracker values file: a CSV file that maps a tracker's serial number to the values that
// differ from one tracker to the next (the SIM's PIN and phone number, and any profile setting).
//
// The file has a header line naming its columns: "Serial", "PIN", "TelNum" and any profile key,
// in any order, compared without regard to case (and to blanks around them). Fields are separated
// by ";" or by ",", whichever the header line uses first; a field may be in double quotes, with a
// quote inside it doubled and separators and line breaks taken as they are. Lines end with CR LF
// or LF; empty lines, and lines whose fields are all empty (as spreadsheets write them), are
// skipped. The file is code page 1251, or UTF-8 when it begins with the UTF-8 byte-order mark.
// Every row gives a serial number from 1 to 99999 (leading zeros allowed: "00042"), at most once.
//
// A file that breaks any of this is refused whole, with the line and the reason. The values
// themselves are not judged here (a PIN of 4 digits, a period that is a number): the caller puts
// them through the same field checks as typed values, and may take an empty value as "not given".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"

namespace pelicon::fleet {

inline constexpr std::string_view kSerialColumn = "Serial";
inline constexpr std::string_view kPinColumn = "PIN";
inline constexpr std::string_view kTelNumColumn = "TelNum";

struct TrackerRow {
  std::size_t line = 0;  // the line of the file where the row begins
  // Every value column of the file, by its canonical name; code page 1251, as the file gives it.
  std::map<std::string, text::Cp1251String> values;
};

struct TrackerTable {
  // The value columns in the order of the file, by their canonical names: "PIN", "TelNum", or the
  // profile key as the caller spells it. "Serial" is not among them.
  std::vector<std::string> columns;
  std::map<std::int32_t, TrackerRow> rows;  // by serial number

  // The row of a serial number; nothing when the file has none.
  const TrackerRow* Find(std::int32_t serial) const;
};

struct TrackerCsvResult {
  TrackerTable table;          // empty unless the file was read whole
  std::size_t error_line = 0;  // the line the error is about; 0 when it is about the whole file
  text::Cp1251String error;    // empty when the file was read whole

  bool Ok() const { return error.empty(); }
};

// Reads the bytes of a per-tracker values file. Besides "Serial", "PIN" and "TelNum", a column may
// name one of `profile_keys`, which also give its canonical spelling.
TrackerCsvResult ReadTrackerCsv(std::string_view bytes,
                                std::span<const std::string_view> profile_keys);

// Reads the file at `path` as ReadTrackerCsv does; only a regular file is read.
TrackerCsvResult LoadTrackerCsv(const std::filesystem::path& path,
                                std::span<const std::string_view> profile_keys);

// The file of a table: the header line ("Serial" and then the columns), then a row for every
// serial number in ascending order (the serial number as five digits, a missing value empty), ";"
// between fields, a field in quotes only when it must be, CR LF after every line, code page 1251.
// Reading it back gives the same table.
std::string TrackerCsvContent(const TrackerTable& table);

// Writes TrackerCsvContent(table) as the whole file at `path`, replacing it only once the new
// content is complete. False when it could not be written.
bool SaveTrackerCsv(const std::filesystem::path& path, const TrackerTable& table);

}  // namespace pelicon::fleet
