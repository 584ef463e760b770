// pelicon-cli list: the attached FTDI devices, whether each opens and whether it is a tracker.

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/attached_devices.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "text/cp1251.h"

namespace pelicon::cli {
namespace {

struct ListOptions {
  bool json = false;
};

// Device strings are shown as the code page 1251 text they would be in the window.
std::string Shown(const std::string& device_string) {
  // The raw bytes are taken as code page 1251 and converted to UTF-8 for the terminal.
  return text::Cp1251ToUtf8(text::Cp1251String(device_string));
}

// Why a device does not open; empty when it does.
std::string OpenFailure(device::FtStatus status, const Catalog& tr) {
  // Driver statuses map to three texts: access denied; not opened or not found, both shown as busy
  // or unreachable; and any other status, shown by its number.
  switch (status) {
    case device::kFtOk:
      return {};
    case device::kFtAccessDenied:
      return tr(Msg::kAccessDenied);
    case device::kFtDeviceNotOpened:
    case device::kFtDeviceNotFound:
      return tr(Msg::kInUse);
    default:
      return tr(Msg::kOpenStatus, {std::to_string(status)});
  }
}

// Why a device is not a tracker; empty when it is one.
std::string NotATracker(Verdict verdict, const Catalog& tr) {
  // Each verdict has its own text. The return after the switch is reached only for a value outside
  // the enumeration.
  switch (verdict) {
    case Verdict::kTracker:
      return {};
    case Verdict::kDescriptionUnread:
      return tr(Msg::kDescriptionUnread);
    case Verdict::kNotTrackerDescription:
      return tr(Msg::kNotTrackerDescription);
    case Verdict::kSerialUnread:
      return tr(Msg::kSerialUnread);
    case Verdict::kSerialOutOfRange:
      return tr(Msg::kSerialOutOfRange);
  }
  return {};
}

std::string YesOrWhyNot(const std::string& why_not, const Catalog& tr) {
  // An empty reason reads as yes; any other reads as "no: " followed by the reason.
  return why_not.empty() ? tr(Msg::kYes) : tr(Msg::kNoBecause, {why_not});
}

// null for a text that is empty.
Json TextOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

ExitCode RunList(const ListOptions& options, const Environment& env) {
  const auto bus = env.make_bus();
  // Probing is requested, so every device gets an opens status to fill the Opens column.
  const std::vector<AttachedDevice> devices = ListAttached(*bus, true);
  Json json = Json::array();
  std::vector<std::vector<std::string>> rows = {
      {env.tr(Msg::kColumnSerial), env.tr(Msg::kColumnDescription), env.tr(Msg::kColumnDriver),
       env.tr(Msg::kColumnOpens), env.tr(Msg::kColumnTracker)}};
  bool any_tracker = false;
  for (const AttachedDevice& device : devices) {
    any_tracker = any_tracker || device.verdict == Verdict::kTracker;
    // A device without a probe result would count as opening, but with probing on every device
    // here has one.
    const std::string open_failure = OpenFailure(device.opens.value_or(device::kFtOk), env.tr);
    const std::string not_a_tracker = NotATracker(device.verdict, env.tr);
    // The JSON form gives each answer twice: as a boolean, and as a reason that is null when there
    // is none.
    json.push_back({{"Serial", Shown(device.serial_string)},
                    {"Description", Shown(device.description)},
                    {"Driver", device.driver},
                    {"Opens", open_failure.empty()},
                    {"OpenFailure", TextOrNull(open_failure)},
                    {"Tracker", not_a_tracker.empty()},
                    {"NotATracker", TextOrNull(not_a_tracker)}});
    rows.push_back({Shown(device.serial_string), Shown(device.description), device.driver,
                    YesOrWhyNot(open_failure, env.tr), YesOrWhyNot(not_a_tracker, env.tr)});
  }
  // The listing is printed in full before the exit code is decided, so it appears even when no
  // tracker is found.
  env.out << (options.json ? JsonText(json) : Columns(rows));
  // Devices that are present but are not trackers still end with kNoTracker and a message on
  // standard error.
  if (any_tracker) return ExitCode::kSuccess;
  env.Error(env.tr(Msg::kNoTracker));
  return ExitCode::kNoTracker;
}

}  // namespace

void AddListCommand(CLI::App& app, Environment& env, Commands& commands) {
  CLI::App* list = NewCommand(app, "list", Msg::kListDescription, env);
  auto options = std::make_shared<ListOptions>();
  list->add_flag("--json", options->json, env.tr(Msg::kJsonOption));
  commands.push_back({list, [options, &env] { return RunList(*options, env); }});
}

}  // namespace pelicon::cli
