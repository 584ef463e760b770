#pragma once
// Writing the window's settings to the tracker: the steps of write_steps.h in their order, the
// optional ones chosen by the firmware version; the tracker is recorded in the database once its
// server password has been accepted, and the recording method is sent last.

#include <stop_token>

#include "config/tracker_fields.h"
#include "device/clock.h"
#include "device/feedback.h"
#include "device/link.h"
#include "device/write_steps.h"
#include "text/cp1251.h"

namespace pelicon::device {

// What the write operation needs from the window.
class WriteHost {
 public:
  virtual ~WriteHost() = default;
  // The fields as they stand now; asked again for every command composed.
  virtual config::TrackerFields Fields() = 0;
  // The server password filled with blanks to 8 characters, written back into its field.
  virtual void SetServerPassword(const text::Cp1251String& password) = 0;
  virtual void EnableWrite(bool enabled) = 0;
  // Records the tracker in the database and saves it. False when a value could not be converted
  // (the host has shown why): the operation then ends.
  virtual bool RecordDevice(const config::TrackerFields& fields) = 0;
};

constexpr std::size_t kServerPasswordLength = 8;

struct WriteOutcome {
  // The checks before the write let it through: the link was opened, or tried.
  bool validated = false;
  // Every step went through and the success message was shown.
  bool ok = false;
  // The write was stopped through its stop token: the link is closed and the status line says at
  // which step, and whether the tracker had been recorded.
  bool cancelled = false;
};

// Checks the fields, opens the link, writes, closes it. Status texts, colours and progress go to
// `feedback`. A stop requested through `stop` ends the write at the next exchange boundary; a
// write stopped before the tracker is recorded records nothing.
WriteOutcome WriteConfiguration(Link& link, Clock& clock, Feedback& feedback, WriteHost& host,
                                int firmware_version, std::stop_token stop = {});

}  // namespace pelicon::device
