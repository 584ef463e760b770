// Line mode: with a profile loaded, every tracker detection takes up is read, given the profile and
// its row of the list of trackers, written, checked, recorded and journalled without a click. The
// job is the fleet library's and runs on the device worker; this file hands it what the window
// holds, shows its outcome and keeps the count.

#include <optional>

#include "app/Main.h"
#include "app/file_names.h"
#include "app/qt_text.h"
#include "app/status_label.h"
#include "device/detection.h"
#include "fleet/fleet_job.h"
#include "fleet/journal.h"

namespace fleet = pelicon::fleet;
using pelicon::app::FilesystemPath;
using pelicon::app::FromCp1251;
using pelicon::app::kStatusGreen;
using pelicon::app::kStatusNavy;
using pelicon::app::kStatusRed;

namespace {

// The window's database step of a write, run on the window's thread while the job waits.
class FormRecorder final : public fleet::TrackerRecorder {
 public:
  explicit FormRecorder(TPeliconForm& form) : form_(form) {}
  Result Record(const pelicon::config::TrackerFields& written) override {
    QString unsaved;
    bool go_on = false;
    // Once the window is going away, nothing is recorded and the write ends.
    form_.worker().Call([&] { go_on = form_.RecordWrittenTracker(written, unsaved); });
    return {go_on, pelicon::app::ToCp1251(unsaved)};
  }

 private:
  TPeliconForm& form_;
};

// What a job takes from the window, copied on the window's thread.
struct JobInputs {
  bool configure = false;
  fleet::Profile profile;
  std::optional<fleet::TrackerTable> trackers;
  bool verify = true;
  QString journal;
};

// Whether the job sent settings to the tracker.
bool WriteRan(const fleet::JobOutcome& outcome) {
  return outcome.result == fleet::JobResult::kDone ||
         outcome.result == fleet::JobResult::kWriteFailed ||
         outcome.result == fleet::JobResult::kCheckFailed;
}

}  // namespace

void TPeliconForm::LineModeBoxClick() {
  LineMode = LineModeBox->isChecked();
  if (!LineMode) {
    ShowFleetMessage(QStringLiteral("Поточный режим выключен"));
  } else if (!FleetProfile) {
    ShowFleetMessage(QStringLiteral("Поточный режим включён: загрузите профиль, и каждый "
                                    "подключённый прибор будет настроен без нажатия кнопок"),
                     kStatusNavy);
  } else {
    ShowFleetMessage(QStringLiteral("Поточный режим включён: подключайте приборы по одному"),
                     kStatusNavy);
  }
}

void TPeliconForm::ConfigureAgainClick() {
  LineCounts.ConfigureAgain();
  // The attached tracker is taken up again, as if it had been plugged in.
  if (LastSerial != 0 && !DeviceBusy()) {
    LastSerial = 0;
    PostDeviceChange();
  }
}

bool TPeliconForm::LineModeJob(const std::string& serial, std::stop_token stop) {
  JobInputs in;
  const bool window = worker_.Call([&] {
    in.configure = LineCounts.ShouldConfigure(pelicon::device::SerialFromString(serial));
    if (FleetProfile) in.profile = *FleetProfile;
    in.trackers = FleetTrackers;
    in.verify = VerifyWrites;
    in.journal = JournalFileName();
  });
  if (!window) return false;
  if (!in.configure) {
    link.SetTarget(serial);
    const pelicon::device::ReadOutcome read = ReadTracker(stop);
    if (read.ok) {
      worker_.Post([this] {
        CommandInfo->SetNote(QStringLiteral("Прибор уже настроен: отключите его, или нажмите "
                                            "«Настроить ещё раз» на странице «Серия»"),
                             kStatusNavy);
      });
    }
    return read.ok;
  }

  std::optional<fleet::Journal> journal;
  if (!in.journal.isEmpty()) journal.emplace(FilesystemPath(in.journal));
  const fleet::JobSettings settings{
      .profile = &in.profile,
      .trackers = in.trackers ? &*in.trackers : nullptr,
      .verify = in.verify,
      .journal = journal ? &*journal : nullptr,
  };
  pelicon::app::PostedFeedback feedback(worker_, *this);
  FormRecorder recorder(*this);
  const fleet::JobOutcome outcome =
      fleet::ConfigureTracker(link, *clock_, feedback, recorder, serial, settings, stop);
  // A tracker not read is tried again by detection; only its last try counts.
  if (outcome.result == fleet::JobResult::kReadFailed && !stop.stop_requested() &&
      ++LineReadFailures < pelicon::device::kReadAttempts) {
    return false;
  }
  LineReadFailures = 0;
  worker_.Post([this, outcome, verified = in.verify] { ShowLineModeOutcome(outcome, verified); });
  const fleet::LineTone tone = fleet::ToneAfter(outcome);
  feedback.Tone(tone.hz, tone.ms);
  return outcome.result != fleet::JobResult::kReadFailed;
}

void TPeliconForm::ShowLineModeOutcome(const fleet::JobOutcome& outcome, bool verified) {
  if (outcome.firmware_version) {
    FirmwareVersion = *outcome.firmware_version;
    ApplyVersionGates();
  }
  TrackerHolds.reset();
  if (WriteRan(outcome)) {
    ApplyFields(outcome.written);
    WriteMethodChange();
    if (outcome.result != fleet::JobResult::kWriteFailed) TrackerHolds = outcome.written;
  } else if (outcome.result != fleet::JobResult::kReadFailed) {
    TrackerHolds = outcome.read;
    // Nothing was written: the window holds what the technician may write by hand.
    pelicon::config::TrackerFields fields = ReadFields();
    for (const pelicon::config::SettingId id : fleet::CheckedSettings(FirmwareVersion)) {
      pelicon::config::SetSetting(fields, id, pelicon::config::GetSetting(outcome.read, id));
    }
    ApplyFields(fields);
    WriteMethodChange();
    PutFleetValues();
  }
  if (outcome.check) {
    if (outcome.check->read) TrackerHolds = outcome.check->read_back;
    ShowCheckResult(*outcome.check, FromCp1251(pelicon::device::SerialCaption(outcome.serial)));
  }
  if (!outcome.journal_problem.empty()) ShowJournalProblem(outcome.journal_problem);

  LineCounts.Count(outcome);
  LineCount->setText(FromCp1251(fleet::CounterText(LineCounts)));
  ShowFleetMessage(FromCp1251(fleet::LineModeMessage(outcome, verified)),
                   outcome.Ok() ? kStatusGreen : kStatusRed);
  if (!outcome.not_recorded.empty()) CommandInfo->SetNote(FromCp1251(outcome.not_recorded), kStatusRed);
}
