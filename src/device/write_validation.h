#pragma once
// Checks made before anything is written to the tracker, so that a bad field never leaves the
// tracker half-configured. They cover exactly the texts the write's steps send to the tracker's
// firmware version: a number must be one, in the range its declaration gives, and no text may hold
// what would break the framing of its command ("$", a double quote between quotes, a control
// character).

#include <optional>
#include <span>

#include "config/settings_table.h"
#include "config/tracker_fields.h"
#include "device/write_steps.h"
#include "text/cp1251.h"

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

// The "not a valid integer" text for `value`, naming the field of `setting` on a line of its own:
// "'12x' is not a valid integer value" and "Поле "Период записи"".
text::Cp1251String NotAnIntegerMessage(const text::Cp1251String& value, config::SettingId setting);

// Nothing when the fields may be written to a tracker with this firmware version by `steps`.
std::optional<ValidationFailure> ValidateForWrite(const config::TrackerFields& fields,
                                                  int firmware_version,
                                                  std::span<const WriteStep> steps);

// The same for the write's own steps.
std::optional<ValidationFailure> ValidateForWrite(const config::TrackerFields& fields,
                                                  int firmware_version);

}  // namespace pelicon::device
