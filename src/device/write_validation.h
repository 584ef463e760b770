#pragma once
// Checks made before anything is written to the tracker, so that a bad field never leaves the
// tracker half-configured.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/fields.h"

namespace pelicon::device {

// A decimal integer as the program reads a number field: an optional sign and digits, nothing
// else, within 32 bits.
std::optional<std::int32_t> ParseDecimal(std::string_view text);

struct ValidationFailure {
  enum class Kind {
    kStatus,    // a red status text; `disable_write` tells whether Button5 is disabled
    kErrorBox,  // the "not a valid integer" box
  };
  Kind kind = Kind::kStatus;
  std::string text;  // code page 1251
  bool disable_write = false;
};

// Nothing when the fields may be written to a tracker with this firmware version.
std::optional<ValidationFailure> ValidateForWrite(const TrackerFields& fields, int firmware_version);

// The error box text for a text that is not an integer (code page 1251).
std::string NotAnIntegerText(const std::string& text);

}  // namespace pelicon::device
