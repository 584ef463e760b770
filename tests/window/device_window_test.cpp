// The window with a simulated tracker: detection, reading into the fields, the controls the firmware
// enables, and a write that records the tracker in the database files on disk.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <filesystem>

#include "app/file_names.h"
#include "sim/tracker_settings.h"
#include "support/deadline.h"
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
  void ChangeDevices() {
    form->PostDeviceChange();
    QCoreApplication::processEvents();
  }
  void ClickWrite() { QTest::mouseClick(form->Button5, Qt::LeftButton); }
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
  // While the save dialog is open the system reports the second tracker.
  dialogs.on_save = [this] { ChangeDevices(); };
  dialogs.save_answers.push_back(folder.filePath(QStringLiteral("cars.qvt")));
  tracker.ClearReceived();
  ClickWrite();
  EXPECT_EQ(tracker.received().back(), "FL_CHANGE_NDIST,1$");  // the write was not disturbed
  EXPECT_TRUE(second.received().empty());
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
  QCoreApplication::processEvents();  // the change waits its turn and is handled after the write
  EXPECT_FALSE(second.received().empty());
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00107"));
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
