#include "database/save_database.h"

#include <cstdio>

#include "database/device_record.h"
#include "files/atomic_file.h"
#include "text/cp1251.h"

namespace pelicon::database {
namespace {

// printf's "%d" or "%05d" of a number.
std::string Number(const char* format, std::int32_t value) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, format, static_cast<int>(value));
  return std::string(digits, static_cast<std::size_t>(length));
}

std::string Heading(const DeviceList& list) {
  return "Quorvanta database 1.3\r\n" + Number("%d", static_cast<std::int32_t>(list.Count())) +
         " records\r\n";
}

void AppendRecordLine(std::string& out, const DeviceRecord& r) {
  out += Number("%05d", r.SerialNumber);
  out += ":\tPASSWORD=";
  out += FieldText(r.ServerPassword);
  out += ";\tTELNUM=";
  out += FieldText(r.TelNumber);
  out += ";\tPIN=";
  out += FieldText(r.Pin);
  out += ";\tPERIODWR=";
  out += Number("%d", r.PeriodWrite);
  out += ";\tPERIODSEND=";
  out += Number("%d", r.PeriodSend);
  out += ";\tAPNAPN=";
  out += FieldText(r.ApnName);
  out += ";\tAPNUSR=";
  out += FieldText(r.ApnUser);
  out += ";\tAPNPWD=";
  out += FieldText(r.ApnPassword);
  out += ";\tIP=";
  out += FieldText(r.ServerIp);
  out += ";\tPORT=";
  out += FieldText(r.ServerPort);
  out += ";\tUSSD=";
  out += FieldText(r.UssdCode);
  out += "\r\n";
}

SaveResult Outcome(SaveCode code, std::string_view message) {
  return {code, text::Cp1251(message)};
}

}  // namespace

std::filesystem::path ServerPasswordPath(const std::filesystem::path& database_path) {
  using Native = std::filesystem::path::string_type;
  Native name = database_path.filename().native();
  const auto dot = name.rfind(std::filesystem::path::value_type('.'));
  if (dot != Native::npos) name.erase(dot);
  name += std::filesystem::path("-srv.qvt").native();
  return std::filesystem::path(database_path).replace_filename(name);
}

std::string DatabaseFileContent(const DeviceList& list) {
  std::string out = Heading(list);
  for (std::uint32_t i = 0; i < list.Count(); ++i) AppendRecordLine(out, list.At(i));
  return out;
}

std::string ServerPasswordFileContent(const DeviceList& list) {
  std::string out = Heading(list);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const DeviceRecord& r = list.At(i);
    out += Number("%05d", r.SerialNumber);
    out += ":\tPASSWORD=";
    out += FieldText(r.ServerPassword);
    out += ";\r\n";
  }
  return out;
}

SaveResult SaveDatabase(const DeviceList& list, const std::filesystem::path& path,
                        std::string_view shown_name) {
  if (shown_name.empty()) return Outcome(SaveCode::kNoFileChosen, "Файл srv не сохранён");
  if (!path.has_filename() || !files::WriteFileAtomically(path, DatabaseFileContent(list))) {
    return Outcome(SaveCode::kDatabaseNotWritten, "Ошибка сохранения файла");
  }
  // The server-password file holds nothing but passwords: made anew, only its owner may read it.
  if (!files::WriteFileAtomically(ServerPasswordPath(path), ServerPasswordFileContent(list),
                                  {.owner_only_when_new = true})) {
    return Outcome(SaveCode::kServerPasswordNotWritten, "Ошибка сохранения файла srv");
  }
  return {SaveCode::kSaved,
          text::Cp1251("Файл ") + std::string(shown_name) + text::Cp1251(" успешно сохранён")};
}

}  // namespace pelicon::database
