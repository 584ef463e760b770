#pragma once
// Writing the device list to the database file and, beside it, the server-password file.

#include <filesystem>
#include <string>
#include <string_view>

#include "database/device_list.h"

namespace pelicon::database {

enum class SaveCode {
  kSaved,
  kNoFileChosen,              // nothing was written
  kDatabaseNotWritten,        // nothing was written; both old files are as they were
  kServerPasswordNotWritten,  // the database file was written; the old server-password file stays
};

struct SaveResult {
  SaveCode code;
  std::string message;  // code page 1251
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
                        std::string_view shown_name);

}  // namespace pelicon::database
