// TPeliconForm: construction, the device-change message and the status line.

#include "app/Main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QShowEvent>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "app/form_look.h"
#include "app/ini_location.h"
#include "app/keyboard.h"
#include "app/language.h"
#include "app/qt_text.h"
#include "database/device_list.h"
#include "device/clock.h"
#include "drivers/system_bus.h"

TPeliconForm* PeliconForm = nullptr;

namespace {

// The device-change message (the system's WM_DEVICECHANGE, 0x0219) as a window event.
const QEvent::Type kDeviceChangeEvent = static_cast<QEvent::Type>(QEvent::User + 0x0219);

}  // namespace

bool TPeliconForm::SetUpServices(pelicon::app::FormServices& services) {
  if (services.bus) {
    bus_ = services.bus;
  } else {
    own_bus_ = pelicon::drivers::MakeSystemBus();
    bus_ = own_bus_.get();
  }
  if (services.clock) {
    clock_ = services.clock;
  } else {
    own_clock_ = std::make_unique<pelicon::device::SteadyClock>();
    clock_ = own_clock_.get();
  }
  if (services.dialogs) {
    dialogs_ = services.dialogs;
  } else {
    own_dialogs_ = pelicon::app::MakeWidgetDialogs(this);
    dialogs_ = own_dialogs_.get();
  }
  if (services.desktop) {
    desktop_ = services.desktop;
  } else {
    own_desktop_ = pelicon::app::MakeSystemDesktop();
    desktop_ = own_desktop_.get();
  }
  return true;
}

TPeliconForm::TPeliconForm(pelicon::app::FormServices services, QWidget* parent)
    : QWidget(parent), services_ready_(SetUpServices(services)), link(*bus_) {
  // 1. The controls of the form, in the window's own colours.
  setPalette(pelicon::app::FormPalette());
  {
    const pelicon::app::FormLookWhileBuilding look(this);
    setupUi(this);
  }
  WireFieldRules();
  WireDatabaseControls();
  WireDeviceControls();
  WireFleetControls();
  pelicon::app::SetUpKeyboard(this, PageControl1);
  // 2. The text members start empty (they are declared so). 3. The settings file.
  const pelicon::app::IniLocations ini =
      services.ini_file_name.isEmpty()
          ? pelicon::app::DefaultIniLocations()
          : pelicon::app::IniLocations{services.ini_file_name, services.ini_copy_file_name};
  IniFileName = pelicon::app::IniFileToRead(ini);
  IniCopyFileName = ini.copy;
  // 4. The lists.
  DisplayLines.clear();
  DeviceList = std::make_unique<pelicon::database::DeviceList>();
  // 5. Detection runs once at start-up, when the event loop first takes queued messages; later
  // attach and detach events run it again.
  PostDeviceChange();
  if (!services.bus) device_watch_ = pelicon::app::WatchDeviceChanges([this] { PostDeviceChange(); });
}

// The window's destroy event: the settings are saved while every control still holds its value.
TPeliconForm::~TPeliconForm() {
  device_watch_.reset();  // no more device-change messages from other threads
  // A running operation stops at its next exchange and closes the link before the settings are
  // saved.
  worker_.Shutdown();
  // The settings are saved only when they were loaded: a window that was never shown would
  // otherwise replace the user's settings with the defaults.
  if (shown_once_) FormDestroy();
}

void TPeliconForm::PostDeviceChange() {
  QCoreApplication::postEvent(this, new QEvent(kDeviceChangeEvent));
}

bool TPeliconForm::event(QEvent* event) {
  if (event->type() == kDeviceChangeEvent) {
    DetectDevice();
    return true;
  }
  return QWidget::event(event);
}

#ifdef Q_OS_WIN
bool TPeliconForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  const auto* msg = static_cast<const MSG*>(message);
  if (eventType == "windows_generic_MSG" && msg->message == WM_DEVICECHANGE) {
    DetectDevice();
    *result = 0;
    return true;
  }
  return QWidget::nativeEvent(eventType, message, result);
}
#endif

void TPeliconForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shown_once_ && !event->spontaneous()) {
    shown_once_ = true;
    FormShow();
  }
}

void TPeliconForm::closeEvent(QCloseEvent* event) {
  // While an operation runs, the window closes only once it has stopped and closed the link; the
  // question about unsaved records, which the operation may have added to, comes after it.
  if (DeviceBusy()) {
    event->ignore();
    if (close_after_device_work_ ||
        !dialogs_->Question(tr("Идёт обмен с устройством. Прервать его и закрыть окно?"))) {
      return;
    }
    if (DeviceBusy()) {
      close_after_device_work_ = true;
      ButtonCancelClick();
      return;
    }
    // It ended while the question was asked.
  }
  // A cancelled close keeps the window, and nothing is saved: the settings are saved only when
  // the window is destroyed.
  if (!MayDiscardChanges()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TPeliconForm::SetStatus(const pelicon::text::Cp1251String& text) {
  CommandInfo->setText(pelicon::app::LibraryText(pelicon::app::FromCp1251(text)));
  // A note belongs to the operation that added it.
  CommandInfo->SetNote({}, {});
}

void TPeliconForm::SetStatusColor(pelicon::device::StatusColor color) {
  QPalette palette = CommandInfo->palette();
  palette.setColor(QPalette::WindowText,
                   color == pelicon::device::StatusColor::kRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
  CommandInfo->setPalette(palette);
}

void TPeliconForm::SetStatusPointSize(int points) {
  QFont font = CommandInfo->font();
  font.setPointSize(points);
  CommandInfo->setFont(font);
}

void TPeliconForm::Tone(std::uint32_t hz, std::uint32_t ms) { desktop_->Tone(hz, ms); }

void TPeliconForm::ErrorBox(const pelicon::text::Cp1251String& text) {
  dialogs_->ErrorBox(pelicon::app::LibraryText(pelicon::app::FromCp1251(text)));
}
