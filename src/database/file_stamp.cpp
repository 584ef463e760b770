/*
 * Builds file stamps. ReadFileStamp reads the whole file, hashes it and passes to StampOf, which
 * adds the size counted by the hash and the last write time.
 */
#include "database/file_stamp.h"

#include <string>
#include <system_error>

#include "files/regular_file.h"

namespace pelicon::database {

FileStamp ReadFileStamp(const std::filesystem::path& path) {
  std::string content;
  switch (files::ReadWholeFile(path, &content)) {
    case files::ReadStatus::kRead: {
      ContentHash hash;
      hash.Add(content);
      return StampOf(path, hash);
    }
    case files::ReadStatus::kMissing:
      return FileStamp{.path = path};
    case files::ReadStatus::kNotRegular:
    case files::ReadStatus::kFailed:
      break;
  }
  // An unreadable file has exists set but size and hash left at 0, so its stamp differs from that
  // of a readable file.
  return FileStamp{.path = path, .exists = true};
}

FileStamp StampOf(const std::filesystem::path& path, const ContentHash& hash) {
  // With an error_code, a failed time query does not throw and yields file_time_type::min().
  std::error_code error;
  return FileStamp{.path = path,
                   .exists = true,
                   .size = hash.size(),
                   .time = std::filesystem::last_write_time(path, error),
                   .hash = hash.value()};
}

}  // namespace pelicon::database
