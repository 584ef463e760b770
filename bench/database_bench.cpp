// Loading a database file, building the list's lines and saving both files, for 256, 512 and 1024
// records: the time of each and how it grows with the records. The cycle runs in a folder in memory
// (tmpfs), so that it measures the program's own work; what flushing a save to a disk adds is
// measured apart, in a folder on a disk: the one given as the argument, or the current folder.

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_util.h"
#include "database/device_list.h"
#include "database/display_lines.h"
#include "database/load_database.h"
#include "database/save_database.h"

namespace {

using namespace pelicon;

void Fill(database::DeviceList& list, int records) {
  for (int i = 1; i <= records; ++i) {
    using text::Cp1251String;
    const auto stored = database::StoreDeviceRecord(
        list, Cp1251String(std::to_string(i)), Cp1251String("1234"), Cp1251String("kT4mZ9qw"), 30,
        120, Cp1251String("internet.beeline.ru"), Cp1251String("beeline"), Cp1251String("vortlan"),
        Cp1251String("192.0.2.10"), Cp1251String("2225"), Cp1251String("+79990001122"),
        Cp1251String("*102#"));
    if (stored.outcome != database::StoreOutcome::kAdded) std::abort();
  }
}

struct Parts {
  double load = 1e9, lines = 1e9, save = 1e9;
  double total() const { return load + lines + save; }
};

// The fastest of `runs` cycles, part by part: the machine's other work only ever adds time.
Parts Cycle(const std::filesystem::path& file, int runs) {
  Parts best;
  for (int i = 0; i < runs; ++i) {
    database::DeviceList list;
    const double t0 = bench::WallSeconds();
    database::LoadDatabase(file, list);
    const double t1 = bench::WallSeconds();
    const auto lines = database::DisplayLines(list);
    const double t2 = bench::WallSeconds();
    database::SaveDatabase(list, file, text::Cp1251String(file.filename().string()));
    const double t3 = bench::WallSeconds();
    if (lines.size() != list.Count() + 1) std::abort();
    best.load = std::min(best.load, t1 - t0);
    best.lines = std::min(best.lines, t2 - t1);
    best.save = std::min(best.save, t3 - t2);
  }
  return best;
}

// A folder in memory: /dev/shm where it is a tmpfs, the temporary folder otherwise.
std::filesystem::path MemoryFolder() {
#ifdef __linux__
  struct statfs info {};
  if (statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC) {
    return "/dev/shm/pelicon-database-bench";
  }
#endif
  return std::filesystem::temp_directory_path() / "pelicon-database-bench";
}

struct Times {
  double best = 0, median = 0;
};

// Saves of both files into `folder`, `runs` times.
Times SaveTimes(const database::DeviceList& list, const std::filesystem::path& folder, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double t0 = bench::WallSeconds();
    const auto saved =
        database::SaveDatabase(list, folder / "flushed.qvt", text::Cp1251String("flushed.qvt"));
    times.push_back(bench::WallSeconds() - t0);
    if (saved.code != database::SaveCode::kSaved) std::abort();
  }
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

// What flushing both files of a save to the disk adds: each file's data before its rename and its
// folder after it. A save follows every write to a tracker, which takes about 25 ms on the wire and
// far longer in the technician's hands: 50 ms more stays below what anyone notices.
void ReportFlush(const std::filesystem::path& disk_folder, const std::filesystem::path& memory) {
  database::DeviceList list;
  Fill(list, 1024);
  const Times on_disk = SaveTimes(list, disk_folder, 30);
  const Times in_memory = SaveTimes(list, memory, 30);
  const double added = on_disk.median - in_memory.median;
  bench::Report("flushing a save to the disk, 1024 records",
                bench::Format("+%.2f ms", added * 1e3) +
                    bench::Format(" (best +%.2f)", (on_disk.best - in_memory.best) * 1e3),
                bench::Format("save in memory %.2f ms", in_memory.median * 1e3),
                "under 50 ms a save", added < 0.050);
  std::printf("  median of 30 saves into %s: %.2f ms (best %.2f)\n", disk_folder.c_str(),
              on_disk.median * 1e3, on_disk.best * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  const auto folder = MemoryFolder();
  const auto disk_folder =
      (std::filesystem::absolute(argc > 1 ? argv[1] : ".") / "pelicon-database-bench")
          .lexically_normal();
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(disk_folder);
  bench::Header();
  std::vector<std::pair<int, double>> results;
  for (int records : {256, 512, 1024}) {
    const auto file = folder / ("bench-" + std::to_string(records) + ".qvt");
    database::DeviceList list;
    Fill(list, records);
    database::SaveDatabase(list, file, text::Cp1251String(file.filename().string()));
    const Parts parts = Cycle(file, 50);
    const double seconds = parts.total();
    results.emplace_back(records, seconds);
    bench::Report("load, list lines, save: " + std::to_string(records) + " records",
                  bench::Format("%.2f ms", seconds * 1e3),
                  bench::Format("load %.2f ms", parts.load * 1e3) +
                      bench::Format(", lines %.2f", parts.lines * 1e3) +
                      bench::Format(", save %.2f", parts.save * 1e3),
                  records == 1024 ? "under 5 ms" : "linear", records != 1024 || seconds < 0.005);
  }
  const double per_record_small = results.front().second / results.front().first;
  const double per_record_large = results.back().second / results.back().first;
  bench::Report("growth from 256 to 1024 records", bench::Format("%.2fx per record", per_record_large / per_record_small),
                "1.00x is linear", "about linear", per_record_large / per_record_small < 1.5);
  ReportFlush(disk_folder, folder);
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(disk_folder);
  return 0;
}
