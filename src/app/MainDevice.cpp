// Device detection, reading the tracker and writing it. Each runs as a job on the device worker
// (device_worker.h, which says who may touch what); the window stays alive meanwhile, shows how far
// the operation has got, and offers "Отмена".

#include <QPalette>
#include <QStringList>
#include <algorithm>

#include "app/Main.h"
#include "app/field_controls.h"
#include "app/qt_text.h"
#include "config/settings_table.h"
#include "database/device_list.h"
#include "device/detection.h"
#include "device/read_operation.h"
#include "device/write_operation.h"
#include "fleet/write_and_check.h"
#include "device/write_validation.h"
#include "text/integer_text.h"

using pelicon::app::FromCp1251;
using pelicon::app::PostedFeedback;
using pelicon::app::PostedWriteHost;
namespace config = pelicon::config;
namespace device = pelicon::device;

// How the reads of one job ended, for what the status line advises afterwards.
struct TPeliconForm::ReadsOfJob {
  bool read = false;  // a read was run
  // The last read's outcome.
  bool ok = false;
  bool cancelled = false;
  void Take(const device::ReadOutcome& outcome) {
    read = true;
    ok = outcome.ok;
    cancelled = outcome.cancelled;
  }
};

namespace {

const QString kNoSerial = QStringLiteral("-----");

bool TrackerAttached(const TPeliconForm& form) { return form.SerNum->text() != kNoSerial; }

QString SerialText(std::int32_t serial) { return FromCp1251(device::SerialCaption(serial)); }

// "RIZE-3.6g, версия 3.6".
QString FirmwareText(const TPeliconForm& form) {
  return TPeliconForm::tr("%1, версия %2.%3")
      .arg(form.FirmwareName)
      .arg(form.FirmwareVersion / 10)
      .arg(form.FirmwareVersion % 10);
}

// The serial number detection shows; when a tracker whose values are in the fields goes, the status
// line says that they belong to no attached tracker.
void ShowDetectedSerial(TPeliconForm& form, const QString& caption) {
  const bool was_attached = TrackerAttached(form);
  form.SerNum->setText(caption);
  if (was_attached && !TrackerAttached(form) && form.FieldsSerial != 0) {
    form.CommandInfo->setText(
        TPeliconForm::tr("Прибор %1 отключён: значения в полях не относятся ни к одному "
                         "подключённому прибору")
            .arg(SerialText(form.FieldsSerial)));
  }
  form.ShowTrackerState();
  form.ShowWriteState();
}

// The window's side of a write, on the window's thread.
class FormWriteHost final : public device::WriteHost {
 public:
  explicit FormWriteHost(TPeliconForm& form) : form_(form) {}
  config::TrackerFields Fields() override { return form_.ReadFields(); }
  void SetServerPassword(const pelicon::text::Cp1251String& password) override {
    form_.Edit6->setText(FromCp1251(password));
  }
  void EnableWrite(bool enabled) override { form_.SetWriteEnabled(enabled); }
  bool RecordDevice(const config::TrackerFields& f) override {
    return form_.RecordWrittenTracker(f, unsaved);
  }

  // Why the tracker's record did not reach the database file, if it did not.
  QString unsaved;

 private:
  TPeliconForm& form_;
};

// Detection on the worker: what it shows goes to the window's thread; the reads run here.
class WorkerDetectionHost final : public device::DetectionHost {
 public:
  WorkerDetectionHost(TPeliconForm& form, std::stop_token stop, TPeliconForm::ReadsOfJob& reads,
                      bool line_mode)
      : form_(form), stop_(std::move(stop)), reads_(reads), line_mode_(line_mode) {}
  void ShowSerial(const pelicon::text::Cp1251String& caption) override {
    form_.worker().Post([&form = form_, caption] { ShowDetectedSerial(form, FromCp1251(caption)); });
  }
  void EnableWrite(bool enabled) override {
    form_.worker().Post([&form = form_, enabled] { form.SetWriteEnabled(enabled); });
  }
  bool ReadTracker(const std::string& serial) override {
    if (line_mode_) return form_.LineModeJob(serial, stop_);
    form_.link.SetTarget(serial);
    const device::ReadOutcome outcome = form_.ReadTracker(stop_);
    reads_.Take(outcome);
    return outcome.ok;
  }

 private:
  TPeliconForm& form_;
  std::stop_token stop_;
  TPeliconForm::ReadsOfJob& reads_;
  bool line_mode_;
};

// The progress as the status line shows it under the step's message: the operation and its step,
// and the attempt while a step is tried again.
QString ProgressText(const QString& operation, const device::Progress& progress) {
  QString text = TPeliconForm::tr("%1: шаг %2").arg(operation).arg(progress.step);
  if (progress.steps > 0) text += TPeliconForm::tr(" из %1").arg(progress.steps);
  if (progress.attempt > 1) {
    text += TPeliconForm::tr(", попытка %1 из %2").arg(progress.attempt).arg(device::kMaxAttempts);
  }
  return text;
}

}  // namespace

void TPeliconForm::WireDeviceControls() {
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
  connect(WriteMethod, &QComboBox::activated, this, [this] { WriteMethodChange(); });
  ShowDeviceWork(false);
}

bool TPeliconForm::StartDeviceJob(const QString& operation, pelicon::app::DeviceWorker::Job job,
                                  std::function<void()> finished) {
  const bool started = worker_.Start(std::move(job), [this, finished = std::move(finished)] {
    ShowDeviceWork(false);
    if (finished) finished();
    // What waited for the job follows it, once the worker is free again.
    if (close_after_device_work_) {
      close_after_device_work_ = false;
      detection_pending_ = false;
      QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    } else if (detection_pending_) {
      detection_pending_ = false;
      PostDeviceChange();
    }
  });
  if (started) {
    device_work_name_ = operation;
    ShowDeviceWork(true);
  }
  return started;
}

void TPeliconForm::ShowDeviceWork(bool running) {
  device_work_shown_ = running;
  // What would change what is being read or written, or start another operation, waits; the tabs
  // can still be browsed.
  for (int i = 0; i < PageControl1->count(); ++i) PageControl1->widget(i)->setEnabled(!running);
  for (QWidget* command : {static_cast<QWidget*>(Open), static_cast<QWidget*>(OpenLast),
                           static_cast<QWidget*>(SaveAs), static_cast<QWidget*>(Save),
                           static_cast<QWidget*>(Delete)}) {
    command->setEnabled(!running);
  }
  // "Отмена" stands in the place of the read and write buttons; the status line shows the
  // progress under the step's message.
  Button1->setVisible(!running);
  Button5->setVisible(!running);
  ButtonCancel->setVisible(running);
  ButtonCancel->setEnabled(running);
  CommandInfo->SetProgress({});
  SetWriteEnabled(write_allowed_);
  Button1->setEnabled(!running && LastSerial != 0);
}

void TPeliconForm::SetWriteEnabled(bool enabled) {
  write_allowed_ = enabled;
  Button5->setEnabled(enabled && !device_work_shown_);
  ShowWriteState();
}

void TPeliconForm::DetectDevice() {
  if (worker_.Busy()) {
    detection_pending_ = true;
    return;
  }
  auto reads = std::make_shared<ReadsOfJob>();
  StartDeviceJob(
      tr("Чтение"),
      [this, reads, line_mode = LineModeActive()](std::stop_token stop) {
        WorkerDetectionHost host(*this, stop, *reads, line_mode);
        device::DetectDevice(*bus_, *clock_, host, LastSerial, stop);
      },
      [this, reads] { AdviseAfterReading(*reads); });
}

device::ReadOutcome TPeliconForm::ReadTracker(std::stop_token stop) {
  config::TrackerFields fields;
  if (!worker_.Call([&] { fields = ReadFields(); })) return {};
  PostedFeedback feedback(worker_, *this);
  const device::ReadOutcome outcome =
      device::ReadConfiguration(link, *clock_, feedback, fields, std::move(stop));
  worker_.Post([this, outcome, fields] { TakeReadOutcome(outcome, fields); });
  return outcome;
}

void TPeliconForm::TakeReadOutcome(const device::ReadOutcome& outcome,
                                   const config::TrackerFields& fields) {
  if (outcome.firmware_version) {
    FirmwareVersion = *outcome.firmware_version;
    FirmwareName = FromCp1251(outcome.firmware_name);
    ApplyVersionGates();
    if (!fields.skip_reading) FieldsSerial = LastSerial;
  }
  ApplyFields(fields);
  if (outcome.write_method_read) WriteMethodChange();
  AfterTrackerRead(outcome, fields);
  ShowTrackerState();
}

void TPeliconForm::ShowTrackerState() {
  QString state;
  const QString fields_from =
      tr("Значения в полях считаны из прибора %1").arg(SerialText(FieldsSerial));
  if (!TrackerAttached(*this)) {
    state = tr("Прибор не подключён.");
    if (FieldsSerial != 0) {
      state += u' ' + fields_from + tr(" и не относятся ни к одному подключённому прибору.");
    }
  } else if (!FirmwareName.isEmpty() && FieldsSerial == LastSerial) {
    state = FirmwareText(*this);
  } else if (!FirmwareName.isEmpty()) {
    state = FirmwareText(*this) + QStringLiteral(". ") +
            (FieldsSerial != 0 ? fields_from + u'.'
                               : tr("Значения в полях не считаны из этого прибора."));
  }
  SerNum->setToolTip(state);
  Label24->setToolTip(state);
}

QString TPeliconForm::WriteBlockedReason() const {
  QStringList reasons;
  if (!TrackerAttached(*this)) reasons << tr("прибор не подключён");
  const QString pin = PIN->text();
  if (pin.size() != 4 ||
      !std::all_of(pin.begin(), pin.end(), [](QChar c) { return c.isDigit(); })) {
    reasons << tr("PIN-код должен состоять из 4 цифр");
  }
  if (Edit6->text().isEmpty()) reasons << tr("не введён пароль сервера");
  if (reasons.isEmpty()) reasons << tr("настройки не считаны из прибора");
  return tr("Запись недоступна: %1").arg(reasons.join(QStringLiteral("; ")));
}

void TPeliconForm::ShowWriteState() {
  Button5->setToolTip(Button5->isEnabled() ? QString() : WriteBlockedReason());
}

void TPeliconForm::Button1Click() {
  if (worker_.Busy() || LastSerial == 0) return;
  auto reads = std::make_shared<ReadsOfJob>();
  StartDeviceJob(
      tr("Чтение"),
      [this, reads](std::stop_token stop) {
        const device::ReadOutcome outcome = ReadTracker(std::move(stop));
        reads->Take(outcome);
        // As after detection's read: a tracker read to its end may be written.
        if (outcome.ok) worker_.Post([this] { SetWriteEnabled(true); });
      },
      [this, reads] { AdviseAfterReading(*reads); });
}

void TPeliconForm::AdviseAfterReading(const ReadsOfJob& reads) {
  if (!reads.read || reads.ok) return;
  // The failure's own words stay first.
  const QString advice =
      reads.cancelled
          ? tr("Нажмите кнопку \"Считать\", чтобы считать настройки снова")
          : tr("Проверьте подключение кабеля и нажмите кнопку \"Считать\"");
  CommandInfo->setText(CommandInfo->text() + QLatin1Char('\n') + advice);
}

void TPeliconForm::ApplyVersionGates() {
  const bool inputs_panel = FirmwareVersion >= config::kInputsPanelSince;
  Panel1->setEnabled(inputs_panel);
  // The colours of an enabled control: the panel may be disabled with its page while an operation
  // runs.
  QPalette palette = Panel1->palette();
  const QPalette::ColorRole role = inputs_panel ? QPalette::Base : QPalette::Button;
  palette.setColor(QPalette::Window, palette.color(QPalette::Active, role));
  Panel1->setPalette(palette);
  Panel1->setAutoFillBackground(true);
  pelicon::app::EnableForVersion(pelicon::app::FieldControls(*this), FirmwareVersion);
}

void TPeliconForm::Button5Click() {
  if (worker_.Busy()) return;
  auto host = std::make_shared<FormWriteHost>(*this);
  auto outcome = std::make_shared<pelicon::fleet::WriteCheckOutcome>();
  StartDeviceJob(
      tr("Запись"),
      [this, host, outcome, version = FirmwareVersion, verify = VerifyWrites](std::stop_token stop) {
        PostedFeedback feedback(worker_, *this);
        PostedWriteHost posted(worker_, *host);
        *outcome = pelicon::fleet::WriteAndCheck(link, *clock_, feedback, posted, version, verify,
                                                 std::move(stop));
        if (outcome->write.ok) {
          // The fields now hold what this tracker holds.
          worker_.Post([this] {
            FieldsSerial = LastSerial;
            ShowTrackerState();
          });
        }
      },
      [this, host, outcome] {
        AfterWrite(*outcome);
        // A tracker configured but not recorded must not go unnoticed; the box follows the write's
        // own last words.
        if (!host->unsaved.isEmpty()) dialogs().ErrorBox(host->unsaved);
      });
}

void TPeliconForm::ButtonCancelClick() {
  if (!worker_.Busy()) return;
  worker_.Cancel();
  ButtonCancel->setEnabled(false);
  CommandInfo->SetProgress(tr("Прерывание..."));
}

void TPeliconForm::SetProgress(const device::Progress& progress) {
  // Once cancelled, the progress of attempts made before says nothing more.
  if (worker_.CancelRequested()) return;
  CommandInfo->SetProgress(ProgressText(device_work_name_, progress));
}

void TPeliconForm::WriteMethodChange() {
  if (WriteMethod->currentIndex() == 0) {
    Label17->setText(tr("Период записи (сек):"));
    LabelNDIST->setText(tr(
        "Период записи - интервал времени, с которым в память прибора будут добавляться записи о "
        "текущем местоположении"));
  } else {
    Label17->setText(tr("Интервал записи (м):"));
    LabelNDIST->setText(tr(
        "Интервал записи - минимальное расстояние, через которое при движении будут добавляться "
        "записи"));
  }
}
