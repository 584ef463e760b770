// pelicon-cli db show | export | import: the records of a device database, and records added to
// one from a CSV file. The columns of the CSV file, and the keys of the JSON records, are "Serial"
// and the profile keys of the settings a record keeps (fleet/record_csv.h).

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "cli/commands.h"
#include "cli/output.h"
#include "database/device_list.h"
#include "database/file_stamp.h"
#include "database/load_database.h"
#include "database/save_database.h"
#include "fleet/record_csv.h"
#include "fleet/tracker_csv.h"

namespace pelicon::cli {
namespace {

namespace fs = std::filesystem;
using database::DeviceList;
using database::LoadCode;

struct DatabaseOptions {
  std::string database;  // UTF-8
  std::string csv;       // UTF-8
  bool json = false;
};

// Loads the database at `path` whole; says why not on standard error.
std::optional<database::LoadResult> Load(const fs::path& path, DeviceList& list,
                                         const Environment& env) {
  database::LoadResult result = database::LoadDatabase(path, list);
  if (result.code != LoadCode::kLoaded) {
    env.Error(PathText(path) + ": " + env.tr(result.message));
    return std::nullopt;
  }
  return result;
}

// Loads the database at `path` to show its records; lines it could not read are told.
bool LoadToShow(const fs::path& path, DeviceList& list, const Environment& env) {
  const std::optional<database::LoadResult> loaded = Load(path, list, env);
  if (loaded && loaded->unread_lines > 0) {
    env.Error(env.tr(Msg::kUnreadLines, {PathText(path), std::to_string(loaded->unread_lines)}));
  }
  return loaded.has_value();
}

ExitCode RunShow(const DatabaseOptions& options, const Environment& env) {
  DeviceList list;
  if (!LoadToShow(PathFromUtf8(options.database), list, env)) return ExitCode::kBadInput;
  const std::vector<std::string_view> columns = fleet::RecordColumns();
  Json json = Json::array();
  std::vector<std::vector<std::string>> rows(1, {std::string(fleet::kSerialColumn)});
  rows[0].insert(rows[0].end(), columns.begin(), columns.end());
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const database::DeviceRecord& record = list.At(i);
    const std::vector<text::Cp1251String> cells = fleet::RecordCells(record);
    Json object = {{fleet::kSerialColumn, SerialText(record.SerialNumber)}};
    std::vector<std::string> row = {SerialText(record.SerialNumber)};
    for (std::size_t c = 0; c < columns.size(); ++c) {
      object[std::string(columns[c])] = text::Cp1251ToUtf8(cells[c]);
      row.push_back(text::Cp1251ToUtf8(cells[c]));
    }
    json.push_back(std::move(object));
    rows.push_back(std::move(row));
  }
  env.out << (options.json ? JsonText(json) : Columns(rows));
  return ExitCode::kSuccess;
}

ExitCode RunExport(const DatabaseOptions& options, const Environment& env) {
  DeviceList list;
  if (!LoadToShow(PathFromUtf8(options.database), list, env)) return ExitCode::kBadInput;
  const fs::path out = PathFromUtf8(options.csv);
  if (!fleet::SaveTrackerCsv(out, fleet::RecordTable(list))) {
    env.Error(env.tr(Msg::kNotWritten, {PathText(out)}));
    return ExitCode::kBadInput;
  }
  env.out << env.tr(Msg::kExported, {std::to_string(list.Count())}) << '\n';
  return ExitCode::kSuccess;
}

// The database to import into: the file's records, or none when there is no file yet.
bool LoadForImport(const fs::path& path, DeviceList& list, database::FileStamp& seen,
                   const Environment& env) {
  std::error_code error;
  if (fs::symlink_status(path, error).type() == fs::file_type::not_found) {
    seen = database::ReadFileStamp(path);
    return true;
  }
  const std::optional<database::LoadResult> loaded = Load(path, list, env);
  if (!loaded) return false;
  if (loaded->unread_lines > 0) {
    // The window asks before such a file is replaced; here nobody can be asked.
    env.Error(
        env.tr(Msg::kUnreadLinesKept, {PathText(path), std::to_string(loaded->unread_lines)}));
    return false;
  }
  seen = loaded->stamp;
  return true;
}

ExitCode RunImport(const DatabaseOptions& options, const Environment& env) {
  const fs::path csv = PathFromUtf8(options.csv);
  const fs::path path = PathFromUtf8(options.database);
  const fleet::TrackerCsvResult table = fleet::LoadTrackerCsv(csv, fleet::RecordColumns());
  if (!table.Ok()) {
    env.Error(PathText(csv) + ": " + env.tr(table.error));
    return ExitCode::kBadInput;
  }
  DeviceList list;
  database::FileStamp seen;
  if (!LoadForImport(path, list, seen, env)) return ExitCode::kBadInput;
  const fleet::RecordImport imported = fleet::ImportRecords(table.table, list);
  if (!imported.Ok()) {
    env.Error(PathText(csv) + ": " + env.tr(imported.error));
    return ExitCode::kBadInput;
  }
  const text::Cp1251String shown_name = text::Utf8ToCp1251(PathText(path.filename())).bytes;
  const database::SaveResult saved = database::SaveDatabaseMerging(list, path, shown_name, seen);
  if (saved.merged) env.Error(env.tr(Msg::kMerged, {PathText(path)}));
  for (const std::int32_t serial : saved.left_out) {
    env.Error(env.tr(Msg::kLeftOut, {PathText(path), SerialText(serial)}));
  }
  if (saved.code != database::SaveCode::kSaved) {
    env.Error(PathText(path) + ": " + env.tr(saved.message));
    return ExitCode::kBadInput;
  }
  env.out << env.tr(Msg::kImported, {std::to_string(imported.added),
                                     std::to_string(imported.replaced)})
          << '\n';
  return saved.left_out.empty() ? ExitCode::kSuccess : ExitCode::kBadInput;
}

}  // namespace

void AddDatabaseCommands(CLI::App& app, Environment& env, Commands& commands) {
  CLI::App* db = NewCommand(app, "db", Msg::kDbDescription, env);
  db->require_subcommand(1);
  const std::string file = env.tr(Msg::kTypeFile);

  CLI::App* show = NewCommand(*db, "show", Msg::kDbShowDescription, env);
  auto show_options = std::make_shared<DatabaseOptions>();
  show->add_option("FILE", show_options->database, env.tr(Msg::kDbFileArgument))
      ->required()
      ->type_name(file);
  show->add_flag("--json", show_options->json, env.tr(Msg::kJsonOption));
  commands.push_back({show, [show_options, &env] { return RunShow(*show_options, env); }});

  CLI::App* exporting = NewCommand(*db, "export", Msg::kDbExportDescription, env);
  auto export_options = std::make_shared<DatabaseOptions>();
  exporting->add_option("FILE", export_options->database, env.tr(Msg::kDbFileArgument))
      ->required()
      ->type_name(file);
  exporting->add_option("--csv", export_options->csv, env.tr(Msg::kCsvOutOption))
      ->required()
      ->type_name(file);
  commands.push_back(
      {exporting, [export_options, &env] { return RunExport(*export_options, env); }});

  CLI::App* importing = NewCommand(*db, "import", Msg::kDbImportDescription, env);
  auto import_options = std::make_shared<DatabaseOptions>();
  importing->add_option("CSV", import_options->csv, env.tr(Msg::kCsvInArgument))
      ->required()
      ->type_name(file);
  importing->add_option("--db", import_options->database, env.tr(Msg::kDbOption))
      ->required()
      ->type_name(file);
  commands.push_back(
      {importing, [import_options, &env] { return RunImport(*import_options, env); }});
}

}  // namespace pelicon::cli
