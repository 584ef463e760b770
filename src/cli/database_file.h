#pragma once
// A database file that a command adds records to (db import, write --db): its records as the file
// holds them (none when there is no file yet), saved whole after each change without dropping what
// another program saved meanwhile. Several trackers may record at the same time: each record and
// its save are one step under a lock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/environment.h"
#include "database/device_list.h"
#include "database/file_stamp.h"
#include "database/save_database.h"

namespace pelicon::cli {

class DatabaseFile {
 public:
  // Reads the file at `path`; a missing file is an empty database. False after saying why on
  // standard error: a file that is no database, or one with lines the program does not understand
  // (a save would lose them; the window asks first, and nobody can be asked here).
  bool Open(const std::filesystem::path& path, const Environment& env);

  const std::filesystem::path& Path() const { return path_; }

  // Changes the records with `change` and saves the file, in one step; nothing when `change`
  // says it changed nothing (false), and the file is left alone.
  std::optional<database::SaveResult> Change(
      const std::function<bool(database::DeviceList&)>& change);

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  database::DeviceList list_;
  database::FileStamp seen_;
};

// The lines a save leaves on standard error: another program's records merged, records that found
// no room, a file not written. True when the file was written with every record.
bool TellSave(const database::SaveResult& saved, const std::filesystem::path& path,
              const Environment& env);

}  // namespace pelicon::cli
