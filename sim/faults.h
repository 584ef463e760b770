#pragma once
// Faults a tracker can be made to show, command by command: the ways a real one misbehaves on a
// bad cable, with a flat battery or with an odd firmware.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelicon::sim {

enum class FaultKind {
  kSilence,     // no reply at all; the command is not carried out
  kShortReply,  // the reply less its last `missing` bytes; the command is carried out
  kGarbage,     // bytes of the reply's length that mean nothing; the command is carried out
  kRefusal,     // "SET_ER" for acknowledged commands, "ERROR" fitted to the others; not carried out
  kCustomReply,  // exactly `bytes`, of any length; the command is carried out
};

struct Fault {
  FaultKind kind = FaultKind::kSilence;
  std::size_t missing = 0;
  std::string bytes;

  static Fault Silence() { return {FaultKind::kSilence, 0, {}}; }
  static Fault ShortReply(std::size_t missing = 1) { return {FaultKind::kShortReply, missing, {}}; }
  static Fault Garbage() { return {FaultKind::kGarbage, 0, {}}; }
  static Fault Refusal() { return {FaultKind::kRefusal, 0, {}}; }
  static Fault CustomReply(std::string bytes) {
    return {FaultKind::kCustomReply, 0, std::move(bytes)};
  }
};

// For `times`: the fault stays for every later occurrence of the command.
inline constexpr int kAlways = -1;

// Faults waiting for their commands, in the order they were added.
class FaultScript {
 public:
  // The next `times` occurrences of `command` (a command name such as "GSM_SET_PIN") show `fault`,
  // after those added before for the same command.
  void Add(std::string_view command, Fault fault, int times);
  // The fault for this occurrence of `command`, using it up; nothing when none is waiting.
  std::optional<Fault> Take(std::string_view command);
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string command;
    Fault fault;
    int left;
  };
  std::vector<Entry> entries_;
};

// `length` bytes that no reply form matches.
std::string GarbageBytes(std::size_t length);

}  // namespace pelicon::sim
