// The window with a simulated tracker: detection, reading into the fields, the controls the firmware
// enables, and a write that records the tracker in the database files on disk.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/file_names.h"
#include "database/device_list.h"
#include "sim/tracker_settings.h"
#include "support/deadline.h"
#include "support/file_size_limit.h"
#include "window/form_fixture.h"

namespace {

namespace filled = pelicon::sim::filled;
using pelicon::app::FilesystemPath;
using pelicon::sim::TrackerSetup;

QString U(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class DeviceWindowTest : public FormFixture {
 protected:
  // A database chosen in the open dialog at start-up (it does not exist yet: a new database).
  void StartWithDatabase(const QString& name = QStringLiteral("cars.qvt")) {
    dialogs.open_answers.push_back(folder.filePath(name));
    ShowAndSettle();
  }
  // The device-change message; detection runs on the device worker, and this waits for it.
  void ChangeDevices() {
    form->PostDeviceChange();
    QCoreApplication::processEvents();
    WaitForDevice();
  }
  void ClickWrite() {
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    WaitForDevice();
  }
};

TEST_F(DeviceWindowTest, ATrackerPresentAtStartIsDetectedAndReadIntoTheWindow) {
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00042"));
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно считаны из устройства"));
  EXPECT_EQ(form->ip->text(), U(filled::kServerAddress));
  EXPECT_EQ(form->Apn->text(), U(filled::kApn));
  EXPECT_EQ(form->PIN->text(), U(filled::kPin));
  EXPECT_EQ(form->Edit6->text(), U(filled::kServerPassword));
  EXPECT_EQ(form->Edit1->text(), QString::number(filled::kRecordPeriod));
  EXPECT_EQ(form->AnalogTime->text(), QString::number(filled::kAnalogPeriod));
  EXPECT_TRUE(form->CheckBox1->isChecked());
  EXPECT_TRUE(form->TempBox2->isChecked());
  EXPECT_EQ(form->WriteMethod->currentIndex(), 0);
  EXPECT_EQ(form->Label17->text(), QStringLiteral("Период записи (сек):"));
  EXPECT_EQ(form->OperatorList->currentText(), QStringLiteral("Другой"));  // User was set
  EXPECT_TRUE(form->Button5->isEnabled());
  EXPECT_EQ(form->FirmwareVersion, 36);
  EXPECT_EQ(form->LastSerial, 42);
  EXPECT_FALSE(bus.Record("00042").open);
}

TEST_F(DeviceWindowTest, TheFirmwareVersionEnablesItsControls) {
  struct Case {
    const char* version;
    bool panel, times, counters, voice;
  };
  const Case cases[] = {{"RIZE-2.0g", false, false, false, false},
                        {"REDA-2.1g", true, false, false, false},
                        {"RIZE-3.0g", true, true, false, false},
                        {"RIZE-3.3g", true, true, true, false},
                        {"RIZE-3.6g", true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    bus.Plug({"00042", "Quorvanta", c.version, true});
    form->LastSerial = 0;
    ChangeDevices();
    EXPECT_EQ(form->Panel1->isEnabled(), c.panel);
    EXPECT_EQ(form->Panel1->palette().color(QPalette::Window),
              form->palette().color(c.panel ? QPalette::Base : QPalette::Button));
    EXPECT_EQ(form->AnalogTime->isEnabled(), c.times && c.panel);
    EXPECT_EQ(form->CounterTime->isEnabled(), c.times && c.panel);
    EXPECT_EQ(form->CheckBox2->isEnabled(), c.counters && c.panel);
    EXPECT_EQ(form->AkkNumber->isEnabled(), c.counters);
    EXPECT_EQ(form->TempBox1->isEnabled(), c.voice && c.panel);
    EXPECT_EQ(form->TelUp2->isEnabled(), c.voice);
    bus.Unplug("00042");
  }
}

TEST_F(DeviceWindowTest, PluggingInAndPullingOut) {
  StartWithDatabase();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("-----"));
  EXPECT_FALSE(form->Button5->isEnabled());

  pelicon::sim::TrackerModel& tracker = bus.Plug({"00107", "VESPALINE", "REDA-3.3g", true});
  ChangeDevices();
  ChangeDevices();  // a burst of messages reads the tracker once
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00107"));
  EXPECT_TRUE(form->Button5->isEnabled());
  EXPECT_EQ(std::count(tracker.received().begin(), tracker.received().end(), "FL_READ_VERSION$"), 1);

  bus.Unplug("00107");
  ChangeDevices();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("-----"));
  EXPECT_FALSE(form->Button5->isEnabled());
  EXPECT_EQ(form->LastSerial, 0);
}

TEST_F(DeviceWindowTest, ANewTrackerIsReportedNotConfigured) {
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", false});
  StartWithDatabase();
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Устройство не настроено. Заполните пустые поля и нажмите кнопку "
                           "\"Установить\""));
  EXPECT_EQ(form->CommandInfo->font().pointSize(), 12);
  EXPECT_EQ(form->CommandInfo->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  ASSERT_FALSE(desktop.tones.empty());
  EXPECT_EQ(desktop.tones.back(), std::make_pair(550u, 100u));
  EXPECT_EQ(form->PIN->text(), QString());
  EXPECT_TRUE(form->Button5->isEnabled());  // the read ran to its end
}

TEST_F(DeviceWindowTest, AWriteRecordsTheTrackerInBothFilesOnDisk) {
  pelicon::sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  form->Edit6->setText(QStringLiteral("pw1"));
  tracker.ClearReceived();
  ClickWrite();
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
  EXPECT_EQ(form->Edit6->text(), QStringLiteral("pw1     "));
  EXPECT_EQ(tracker.received().back(), "FL_CHANGE_NDIST,1$");
  EXPECT_EQ(tracker.settings().server_password, "pw1     ");
  EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("cars.qvt"))),
            QByteArray("Quorvanta database 1.3\r\n1 records\r\n"
                       "00042:\tPASSWORD=pw1     ;\tTELNUM=+79990001122;\tPIN=1234;\tPERIODWR=30;"
                       "\tPERIODSEND=120;\tAPNAPN=internet.mts.ru;\tAPNUSR=mts;\tAPNPWD=kqz;"
                       "\tIP=192.0.2.10;\tPORT=2225;\tUSSD=\r\n"));
  EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("cars-srv.qvt"))),
            QByteArray("Quorvanta database 1.3\r\n1 records\r\n00042:\tPASSWORD=pw1     ;\r\n"));
  EXPECT_FALSE(bus.Record("00042").open);
  EXPECT_EQ(form->DisplayLines.size(), 2);
}

// The save in the middle of a write never waits on a named pipe: the write goes on to its last
// command and closes the link.
TEST_F(DeviceWindowTest, AServerPasswordFileThatIsANamedPipeDoesNotHoldTheWrite) {
  pelicon::sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  const std::filesystem::path pipe = FilesystemPath(folder.filePath(QStringLiteral("cars-srv.qvt")));
  pelicon::test_support::MakePipe(pipe);
  StartWithDatabase();
  form->Edit6->setText(QStringLiteral("pw1"));
  tracker.ClearReceived();
  {
    pelicon::test_support::PipeWatchdog watchdog(pipe);
    ClickWrite();
    EXPECT_FALSE(watchdog.Fired());
  }
  EXPECT_EQ(tracker.received().back(), "FL_CHANGE_NDIST,1$");
  EXPECT_EQ(tracker.settings().server_password, "pw1     ");
  EXPECT_FALSE(bus.Record("00042").open);
  EXPECT_TRUE(FileBytes(folder.filePath(QStringLiteral("cars.qvt"))).contains("00042:\tPASSWORD=pw1"));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(DeviceWindowTest, AWriteWithoutAChosenFileAsksWhereToSave) {
  // A remembered database that no longer exists leaves the file name empty: the first save asks.
  QFile ini(folder.filePath(QStringLiteral("pelicon.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(QByteArray("[FILE]\r\nLastRoziDB=") + folder.filePath(QStringLiteral("gone.qvt")).toUtf8() +
            "\r\n");
  ini.close();
  form.reset();
  MakeForm();
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  ShowAndSettle();
  EXPECT_EQ(form->DbFileName->text(), QString());
  dialogs.save_answers.push_back(folder.filePath(QStringLiteral("chosen")));
  ClickWrite();
  EXPECT_EQ(dialogs.save_starts.size(), 1);
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("chosen.qvt"))));
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("chosen-srv.qvt"))));
}

TEST_F(DeviceWindowTest, ADeviceChangeDuringTheWritesSaveDialogWaitsForTheWrite) {
  QFile ini(folder.filePath(QStringLiteral("pelicon.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(QByteArray("[FILE]\r\nLastRoziDB=") + folder.filePath(QStringLiteral("gone.qvt")).toUtf8() +
            "\r\n");
  ini.close();
  form.reset();
  MakeForm();
  pelicon::sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  ShowAndSettle();
  pelicon::sim::TrackerModel& second = bus.Plug({"00107", "Quorvanta", "RIZE-3.6g", true});
  // While the save dialog is open the system reports the second tracker. (The write waits for the
  // dialog: nothing here may wait for the write.)
  dialogs.on_save = [this] {
    form->PostDeviceChange();
    QCoreApplication::processEvents();
  };
  dialogs.save_answers.push_back(folder.filePath(QStringLiteral("cars.qvt")));
  tracker.ClearReceived();
  ClickWrite();
  EXPECT_EQ(tracker.received().back(), "FL_CHANGE_NDIST,1$");  // the write was not disturbed
  EXPECT_TRUE(second.received().empty());
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
  QCoreApplication::processEvents();  // the change waits its turn and is handled after the write
  WaitForDevice();
  EXPECT_FALSE(second.received().empty());
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00107"));
}

// Values in the settings file never went through the fields' key filters; a number that the
// tracker's command cannot carry stops the write before anything is sent. A period read from a
// tracker or a file may be longer than the field lets one type.
TEST_F(DeviceWindowTest, PeriodsFromTheSettingsFileAreCheckedAgainstTheirCommands) {
  const QString refused = QStringLiteral(" должно содержать число от 0 до ");
  struct Case {
    const char* key;
    const char* value;
    const char* field;  // the field named in the red message; empty: written
    const char* sent;   // the command sent when written
  };
  const Case cases[] = {
      {"PeriodDef", "-5", "Период записи", nullptr},
      {"PeriodDef", "99999999", "Период записи", nullptr},
      {"PeriodSendDef", "-120", "Период отсылки данных по GPRS", nullptr},
      {"PeriodSendDef", "100000", "Период отсылки данных по GPRS", nullptr},
      {"AnalogTime", "-1", "Период опроса аналоговых входов", nullptr},
      {"AnalogTime", "99999999", "Период опроса аналоговых входов", nullptr},
      {"CounterTime", "65536", "Период записи показаний счётчиков", nullptr},
      {"PeriodDef", "3600", nullptr, "FL_SET_RATE,3600,0$"},
      {"PeriodSendDef", "99999", nullptr, "GSM_SET_PERIODSEND,99999$"},
      {"CounterTime", "65535", nullptr, "FL_SET_COUNT_R,65535$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    form.reset();
    bus.Unplug("00042");
    QFile ini(folder.filePath(QStringLiteral("pelicon.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The tracker's own settings are not read into the fields.
    ini.write(QByteArray("[SERVER]\r\nServPassDef=pw1\r\n[MISC]\r\nUnRead=1\r\n[DEVICE]\r\n") +
              c.key + "=" + c.value + "\r\n[FILE]\r\nLastRoziDB=" +
              folder.filePath(QStringLiteral("cars.qvt")).toUtf8() + "\r\n");
    ini.close();
    MakeForm();
    pelicon::sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
    ShowAndSettle();
    form->PIN->setText(QStringLiteral("1234"));
    const int opens = bus.Record("00042").opens;
    tracker.ClearReceived();
    ClickWrite();
    if (c.field) {
      EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Поле \"") + U(c.field) + u'"' + refused +
                                               (std::string_view(c.key) == "PeriodSendDef"
                                                    ? QStringLiteral("99999")
                                                    : QStringLiteral("65535")) +
                                               QStringLiteral(". Ничего не записано в устройство"));
      EXPECT_EQ(form->CommandInfo->palette().color(QPalette::WindowText), QColor(255, 0, 0));
      EXPECT_TRUE(tracker.received().empty());
      EXPECT_EQ(bus.Record("00042").opens, opens);
      EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("cars.qvt"))));
    } else {
      EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
      const std::vector<std::string>& sent = tracker.received();
      EXPECT_NE(std::find(sent.begin(), sent.end(), c.sent), sent.end());
      QFile::remove(folder.filePath(QStringLiteral("cars.qvt")));
      QFile::remove(folder.filePath(QStringLiteral("cars-srv.qvt")));
    }
  }
}

// Every way in which a written tracker's record can miss the database file ends the write with
// an error box that names the tracker and the reason, after the write's own last message; the
// record stays in the list as a change that is in no file.
TEST_F(DeviceWindowTest, ARecordThatDidNotReachTheFileIsReportedAfterTheWrite) {
  const QString written = QStringLiteral("Данные успешно записаны в устройство");
  const QString gone = folder.filePath(QStringLiteral("gone.qvt"));
  const QString cars = folder.filePath(QStringLiteral("cars.qvt"));
  const QString notes = folder.filePath(QStringLiteral("notes.qvt"));
  const QByteArray one_record(
      "Quorvanta database 1.3\r\n1 records\r\n00007:\tPASSWORD=pass0007;\tTELNUM=;\tPIN=1234;"
      "\tPERIODWR=60;\tPERIODSEND=300;\tAPNAPN=a;\tAPNUSR=;\tAPNPWD=;\tIP=1.2.3.4;\tPORT=80;\tUSSD=\r\n");
  struct Case {
    const char* name;
    QString remembered;      // the database named by the settings file; none: the start-up
                             // open dialog is cancelled
    QByteArray content;      // what that file holds; empty: there is none
    QString save_answer;     // the save dialog's answer; empty: cancelled
    bool disk_full;          // every file written during the write fails
    bool fill_list;          // the list holds 1024 other trackers
    QString reason;
  };
  const Case cases[] = {
      {"save dialog cancelled", gone, {}, {}, false, false, QStringLiteral("файл базы не выбран")},
      {"no file open", {}, {}, {}, false, false, QStringLiteral("файл базы не открыт")},
      {"not a database", notes, "shopping list\r\n", {}, false, false,
       QStringLiteral("файл notes.qvt не является базой Pelicon")},
      {"folder gone", gone, {}, folder.filePath(QStringLiteral("missing/cars.qvt")), false, false,
       QStringLiteral("не удалось записать файл ") + folder.filePath(QStringLiteral("missing/cars.qvt"))},
#ifndef _WIN32
      {"disk full", cars, one_record, {}, true, false,
       QStringLiteral("не удалось записать файл ") + cars},
#endif
      {"list full", cars, one_record, {}, false, true,
       QStringLiteral("база заполнена (1024 записи)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.reset();
    bus.Unplug("00042");
    for (const QString& file : {gone, cars, notes, folder.filePath(QStringLiteral("cars-srv.qvt"))}) {
      QFile::remove(file);
    }
    QFile ini(folder.filePath(QStringLiteral("pelicon.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (!c.remembered.isEmpty()) ini.write("[FILE]\r\nLastRoziDB=" + c.remembered.toUtf8() + "\r\n");
    ini.close();
    if (!c.content.isEmpty()) {
      QFile file(c.remembered);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.content);
    }
    dialogs.open_answers.clear();
    dialogs.save_answers.clear();
    if (!c.save_answer.isEmpty()) dialogs.save_answers.push_back(c.save_answer);
    dialogs.errors.clear();
    MakeForm();
    bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
    ShowAndSettle();
    if (c.fill_list) {
      for (int serial = 1000; form->DeviceList->Count() < pelicon::database::DeviceList::kCapacity;
           ++serial) {
        form->DeviceList->PutRecord({.SerialNumber = serial, .ServerPassword = "secret00"});
      }
    }
    QString status_behind_the_box;
    dialogs.on_error = [&] { status_behind_the_box = form->CommandInfo->text(); };
    {
#ifndef _WIN32
      std::optional<pelicon::test_support::FileSizeLimit> limit;
      if (c.disk_full) limit.emplace(64);
#endif
      ClickWrite();
    }
    dialogs.on_error = nullptr;
    EXPECT_EQ(form->CommandInfo->text(), written);
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("Прибор 00042 настроен, но не записан в базу: ") + c.reason});
    EXPECT_EQ(status_behind_the_box, written);
    if (c.fill_list) {
      // The full list itself was saved.
      EXPECT_EQ(form->DeviceList->FindRecord(42), -1);
      EXPECT_FALSE(FileBytes(cars).contains("00042:"));
      continue;
    }
    EXPECT_GE(form->DeviceList->FindRecord(42), 0);
    EXPECT_TRUE(form->DeviceList->HasUnsavedChanges());
    EXPECT_EQ(FileBytes(c.remembered.isEmpty() ? cars : c.remembered),
              c.content.isEmpty() ? QByteArray("<missing>") : c.content);
  }
}

TEST_F(DeviceWindowTest, WritingTheTrackerDetectionTookUpWhenAnotherFtdiDeviceComesFirst) {
  bus.Plug({"FT4711", "FT232R USB UART", "RIZE-3.6g", true});
  pelicon::sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00042"));
  ClickWrite();
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
  EXPECT_EQ(bus.Record("FT4711").opens, 0);
  EXPECT_EQ(tracker.received().back(), "FL_CHANGE_NDIST,1$");
}

}  // namespace
