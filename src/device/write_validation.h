#pragma once
// Checks made before anything is written to the tracker, so that a bad field never leaves the
// tracker half-configured.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/tracker_fields.h"

namespace pelicon::device {

struct ValidationFailure {
  enum class Kind {
    kStatus,    // a red status text; `disable_write` tells whether Button5 is disabled
    kErrorBox,  // the "not a valid integer" box
  };
  Kind kind = Kind::kStatus;
  text::Cp1251String text;
  bool disable_write = false;
};

// Nothing when the fields may be written to a tracker with this firmware version.
std::optional<ValidationFailure> ValidateForWrite(const config::TrackerFields& fields,
                                                  int firmware_version);

}  // namespace pelicon::device
