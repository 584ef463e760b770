// The program's own time per tracker in line mode: the real window, offscreen, with a profile loaded
// and line mode on, configures simulated trackers plugged in one after another (each read, given the
// profile, written, checked by a second read, recorded in the database and journalled), through the
// in-process simulated tracker with no wire delay; against the time the same exchanges take on the
// wire at 1,000,000 baud with 1 ms latency per reply. The database and the journal are in a folder
// in memory (tmpfs), so that the figure is the program's own work and not the disk's.

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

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
#include "bench_util.h"
#include "device/clock.h"
#include "fleet/profile.h"
#include "sim/sim_bus.h"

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

// A folder in memory: /dev/shm where it is a tmpfs, the temporary folder otherwise.
std::filesystem::path MemoryFolder() {
#ifdef __linux__
  struct statfs info {};
  if (statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC) {
    return "/dev/shm/pelicon-line-mode-bench";
  }
#endif
  return std::filesystem::temp_directory_path() / "pelicon-line-mode-bench";
}

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  const std::filesystem::path folder = MemoryFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);

  fleet::Profile profile;
  profile.Set(config::SettingId::kServerAddress, text::Cp1251("203.0.113.5"));
  profile.Set(config::SettingId::kRecordingPeriod, text::Cp1251("45"));
  if (!fleet::SaveProfile(folder / "fleet.qvp", profile)) return 1;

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
  form.LoadProfileClick();
  form.LineModeBox->setChecked(true);
  form.LineModeBoxClick();

  // Rounds of trackers plugged in and pulled out one after another; 50 serial numbers, so that the
  // database holds 50 records and each round replaces them.
  constexpr int kRounds = 5;
  constexpr int kTrackers = 100;
  double best_program = 1e9, wire_of_best = 0;
  int serial = 0;
  for (int round = 0; round < kRounds; ++round) {
    double program = 0;
    std::uint64_t wire_us = 0;
    for (int i = 0; i < kTrackers; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "%05d", serial % 50 + 1);
      ++serial;
      sim::TrackerModel& tracker = bus.Plug({name, "Quorvanta", "RIZE-3.6g", true});
      const double start = bench::WallSeconds();
      form.PostDeviceChange();
      QCoreApplication::processEvents();
      bus.Unplug(name);
      form.PostDeviceChange();
      QCoreApplication::processEvents();
      program += bench::WallSeconds() - start;
      wire_us += tracker.wire_time_us();
    }
    if (form.LineCounts.failed() != 0) {
      std::fprintf(stderr, "a tracker failed: %s\n", form.CommandInfo->text().toStdString().c_str());
      return 1;
    }
    if (program < best_program) {
      best_program = program;
      wire_of_best = static_cast<double>(wire_us) / 1e6;
    }
  }
  if (form.LineCounts.done() != kRounds * kTrackers || answers.errors != 0) return 1;

  const double per_tracker = best_program / kTrackers;
  const double wire_per_tracker = wire_of_best / kTrackers;
  const double share = per_tracker / wire_per_tracker * 100;
  bench::Header();
  bench::Report("line mode, per tracker, firmware 3.6", bench::Format("%.3f ms", per_tracker * 1e3),
                bench::Format("wire time %.2f ms", wire_per_tracker * 1e3), "at most 2%",
                share <= 2.0);
  std::printf("%-44s %.3f%% of the wire time (best of %d rounds of %d trackers)\n", "", share,
              kRounds, kTrackers);
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
  return 0;
}
