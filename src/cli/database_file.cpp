/*
 * Opens a database file, keeping its records and the stamp of what was read, and saves each change
 * through a merging save; TellSave reports a save's outcome on standard error.
 */
#include "cli/database_file.h"

#include <system_error>

#include "cli/output.h"
#include "database/load_database.h"

namespace pelicon::cli {

bool DatabaseFile::Open(const std::filesystem::path& path, const Environment& env) {
  path_ = path;
  std::error_code error;
  // A path that does not exist, checked without following a link, starts an empty list, but its
  // stamp is still taken for the later merging save.
  if (std::filesystem::symlink_status(path, error).type() ==
      std::filesystem::file_type::not_found) {
    seen_ = database::ReadFileStamp(path);
    return true;
  }
  const database::LoadResult loaded = database::LoadDatabase(path, list_);
  if (loaded.code != database::LoadCode::kLoaded) {
    env.Error(PathText(path) + ": " + env.tr(loaded.message));
    return false;
  }
  if (loaded.unread_lines > 0) {
    env.Error(
        env.tr(Msg::kUnreadLinesKept, {PathText(path), std::to_string(loaded.unread_lines)}));
    return false;
  }
  seen_ = loaded.stamp;
  return true;
}

std::optional<database::SaveResult> DatabaseFile::Change(
    const std::function<bool(database::DeviceList&)>& change) {
  // The lock makes the change and the save one step when trackers record from several threads.
  const std::lock_guard lock(mutex_);
  if (!change(list_)) return std::nullopt;
  const text::Cp1251String shown_name = text::Utf8ToCp1251(PathText(path_.filename())).bytes;
  return database::SaveDatabaseMerging(list_, path_, shown_name, seen_);
}

bool TellSave(const database::SaveResult& saved, const std::filesystem::path& path,
              const Environment& env) {
  if (saved.merged) env.Error(env.tr(Msg::kMerged, {PathText(path)}));
  for (const std::int32_t serial : saved.left_out) {
    env.Error(env.tr(Msg::kLeftOut, {PathText(path), SerialText(serial)}));
  }
  if (saved.code != database::SaveCode::kSaved) {
    env.Error(PathText(path) + ": " + env.tr(saved.message));
    return false;
  }
  // A file that was written but left some serials out still counts as a failure.
  return saved.left_out.empty();
}

}  // namespace pelicon::cli
