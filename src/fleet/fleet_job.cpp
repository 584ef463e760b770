/*
 * Runs the whole job on one tracker. It reads the tracker, builds the fields to send from what was
 * read plus the profile and the tracker's row, and validates them. It then writes and checks
 * through WriteAndCheck, journalling each operation as it ends. JobWriteHost serves the composed
 * fields to the write and passes recording on to TrackerRecorder, keeping its reason. JobJournal
 * appends entries and keeps only the first failure in the outcome. Every exit goes through Ended,
 * which sets the result and its words on the one outcome that is filled as far as the job got.
 */
#include "fleet/fleet_job.h"

#include "device/detection.h"
#include "device/read_operation.h"
#include "device/write_validation.h"
#include "fleet/journal_entries.h"
#include "fleet/status_recorder.h"
#include "fleet/tracker_values.h"
#include "fleet/write_and_check.h"

namespace pelicon::fleet {
namespace {

// The write's side of the job: the fields it composed, and the recorder.
class JobWriteHost final : public device::WriteHost {
 public:
  JobWriteHost(config::TrackerFields fields, TrackerRecorder& recorder)
      : fields_(std::move(fields)), recorder_(recorder) {}

  // A copy is returned on each call, so a server password set during the write is in the fields
  // given out afterwards.
  config::TrackerFields Fields() override { return fields_; }
  void SetServerPassword(const text::Cp1251String& password) override {
    fields_.server_password = password;
  }
  // The job has no write control to switch, so this is ignored.
  void EnableWrite(bool) override {}
  bool RecordDevice(const config::TrackerFields& fields) override {
    const TrackerRecorder::Result result = recorder_.Record(fields);
    // Kept for the outcome; each call overwrites it.
    not_recorded = result.not_recorded;
    // False stops the write at this point.
    return result.go_on;
  }

  text::Cp1251String not_recorded;

 private:
  config::TrackerFields fields_;
  TrackerRecorder& recorder_;
};

class JobJournal {
 public:
  JobJournal(const Journal* journal, JobOutcome& outcome) : journal_(journal), outcome_(outcome) {}
  void Append(const JournalEntry& entry) {
    if (journal_ == nullptr) return;
    const JournalAppend appended = journal_->Append(entry);
    // Only the first failure is kept; later entries are still tried.
    if (!appended.appended && outcome_.journal_problem.empty()) {
      outcome_.journal_problem = appended.message;
    }
  }

 private:
  const Journal* journal_;
  JobOutcome& outcome_;
};

// The reference is copied into the job's return value.
JobOutcome& Ended(JobOutcome& outcome, JobResult result, text::Cp1251String why) {
  outcome.result = result;
  outcome.why = std::move(why);
  return outcome;
}

}  // namespace

JobOutcome ConfigureTracker(device::Link& link, device::Clock& clock, device::Feedback& feedback,
                            TrackerRecorder& recorder, const std::string& serial_string,
                            const JobSettings& settings) {
  JobOutcome outcome;
  JobJournal journal(settings.journal, outcome);
  StatusRecorder shown(&feedback);
  // The serial is parsed first, so every journal line and message carries it.
  outcome.serial = device::SerialFromString(serial_string);

  // Read: what the tracker holds, and its firmware.
  link.SetTarget(serial_string);
  outcome.read.serial_number = device::SerialCaption(outcome.serial);
  const device::ReadOutcome read = device::ReadConfiguration(link, clock, shown, outcome.read);
  outcome.firmware_version = read.firmware_version;
  // The read is journalled whether or not it succeeded, with the words it ended with.
  journal.Append(ReadEntry(outcome.serial, read.firmware_version, shown.last_words()));
  if (!read.ok) return Ended(outcome, JobResult::kReadFailed, shown.last_words());
  // Dereferenced only after a successful read.
  const int version = *read.firmware_version;

  // The profile, then the tracker's own row.
  config::TrackerFields fields = outcome.read;
  // The row, if any, is applied after the profile.
  if (settings.profile) settings.profile->ApplyTo(fields);
  if (settings.trackers) {
    const TrackerRow* row = settings.trackers->Find(outcome.serial);
    if (row == nullptr) {
      text::Cp1251String why = text::Cp1251("Прибора ") + fields.serial_number +
                               text::Cp1251(" нет в списке приборов: он не записан");
      device::ShowRed(feedback, why);
      return Ended(outcome, JobResult::kNotInList, std::move(why));
    }
    ApplyTrackerRow(*row, fields);
  }

  // Nothing is sent unless every value passes; the job never asks with a box.
  if (const auto failure = device::ValidateForWrite(fields, version)) {
    device::ShowRed(feedback, failure->text);
    return Ended(outcome, JobResult::kInvalid, failure->text);
  }

  // The fields move into the host; from here the host's copy is the one written and recorded.
  JobWriteHost host(std::move(fields), recorder);
  const WriteCheckOutcome written =
      WriteAndCheck(link, clock, shown, host, version, settings.verify);
  outcome.written = written.written;
  outcome.not_recorded = host.not_recorded;
  // Taken once after the write, these words serve both the journal and the outcome.
  const text::Cp1251String write_words = shown.last_words();
  // The write is journalled even when it failed, with what was read and what was sent.
  journal.Append(WriteEntry(outcome.serial, version, write_words, &outcome.read, outcome.written));
  if (!written.write.ok) return Ended(outcome, JobResult::kWriteFailed, write_words);

  outcome.check = written.check;
  // There is no check line when WriteAndCheck returned no check.
  if (written.check) {
    journal.Append(CheckEntry(outcome.serial, version, *written.check));
    if (!written.check->Passed()) {
      return Ended(outcome, JobResult::kCheckFailed, CheckVerdict(*written.check));
    }
  }
  return Ended(outcome, JobResult::kDone, write_words);
}

}  // namespace pelicon::fleet
