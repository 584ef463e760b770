/*
 * Splits CSV text into records, guesses a text's separator and writes fields with quoting.
 * Splitter walks the text once with a position and a line counter. Run reads fields while a
 * separator follows, then ends the line and starts the next record. The first error stops the
 * split and drops every record, so a result holds either records or an error. Field reads one
 * unquoted or quoted field and leaves the separator or line end for Run.
 */
#include "fleet/csv_fields.h"

#include <algorithm>

#include "fleet/line_message.h"
#include "text/cp1251.h"

namespace pelicon::fleet {
namespace {

class Splitter {
 public:
  Splitter(std::string_view text, char separator) : text_(text), separator_(separator) {}

  CsvSplit Run() {
    // A text that ends with a line break gives no empty record after it: "a\n" is one record.
    while (pos_ < text_.size() && result_.error.empty()) {
      CsvRecord record;
      record.line = line_;
      do {
        // A record has at least one field, so an empty line in the middle gives one empty field.
        record.fields.push_back(Field());
      } while (result_.error.empty() && Take(separator_));
      if (!result_.error.empty()) break;
      EndLine();
      result_.records.push_back(std::move(record));
    }
    if (!result_.error.empty()) result_.records.clear();
    return std::move(result_);
  }

 private:
  bool AtLineEnd() const {
    if (pos_ >= text_.size()) return true;
    if (text_[pos_] == '\n') return true;
    // A lone CR inside a line is data; only a CR before LF or at the very end of the text ends a
    // line.
    return text_[pos_] == '\r' && (pos_ + 1 == text_.size() || text_[pos_ + 1] == '\n');
  }

  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  void EndLine() {
    Take('\r');
    // Lines are counted on LF only.
    if (Take('\n')) ++line_;
  }

  std::string Field() {
    std::string field;
    if (!Take('"')) {
      while (!AtLineEnd() && text_[pos_] != separator_) field += text_[pos_++];
      return field;
    }
    // The line of the opening quote is kept so that an unclosed quote is reported where it began.
    const std::size_t opened = line_;
    for (;;) {
      if (pos_ >= text_.size()) {
        Fail(opened, "кавычка открыта и не закрыта до конца файла");
        return field;
      }
      const char c = text_[pos_++];
      if (c == '"') {
        // A doubled quote falls through and appends one quote: "a""b" gives a"b.
        if (!Take('"')) break;
      } else if (c == '\n') {
        // A line break inside quotes stays in the field and still advances the line count.
        ++line_;
      }
      field += c;
    }
    // Text after the closing quote, as in "ab"x, fails the whole split.
    if (!AtLineEnd() && text_[pos_] != separator_) {
      Fail(line_, "после закрывающей кавычки должен идти разделитель или конец строки");
    }
    return field;
  }

  void Fail(std::size_t line, std::string_view what) {
    result_.error_line = line;
    result_.error = LineMessage(line, text::Cp1251(what));
  }

  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  CsvSplit result_;
};

bool NeedsQuotes(std::string_view value) {
  // Both separators are quoted whichever one the text uses.
  return value.find_first_of(";,\"\r\n") != std::string_view::npos;
}

}  // namespace

char DetectSeparator(std::string_view text) {
  bool quoted = false;
  // Leading line breaks are skipped; a text of nothing else gives npos, clamped to the size, so
  // the loop is empty and ";" is returned.
  for (const char c : text.substr(std::min(text.find_first_not_of("\r\n"), text.size()))) {
    // A doubled quote toggles twice, leaving the state as it was.
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ';' || c == ',')) return c;
    if (!quoted && (c == '\n' || c == '\r')) break;
  }
  return ';';
}

CsvSplit SplitCsv(std::string_view text, char separator) { return Splitter(text, separator).Run(); }

void AppendQuotedCsvField(std::string& out, std::string_view value) {
  out += '"';
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvField(std::string& out, std::string_view value) {
  if (NeedsQuotes(value)) {
    AppendQuotedCsvField(out, value);
  } else {
    out += value;
  }
}

}  // namespace pelicon::fleet
