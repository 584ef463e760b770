#include "database/load_database.h"

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "database/record_fields.h"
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
};

template <std::size_t N>
std::string_view Extract(std::string_view line, std::string_view key, std::size_t minimum_length,
                         char (&value)[N]) {
  value[0] = '\0';
  return ExtractField(line, key, minimum_length, N, value) > 0 ? std::string_view(value)
                                                               : std::string_view();
}

// A period holds at most 6 characters; anything that does not begin with a number is 0.
std::int32_t ExtractPeriod(std::string_view line, std::string_view key) {
  char value[7];
  return text::ReadLeadingInteger(Extract(line, key, 0, value)).value_or(0);
}

// Stores the record of one line, unless the line has no serial number, the serial number 0 or an
// empty password.
void StoreLine(std::string_view line, DeviceList& list) {
  const std::optional<std::int32_t> serial = text::ReadLeadingInteger(line);
  if (!serial || *serial == 0) return;
  char password[9], pin[5], apn[41], apn_password[31], apn_user[31], ip[21], port[7],
      telephone[21], ussd[11];
  RecordValues values;
  values.SerialNumber = *serial;
  values.ServerPassword = Extract(line, "PASSWORD=", 8, password);
  if (values.ServerPassword.empty()) return;
  values.Pin = Extract(line, "PIN=", 0, pin);
  values.ApnName = Extract(line, "APNAPN=", 0, apn);
  values.ApnPassword = Extract(line, "APNPWD=", 0, apn_password);
  values.ApnUser = Extract(line, "APNUSR=", 0, apn_user);
  values.ServerIp = Extract(line, "IP=", 0, ip);
  values.ServerPort = Extract(line, "PORT=", 0, port);
  values.TelNumber = Extract(line, "TELNUM=", 0, telephone);
  values.UssdCode = Extract(line, "USSD=", 0, ussd);
  values.PeriodWrite = ExtractPeriod(line, "PERIODWR=");
  values.PeriodSend = ExtractPeriod(line, "PERIODSEND=");
  // At most 1024 lines are read into a cleared list, so there is always room.
  list.PutRecord(values);
}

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
  for (std::int32_t i = 0; i < *count && i < static_cast<std::int32_t>(DeviceList::kCapacity);
       ++i) {
    StoreLine(reader.ReadLine(), list);
  }
  return {LoadCode::kLoaded, {}};
}

}  // namespace pelicon::database
