#pragma once
// A write followed by its check: what the window's write button and a fleet job both run.

#include <optional>

#include "config/tracker_fields.h"
#include "device/clock.h"
#include "device/feedback.h"
#include "device/link.h"
#include "device/write_operation.h"
#include "fleet/readback_check.h"

namespace pelicon::fleet {

struct WriteCheckOutcome {
  device::WriteOutcome write;
  // The settings as the write sent them (the server password filled to 8 characters).
  config::TrackerFields written;
  // When the write succeeded and checking is on.
  std::optional<CheckResult> check;
};

// The write operation, its bytes and messages unchanged; after its success message, when `verify`
// is on, the check's read adds its exchanges (and no message: the caller shows the verdict).
WriteCheckOutcome WriteAndCheck(device::Link& link, device::Clock& clock,
                                device::Feedback& feedback, device::WriteHost& host,
                                int firmware_version, bool verify);

}  // namespace pelicon::fleet
