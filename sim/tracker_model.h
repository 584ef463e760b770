#pragma once
// The tracker's firmware: takes in command bytes, carries out each command that ends with "$" and
// queues its reply, the way a tracker on the end of the USB cable does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/faults.h"
#include "sim/tracker_settings.h"

namespace pelicon::sim {

struct TrackerSetup {
  std::string serial = "00042";           // the FTDI serial-number string
  std::string description = "Quorvanta";  // the FTDI description string
  std::string version = "RIZE-3.6g";      // the version reply, padded to 10 bytes
  bool filled = false;                    // settings start as FilledSettings(serial), else unset
};

// Wire time at 1,000,000 baud, 10 bits a byte, and the latency before each reply.
inline constexpr std::uint64_t kByteTimeUs = 10;
inline constexpr std::uint64_t kReplyLatencyUs = 1000;

class TrackerModel {
 public:
  explicit TrackerModel(TrackerSetup setup = {});

  const TrackerSetup& setup() const { return setup_; }
  // major * 10 + minor of the version text ("RIZE-3.6g" is 36); 0 when it holds no such number.
  int firmware_number() const { return firmware_number_; }

  // Bytes from the host. Each command that a "$" completes is logged and answered at once.
  void Receive(std::string_view bytes);
  // Up to `most` of the queued reply bytes, taken off the queue.
  std::string Send(std::size_t most);
  std::size_t queued() const { return replies_.size(); }
  // Drops the queued replies (host-bound) and the bytes of an unfinished command (device-bound).
  void Purge(bool host_bound, bool device_bound);

  // Every complete command received, byte for byte with its "$", in order.
  const std::vector<std::string>& received() const { return received_; }
  void ClearReceived() { received_.clear(); }

  TrackerSettings& settings() { return settings_; }
  const TrackerSettings& settings() const { return settings_; }

  // The next `times` occurrences (or kAlways) of the named command show `fault`. Faults change
  // only replies the firmware gives; a custom reply is also given to a command it does not know.
  void InjectFault(std::string_view command, Fault fault, int times = 1);
  void ClearFaults() { faults_.Clear(); }

  // The tracker answers `commands` more commands and is then pulled out: as soon as the reply to
  // the last one has been read, or at the host's next call if it is not read.
  void UnplugAfter(int commands);
  // It has answered its last command and is about to be pulled out.
  bool leaving() const { return commands_left_ == 0; }
  void PullOut() { gone_ = true; }
  bool gone() const { return gone_; }

  // Microseconds the bytes in both directions and the reply latencies took on the wire so far.
  std::uint64_t wire_time_us() const { return wire_time_us_; }
  void ResetWireTime() { wire_time_us_ = 0; }

 private:
  void Execute(const std::string& command);

  TrackerSetup setup_;
  int firmware_number_ = 0;
  std::string version_reply_;
  TrackerSettings settings_;
  FaultScript faults_;
  std::string input_;
  std::string replies_;
  std::vector<std::string> received_;
  int commands_left_ = -1;  // -1: stays plugged in
  bool gone_ = false;
  std::uint64_t wire_time_us_ = 0;
};

}  // namespace pelicon::sim
