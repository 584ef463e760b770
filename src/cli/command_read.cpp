// pelicon-cli read: the settings of a tracker, by their profile keys.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>

#include "cli/attached_devices.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/tracker_read.h"
#include "config/setting_values.h"
#include "device/detection.h"
#include "fleet/profile.h"

namespace pelicon::cli {
namespace {

struct ReadOptions {
  std::optional<std::int32_t> serial;
  bool json = false;
  std::string profile;  // UTF-8: a profile file to save the reading in
};

std::string_view KeyOf(config::SettingId id) { return config::Declaration(id).profile_key.key; }

bool Unset(const TrackerReading& reading, config::SettingId id) {
  return std::ranges::find(reading.unset, id) != reading.unset.end();
}

// A profile of the settings a profile holds, as the tracker reported them; those it did not report
// (unset, unanswered, or not asked at its firmware version) and the operator are not given.
fleet::Profile ReadingProfile(const TrackerReading& reading) {
  fleet::Profile profile;
  for (const config::SettingId id : ShownSettings(reading)) {
    if (!Unset(reading, id)) profile.Set(id, config::GetSetting(reading.fields, id));
  }
  return profile;
}

// The reading as one JSON object: "Serial", "Firmware" and the profile key of every setting shown,
// null for a setting never set.
Json ReadingJson(const TrackerReading& reading, const AttachedDevice& tracker) {
  Json json = Json::object();
  json[std::string(KeyOf(config::SettingId::kSerialNumber))] = SerialText(tracker.serial);
  json["Firmware"] = FirmwareText(*reading.firmware_version);
  for (const config::SettingId id : ShownSettings(reading)) {
    json[std::string(KeyOf(id))] =
        Unset(reading, id) ? Json(nullptr) : ValueJson(config::GetSetting(reading.fields, id));
  }
  return json;
}

// The reading as lines of a key and its value.
std::string ReadingText(const TrackerReading& reading, const AttachedDevice& tracker,
                        const Catalog& tr) {
  std::vector<std::vector<std::string>> rows = {
      {std::string(KeyOf(config::SettingId::kSerialNumber)), SerialText(tracker.serial)},
      {"Firmware", FirmwareText(*reading.firmware_version)}};
  for (const config::SettingId id : ShownSettings(reading)) {
    rows.push_back({std::string(KeyOf(id)), Unset(reading, id)
                                                ? tr(Msg::kNotSet)
                                                : ValueText(config::GetSetting(reading.fields, id))});
  }
  return Columns(rows);
}

ExitCode RunRead(const ReadOptions& options, const Environment& env) {
  const auto bus = env.make_bus();
  const std::vector<AttachedDevice> devices = ListAttached(*bus, false);
  const ChosenTracker chosen = ChooseTracker(devices, options.serial, env);
  if (!chosen.tracker) return chosen.failure;
  const AttachedDevice& tracker = *chosen.tracker;

  const auto progress = MakeProgress(env.terminal && !env.quiet, env.err, env.tr);
  const TrackerReading reading = ReadTracker(*bus, tracker, env, *progress);
  progress->Finish();
  const std::string serial = SerialText(tracker.serial);
  if (!reading.ok) {
    env.Error(serial + ": " +
              env.tr(Msg::kReadFailed, {reading.failure, std::to_string(device::kReadAttempts)}));
    return ExitCode::kTrackerFailed;
  }
  for (const config::SettingId id : reading.unanswered) {
    env.Error(serial + ": " + env.tr(Msg::kNotAnswered, {KeyOf(id)}));
  }
  env.out << (options.json ? JsonText(ReadingJson(reading, tracker))
                           : ReadingText(reading, tracker, env.tr));
  if (!options.profile.empty()) {
    const auto path = PathFromUtf8(options.profile);
    if (!fleet::SaveProfile(path, ReadingProfile(reading))) {
      env.Error(env.tr(Msg::kProfileNotSaved, {PathText(path)}));
      return ExitCode::kBadInput;
    }
  }
  return ExitCode::kSuccess;
}

}  // namespace

void AddReadCommand(CLI::App& app, Environment& env, Commands& commands) {
  CLI::App* read = NewCommand(app, "read", Msg::kReadDescription, env);
  auto options = std::make_shared<ReadOptions>();
  AddSerialOption(*read, options->serial, env);
  read->add_flag("--json", options->json, env.tr(Msg::kJsonOption));
  AddFileOption(*read, "--save-profile", options->profile, Msg::kSaveProfileOption, env);
  commands.push_back({read, [options, &env] { return RunRead(*options, env); }});
}

}  // namespace pelicon::cli
