// pelicon-cli db show | export | import: the records of a device database, and records added to
// one from a CSV file. The columns of the CSV file, and the keys of the JSON records, are "Serial"
// and the profile keys of the settings a record keeps (fleet/record_csv.h).

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/database_file.h"
#include "cli/output.h"
#include "database/device_list.h"
#include "database/load_database.h"
#include "database/save_database.h"
#include "fleet/record_csv.h"
#include "fleet/tracker_csv.h"

namespace pelicon::cli {
namespace {

namespace fs = std::filesystem;
using database::DeviceList;
using database::LoadCode;

// Options of the three db subcommands. show uses database and json, export writes csv, and import
// reads csv into database. Each subcommand owns its copy through a shared_ptr captured by its run
// lambda, so parsing fills it before that lambda reads it.
struct DatabaseOptions {
  std::string database;  // UTF-8
  std::string csv;       // UTF-8
  bool json = false;
};

// Loads the database at `path` whole; says why not on standard error.
std::optional<database::LoadResult> Load(const fs::path& path, DeviceList& list,
                                         const Environment& env) {
  // Anything but kLoaded is a failure. The loader's code page 1251 message goes through the
  // catalog after the path.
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
  // A partial load still succeeds and its records are still used; only the count of skipped lines
  // is reported.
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
  // The first row is the header: Serial, then the record columns in fleet's order. Each later row
  // and JSON object uses the same order, so cells[c] belongs to columns[c].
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
  // Only one form is printed: a JSON array of objects, or aligned columns headed by the header
  // row.
  env.out << (options.json ? JsonText(json) : Columns(rows));
  return ExitCode::kSuccess;
}

ExitCode RunExport(const DatabaseOptions& options, const Environment& env) {
  DeviceList list;
  if (!LoadToShow(PathFromUtf8(options.database), list, env)) return ExitCode::kBadInput;
  const fs::path out = PathFromUtf8(options.csv);
  // The whole loaded list is written. A failed write is reported with the output path and counts
  // as bad input.
  if (!fleet::SaveTrackerCsv(out, fleet::RecordTable(list))) {
    env.Error(env.tr(Msg::kNotWritten, {PathText(out)}));
    return ExitCode::kBadInput;
  }
  env.out << env.tr(Msg::kExported, {std::to_string(list.Count())}) << '\n';
  return ExitCode::kSuccess;
}

ExitCode RunImport(const DatabaseOptions& options, const Environment& env) {
  const fs::path csv = PathFromUtf8(options.csv);
  // The CSV is read and checked against the record columns before the database is opened, so a bad
  // file never touches it.
  const fleet::TrackerCsvResult table = fleet::LoadTrackerCsv(csv, fleet::RecordColumns());
  if (!table.Ok()) {
    env.Error(PathText(csv) + ": " + env.tr(table.error));
    return ExitCode::kBadInput;
  }
  DatabaseFile file;
  if (!file.Open(PathFromUtf8(options.database), env)) return ExitCode::kBadInput;
  fleet::RecordImport imported;
  // imported is filled inside the callback so that its counts and error can still be read after
  // Change returns. A false from the callback shows up below as an empty result and is reported as
  // an import failure.
  const std::optional<database::SaveResult> saved = file.Change([&](DeviceList& list) {
    imported = fleet::ImportRecords(table.table, list);
    return imported.Ok();
  });
  if (!saved) {
    env.Error(PathText(csv) + ": " + env.tr(imported.error));
    return ExitCode::kBadInput;
  }
  // TellSave reports on how the save went; when it returns false the command fails, even though
  // the records were imported.
  if (!TellSave(*saved, file.Path(), env)) return ExitCode::kBadInput;
  env.out << env.tr(Msg::kImported, {std::to_string(imported.added),
                                     std::to_string(imported.replaced)})
          << '\n';
  return ExitCode::kSuccess;
}

}  // namespace

void AddDatabaseCommands(CLI::App& app, Environment& env, Commands& commands) {
  CLI::App* db = NewCommand(app, "db", Msg::kDbDescription, env);
  // db alone is not a command: exactly one of show, export or import must follow it.
  db->require_subcommand(1);

  CLI::App* show = NewCommand(*db, "show", Msg::kDbShowDescription, env);
  auto show_options = std::make_shared<DatabaseOptions>();
  // A name without dashes is positional in CLI11, so the database file is the first argument.
  AddFileOption(*show, "FILE", show_options->database, Msg::kDbFileArgument, env)->required();
  show->add_flag("--json", show_options->json, env.tr(Msg::kJsonOption));
  // The lambda holds the options by shared_ptr but env by reference, so env must outlive the
  // commands list.
  commands.push_back({show, [show_options, &env] { return RunShow(*show_options, env); }});

  CLI::App* exporting = NewCommand(*db, "export", Msg::kDbExportDescription, env);
  auto export_options = std::make_shared<DatabaseOptions>();
  AddFileOption(*exporting, "FILE", export_options->database, Msg::kDbFileArgument, env)->required();
  AddFileOption(*exporting, "--csv", export_options->csv, Msg::kCsvOutOption, env)->required();
  commands.push_back(
      {exporting, [export_options, &env] { return RunExport(*export_options, env); }});

  CLI::App* importing = NewCommand(*db, "import", Msg::kDbImportDescription, env);
  auto import_options = std::make_shared<DatabaseOptions>();
  AddFileOption(*importing, "CSV", import_options->csv, Msg::kCsvInArgument, env)->required();
  AddFileOption(*importing, "--db", import_options->database, Msg::kDbOption, env)->required();
  commands.push_back(
      {importing, [import_options, &env] { return RunImport(*import_options, env); }});
}

}  // namespace pelicon::cli
