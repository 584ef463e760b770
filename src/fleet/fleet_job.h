#pragma once
// The whole work on one attached tracker of a fleet, as line mode and the command line run it: the
// tracker is read, given the profile and its row of the list of trackers, checked, written, checked
// again by a read, recorded in the database (by the caller, through TrackerRecorder) and journalled.
// The protocol is that of the window's own read and write, step for step; messages, colours and
// tones go to the caller's feedback as those operations give them.

#include <cstdint>
#include <optional>
#include <string>

#include "config/tracker_fields.h"
#include "device/clock.h"
#include "device/feedback.h"
#include "device/link.h"
#include "fleet/journal.h"
#include "fleet/profile.h"
#include "fleet/readback_check.h"
#include "fleet/tracker_csv.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

// Where a written tracker is recorded: the window's list and database file, the command line's
// database file. Called once the tracker has taken its server password, before the last command.
class TrackerRecorder {
 public:
  virtual ~TrackerRecorder() = default;
  struct Result {
    // False: a value could not be turned into the record (the recorder has said why); the write
    // ends there.
    bool go_on = true;
    // Why the record did not reach the database file; empty when it did.
    text::Cp1251String not_recorded;
  };
  virtual Result Record(const config::TrackerFields& written) = 0;
};

struct JobSettings {
  // The settings every tracker gets; none: each keeps its own (but for its row's values).
  const Profile* profile = nullptr;
  // The per-tracker values; with a list, a tracker that is not in it is read and not written.
  const TrackerTable* trackers = nullptr;
  // Check the write by reading the tracker again.
  bool verify = true;
  // None: nothing is journalled.
  const Journal* journal = nullptr;
};

enum class JobResult {
  kDone,         // written (and checked, when checking is on)
  kReadFailed,   // the tracker could not be read: nothing written
  kNotInList,    // the list of trackers has no row for it: nothing written
  kInvalid,      // a value would not pass the checks before a write: nothing written
  kWriteFailed,  // the write stopped (the tracker may hold part of the settings)
  kCheckFailed,  // written, but the tracker reports other values, or could not be read again
};

struct JobOutcome {
  std::int32_t serial = 0;
  std::optional<int> firmware_version;
  JobResult result = JobResult::kReadFailed;
  // The words the job ended with: the failure's message, or the write's success message.
  text::Cp1251String why;
  config::TrackerFields read;     // what the tracker held
  config::TrackerFields written;  // what was sent (when a write ran)
  std::optional<CheckResult> check;
  // Why the tracker's record did not reach the database file; empty when it did (or no write got
  // that far).
  text::Cp1251String not_recorded;
  // Why a line could not be added to the journal; empty when each was.
  text::Cp1251String journal_problem;

  bool Ok() const { return result == JobResult::kDone; }
};

// Configures the tracker whose FTDI serial string is `serial_string` (1 to 99999, as detection took
// it up). Each operation's line goes to the journal as it ends.
JobOutcome ConfigureTracker(device::Link& link, device::Clock& clock, device::Feedback& feedback,
                            TrackerRecorder& recorder, const std::string& serial_string,
                            const JobSettings& settings);

}  // namespace pelicon::fleet
