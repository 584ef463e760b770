#include "database/load_database.h"

#include <array>
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "database/record_fields.h"
#include "database/record_layout.h"
#include "files/regular_file.h"
#include "text/cp1251.h"
#include "text/integer_text.h"

namespace pelicon::database {
namespace {

constexpr std::string_view kHeaderText = "Quorvanta database";
constexpr std::size_t kLongestLine = 1025;
constexpr char kEndOfFile = 26;  // Ctrl-Z

// Reads a file the way a text-mode read does: every CR is dropped, and a Ctrl-Z ends the file.
// Lines are at most kLongestLine characters, the LF included; a longer line goes on as the next
// line. After the end every line is empty.
class TextReader {
 public:
  explicit TextReader(std::istream& in) : in_(in) {}

  std::string Read(std::size_t count) {
    std::string text;
    while (text.size() < count && Get()) text += last_;
    return text;
  }

  void SkipLine() {
    while (Get() && last_ != '\n') {
    }
  }

  // Whether the end of the file has been reached.
  bool Ended() const { return ended_; }

  // The hash of every byte of the file, what lies after a Ctrl-Z included.
  const ContentHash& WholeFileHash() {
    for (int c = in_.get(); c != std::char_traits<char>::eof(); c = in_.get()) {
      hash_.Add(static_cast<char>(c));
    }
    return hash_;
  }

  std::string ReadLine() {
    std::string line;
    while (line.size() < kLongestLine && Get()) {
      line += last_;
      if (last_ == '\n') break;
    }
    return line;
  }

 private:
  bool Get() {
    while (!ended_) {
      const int c = in_.get();
      if (c != std::char_traits<char>::eof()) hash_.Add(static_cast<char>(c));
      if (c == std::char_traits<char>::eof() || c == kEndOfFile) {
        ended_ = true;
      } else if (c != '\r') {
        last_ = static_cast<char>(c);
        return true;
      }
    }
    return false;
  }

  std::istream& in_;
  bool ended_ = false;
  char last_ = '\0';
  ContentHash hash_;
};

bool BeginsWithNumber(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
  return at < line.size() && line[at] >= '0' && line[at] <= '9';
}

// What a record line gives.
enum class LineKind {
  kRecord,
  kDropped,          // serial number 0 or an empty password: the file says there is no record
  kNotUnderstood,    // a serial number, but no record could be taken from the line
  kNoSerialNumber,   // not a record line at all
};

// The values of one record line, each in a buffer of its field's width.
class LineValues {
 public:
  LineKind Read(std::string_view line) {
    if (!BeginsWithNumber(line)) return LineKind::kNoSerialNumber;
    const std::optional<std::int32_t> serial = text::ReadLeadingInteger(line);
    if (!serial) return LineKind::kNotUnderstood;
    if (*serial == 0) return LineKind::kDropped;
    const RecordFields fields(line);
    values = {};
    values.SerialNumber = *serial;
    for (std::size_t i = 0; i < kRecordLine.size(); ++i) {
      const RecordField& field = kRecordLine[i];
      std::string& buffer = buffers_[i];
      buffer.assign(field.width, '\0');
      const std::int32_t length =
          fields.Extract(kRecordKeys[i], field.minimum_length, field.width, buffer.data());
      // The server password decides: without it the line is no record, empty it is dropped.
      if (field.setting == config::SettingId::kServerPassword && length <= 0) {
        return length < 0 ? LineKind::kNotUnderstood : LineKind::kDropped;
      }
      const std::string_view text =
          length > 0 ? std::string_view(buffer.data(), static_cast<std::size_t>(length))
                     : std::string_view();
      if (field.text != nullptr) {
        values.*field.text = text;
      } else {
        // A number that does not begin with one is 0.
        values.*field.number = text::ReadLeadingInteger(text).value_or(0);
      }
    }
    return LineKind::kRecord;
  }

  RecordValues values;

 private:
  std::array<std::string, kRecordLine.size()> buffers_;
};

LoadResult Failure(LoadCode code, std::string_view message) {
  return {code, text::Cp1251(message)};
}

}  // namespace

LoadResult LoadDatabase(const std::filesystem::path& path, DeviceList& list) {
  if (path.empty()) return Failure(LoadCode::kNoFileName, "Файл не открыт");
  // Only a regular file opens: a named pipe or a device would hold the program until written to.
  files::InputFile file;
  if (file.Open(path) != files::ReadStatus::kRead) {
    return Failure(LoadCode::kCannotOpen, "Ошибка открытия файла");
  }
  std::istream in(&file);
  TextReader reader(in);
  if (reader.Read(kHeaderText.size()) != kHeaderText) {
    return Failure(LoadCode::kBadHeader, "Ошибка чтения заголовка");
  }
  reader.SkipLine();
  const std::optional<std::int32_t> count = text::ReadLeadingInteger(reader.ReadLine());
  if (!count) return Failure(LoadCode::kBadCount, "Ошибка считывания числа записей");

  list.ClearDeviceList();
  LineValues line;
  std::int32_t unread_lines = 0;
  std::int32_t read = 0;
  for (; read < *count && read < static_cast<std::int32_t>(DeviceList::kCapacity); ++read) {
    switch (line.Read(reader.ReadLine())) {
      case LineKind::kRecord:
        // At most 1024 lines are read into a cleared list, so there is always room.
        list.PutRecord(line.values);
        break;
      case LineKind::kNotUnderstood:
        ++unread_lines;
        break;
      case LineKind::kDropped:
      case LineKind::kNoSerialNumber:
        break;
    }
  }
  // Record lines beyond the count (or beyond 1024) are not read, but they are not to be lost
  // without a word either.
  while (!reader.Ended()) {
    const LineKind kind = line.Read(reader.ReadLine());
    if (kind == LineKind::kRecord || kind == LineKind::kNotUnderstood) ++unread_lines;
  }
  list.ForgetChanges();
  LoadResult result{LoadCode::kLoaded, {}};
  result.unread_lines = unread_lines;
  result.stamp = StampOf(path, reader.WholeFileHash());
  return result;
}

}  // namespace pelicon::database
