#pragma once
// TPeliconForm, the main window: it owns every control, the link, the detection state, the
// database list and the remembered texts. Its handlers keep the names of the controls and events
// they serve and delegate the work to the device, database and settings libraries.

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

#include "app/database_name.h"
#include "app/device_watch.h"
#include "app/device_worker.h"
#include "app/services.h"
#include "config/tracker_fields.h"
#include "database/file_stamp.h"
#include "device/feedback.h"
#include "device/link.h"
#include "device/read_operation.h"
#include "ui_Main.h"

namespace pelicon::database {
class DeviceList;
}

class TPeliconForm : public QWidget, public Ui::TPeliconForm, private pelicon::device::Feedback {
  Q_OBJECT

  // Outside services, set up before everything that uses them.
  std::unique_ptr<pelicon::device::FtdiBus> own_bus_;
  std::unique_ptr<pelicon::device::Clock> own_clock_;
  std::unique_ptr<pelicon::app::Dialogs> own_dialogs_;
  std::unique_ptr<pelicon::app::Desktop> own_desktop_;
  pelicon::device::FtdiBus* bus_ = nullptr;
  pelicon::device::Clock* clock_ = nullptr;
  pelicon::app::Dialogs* dialogs_ = nullptr;
  pelicon::app::Desktop* desktop_ = nullptr;
  bool services_ready_ = false;
  bool SetUpServices(pelicon::app::FormServices& services);
  // Attach and detach events of the real system (none when a bus is given, as in tests).
  std::unique_ptr<pelicon::app::DeviceWatch> device_watch_;

 public:
  explicit TPeliconForm(pelicon::app::FormServices services = {}, QWidget* parent = nullptr);
  ~TPeliconForm() override;

  // --- Program state ---------------------------------------------------------------------------
  // Last texts typed by hand into USSD, Apn, User and Password.
  QString TypedUssd;
  QString TypedApn;
  QString TypedUser;
  QString TypedPassword;
  // Whether the database area of the window is shown.
  bool Expanded = false;
  // The lines of the database list (line 0 is the column header).
  QStringList DisplayLines;
  // The current database file: its full path (LastDbPath), whether it is chosen, remembered or
  // shown, and the captions that name it.
  pelicon::app::DatabaseName DbName;
  // The USB link: DeviceHandle, BytesTransferred and CommandText live in it.
  pelicon::device::Link link;
  // The settings file, and its copy in the user's configuration folder, which is written when the
  // settings file cannot be (empty: none).
  QString IniFileName;
  QString IniCopyFileName;
  // major * 10 + minor of the firmware of the last tracker read.
  std::int32_t FirmwareVersion = 0;
  // That firmware as the tracker names it ("RIZE-3.6g"); empty before the first read.
  QString FirmwareName;
  // Serial number of the tracker the fields were last read from or written to; 0 when they hold
  // no tracker's values (the settings file's, or typed).
  std::int32_t FieldsSerial = 0;
  // Serial number of the tracker last taken up by detection; 0 when none is attached.
  std::int32_t LastSerial = 0;
  // Serial number of the record selected in the database list; 0 when none.
  std::int32_t SelectedSerial = 0;
  // The configured trackers.
  std::unique_ptr<pelicon::database::DeviceList> DeviceList;

  // --- Start-up, exit and messages ----------------------------------------------------------------
  void FormShow();
  void FormDestroy();
  // The device-change message: runs detection.
  void PostDeviceChange();
  // Starts detection on the device worker; while another device operation runs, it waits for it.
  void DetectDevice();

  // --- Device operations (MainDevice.cpp) --------------------------------------------------------
  // Each runs as a job on the device worker; the window shows it running until it has ended.
  // "Считать": reads the tracker detection took up again, as detection's read does.
  void Button1Click();
  // "Установить": writes the fields to the tracker.
  void Button5Click();
  // "Отмена": stops the running operation at its next exchange with the tracker.
  void ButtonCancelClick();
  void WriteMethodChange();
  // Button5's own state, as the field rules, detection and the write set it; the button is also
  // disabled while a device operation runs.
  void SetWriteEnabled(bool enabled);
  // Whether a device operation runs (or its end is being handled).
  bool DeviceBusy() const { return worker_.Busy(); }
  pelicon::app::DeviceWorker& worker() { return worker_; }
  // The reading operation, on the worker: the fields as the window holds them are read from the
  // tracker the link is set to, and the outcome is put back into the window.
  pelicon::device::ReadOutcome ReadTracker(std::stop_token stop);
  // How the reads of one job ended.
  struct ReadsOfJob;
  // Enables the controls the firmware version supports.
  void ApplyVersionGates();
  // SerNum's tooltip: the attached tracker's firmware, or whose values the fields hold when none
  // is attached.
  void ShowTrackerState();
  // Why Button5 is disabled, as its tooltip and the status line say it.
  QString WriteBlockedReason() const;
  // Button5's tooltip, from its state.
  void ShowWriteState();
  // Adds or replaces the tracker's record and refreshes the list. False when the serial-number
  // text is not an integer.
  bool StoreDeviceRecord(
      const pelicon::text::Cp1251String& SerialText, const pelicon::text::Cp1251String& Pin,
      const pelicon::text::Cp1251String& ServerPassword, std::int32_t PeriodWrite,
      std::int32_t PeriodSend, const pelicon::text::Cp1251String& ApnName,
      const pelicon::text::Cp1251String& ApnUser, const pelicon::text::Cp1251String& ApnPassword,
      const pelicon::text::Cp1251String& ServerIp, const pelicon::text::Cp1251String& ServerPort,
      const pelicon::text::Cp1251String& TelNumber, const pelicon::text::Cp1251String& UssdCode);

  // --- Field editing rules -----------------------------------------------------------------------
  bool EditKeyPress(QObject* Sender, QChar Key);  // false: the key is rejected
  bool PassEdit(QObject* Sender, QChar Key);
  void ApnKeyPress();
  void UserChange();
  void PasswordChange();
  void USSDChange();
  void ApnKeyUp();
  void UserKeyUp();
  void PasswordKeyUp();
  void USSDKeyUp();
  void OperatorListChange();
  void PINChange();
  void Edit6Change();
  void CheckBox1Click();
  void ButtonTogClick();
  void LinkClick();
  void LinkMouseEnter();
  void LinkMouseLeave();

  // --- Database list and file commands -----------------------------------------------------------
  void OpenClick();
  void OpenLastClick();
  // Gives why the list did not reach both files (the dialog cancelled, no file, a file that may
  // not be written over, a write that failed); empty when it did.
  QString SaveClick();
  void SaveAsClick();
  void DeleteClick();
  void ListKeyDown(int Key);
  void ListClick();
  void ShowClick();
  bool ChooseDatabaseToOpen();
  // The last database of the settings file becomes current: OpenLast names it, and it is shown
  // once it loads.
  void RememberDatabase(const QString& path);
  // DbFileName, OpenLast and FullFileName as DbName says.
  void ShowDatabaseName();
  bool ChooseDatabaseToSave();
  // Before the list is closed or read again: while it has changes that are in no file, asks
  // whether to save them. False when the user cancels or the save fails: nothing is to change.
  bool MayDiscardChanges();

  // --- Database list: drawing and the state of the file commands (MainDatabase.cpp) -------------
  // Draws line Index of DisplayLines into the item rectangle of Option.
  void ListDrawItem(QPainter* Canvas, int Index, const QStyleOptionViewItem& Option);
  // The name last confirmed in the open dialog and in the save dialog during this run; each
  // dialog starts there.
  QString OpenDialogName;
  QString SaveDialogName;
  // The current database name failed to load as a database (wrong header or record count): saving
  // under it is refused until a load succeeds or the save dialog names the file to replace.
  bool DbNotADatabase = false;
  // Lines of the current database file that gave no record when it was loaded: saving over it
  // would lose them, so a save asks first, unless the save dialog named the file to replace.
  std::int32_t DbUnreadLines = 0;
  // The database file as this window last read or wrote it: a save merges what another program
  // wrote there since.
  pelicon::database::FileStamp DbStamp;
  // Why the last StoreDeviceRecord recorded nothing (the list was full); empty when it stored. The
  // save that follows shows it ahead of its own message.
  QString StoreRefusal;

  // --- Window fields as the device operations see them ------------------------------------------
  pelicon::config::TrackerFields ReadFields() const;
  // Writes back only what differs, so change handlers fire exactly when a text really changes.
  void ApplyFields(const pelicon::config::TrackerFields& fields);

  pelicon::app::Dialogs& dialogs() { return *dialogs_; }
  pelicon::app::Desktop& desktop() { return *desktop_; }
  pelicon::device::Clock& clock() { return *clock_; }
  pelicon::device::FtdiBus& bus() { return *bus_; }

 protected:
  bool event(QEvent* event) override;
#ifdef Q_OS_WIN
  // The system's device-change message.
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif
  void showEvent(QShowEvent* event) override;
  // Closing asks first while a device operation runs (and then waits for it to stop), and while
  // the database list has unsaved changes.
  void closeEvent(QCloseEvent* event) override;

 private:
  // pelicon::device::Feedback: the status line, tones and the error box.
  void SetStatus(const pelicon::text::Cp1251String& text) override;
  void SetStatusColor(pelicon::device::StatusColor color) override;
  void SetStatusPointSize(int points) override;
  // Called from the device worker too: it only hands the tone to the desktop.
  void Tone(std::uint32_t hz, std::uint32_t ms) override;
  void ErrorBox(const pelicon::text::Cp1251String& text) override;
  // Under the step's message in the status line, while an operation runs.
  void SetProgress(const pelicon::device::Progress& progress) override;

  // Each group of handlers connects its own controls.
  void WireFieldRules();
  void WireDatabaseControls();
  void WireDeviceControls();

  // Device operations on the worker.
  // `operation` names it in its progress ("Чтение", "Запись").
  bool StartDeviceJob(const QString& operation, pelicon::app::DeviceWorker::Job job,
                      std::function<void()> finished);
  // Disables what must wait for the running operation and shows "Отмена" in the place of the read
  // and write buttons, and the progress in the status line; and back.
  void ShowDeviceWork(bool running);
  void TakeReadOutcome(const pelicon::device::ReadOutcome& outcome,
                       const pelicon::config::TrackerFields& fields);
  // After a read that failed, the status line also says what the technician can do.
  void AdviseAfterReading(const ReadsOfJob& reads);

  bool shown_once_ = false;
  bool write_allowed_ = true;  // Button5's own state (the form resource enables it)
  bool device_work_shown_ = false;
  QString device_work_name_;
  // A device change that arrived while an operation ran is handled when it ends.
  bool detection_pending_ = false;
  // The window was closed while an operation ran: it closes once the operation has stopped.
  bool close_after_device_work_ = false;
  // The worker is declared last: it is shut down before anything it uses goes away.
  pelicon::app::DeviceWorker worker_{this};
};

// The one main window.
extern TPeliconForm* PeliconForm;
