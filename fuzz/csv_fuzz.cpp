// The per-tracker values reader against arbitrary bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fleet/tracker_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelicon::fleet;
  constexpr std::array<std::string_view, 2> kKeys = {"APN", "ServerPort"};
  const TrackerCsvResult read = ReadTrackerCsv({reinterpret_cast<const char*>(data), size}, kKeys);
  if (read.Ok() != read.error.empty()) __builtin_trap();
  if (!read.Ok()) {
    if (!read.table.rows.empty() || !read.table.columns.empty()) __builtin_trap();
    return 0;
  }
  // Whatever was read is written as a file that reads back as the same table, and writes the same.
  const std::string written = TrackerCsvContent(read.table);
  const TrackerCsvResult again = ReadTrackerCsv(written, kKeys);
  if (!again.Ok() || again.table.columns != read.table.columns ||
      again.table.rows.size() != read.table.rows.size()) {
    __builtin_trap();
  }
  for (const auto& [serial, row] : read.table.rows) {
    const TrackerRow* back = again.table.Find(serial);
    if (back == nullptr || back->values != row.values) __builtin_trap();
  }
  if (TrackerCsvContent(again.table) != written) __builtin_trap();
  return 0;
}
