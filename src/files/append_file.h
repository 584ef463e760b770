#pragma once
// Appending one record to a file that others may append to at the same time (a journal).
//
// The file is opened for appending only (O_APPEND; FILE_APPEND_DATA on Windows), so every write
// lands at the end as it is then, whoever else writes; each record goes out in a single write, so
// records of different writers never mix within one. Appenders of this library also hold a lock on
// the file while they write, which lets the first of them put a heading before its record in an
// empty file, and lets one whose write fails part-way take its own bytes back off the end.
// Nothing else is ever truncated or rewritten.
//
// The file is opened without blocking and checked before anything is written: a named pipe, a
// device or a folder is refused at once.

#include <filesystem>
#include <string_view>

namespace pelicon::files {

enum class AppendStatus {
  kAppended,
  kNoFolder,    // the folder the file would be in does not exist
  kNotRegular,  // a named pipe, a device, a folder
  kFailed,      // it cannot be opened, locked or written (no permission, a full disk, a size limit)
};

// Appends `record` to the regular file at `path`, making the file when it is missing. When the
// file is empty, `heading` goes before the record, in the same write. Unless kAppended is returned,
// the file holds what it held before (a file made by this call stays, empty).
AppendStatus AppendToFile(const std::filesystem::path& path, std::string_view record,
                          std::string_view heading = {});

}  // namespace pelicon::files
