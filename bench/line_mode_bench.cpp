// The program's own time per tracker in line mode, first in the fleet library alone (the job line
// mode runs: read, profile, write, check, the record stored and the database saved, the journal),
// then in the real window, offscreen, with a profile loaded
// and line mode on, configures simulated trackers plugged in one after another (each read, given the
// profile, written, checked by a second read, recorded in the database and journalled), through the
// in-process simulated tracker with no wire delay; against the time the same exchanges take on the
// wire at 1,000,000 baud with 1 ms latency per reply. The database and the journal are in a folder
// in memory (tmpfs), so that the figure is the program's own work and not the disk's.

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Main.h"
#include "app/services.h"
#include "database/device_list.h"
#include "database/save_database.h"
#include "bench_util.h"
#include "quiet_feedback.h"
#include "memory_folder.h"
#include "device/clock.h"
#include "fleet/fleet_job.h"
#include "fleet/journal.h"
#include "fleet/profile.h"
#include "sim/sim_bus.h"
#include "text/integer_text.h"

namespace {

using namespace pelicon;

// The answers a technician gives: the database at start-up, the profile; nothing else is asked.
class Answers final : public app::Dialogs {
 public:
  QString database, profile;
  std::optional<QString> ChooseOpenFile(const QString&) override { return database; }
  std::optional<QString> ChooseSaveFile(const QString&) override { return database; }
  std::optional<QString> ChooseFleetFile(app::FleetFile, const QString&) override { return profile; }
  bool ConfirmReplace(const QString&) override { return true; }
  bool Question(const QString&) override { return false; }
  app::UnsavedChoice AskUnsavedChanges(const QString&) override { return app::UnsavedChoice::kSave; }
  void ErrorBox(const QString& text) override {
    std::fprintf(stderr, "error box: %s\n", text.toStdString().c_str());
    ++errors;
  }
  int errors = 0;
};

class Silent final : public app::Desktop {
 public:
  void OpenUrl(const QString&) override {}
  void Tone(std::uint32_t, std::uint32_t) override {}
};

// The database step as the window takes it: the record stored, both files saved.
class SavingRecorder final : public fleet::TrackerRecorder {
 public:
  explicit SavingRecorder(std::filesystem::path path) : path_(std::move(path)) {}
  Result Record(const config::TrackerFields& f) override {
    const auto stored = database::StoreDeviceRecord(
        list_, f.serial_number, f.pin, f.server_password,
        text::ParseInteger(f.recording_period.view()).value_or(0),
        text::ParseInteger(f.sending_period.view()).value_or(0), f.apn, f.apn_user,
        f.apn_password, f.server_address, f.server_port, f.phone, f.ussd);
    if (stored.outcome == database::StoreOutcome::kRefusedFull ||
        stored.outcome == database::StoreOutcome::kNotAnInteger) {
      std::abort();
    }
    if (database::SaveDatabase(list_, path_, text::Cp1251String("fleet.qvt")).code !=
        database::SaveCode::kSaved) {
      std::abort();
    }
    return {};
  }

 private:
  std::filesystem::path path_;
  database::DeviceList list_;
};

struct Share {
  double program_s = 0, cpu_s = 0, wire_s = 0;
};

// Rounds of `trackers` trackers plugged in one after another, 50 serial numbers over and over; the
// best round. `configure` takes each tracker plugged in and its serial string.
template <typename Configure>
Share Measure(sim::SimBus& bus, int rounds, int trackers, Configure configure) {
  Share best{1e9, 0};
  int serial = 0;
  for (int round = 0; round < rounds; ++round) {
    Share share;
    std::uint64_t wire_us = 0;
    for (int i = 0; i < trackers; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "%05d", serial % 50 + 1);
      ++serial;
      sim::TrackerModel& tracker = bus.Plug({name, "Quorvanta", "RIZE-3.6g", true});
      const double start = bench::WallSeconds();
      const double cpu_start = bench::CpuSeconds();
      configure(name);
      share.program_s += bench::WallSeconds() - start;
      share.cpu_s += bench::CpuSeconds() - cpu_start;
      wire_us += tracker.wire_time_us();
    }
    share.wire_s = static_cast<double>(wire_us) / 1e6;
    if (share.program_s < best.program_s) best = share;
  }
  best.program_s /= trackers;
  best.cpu_s /= trackers;
  best.wire_s /= trackers;
  return best;
}

// The goal is judged on the processor time, which the machine's other work hardly touches; the
// wall time is shown beside it.
void Print(const char* what, const Share& share) {
  const double percent = share.cpu_s / share.wire_s * 100;
  bench::Report(what, bench::Format("%.3f ms processor", share.cpu_s * 1e3),
                bench::Format("wire time %.2f ms", share.wire_s * 1e3), "at most 2%",
                percent <= 2.0);
  std::printf("%-44s %.3f%% of the wire time; wall time %.3f ms (%.3f%%)\n", "", percent,
              share.program_s * 1e3, share.program_s / share.wire_s * 100);
}

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  const std::filesystem::path folder = bench::MemoryFolder("pelicon-line-mode-bench");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);

  fleet::Profile profile;
  profile.Set(config::SettingId::kServerAddress, text::Cp1251("203.0.113.5"));
  profile.Set(config::SettingId::kRecordingPeriod, text::Cp1251("45"));
  if (!fleet::SaveProfile(folder / "fleet.qvp", profile)) return 1;

  constexpr int kRounds = 5;
  constexpr int kTrackers = 100;
  bench::Header();

  // The library alone.
  {
    device::VirtualClock clock;
    sim::SimBus bus(&clock);
    device::Link link(bus);
    bench::QuietFeedback feedback;
    SavingRecorder recorder(folder / "library.qvt");
    const fleet::Journal journal(folder / "library-journal.csv");
    const fleet::JobSettings settings{.profile = &profile, .journal = &journal};
    const Share share = Measure(bus, kRounds, kTrackers, [&](const char* name) {
      if (!fleet::ConfigureTracker(link, clock, feedback, recorder, name, settings).Ok()) {
        std::abort();
      }
      bus.Unplug(name);
    });
    Print("line mode job in the library, per tracker", share);
  }

  // The window, offscreen: detection takes each tracker up, and again when it is pulled out.
  {
  device::VirtualClock clock;
  sim::SimBus bus(&clock);
  Answers answers;
  answers.database = Q(folder / "fleet.qvt");
  answers.profile = Q(folder / "fleet.qvp");
  Silent desktop;
  app::FormServices services;
  services.bus = &bus;
  services.clock = &clock;
  services.dialogs = &answers;
  services.desktop = &desktop;
  services.ini_file_name = Q(folder / "pelicon.ini");
  TPeliconForm form(services);
  form.show();
  QCoreApplication::processEvents();
  while (form.DeviceBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  form.LoadProfileClick();
  form.LineModeBox->setChecked(true);
  form.LineModeBoxClick();
  // Detection runs on the device worker: the window's thread takes what it posts until it is done.
  const auto settle = [&form] {
    QCoreApplication::processEvents();
    while (form.DeviceBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
  };
  const Share share = Measure(bus, kRounds, kTrackers, [&](const char* name) {
    form.PostDeviceChange();
    settle();
    bus.Unplug(name);
    form.PostDeviceChange();
    settle();
  });
  if (form.LineCounts.failed() != 0 || form.LineCounts.done() != kRounds * kTrackers ||
      answers.errors != 0) {
    std::fprintf(stderr, "line mode did not configure every tracker: %s\n",
                 form.CommandInfo->text().toStdString().c_str());
    return 1;
  }
  Print("line mode in the window, per tracker", share);
  std::printf("(best of %d rounds of %d trackers each)\n", kRounds, kTrackers);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
