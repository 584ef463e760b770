/*
 * Builds the list view's lines by walking kListColumns once for the header and once for each
 * record, so captions and values stay in the same column order. Each value is found through the
 * column's RecordField member pointer into the record's values.
 */
#include "database/display_lines.h"

#include <utility>

#include "database/record_layout.h"
#include "text/cp1251.h"
#include "text/integer_text.h"

namespace pelicon::database {
namespace {

// Every column starts at a tab and a blank; a tab and a blank end the line.
void AppendColumn(std::string& line, std::string_view value) {
  line += "\t ";
  line += value;
}

}  // namespace

text::Cp1251String DisplayHeader() {
  // The caption literal goes through text::Cp1251, while DisplayLine wraps its bytes as they are,
  // because record fields already hold code page 1251.
  std::string header = "\tСер. ";
  for (const ListColumn& column : kListColumns) AppendColumn(header, column.caption);
  header += "\t ";
  return text::Cp1251(header);
}

text::Cp1251String DisplayLine(const DeviceRecord& record) {
  const RecordValues values = ValuesOf(record);
  std::string line = "\t" + std::to_string(record.SerialNumber);
  for (const ListColumn& column : kListColumns) {
    const RecordField& field = FieldOf(column.setting);
    if (field.text != nullptr) {
      AppendColumn(line, values.*field.text);
    } else {
      AppendColumn(line, std::to_string(values.*field.number));
    }
  }
  line += "\t ";
  return text::Cp1251String(std::move(line));
}

std::vector<text::Cp1251String> DisplayLines(const DeviceList& list) {
  std::vector<text::Cp1251String> lines;
  // One extra slot is for the header line.
  lines.reserve(list.Count() + 1);
  lines.push_back(DisplayHeader());
  for (std::uint32_t i = 0; i < list.Count(); ++i) lines.push_back(DisplayLine(list.At(i)));
  return lines;
}

std::optional<std::int32_t> SerialOfDisplayLine(const text::Cp1251String& line) {
  return text::ReadLeadingInteger(line.view());
}

}  // namespace pelicon::database
