// Device detection, reading the tracker and writing it.

#include <QPalette>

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

class FormDetectionHost final : public device::DetectionHost {
 public:
  explicit FormDetectionHost(TPeliconForm& form) : form_(form) {}
  void ShowSerial(const pelicon::text::Cp1251String& caption) override {
    form_.SerNum->setText(FromCp1251(caption));
  }
  void EnableWrite(bool enabled) override { form_.Button5->setEnabled(enabled); }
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
  void EnableWrite(bool enabled) override { form_.Button5->setEnabled(enabled); }
  bool RecordDevice(const config::TrackerFields& f) override {
    const auto period_write = pelicon::text::ParseInteger(f.recording_period.view());
    const auto period_send = pelicon::text::ParseInteger(f.sending_period.view());
    const pelicon::text::Cp1251String& bad = !period_write ? f.recording_period : f.sending_period;
    if (!period_write || !period_send) {
      form_.dialogs().ErrorBox(FromCp1251(pelicon::text::NotAValidIntegerMessage(bad)));
      return false;
    }
    if (!form_.StoreDeviceRecord(f.serial_number, f.pin, f.server_password, *period_write,
                                 *period_send, f.apn, f.apn_user, f.apn_password, f.server_address,
                                 f.server_port, f.phone, f.ussd)) {
      form_.dialogs().ErrorBox(FromCp1251(pelicon::text::NotAValidIntegerMessage(f.serial_number)));
      return false;
    }
    // The save shows a refusal in the status line, but the write's last words replace it.
    const bool refused = !form_.StoreRefusal.isEmpty();
    const QString failure = form_.SaveClick();
    // A merge with another program's records may also have found the list full.
    const bool listed =
        form_.DeviceList->FindRecord(*pelicon::text::ParseInteger(f.serial_number.view())) >= 0;
    const QString reason =
        refused || !listed
            ? QStringLiteral("база заполнена (%1 записи)").arg(pelicon::database::DeviceList::kCapacity)
            : failure;
    if (!reason.isEmpty()) {
      unsaved = QStringLiteral("Прибор %1 настроен, но не записан в базу: %2")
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
  if (device_busy_) {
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
    ApplyVersionGates();
  }
  ApplyFields(fields);
  if (outcome.write_method_read) WriteMethodChange();
  return outcome.ok;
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
  device::WriteConfiguration(link, *clock_, *this, host, FirmwareVersion);
  // A tracker configured but not recorded must not go unnoticed; the box follows the write's own
  // last words.
  if (!host.unsaved.isEmpty()) dialogs().ErrorBox(host.unsaved);
}

void TPeliconForm::WriteMethodChange() {
  if (WriteMethod->currentIndex() == 0) {
    Label17->setText(QStringLiteral("Период записи (сек):"));
    LabelNDIST->setText(QStringLiteral(
        "Период записи - интервал времени, с которым в память прибора будут добавляться записи о "
        "текущем местоположении"));
  } else {
    Label17->setText(QStringLiteral("Интервал записи (м):"));
    LabelNDIST->setText(QStringLiteral(
        "Интервал записи - минимальное расстояние, через которое при движении будут добавляться "
        "записи"));
  }
}
