#pragma once
// TPeliconForm, the main window: it owns every control, the link, the detection state, the
// database list and the remembered texts. Its handlers keep the names of the controls and events
// they serve and delegate the work to the device, database and settings libraries.

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include "app/database_name.h"
#include "app/device_watch.h"
#include "app/device_worker.h"
#include "app/services.h"
#include "config/tracker_fields.h"
#include "database/file_stamp.h"
#include "device/feedback.h"
#include "device/link.h"
#include "device/read_operation.h"
#include "fleet/fleet_job.h"
#include "fleet/line_session.h"
#include "fleet/profile.h"
#include "fleet/tracker_csv.h"
#include "fleet/write_and_check.h"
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
  // The database step of a write: the written tracker's record is stored and the database saved.
  // False when a value cannot be turned into the record (an error box has said why): the write
  // stops. `unsaved` gets why the record did not reach the file, if it did not.
  bool RecordWrittenTracker(const pelicon::config::TrackerFields& written, QString& unsaved);

  // --- Fleet work: profiles, the list of trackers, the check of a write, the journal ------------
  // (MainFleet.cpp)
  // The profile given to every tracker read from now on, and its file; none loaded: none.
  std::optional<pelicon::fleet::Profile> FleetProfile;
  QString FleetProfilePath;
  // The per-tracker values given to each tracker read from now on, and their file.
  std::optional<pelicon::fleet::TrackerTable> FleetTrackers;
  QString FleetTrackersPath;
  // A write is checked by reading the tracker again ([MISC] Verify of the settings file).
  bool VerifyWrites = true;
  // What the attached tracker holds, as last read or written and checked; none when not known
  // (its settings were not read). The journal's changes of a write are counted from it.
  std::optional<pelicon::config::TrackerFields> TrackerHolds;
  void LoadProfileClick();
  void SaveProfileClick();
  void LoadTrackerListClick();
  void ClearFleetClick();
  void OpenJournalClick();
  void VerifyBoxClick();
  // Double click on a record of the list, or its command: the record's settings go into the
  // window, to be written to another tracker.
  void ListDblClick();
  // After the read of a tracker detection took up: the journal's line; with a profile or a list of
  // trackers loaded, their values go into the window.
  void AfterTrackerRead(const pelicon::device::ReadOutcome& outcome,
                        const pelicon::config::TrackerFields& read);
  // After a write: the journal's lines, and the check's verdict under the write's message.
  void AfterWrite(const pelicon::fleet::WriteCheckOutcome& outcome);
  // Chooses an OperatorList entry as the user does: its preset fills the fields.
  void ChooseOperator(std::int32_t entry);
  // Puts settings into the window as typing them would: every field that differs typed in, so
  // that the field rules, the write button's rule and the remembered typed texts follow as for
  // the user's own typing.
  void TypeFields(const pelicon::config::TrackerFields& fields);
  // The journal file of the current database; empty while no database is open.
  QString JournalFileName() const;
  // JournalName on the "Серия" page, as the current database gives it.
  void ShowJournalName();
  // A line that could not be added to the journal: told beside the journal's name, and nowhere
  // louder.
  void ShowJournalProblem(const pelicon::text::Cp1251String& why);
  // A check's verdict with every difference, on the "Серия" page.
  void ShowCheckResult(const pelicon::fleet::CheckResult& check, const QString& serial);
  // The profile and the attached tracker's row of the list go into the fields as typed; gives what
  // the status line notes about it, and in which colour (nothing: nothing to note).
  std::pair<QString, QColor> PutFleetValues();
  // A message of fleet work in the status line.
  void ShowFleetMessage(const QString& text, const QColor& color = QColor(0, 0, 0));

  // --- Line mode: every tracker detection takes up is configured without a click (MainLineMode.cpp)
  // Switched on ([MISC] LineMode of the settings file); it works while a profile is loaded.
  bool LineMode = false;
  // Reads of the tracker detection took up that failed so far (detection tries a few times); the
  // device worker's alone.
  std::uint32_t LineReadFailures = 0;
  // Trackers done and failed since the program started, and the tracker not to configure again.
  pelicon::fleet::LineSession LineCounts;
  bool LineModeActive() const { return LineMode && FleetProfile.has_value(); }
  void LineModeBoxClick();
  // The tracker configured last is configured again: at once while it is attached, or when it
  // is plugged in again.
  void ConfigureAgainClick();
  // On the device worker: detection took up the tracker of this FTDI serial string: reads it,
  // gives it the profile and its row of the list, writes, checks, records and journals it; what
  // the window shows of it is posted to the window. False when it could not be read (detection
  // tries again).
  bool LineModeJob(const std::string& serial, std::stop_token stop);
  // On the window's thread: the window shows how a tracker's job in line mode ended, and counts it.
  void ShowLineModeOutcome(const pelicon::fleet::JobOutcome& outcome, bool verified);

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
  void WireFleetControls();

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
