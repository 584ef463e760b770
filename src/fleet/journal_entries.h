#pragma once
// The journal lines of a read, a write and a check (journal.h): what each operation changed, named
// as the technician knows the settings, secrets masked by the journal.

#include <cstdint>
#include <optional>
#include <vector>

#include "config/tracker_fields.h"
#include "fleet/journal.h"
#include "fleet/readback_check.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

// An old value that is not known (a write to a tracker whose settings were not read).
inline constexpr std::string_view kUnknownValue = "?";

// "3.6" for 36; empty when the version is not known.
text::Cp1251String FirmwareText(std::optional<int> firmware_version);

// A read: its outcome; it changes nothing in the tracker.
JournalEntry ReadEntry(std::int32_t serial, std::optional<int> firmware_version,
                       const text::Cp1251String& outcome);

// A write: its outcome, and every setting it sent whose value differs from what the tracker held
// before (`before`, as read); a setting whose value before is not known (no read asks for it, or
// `before` is null) is listed from "?". The serial number has a column of its own.
JournalEntry WriteEntry(std::int32_t serial, int firmware_version,
                        const text::Cp1251String& outcome, const config::TrackerFields* before,
                        const config::TrackerFields& written);

// A check: its verdict, and each difference as written -> read back.
JournalEntry CheckEntry(std::int32_t serial, int firmware_version, const CheckResult& check);

}  // namespace pelicon::fleet
