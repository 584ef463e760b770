#pragma once
// What the program did with a simulated tracker's USB port: how often it opened and closed it,
// whether it is open now, the line settings it chose and every call in order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelicon::sim {

struct PortRecord {
  int opens = 0;          // successful opens
  int refused_opens = 0;  // opens that failed on this device
  int closes = 0;
  int resets = 0;
  bool open = false;          // held open by a port right now
  int calls_after_close = 0;  // calls on a port handle already closed: a fault of the program

  std::optional<std::uint16_t> divisor;
  std::optional<std::uint32_t> read_timeout_ms;
  std::optional<std::uint32_t> write_timeout_ms;
  std::optional<std::uint8_t> data_bits;
  std::optional<std::uint8_t> stop_bits;
  std::optional<std::uint8_t> parity;
  std::optional<std::uint16_t> flow_control;
  std::optional<std::uint8_t> xon;
  std::optional<std::uint8_t> xoff;
  std::optional<std::uint8_t> latency_ms;

  // Each call with its arguments, e.g. "Open", "SetDivisor(3)", "Purge(3)", "Write(16)",
  // "Read(10)", "ResetDevice", "Close".
  std::vector<std::string> calls;
};

}  // namespace pelicon::sim
