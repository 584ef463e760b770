#pragma once
// The FTDI devices attached now, each judged by detection's rules (device/detection.h), and the
// tracker a command works on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/environment.h"
#include "cli/exit_code.h"
#include "device/ftdi.h"

namespace pelicon::cli {

// Whether a device is a tracker, or why not.
enum class Verdict : std::uint8_t {
  kTracker,
  kDescriptionUnread,
  kNotTrackerDescription,
  kSerialUnread,
  kSerialOutOfRange,  // the serial string gives no number from 1 to 99999
};

struct AttachedDevice {
  std::uint32_t index = 0;    // on the bus
  std::string serial_string;  // as the device reports it; empty when it could not be read
  std::string description;    // likewise
  std::string driver;         // "D2XX", "libftdi1", "simulated"
  std::int32_t serial = 0;    // the tracker's serial number; 0 for no tracker
  Verdict verdict = Verdict::kTracker;
  std::optional<device::FtStatus> opens;  // when probed: kFtOk, or why it does not open
};

// Every device of the bus in its order; `probe` also finds out whether each opens.
std::vector<AttachedDevice> ListAttached(device::FtdiBus& bus, bool probe);

struct ChosenTracker {
  const AttachedDevice* tracker = nullptr;  // null when none could be chosen
  ExitCode failure = ExitCode::kSuccess;    // why not
};

// The tracker with the serial number `serial`, or, without one, the only tracker attached. When
// there is none, or several and no serial number to choose by, says so on standard error.
ChosenTracker ChooseTracker(const std::vector<AttachedDevice>& devices,
                            std::optional<std::int32_t> serial, const Environment& env);

}  // namespace pelicon::cli
