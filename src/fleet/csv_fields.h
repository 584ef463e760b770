#pragma once
// The fields of CSV text (the per-tracker values, the journal): records of fields split by one
// separator, a field in double quotes when it holds the separator, a quote or a line break, a
// quote inside one doubled. Lines end with CR LF or LF. The text is bytes of a single-byte code
// page (or any encoding whose multi-byte characters never use ASCII bytes).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"

namespace pelicon::fleet {

struct CsvRecord {
  std::size_t line = 0;  // the line, from 1, where the record begins
  std::vector<std::string> fields;
};

struct CsvSplit {
  std::vector<CsvRecord> records;  // every record, empty lines included (one empty field)
  std::size_t error_line = 0;      // where the text cannot be split; 0 when it was split whole
  text::Cp1251String error;        // empty when it was split whole
};

// The separator of a text's header line, its first line that is not empty: the first ";" or ","
// outside quotes; ";" when it has none.
char DetectSeparator(std::string_view text);

// Splits the whole text. A quoted field must be closed, and followed by the separator or the end
// of its line; a quote inside an unquoted field is taken as it is.
CsvSplit SplitCsv(std::string_view text, char separator);

// Appends `value` as one field, in quotes only when it holds ";", ",", a quote, CR or LF: a
// spreadsheet that guesses either separator reads the same fields.
void AppendCsvField(std::string& out, std::string_view value);

// Appends `value` in quotes whatever it holds.
void AppendQuotedCsvField(std::string& out, std::string_view value);

}  // namespace pelicon::fleet
