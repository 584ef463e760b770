#pragma once
// Small helpers for talking to a simulated tracker directly.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "sim/tracker_model.h"

namespace pelicon::sim::testing {

inline std::string Nul(std::size_t count) { return std::string(count, '\0'); }

// The name of a command: its text up to the first comma or "$".
inline std::string CommandName(std::string_view command) {
  return std::string(command.substr(0, command.find_first_of(",$")));
}

// Sends one command and takes everything the tracker queued in answer.
inline std::string Ask(TrackerModel& tracker, std::string_view command) {
  tracker.Receive(command);
  return tracker.Send(std::numeric_limits<std::size_t>::max());
}

// Shows bytes readably in failure messages.
inline std::string Visible(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace pelicon::sim::testing
