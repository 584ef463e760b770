/*
 * Turns device records into per-tracker table rows and back. TextsOf reads a record through the
 * field list kRecordLine, taking each field's text member, or its number member written in
 * decimal. RecordColumns, RecordCells and RecordTable all follow that order, so column f always
 * holds field f. ImportRecords works in two passes. First it merges every row with the record it
 * replaces, checks it with Fault and counts it against the list's free room. Only when all rows
 * pass does Store write them, so a refused import leaves the list as it was.
 */
#include "fleet/record_csv.h"

#include <array>
#include <optional>
#include <string>

#include "config/settings_table.h"
#include "database/record_layout.h"
#include "fleet/line_message.h"
#include "text/integer_text.h"

namespace pelicon::fleet {
namespace {

using database::kRecordLine;
using database::RecordField;

// The values of one record as texts, in the order of kRecordLine (a period in decimal).
using RecordTexts = std::array<std::string, kRecordLine.size()>;

// A field's column name is the profile key its setting is declared with.
std::string_view ColumnOf(const RecordField& field) {
  return config::Declaration(field.setting).profile_key.key;
}

RecordTexts TextsOf(const database::DeviceRecord& record) {
  const database::RecordValues values = database::ValuesOf(record);
  RecordTexts texts;
  for (std::size_t i = 0; i < kRecordLine.size(); ++i) {
    const RecordField& field = kRecordLine[i];
    // Each field has a text or a number member pointer; a null text pointer means the value is the
    // number, written in decimal, so 30 becomes "30".
    texts[i] = field.text != nullptr ? std::string(values.*field.text)
                                     : std::to_string(values.*field.number);
  }
  return texts;
}

text::Cp1251String Quoted(std::string_view cp1251) {
  // Puts a text in guillemets, as the messages show values.
  return text::Cp1251("«") + text::Cp1251String(cp1251) + text::Cp1251("»");
}

// What is wrong with the values of a record, if anything.
std::optional<text::Cp1251String> Fault(const RecordTexts& texts) {
  for (std::size_t i = 0; i < kRecordLine.size(); ++i) {
    const RecordField& field = kRecordLine[i];
    const text::Cp1251String column(ColumnOf(field));
    if (field.text != nullptr) {
      // A text may fill its field's width less one byte: with a width of 9, 8 bytes pass and a
      // ninth is refused.
      const std::size_t longest = field.width - 1;
      if (texts[i].size() > longest) {
        return column + text::Cp1251(": длиннее " + std::to_string(longest) + " знаков");
      }
      continue;
    }
    const std::int32_t largest = config::Declaration(field.setting).largest;
    const std::optional<std::int32_t> number = text::ParseInteger(texts[i]);
    // An empty or non-numeric text, or a number outside 0 to the setting's largest, ends the check
    // at this field. Fields are checked in record-line order, so only the first fault is reported.
    if (!number || *number < 0 || *number > largest) {
      return column + text::Cp1251(": ") + Quoted(texts[i]) +
             text::Cp1251(" — не число от 0 до " + std::to_string(largest));
    }
  }
  // The password check reads index 0; the static_assert stops compilation if kRecordLine puts
  // another setting first.
  static_assert(kRecordLine[0].setting == config::SettingId::kServerPassword);
  if (texts[0].empty()) {
    return text::Cp1251("нет пароля сервера (") + text::Cp1251String(ColumnOf(kRecordLine[0])) +
           text::Cp1251("): запись без него база не хранит");
  }
  return std::nullopt;
}

void Store(database::DeviceList& list, std::int32_t serial, const RecordTexts& texts) {
  // The value of the field that keeps a setting.
  const auto value = [&](config::SettingId setting) -> const std::string& {
    // Linear search by setting; every setting passed below must be in kRecordLine, or the loop
    // runs past its end.
    std::size_t i = 0;
    while (kRecordLine[i].setting != setting) ++i;
    return texts[i];
  };
  const auto text_of = [&](config::SettingId setting) {
    return text::Cp1251String(value(setting));
  };
  const auto number_of = [&](config::SettingId setting) {
    // Numbers reach here only after Fault accepted them, so ParseInteger succeeds and the 0
    // fallback is not taken.
    return text::ParseInteger(value(setting)).value_or(0);
  };
  using S = config::SettingId;
  // Every value has been checked: the record is stored unless the list is full, which the room
  // counted beforehand rules out.
  static_cast<void>(database::StoreDeviceRecord(
      list, text::Cp1251String(std::to_string(serial)), text_of(S::kPin),
      text_of(S::kServerPassword), number_of(S::kRecordingPeriod), number_of(S::kSendingPeriod),
      text_of(S::kApn), text_of(S::kApnUser), text_of(S::kApnPassword), text_of(S::kServerAddress),
      text_of(S::kServerPort), text_of(S::kPhone), text_of(S::kUssd)));
}

}  // namespace

// Serial is not among these columns; RecordTable and the CSV writer handle it apart.
std::vector<std::string_view> RecordColumns() {
  std::vector<std::string_view> columns;
  for (const RecordField& field : kRecordLine) columns.push_back(ColumnOf(field));
  return columns;
}

std::vector<text::Cp1251String> RecordCells(const database::DeviceRecord& record) {
  std::vector<text::Cp1251String> cells;
  // TextsOf returns a temporary array, so its strings are moved into the cells.
  for (std::string& text : TextsOf(record)) cells.emplace_back(std::move(text));
  return cells;
}

TrackerTable RecordTable(const database::DeviceList& list) {
  TrackerTable table;
  for (const std::string_view column : RecordColumns()) table.columns.emplace_back(column);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const database::DeviceRecord& record = list.At(i);
    const RecordTexts texts = TextsOf(record);
    TrackerRow row;
    for (std::size_t f = 0; f < kRecordLine.size(); ++f) {
      row.values.emplace(std::string(ColumnOf(kRecordLine[f])), text::Cp1251String(texts[f]));
    }
    // Rows are keyed by serial number; std::map::emplace keeps the first row if two records share
    // one.
    table.rows.emplace(record.SerialNumber, std::move(row));
  }
  return table;
}

RecordImport ImportRecords(const TrackerTable& table, database::DeviceList& list) {
  struct Prepared {
    std::int32_t serial;
    RecordTexts texts;
  };
  std::vector<Prepared> prepared;
  RecordImport result;
  // Free places left in the list, which only new serials use up. With two places free, the third
  // new serial is refused even though earlier rows passed.
  std::size_t room = database::DeviceList::kCapacity - list.Count();
  for (const auto& [serial, row] : table.rows) {
    const std::int32_t index = list.FindRecord(serial);
    // A known serial starts from its stored texts, so columns the row leaves out keep their
    // values; a new serial starts from empty texts.
    RecordTexts texts = index >= 0 ? TextsOf(list.At(static_cast<std::uint32_t>(index)))
                                   : RecordTexts{};
    // Columns the row gives overwrite the texts. A new record's missing number becomes "0" so
    // Fault accepts it; a missing text stays empty, which Fault refuses only for the server
    // password.
    for (std::size_t f = 0; f < kRecordLine.size(); ++f) {
      const auto value = row.values.find(std::string(ColumnOf(kRecordLine[f])));
      if (value != row.values.end()) {
        texts[f] = value->second.bytes();
      } else if (index < 0 && kRecordLine[f].number != nullptr) {
        texts[f] = "0";
      }
    }
    if (const std::optional<text::Cp1251String> fault = Fault(texts)) {
      // Returning here, before any Store, leaves the list untouched.
      return {.error_line = row.line, .error = LineMessage(row.line, *fault)};
    }
    if (index < 0) {
      if (room == 0) {
        return {.error_line = row.line,
                .error = LineMessage(row.line, text::Cp1251("база заполнена (" +
                                                            std::to_string(database::DeviceList::kCapacity) +
                                                            " записи)"))};
      }
      --room;
      ++result.added;
    } else {
      ++result.replaced;
    }
    prepared.push_back({serial, std::move(texts)});
  }
  // Second pass, reached only when every row passed; the room count ensures each new record fits.
  for (const Prepared& record : prepared) Store(list, record.serial, record.texts);
  return result;
}

}  // namespace pelicon::fleet
