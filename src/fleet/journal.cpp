/*
 * Keeps the operations journal, a semicolon-separated CSV file beside the database with one line
 * per read, write or check. JournalLine builds a line from the time, the zero-padded serial, the
 * firmware, the operation name, the outcome and the changes. Texts are flattened to one line and
 * quoted only when needed, while the changes field is always quoted. Journal::Append takes the
 * time from its clock function and appends the line through AppendToFile, passing the heading
 * along. A failure returns a message naming the file and the reason.
 */
#include "fleet/journal.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "files/append_file.h"
#include "files/companion_path.h"
#include "fleet/csv_fields.h"
#include "fleet/file_text.h"
#include "text/cp1251.h"

namespace pelicon::fleet {
namespace {

// A text of the journal on one line: every line break (CR LF, LF or CR) becomes a blank.
std::string OneLine(const text::Cp1251String& cp1251) {
  const std::string_view text = cp1251.view();
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // CR LF becomes one blank: the CR is skipped and the LF turns into the blank, so "a\r\nb"
    // gives "a b".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += c == '\r' || c == '\n' ? ' ' : c;
  }
  return line;
}

text::Cp1251String OperationName(JournalOperation operation) {
  switch (operation) {
    case JournalOperation::kRead:
      return text::Cp1251("чтение");
    case JournalOperation::kWrite:
      return text::Cp1251("запись");
    case JournalOperation::kCheck:
      return text::Cp1251("проверка");
  }
  return {};
}

std::string ShownValue(const SettingChange& change, const text::Cp1251String& value) {
  // A masked setting shows kMaskedValue for both its old and its new value.
  return change.secrecy == Secrecy::kShown ? OneLine(value) : std::string(kMaskedValue);
}

std::string ChangesText(const std::vector<SettingChange>& changes) {
  std::string out;
  for (const SettingChange& change : changes) {
    if (!out.empty()) out += ", ";
    out += OneLine(change.name);
    // The result reads like "name: old -> new, other: old -> new".
    out += ": ";
    out += ShownValue(change, change.old_value);
    out += " -> ";
    out += ShownValue(change, change.new_value);
  }
  return out;
}

text::Cp1251String Reason(files::AppendStatus status) {
  switch (status) {
    case files::AppendStatus::kAppended:
      return {};
    case files::AppendStatus::kNoFolder:
      return text::Cp1251("нет папки");
    case files::AppendStatus::kNotRegular:
      return text::Cp1251("это не файл");
    case files::AppendStatus::kFailed:
      break;
  }
  return text::Cp1251("запись не удалась (нет места на диске, нет прав или файл занят)");
}

}  // namespace

std::filesystem::path JournalPath(const std::filesystem::path& database_path) {
  return files::CompanionPath(database_path, "-journal.csv");
}

std::string JournalHeading() {
  return text::Cp1251("Дата и время;Серийный номер;Прошивка;Операция;Результат;Изменения\r\n")
      .bytes();
}

std::string JournalLine(const LocalTime& time, const JournalEntry& entry) {
  char serial[16];
  // Serial 42 gives "00042"; a serial of more than five digits prints in full.
  std::snprintf(serial, sizeof serial, "%05d", static_cast<int>(entry.serial));
  std::string line = FormatLocalTime(time);
  line += ';';
  line += serial;
  line += ';';
  AppendCsvField(line, OneLine(entry.firmware));
  line += ';';
  // Operation names hold no separator, so they are appended without the quoting check.
  line += OperationName(entry.operation).bytes();
  line += ';';
  AppendCsvField(line, OneLine(entry.outcome));
  line += ';';
  // The changes field is always quoted, since it joins entries with commas; with no changes the
  // last field stays empty.
  if (!entry.changes.empty()) AppendQuotedCsvField(line, ChangesText(entry.changes));
  // Every line ends with CR LF, as the heading does.
  line += "\r\n";
  return line;
}

Journal::Journal(std::filesystem::path path, LocalTimeSource now)
    : path_(std::move(path)), now_(std::move(now)) {}

JournalAppend Journal::Append(const JournalEntry& entry) const {
  const files::AppendStatus status =
      files::AppendToFile(path_, JournalLine(now_(), entry), JournalHeading());
  // A success carries an empty message.
  if (status == files::AppendStatus::kAppended) return {true, {}};
  return {false, text::Cp1251("Не удалось дописать журнал «") + FileNameText(path_) +
                     text::Cp1251("»: ") + Reason(status)};
}

}  // namespace pelicon::fleet
