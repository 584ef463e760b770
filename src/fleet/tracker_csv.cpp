/*
 * Parses and writes the per-tracker values file. ReadTable decodes the bytes into code page 1251
 * text and splits it into CSV records with the detected separator. A TableReader then takes the
 * first non-empty record as the header and each later non-empty record as a row. The first problem
 * at any step becomes the whole result, with its line. The header fixes the canonical column names
 * and the position of Serial; rows are then stored by serial number, with their other fields under
 * those names. TrackerCsvContent goes the other way, writing Serial first and then the table's
 * columns in their order.
 */
#include "fleet/tracker_csv.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "files/atomic_file.h"
#include "fleet/csv_fields.h"
#include "fleet/file_text.h"
#include "fleet/line_message.h"
#include "text/cp1251.h"

namespace pelicon::fleet {
namespace {

constexpr std::int32_t kLargestSerial = 99999;

bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    // Only ASCII letters are folded; Cyrillic and other bytes must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Only spaces and tabs are trimmed; a field of blanks alone gives an empty view.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "«text»" around bytes of the file, which are code page 1251 text by now.
text::Cp1251String Quoted(std::string_view cp1251) {
  return text::Cp1251("«") + text::Cp1251String(cp1251) + text::Cp1251("»");
}

// A number in a message (digits are the same bytes in every code page).
text::Cp1251String Number(std::size_t value) { return text::Cp1251(std::to_string(value)); }

TrackerCsvResult Refusal(std::size_t line, text::Cp1251String message) {
  TrackerCsvResult result;
  result.error_line = line;
  result.error = std::move(message);
  return result;
}

TrackerCsvResult LineRefusal(std::size_t line, const text::Cp1251String& what) {
  return Refusal(line, LineMessage(line, what));
}

// The canonical name of a header field, if it names a column the file may have.
std::optional<std::string> ColumnName(std::string_view name,
                                      std::span<const std::string_view> profile_keys) {
  // Fixed columns are tried before the profile keys, and the known spelling is returned, so
  // "serial" in the file becomes "Serial".
  for (const std::string_view known : {kSerialColumn, kPinColumn, kTelNumColumn}) {
    if (SameName(name, known)) return std::string(known);
  }
  for (const std::string_view key : profile_keys) {
    if (SameName(name, key)) return std::string(key);
  }
  return std::nullopt;
}

// A serial number of 1 to 99999 in decimal digits; leading zeros do not count.
std::optional<std::int32_t> Serial(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t serial = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    serial = serial * 10 + (c - '0');
    // Checking after every digit keeps the number from overflowing on a long run of digits:
    // "100000" stops at its sixth digit.
    if (serial > kLargestSerial) return std::nullopt;
  }
  // Zeros alone, "0" or "000", are not a serial number, while "00042" gives 42.
  if (serial == 0) return std::nullopt;
  return serial;
}

bool AllEmpty(const CsvRecord& record) {
  // A record with no fields at all counts as empty too.
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return field.empty(); });
}

class TableReader {
 public:
  explicit TableReader(std::span<const std::string_view> profile_keys)
      : profile_keys_(profile_keys) {}

  TrackerCsvResult Read(const std::vector<CsvRecord>& records) {
    // Empty records before the header are skipped, so the header is the first record with any
    // text.
    auto record = std::find_if_not(records.begin(), records.end(), AllEmpty);
    if (record == records.end()) {
      return Refusal(0, text::Cp1251("Файл пуст: нет строки заголовка"));
    }
    // Header must run before any Row: it fills names_ and serial_index_, which Row reads. A reader
    // is meant for one Read, as names_ only grows.
    if (TrackerCsvResult refused = Header(*record); !refused.Ok()) return refused;
    for (++record; record != records.end(); ++record) {
      if (AllEmpty(*record)) continue;
      if (TrackerCsvResult refused = Row(*record); !refused.Ok()) return refused;
    }
    TrackerCsvResult result;
    result.table = std::move(table_);
    return result;
  }

 private:
  TrackerCsvResult Header(const CsvRecord& header) {
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
      const std::string_view name = Trimmed(header.fields[i]);
      if (name.empty()) {
        return LineRefusal(header.line, text::Cp1251("у столбца ") + Number(i + 1) +
                                            text::Cp1251(" нет имени"));
      }
      std::optional<std::string> column = ColumnName(name, profile_keys_);
      if (!column) {
        return LineRefusal(header.line, text::Cp1251("неизвестный столбец ") + Quoted(name));
      }
      // Duplicates are found by canonical name, so "PIN" and "pin" in one header are refused as
      // the same column.
      if (std::find(names_.begin(), names_.end(), *column) != names_.end()) {
        return LineRefusal(header.line, text::Cp1251("столбец ") + Quoted(*column) +
                                            text::Cp1251(" указан дважды"));
      }
      names_.push_back(*column);
    }
    const auto serial = std::find(names_.begin(), names_.end(), kSerialColumn);
    if (serial == names_.end()) {
      return LineRefusal(header.line, text::Cp1251("нет столбца ") + Quoted(kSerialColumn));
    }
    // The position of Serial among the fields; every row is read by this index.
    serial_index_ = static_cast<std::size_t>(serial - names_.begin());
    for (const std::string& name : names_) {
      // Serial stays in names_ for its position but is left out of the table's value columns.
      if (name != kSerialColumn) table_.columns.push_back(name);
    }
    return {};
  }

  TrackerCsvResult Row(const CsvRecord& row) {
    // Each row must have exactly as many fields as the header, since fields are matched to names
    // by position.
    if (row.fields.size() != names_.size()) {
      return LineRefusal(row.line, text::Cp1251("полей ") + Number(row.fields.size()) +
                                       text::Cp1251(", а в строке заголовка ") +
                                       Number(names_.size()));
    }
    const std::string_view serial_text = Trimmed(row.fields[serial_index_]);
    const std::optional<std::int32_t> serial = Serial(serial_text);
    if (!serial) {
      return LineRefusal(row.line, text::Cp1251("неверный серийный номер ") + Quoted(serial_text) +
                                       text::Cp1251(": нужно число от 1 до 99999"));
    }
    TrackerRow tracker;
    tracker.line = row.line;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      // Values keep the field as the file gives it, blanks included; only the serial is trimmed.
      if (i != serial_index_) tracker.values.emplace(names_[i], text::Cp1251String(row.fields[i]));
    }
    const auto [at, added] = table_.rows.emplace(*serial, std::move(tracker));
    // The map keeps the first row of a serial, so the message can name the line that row began on.
    if (!added) {
      return LineRefusal(row.line, text::Cp1251("серийный номер ") + Quoted(serial_text) +
                                       text::Cp1251(" уже указан в строке ") +
                                       Number(at->second.line));
    }
    return {};
  }

  std::span<const std::string_view> profile_keys_;
  std::vector<std::string> names_;  // every column of the header, canonical
  std::size_t serial_index_ = 0;
  TrackerTable table_;
};

// The table of a decoded text.
TrackerCsvResult ReadTable(const FileText& text, std::span<const std::string_view> profile_keys) {
  if (!text.Ok()) return Refusal(text.error_line, text.error);
  // One separator is chosen and used to split every line of the text.
  const CsvSplit split = SplitCsv(text.cp1251, DetectSeparator(text.cp1251));
  if (!split.error.empty()) return Refusal(split.error_line, split.error);
  return TableReader(profile_keys).Read(split.records);
}

}  // namespace

const TrackerRow* TrackerTable::Find(std::int32_t serial) const {
  const auto row = rows.find(serial);
  return row == rows.end() ? nullptr : &row->second;
}

TrackerCsvResult ReadTrackerCsv(std::string_view bytes,
                                std::span<const std::string_view> profile_keys) {
  return ReadTable(DecodeFileText(bytes), profile_keys);
}

TrackerCsvResult LoadTrackerCsv(const std::filesystem::path& path,
                                std::span<const std::string_view> profile_keys) {
  return ReadTable(ReadFileText(path), profile_keys);
}

std::string TrackerCsvContent(const TrackerTable& table) {
  // The Serial header is written as it stands, without going through AppendCsvField.
  std::string out(kSerialColumn);
  for (const std::string& column : table.columns) {
    out += ';';
    AppendCsvField(out, column);
  }
  out += "\r\n";
  for (const auto& [serial, row] : table.rows) {
    char number[16];
    // Five digits with leading zeros cover serials of 1 to 99999: 42 is written "00042", which
    // Serial reads back as 42.
    std::snprintf(number, sizeof number, "%05d", static_cast<int>(serial));
    out += number;
    for (const std::string& column : table.columns) {
      out += ';';
      // A column the row has no value for leaves its field empty, keeping the row's field count
      // equal to the header's.
      if (const auto value = row.values.find(column); value != row.values.end()) {
        AppendCsvField(out, value->second.view());
      }
    }
    out += "\r\n";
  }
  return out;
}

bool SaveTrackerCsv(const std::filesystem::path& path, const TrackerTable& table) {
  // False when the atomic write reports a failure.
  return files::WriteFileAtomically(path, TrackerCsvContent(table));
}

}  // namespace pelicon::fleet
