// pelicon-cli write: a profile, and each tracker's row of a per-tracker values file, written to one
// tracker or to every attached tracker at the same time, each checked by reading it back, recorded
// in the database and the journal: the fleet job of the window's line mode (fleet/fleet_job.h).

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "cli/attached_devices.h"
#include "cli/commands.h"
#include "cli/database_file.h"
#include "cli/database_recorder.h"
#include "cli/output.h"
#include "cli/tracker_jobs.h"
#include "fleet/journal.h"
#include "fleet/profile.h"
#include "fleet/tracker_values.h"

namespace pelicon::cli {
namespace {

struct WriteOptions {
  std::string profile;  // UTF-8 file names
  std::string csv;
  std::optional<std::int32_t> serial;
  bool all = false;
  std::string database;
  bool no_check = false;
  std::string journal;
};

// What the command works from, each file read and judged before any tracker is touched.
struct WriteInput {
  fleet::Profile profile;
  std::optional<fleet::TrackerTable> trackers;
  std::unique_ptr<DatabaseFile> database;
  std::optional<fleet::Journal> journal;
};

// Reads every file the command names; false after saying on standard error what is wrong.
bool ReadInput(const WriteOptions& options, const Environment& env, WriteInput& input) {
  const auto profile_path = PathFromUtf8(options.profile);
  const fleet::ProfileResult profile = fleet::LoadProfile(profile_path);
  if (!profile.Ok()) {
    env.Error(PathText(profile_path) + ": " + env.tr(profile.error));
    return false;
  }
  input.profile = profile.profile;
  if (!options.csv.empty()) {
    const auto csv_path = PathFromUtf8(options.csv);
    fleet::TrackerCsvResult table = fleet::LoadTrackerValues(csv_path);
    if (!table.Ok()) {
      env.Error(PathText(csv_path) + ": " + env.tr(table.error));
      return false;
    }
    input.trackers = std::move(table.table);
  }
  if (!options.database.empty()) {
    input.database = std::make_unique<DatabaseFile>();
    if (!input.database->Open(PathFromUtf8(options.database), env)) return false;
  }
  if (!options.journal.empty()) {
    input.journal.emplace(PathFromUtf8(options.journal));
  } else if (input.database) {
    input.journal.emplace(fleet::JournalPath(input.database->Path()));
  }
  return true;
}

// The trackers to write: every one attached (--all), or the one chosen as read chooses it.
std::optional<std::vector<const AttachedDevice*>> Trackers(
    const std::vector<AttachedDevice>& devices, const WriteOptions& options,
    const Environment& env, ExitCode& failure) {
  std::vector<const AttachedDevice*> trackers;
  if (!options.all) {
    const ChosenTracker chosen = ChooseTracker(devices, options.serial, env);
    failure = chosen.failure;
    if (!chosen.tracker) return std::nullopt;
    trackers.push_back(chosen.tracker);
    return trackers;
  }
  for (const AttachedDevice& device : devices) {
    if (device.verdict == Verdict::kTracker) trackers.push_back(&device);
  }
  if (trackers.empty()) {
    env.Error(env.tr(Msg::kNoTracker));
    failure = ExitCode::kNoTracker;
    return std::nullopt;
  }
  std::ranges::sort(trackers, {}, &AttachedDevice::serial);
  return trackers;
}

// The tracker's result: a line on standard output when it was configured, an error line when not;
// then what did not reach the database or the journal. True when all went well.
bool TellOutcome(const fleet::JobOutcome& outcome, const Environment& env) {
  const std::string serial = SerialText(outcome.serial);
  bool ok = outcome.Ok();
  if (outcome.result == fleet::JobResult::kCheckFailed && outcome.check) {
    // Every difference, not the few a status line has room for.
    const text::Cp1251String verdict =
        fleet::CheckVerdict(*outcome.check, std::numeric_limits<std::size_t>::max());
    env.Error(env.tr(Msg::kWriteFailed, {serial, env.tr(verdict)}));
  } else if (!ok) {
    env.Error(env.tr(Msg::kWriteFailed, {serial, env.tr(outcome.why)}));
  } else {
    std::string line = env.tr(outcome.why);
    if (outcome.check) line += "; " + env.tr(fleet::CheckVerdict(*outcome.check));
    env.out << env.tr(Msg::kWritten, {serial, line}) << '\n';
  }
  if (!outcome.not_recorded.empty()) {
    env.Error(env.tr(Msg::kNotRecorded, {serial, env.tr(outcome.not_recorded)}));
    ok = false;
  }
  if (!outcome.journal_problem.empty()) {
    env.Error(env.tr(Msg::kNotJournalled, {serial, env.tr(outcome.journal_problem)}));
    ok = false;
  }
  return ok;
}

ExitCode RunWrite(const WriteOptions& options, const Environment& env) {
  WriteInput input;
  if (!ReadInput(options, env, input)) return ExitCode::kBadInput;

  const auto bus = env.make_bus();
  const std::vector<AttachedDevice> devices = ListAttached(*bus, false);
  ExitCode failure = ExitCode::kSuccess;
  const auto trackers = Trackers(devices, options, env, failure);
  if (!trackers) return failure;

  const fleet::JobSettings settings = {
      .profile = &input.profile,
      .trackers = input.trackers ? &*input.trackers : nullptr,
      .verify = !options.no_check,
      .journal = input.journal ? &*input.journal : nullptr,
  };
  DatabaseRecorder recorder(input.database.get());
  const auto progress = MakeProgress(env.terminal && !env.quiet, env.err, env.tr);
  const std::vector<fleet::JobOutcome> outcomes =
      ConfigureTrackers(*trackers, settings, recorder, env, *progress);
  progress->Finish();

  bool all_ok = true;
  for (const fleet::JobOutcome& outcome : outcomes) all_ok = TellOutcome(outcome, env) && all_ok;
  return all_ok ? ExitCode::kSuccess : ExitCode::kTrackerFailed;
}

}  // namespace

void AddWriteCommand(CLI::App& app, Environment& env, Commands& commands) {
  CLI::App* write = NewCommand(app, "write", Msg::kWriteDescription, env);
  auto options = std::make_shared<WriteOptions>();
  AddFileOption(*write, "--profile", options->profile, Msg::kProfileOption, env)->required();
  AddFileOption(*write, "--csv", options->csv, Msg::kCsvOption, env);
  CLI::Option* serial = AddSerialOption(*write, options->serial, env);
  write->add_flag("--all", options->all, env.tr(Msg::kAllOption))->excludes(serial);
  AddFileOption(*write, "--db", options->database, Msg::kWriteDbOption, env);
  write->add_flag("--no-check", options->no_check, env.tr(Msg::kNoCheckOption));
  AddFileOption(*write, "--journal", options->journal, Msg::kJournalOption, env);
  commands.push_back({write, [options, &env] { return RunWrite(*options, env); }});
}

}  // namespace pelicon::cli
