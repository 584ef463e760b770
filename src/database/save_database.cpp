/*
 * Builds the text of the database file and of its server-password file from a device list, and
 * writes both files, the database first. Both files start with the same heading and record count.
 * Each record line is built from kRecordLine and kRecordKeys in their order, which is the written
 * form that RecordFields recognises. SaveDatabaseMerging wraps the plain save: it compares the
 * file's stamp with the one seen at the last read or write, and calls MergeChanges when another
 * program has changed the file. Afterwards it updates `seen` and clears the list's changes.
 */
#include "database/save_database.h"

#include <cstdio>

#include "database/device_record.h"
#include "database/load_database.h"
#include "database/merge_changes.h"
#include "database/record_layout.h"
#include "files/atomic_file.h"
#include "text/cp1251.h"

namespace pelicon::database {
namespace {

// printf's "%d" or "%05d" of a number.
std::string Number(const char* format, std::int32_t value) {
  // Sixteen bytes hold any int in either format: "-2147483648" is 11 characters plus the
  // terminator, so the length snprintf returns always fits the buffer.
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, format, static_cast<int>(value));
  return std::string(digits, static_cast<std::size_t>(length));
}

std::string Heading(const DeviceList& list) {
  // For a list of 3 records the count line is "3 records". Every line of both files ends in CR LF.
  return "Quorvanta database 1.3\r\n" + Number("%d", static_cast<std::int32_t>(list.Count())) +
         " records\r\n";
}

// "00012:", then every field as "KEY=value", a ";" and a tab between them.
void AppendRecordLine(std::string& out, const DeviceRecord& r) {
  const RecordValues values = ValuesOf(r);
  // %05d pads to five digits, so serial 12 gives "00012"; a longer serial keeps all its digits.
  out += Number("%05d", r.SerialNumber);
  out += ":\t";
  for (std::size_t i = 0; i < kRecordLine.size(); ++i) {
    const RecordField& field = kRecordLine[i];
    // The separator goes only between fields, so the last value ends the line with no ";".
    if (i > 0) out += ";\t";
    out += kRecordKeys[i];
    if (field.text != nullptr) {
      out += values.*field.text;
    } else {
      // A number field is written as decimal text, so a period of 60 is written as "60".
      out += Number("%d", values.*field.number);
    }
  }
  out += "\r\n";
}

SaveResult Outcome(SaveCode code, std::string_view message) {
  return {code, text::Cp1251(message)};
}

// Writes the database file with `content` (the content of `list`), then the server-password file.
SaveResult WriteBothFiles(const DeviceList& list, std::string_view content,
                          const std::filesystem::path& path, const text::Cp1251String& shown_name) {
  // This check comes before any write, so when no file is chosen both files stay untouched.
  if (shown_name.empty()) return Outcome(SaveCode::kNoFileChosen, "Файл srv не сохранён");
  // A path without a file name is refused before writing. The server-password file is written only
  // after the database file succeeded, which is why kServerPasswordNotWritten means the database
  // file is already new.
  if (!path.has_filename() || !files::WriteFileAtomically(path, content)) {
    return Outcome(SaveCode::kDatabaseNotWritten, "Ошибка сохранения файла");
  }
  // The server-password file holds nothing but passwords: made anew, only its owner may read it.
  if (!files::WriteFileAtomically(ServerPasswordPath(path), ServerPasswordFileContent(list),
                                  {.owner_only_when_new = true})) {
    return Outcome(SaveCode::kServerPasswordNotWritten, "Ошибка сохранения файла srv");
  }
  return {SaveCode::kSaved, text::Cp1251("Файл ") + shown_name + text::Cp1251(" успешно сохранён")};
}

}  // namespace

std::filesystem::path ServerPasswordPath(const std::filesystem::path& database_path) {
  using Native = std::filesystem::path::string_type;
  Native name = database_path.filename().native();
  // Only the file name is cut at its last dot, so a dot in a folder is never reached: "cars.db"
  // gives "cars-srv.qvt", and ".db" gives "-srv.qvt".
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
    // These lines end with ";", unlike the database lines; LastValueLength strips such an ending
    // when the line is read back.
    out += ";\r\n";
  }
  return out;
}

SaveResult SaveDatabase(const DeviceList& list, const std::filesystem::path& path,
                        const text::Cp1251String& shown_name) {
  return WriteBothFiles(list, DatabaseFileContent(list), path, shown_name);
}

SaveResult SaveDatabaseMerging(DeviceList& list, const std::filesystem::path& path,
                               const text::Cp1251String& shown_name, FileStamp& seen) {
  // The same check as in WriteBothFiles, repeated so that no reading or merging happens when no
  // file is chosen.
  if (shown_name.empty()) return Outcome(SaveCode::kNoFileChosen, "Файл srv не сохранён");
  bool merged = false;
  std::vector<std::int32_t> left_out;
  // An empty stamp, or one of another path, means the file is simply overwritten without merging.
  if (!seen.path.empty() && seen.path == path) {
    const FileStamp now = ReadFileStamp(path);
    // A file that is gone, or whose stamp is unchanged, is simply written.
    if (now.exists && now != seen) {
      DeviceList on_disk;
      const LoadResult loaded = LoadDatabase(path, on_disk);
      // A file that loads only in part is refused, because merging over part of its records would
      // drop its unread lines once written.
      if (loaded.code != LoadCode::kLoaded || loaded.unread_lines > 0) {
        return Outcome(SaveCode::kChangedUnreadable,
                       "Файл " + text::Cp1251ToUtf8(shown_name) +
                           " изменён другой программой и не читается как база целиком, он не "
                           "перезаписан. Откройте его снова или выберите другой файл командой "
                           "«Сохранить как...»");
      }
      MergeResult merge = MergeChanges(on_disk, list);
      // The merged list replaces the caller's list and still carries its changes until the write
      // succeeds. `seen` takes the stamp of the file just read, so a failed write leaves it
      // matching the disk.
      list = std::move(merge.merged);
      left_out = std::move(merge.left_out);
      seen = loaded.stamp;
      merged = true;
    }
  }
  const std::string content = DatabaseFileContent(list);
  SaveResult result = WriteBothFiles(list, content, path, shown_name);
  // After kServerPasswordNotWritten the database file on disk already holds the new content, so
  // `seen` must follow it; otherwise the next save would take its own file for one changed by
  // another program.
  if (result.code == SaveCode::kSaved || result.code == SaveCode::kServerPasswordNotWritten) {
    ContentHash hash;
    hash.Add(content);
    seen = StampOf(path, hash);
  }
  // Changes are forgotten only when both files were written, so after any failure they stay marked
  // for the next save.
  if (result.code == SaveCode::kSaved) list.ForgetChanges();
  result.merged = merged;
  result.left_out = std::move(left_out);
  return result;
}

}  // namespace pelicon::database
