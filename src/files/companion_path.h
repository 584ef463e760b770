#pragma once
// Names of the files that belong beside another one (the server-password file and the journal of
// a database).

#include <filesystem>
#include <string_view>

namespace pelicon::files {

// The file beside `path` whose name is that of `path` with its extension (from the last ".")
// replaced by `ending`, or with `ending` appended to a name without one. Folders are never
// changed: "/data/db.v2/cars" and "-journal.csv" give "/data/db.v2/cars-journal.csv".
std::filesystem::path CompanionPath(const std::filesystem::path& path, std::string_view ending);

}  // namespace pelicon::files
