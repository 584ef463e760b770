#pragma once
// Reading a database file into the device list.

#include <cstdint>
#include <filesystem>
#include <string>

#include "database/device_list.h"
#include "database/file_stamp.h"
#include "text/cp1251.h"

namespace pelicon::database {

enum class LoadCode : std::int32_t {
  kLoaded = 0,
  kBadCount = 2,    // the line after the header does not begin with a number
  kBadHeader = 3,   // the file does not begin with "Quorvanta database"
  kCannotOpen = 4,  // normally: the file does not exist yet
  kNoFileName = 5,
};

struct LoadResult {
  LoadCode code;
  text::Cp1251String message;  // empty when the file was loaded
  // Lines that begin with a serial number but gave no record, other than those the file format
  // drops (serial number 0, empty password); record lines beyond the count line or beyond 1024
  // records count too. Saving the list over such a file would lose them.
  std::int32_t unread_lines = 0;
  // The file as it was read; only for a loaded file.
  FileStamp stamp = {};
};

// Whether the file exists but is not a database, so that saving over it would destroy something
// else.
inline bool IsNotADatabase(LoadCode code) {
  return code == LoadCode::kBadCount || code == LoadCode::kBadHeader;
}

// Replaces the records of `list` with those of the database file at `path`. The list is changed
// only once the header and the record count have been read. Lines with no serial number, the
// serial number 0 or an empty password are skipped; a serial number seen again replaces the
// record of its first line, in that line's place. Values are taken as the file holds them.
LoadResult LoadDatabase(const std::filesystem::path& path, DeviceList& list);

}  // namespace pelicon::database
