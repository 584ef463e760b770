// Device detection, reading the tracker and writing it.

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
#include "device/write_validation.h"
#include "text/integer_text.h"

using pelicon::app::FromCp1251;
using pelicon::app::ToCp1251;
namespace config = pelicon::config;
namespace device = pelicon::device;

// Marks a device operation as running; a device change that arrived meanwhile runs detection again
// once the outermost operation has ended.
class DeviceOperationScope {
 public:
  explicit DeviceOperationScope(TPeliconForm& form) : form_(form), outer_(!form.device_busy_) {
    form_.device_busy_ = true;
  }
  ~DeviceOperationScope() {
    if (!outer_) return;
    form_.device_busy_ = false;
    if (form_.detection_pending_) {
      form_.detection_pending_ = false;
      form_.PostDeviceChange();
    }
  }
  DeviceOperationScope(const DeviceOperationScope&) = delete;
  DeviceOperationScope& operator=(const DeviceOperationScope&) = delete;

 private:
  TPeliconForm& form_;
  bool outer_;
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

class FormDetectionHost final : public device::DetectionHost {
 public:
  explicit FormDetectionHost(TPeliconForm& form) : form_(form) {}
  void ShowSerial(const pelicon::text::Cp1251String& caption) override {
    const bool was_attached = TrackerAttached(form_);
    form_.SerNum->setText(FromCp1251(caption));
    if (was_attached && !TrackerAttached(form_) && form_.FieldsSerial != 0) {
      // What is in the fields came from the tracker just pulled out.
      form_.CommandInfo->setText(
          TPeliconForm::tr("Прибор %1 отключён: значения в полях не относятся ни к одному "
                           "подключённому прибору")
              .arg(SerialText(form_.FieldsSerial)));
    }
    form_.ShowTrackerState();
    form_.ShowWriteState();
  }
  void EnableWrite(bool enabled) override {
    form_.Button5->setEnabled(enabled);
    form_.ShowWriteState();
  }
  bool ReadTracker(const std::string& serial) override {
    form_.link.SetTarget(serial);
    return form_.Button1Click(nullptr);
  }

 private:
  TPeliconForm& form_;
};

class FormWriteHost final : public device::WriteHost {
 public:
  explicit FormWriteHost(TPeliconForm& form) : form_(form) {}
  config::TrackerFields Fields() override { return form_.ReadFields(); }
  void SetServerPassword(const pelicon::text::Cp1251String& password) override {
    form_.Edit6->setText(FromCp1251(password));
  }
  void EnableWrite(bool enabled) override {
    form_.Button5->setEnabled(enabled);
    form_.ShowWriteState();
  }
  bool RecordDevice(const config::TrackerFields& f) override {
    const auto period_write = pelicon::text::ParseInteger(f.recording_period.view());
    const auto period_send = pelicon::text::ParseInteger(f.sending_period.view());
    if (!period_write || !period_send) {
      form_.dialogs().ErrorBox(FromCp1251(
          !period_write
              ? device::NotAnIntegerMessage(f.recording_period, config::SettingId::kRecordingPeriod)
              : device::NotAnIntegerMessage(f.sending_period, config::SettingId::kSendingPeriod)));
      return false;
    }
    if (!form_.StoreDeviceRecord(f.serial_number, f.pin, f.server_password, *period_write,
                                 *period_send, f.apn, f.apn_user, f.apn_password, f.server_address,
                                 f.server_port, f.phone, f.ussd)) {
      form_.dialogs().ErrorBox(FromCp1251(
          device::NotAnIntegerMessage(f.serial_number, config::SettingId::kSerialNumber)));
      return false;
    }
    // The save shows a refusal in the status line, but the write's last words replace it.
    const bool refused = !form_.StoreRefusal.isEmpty();
    const QString failure = form_.SaveClick();
    // A merge with another program's records may also have found the list full.
    const bool listed =
        form_.DeviceList->FindRecord(*pelicon::text::ParseInteger(f.serial_number.view())) >= 0;
    const QString reason = refused || !listed ? TPeliconForm::tr("база заполнена (%1 записи)")
                                                    .arg(pelicon::database::DeviceList::kCapacity)
                                              : failure;
    if (!reason.isEmpty()) {
      unsaved = TPeliconForm::tr("Прибор %1 настроен, но не записан в базу: %2")
                    .arg(FromCp1251(f.serial_number), reason);
    }
    return true;
  }

  // Why the tracker's record did not reach the database file, if it did not.
  QString unsaved;

 private:
  TPeliconForm& form_;
};

}  // namespace

void TPeliconForm::WireDeviceControls() {
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(WriteMethod, &QComboBox::activated, this, [this] { WriteMethodChange(); });
}

void TPeliconForm::DetectDevice() {
  if (device_busy_ || first_start_dialog_) {
    detection_pending_ = true;
    return;
  }
  DeviceOperationScope scope(*this);
  FormDetectionHost host(*this);
  device::DetectDevice(*bus_, *clock_, host, LastSerial);
}

bool TPeliconForm::Button1Click(QObject*) {
  DeviceOperationScope scope(*this);
  config::TrackerFields fields = ReadFields();
  const device::ReadOutcome outcome = device::ReadConfiguration(link, *clock_, *this, fields);
  if (outcome.firmware_version) {
    FirmwareVersion = *outcome.firmware_version;
    FirmwareName = FromCp1251(outcome.firmware_name);
    ApplyVersionGates();
    if (!fields.skip_reading) FieldsSerial = LastSerial;
  }
  ApplyFields(fields);
  if (outcome.write_method_read) WriteMethodChange();
  ShowTrackerState();
  return outcome.ok;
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

void TPeliconForm::ApplyVersionGates() {
  const bool inputs_panel = FirmwareVersion >= config::kInputsPanelSince;
  Panel1->setEnabled(inputs_panel);
  QPalette palette = Panel1->palette();
  palette.setColor(QPalette::Window,
                   inputs_panel ? palette.color(QPalette::Base) : palette.color(QPalette::Button));
  Panel1->setPalette(palette);
  Panel1->setAutoFillBackground(true);
  pelicon::app::EnableForVersion(pelicon::app::FieldControls(*this), FirmwareVersion);
}

void TPeliconForm::Button5Click() {
  if (device_busy_) return;
  DeviceOperationScope scope(*this);
  FormWriteHost host(*this);
  if (device::WriteConfiguration(link, *clock_, *this, host, FirmwareVersion).ok) {
    FieldsSerial = LastSerial;
    ShowTrackerState();
  }
  // A tracker configured but not recorded must not go unnoticed; the box follows the write's own
  // last words.
  if (!host.unsaved.isEmpty()) dialogs().ErrorBox(host.unsaved);
}

void TPeliconForm::WriteMethodChange() {
  if (WriteMethod->currentIndex() == 0) {
    Label17->setText(tr("Период записи (сек):"));
    LabelNDIST->setText(tr(
        "Период записи - интервал времени, с которым в память прибора будут добавляться записи о "
        "текущем местоположении"));
  } else {
    Label17->setText(tr("Интервал записи (м):"));
    LabelNDIST->setText(
        tr("Интервал записи - минимальное расстояние, через которое при движении будут добавляться "
           "записи"));
  }
}
