/*
 * Keeps faults per command in the order added and hands them out as commands arrive. Take finds
 * the first entry for the command, counts it down, and erases it at zero unless it is kAlways.
 * GarbageBytes builds filler replies of a given length.
 */
#include "sim/faults.h"

#include <algorithm>

namespace pelicon::sim {

void FaultScript::Add(std::string_view command, Fault fault, int times) {
  // Zero and any count below kAlways, such as -2, are dropped, so a stored count is either kAlways
  // or positive.
  if (times == 0 || times < kAlways) return;
  entries_.push_back(Entry{std::string(command), std::move(fault), times});
}

std::optional<Fault> FaultScript::Take(std::string_view command) {
  const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.command == command; });
  if (entry == entries_.end()) return std::nullopt;
  Fault fault = entry->fault;
  // With two entries for one command, the second is only reached once the first is used up.
  if (entry->left != kAlways && --entry->left == 0) entries_.erase(entry);
  return fault;
}

std::string GarbageBytes(std::size_t length) {
  // Neither quotes, letters of a keyword nor a "$": a line noise pattern.
  static constexpr char kNoise[] = {'\x9C', '#', '\x17', '~'};
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out.push_back(kNoise[i % sizeof kNoise]);
  return out;
}

}  // namespace pelicon::sim
