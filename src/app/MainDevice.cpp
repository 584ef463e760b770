// Device detection, reading the tracker and writing it.

#include <QPalette>

#include "app/Main.h"
#include "app/qt_text.h"
#include "database/device_list.h"
#include "device/detection.h"
#include "device/read_operation.h"
#include "device/write_operation.h"
#include "device/write_validation.h"
#include "text/integer_text.h"

using pelicon::app::FromCp1251;
using pelicon::app::ToCp1251;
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
  void ShowSerial(const std::string& caption) override { form_.SerNum->setText(FromCp1251(caption)); }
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
  device::TrackerFields Fields() override { return form_.ReadFields(); }
  void SetServerPassword(const std::string& password) override {
    form_.Edit6->setText(FromCp1251(password));
  }
  void EnableWrite(bool enabled) override { form_.Button5->setEnabled(enabled); }
  bool RecordDevice(const device::TrackerFields& f) override {
    const auto period_write = pelicon::text::ParseInteger(f.Edit1);
    const auto period_send = pelicon::text::ParseInteger(f.Edit2);
    const std::string& bad = !period_write ? f.Edit1 : f.Edit2;
    if (!period_write || !period_send) {
      form_.dialogs().ErrorBox(FromCp1251(pelicon::text::NotAValidIntegerMessage(bad)));
      return false;
    }
    if (!form_.StoreDeviceRecord(f.SerNum, f.PIN, f.Edit6, *period_write, *period_send, f.Apn, f.User,
                                 f.Password, f.ip, f.port, f.TelNum, f.USSD)) {
      form_.dialogs().ErrorBox(FromCp1251(pelicon::text::NotAValidIntegerMessage(f.SerNum)));
      return false;
    }
    // The save shows a refusal in the status line, but the write's last words replace it.
    const bool refused = !form_.StoreRefusal.isEmpty();
    const QString failure = form_.SaveClick();
    // A merge with another program's records may also have found the list full.
    const bool listed = form_.DeviceList->FindRecord(*pelicon::text::ParseInteger(f.SerNum)) >= 0;
    const QString reason =
        refused || !listed
            ? QStringLiteral("база заполнена (%1 записи)").arg(pelicon::database::DeviceList::kCapacity)
            : failure;
    if (!reason.isEmpty()) {
      unsaved = QStringLiteral("Прибор %1 настроен, но не записан в базу: %2")
                    .arg(FromCp1251(f.SerNum), reason);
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
  device::TrackerFields fields = ReadFields();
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
  const device::VersionGates gates = device::GatesFor(FirmwareVersion);
  Panel1->setEnabled(gates.inputs_panel);
  QPalette palette = Panel1->palette();
  palette.setColor(QPalette::Window, gates.inputs_panel ? palette.color(QPalette::Base)
                                                        : palette.color(QPalette::Button));
  Panel1->setPalette(palette);
  Panel1->setAutoFillBackground(true);
  AnalogTime->setEnabled(gates.analog_and_counter_time);
  CounterTime->setEnabled(gates.analog_and_counter_time);
  CheckBox1->setEnabled(gates.counters_and_akk_number);
  CheckBox2->setEnabled(gates.counters_and_akk_number);
  AkkNumber->setEnabled(gates.counters_and_akk_number);
  TempBox1->setEnabled(gates.periodic_and_voice);
  TempBox2->setEnabled(gates.periodic_and_voice);
  TelUp1->setEnabled(gates.periodic_and_voice);
  TelUp2->setEnabled(gates.periodic_and_voice);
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
