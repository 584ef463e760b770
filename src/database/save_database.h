#pragma once
// Writing the device list to the database file and, beside it, the server-password file.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "database/device_list.h"
#include "database/file_stamp.h"
#include "text/cp1251.h"

namespace pelicon::database {

enum class SaveCode {
  kSaved,
  kNoFileChosen,              // nothing was written
  kDatabaseNotWritten,        // nothing was written; both old files are as they were
  kServerPasswordNotWritten,  // the database file was written; the old server-password file stays
  kChangedUnreadable,         // another program changed the file into one that cannot be read
                              // whole as a database: nothing was written
};

struct SaveResult {
  SaveCode code;
  text::Cp1251String message;
  // The file had been changed by another program, and the list now holds its records with this
  // list's changes applied over them.
  bool merged = false;
  // Serial numbers of records added to this list that found no room among the file's records.
  std::vector<std::int32_t> left_out = {};
};

// The server-password file that belongs to a database file: the extension of the file name (from
// its last ".") replaced by "-srv.qvt", or "-srv.qvt" appended to a name without one. Folders
// are never changed: "/data/db.v2/cars" gives "/data/db.v2/cars-srv.qvt".
std::filesystem::path ServerPasswordPath(const std::filesystem::path& database_path);

// The whole content of each file.
std::string DatabaseFileContent(const DeviceList& list);
std::string ServerPasswordFileContent(const DeviceList& list);

// Writes the database file at `path` and then its server-password file. Each file is replaced
// only once its new content has been written completely, so a failed save never damages the
// previous file. `shown_name` is the file name the window shows for the database; an empty one
// means that no file has been chosen, and nothing is written.
SaveResult SaveDatabase(const DeviceList& list, const std::filesystem::path& path,
                        const text::Cp1251String& shown_name);

// Saves as SaveDatabase does, without dropping what another program wrote to the database file
// since this list last read or wrote it. `seen` is the file as it was then; when it names `path`
// and the file there has changed since (size, time or content), the file is read again and this
// list's changes (ChangedSerials) are applied over its records, which become the list. Once both
// files are written the list has no unsaved changes and `seen` is the file as written.
SaveResult SaveDatabaseMerging(DeviceList& list, const std::filesystem::path& path,
                               const text::Cp1251String& shown_name, FileStamp& seen);

}  // namespace pelicon::database
