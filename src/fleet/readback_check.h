#pragma once
// The check after a write: the tracker is read again with the read's own steps, and every value
// the write sent is compared with what the tracker reports. Only settings the write sends and a
// read asks for at the tracker's firmware version are compared; the others (the inputs' reports,
// the serial number) cannot be checked.
//
// A value is compared as the tracker keeps and reports it: a number as a number ("030" is 30); a
// text as far as the read takes it (an access point of more than 29 characters by its first 29), an
// empty quoted field reported as "(null)" as empty; a recording method by what the write sends for
// it (no entry is adaptive recording, as entry 1 is).

#include <cstddef>
#include <vector>

#include "config/setting_values.h"
#include "config/tracker_fields.h"
#include "device/clock.h"
#include "device/link.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

struct SettingDifference {
  config::SettingId setting;
  config::SettingValue written;
  config::SettingValue read_back;
};

// The settings a check compares for a tracker with this firmware version.
std::vector<config::SettingId> CheckedSettings(int firmware_version);

// The compared settings whose value read back is not the one written, in the order of the
// declarations.
std::vector<SettingDifference> CompareWithReadBack(const config::TrackerFields& written,
                                                   const config::TrackerFields& read_back,
                                                   int firmware_version);

struct CheckResult {
  bool read = false;              // the tracker was read to the end
  text::Cp1251String read_error;  // the read's last words when it was not
  std::vector<SettingDifference> differences;

  bool Passed() const { return read && differences.empty(); }
};

// Reads the tracker again and compares. The read is quiet: its status texts, colours and tones do
// not reach the user, so the write's success message stays.
CheckResult CheckWrite(device::Link& link, device::Clock& clock,
                       const config::TrackerFields& written, int firmware_version);

// "Период записи: записано 30, считано 31".
text::Cp1251String DifferenceText(const SettingDifference& difference);

// What the status line adds to the write's success message: "Проверка пройдена"; or "Проверка не
// пройдена" with ": " and the first `most` differences ("и ещё 2" for the rest) when `most` is not
// 0; or "Проверка не выполнена: " and the read's last words.
text::Cp1251String CheckVerdict(const CheckResult& check, std::size_t most = 3);

}  // namespace pelicon::fleet
