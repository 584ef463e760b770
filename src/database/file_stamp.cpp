#include "database/file_stamp.h"

#include <string>
#include <system_error>

#include "files/atomic_file.h"

namespace pelicon::database {

FileStamp ReadFileStamp(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return FileStamp{.path = path};
  std::string content;
  if (std::filesystem::is_regular_file(path, error) && files::ReadWholeFile(path, &content)) {
    ContentHash hash;
    hash.Add(content);
    return StampOf(path, hash);
  }
  return FileStamp{.path = path, .exists = true};
}

FileStamp StampOf(const std::filesystem::path& path, const ContentHash& hash) {
  std::error_code error;
  return FileStamp{.path = path,
                   .exists = true,
                   .size = hash.size(),
                   .time = std::filesystem::last_write_time(path, error),
                   .hash = hash.value()};
}

}  // namespace pelicon::database
