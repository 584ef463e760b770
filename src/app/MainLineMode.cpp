// Line mode: with a profile loaded, every tracker detection takes up is read, given the profile and
// its row of the list of trackers, written, checked, recorded and journalled without a click. The
// job is the fleet library's; this file shows its outcome and keeps the count.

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

namespace {

using pelicon::app::kStatusGreen;
using pelicon::app::kStatusNavy;
using pelicon::app::kStatusRed;

// The window's database step of a write, for the job.
class FormRecorder final : public fleet::TrackerRecorder {
 public:
  explicit FormRecorder(TPeliconForm& form) : form_(form) {}
  Result Record(const pelicon::config::TrackerFields& written) override {
    QString unsaved;
    const bool go_on = form_.RecordWrittenTracker(written, unsaved);
    return {go_on, pelicon::app::ToCp1251(unsaved)};
  }

 private:
  TPeliconForm& form_;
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
  if (LastSerial != 0) {
    LastSerial = 0;
    PostDeviceChange();
  }
}

bool TPeliconForm::LineModeJob(const std::string& serial) {
  if (!LineCounts.ShouldConfigure(pelicon::device::SerialFromString(serial))) {
    link.SetTarget(serial);
    const bool read = Button1Click(nullptr);
    if (read) {
      CommandInfo->SetNote(QStringLiteral("Прибор уже настроен: отключите его, или нажмите "
                                          "«Настроить ещё раз» на странице «Серия»"),
                           kStatusNavy);
    }
    return read;
  }

  std::optional<fleet::Journal> journal;
  if (const QString path = JournalFileName(); !path.isEmpty()) journal.emplace(FilesystemPath(path));
  const fleet::JobSettings settings{
      .profile = &*FleetProfile,
      .trackers = FleetTrackers ? &*FleetTrackers : nullptr,
      .verify = VerifyWrites,
      .journal = journal ? &*journal : nullptr,
  };
  FormRecorder recorder(*this);
  const fleet::JobOutcome outcome =
      fleet::ConfigureTracker(link, *clock_, *this, recorder, serial, settings);
  // A tracker not read is tried again by detection; only its last try counts.
  if (outcome.result == fleet::JobResult::kReadFailed &&
      ++LineReadFailures < pelicon::device::kReadAttempts) {
    return false;
  }
  LineReadFailures = 0;

  // The window shows the tracker as the job left it.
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
  ShowFleetMessage(FromCp1251(fleet::LineModeMessage(outcome, settings.verify)),
                   outcome.Ok() ? kStatusGreen : kStatusRed);
  if (!outcome.not_recorded.empty()) CommandInfo->SetNote(FromCp1251(outcome.not_recorded), kStatusRed);
  const fleet::LineTone tone = fleet::ToneAfter(outcome);
  desktop().Tone(tone.hz, tone.ms);
  return outcome.result != fleet::JobResult::kReadFailed;
}
