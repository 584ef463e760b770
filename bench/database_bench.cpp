// Loading a database file, building the list's lines and saving both files, for 256, 512 and 1024
// records: the time of each and how it grows with the records.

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
    const auto stored = database::StoreDeviceRecord(
        list, std::to_string(i), "1234", "kT4mZ9qw", 30, 120, "internet.beeline.ru", "beeline",
        "vortlan", "192.0.2.10", "2225", "+79990001122", "*102#");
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
    database::SaveDatabase(list, file, file.filename().string());
    const double t3 = bench::WallSeconds();
    if (lines.size() != list.Count() + 1) std::abort();
    best.load = std::min(best.load, t1 - t0);
    best.lines = std::min(best.lines, t2 - t1);
    best.save = std::min(best.save, t3 - t2);
  }
  return best;
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() / "pelicon-database-bench";
  std::filesystem::create_directories(folder);
  bench::Header();
  std::vector<std::pair<int, double>> results;
  for (int records : {256, 512, 1024}) {
    const auto file = folder / ("bench-" + std::to_string(records) + ".qvt");
    database::DeviceList list;
    Fill(list, records);
    database::SaveDatabase(list, file, file.filename().string());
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
  std::filesystem::remove_all(folder);
  return 0;
}
