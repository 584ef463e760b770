// Fleet work in the window: profiles loaded as typing would put them in, or refused whole; the list
// of trackers giving the attached tracker its values; the check after a write; the journal beside
// the database; a database record put back into the fields; line mode over trackers plugged in one
// after another.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <string>

#include "config/setting_values.h"
#include "database/device_list.h"
#include "fleet/profile.h"
#include "sim/faults.h"
#include "sim/tracker_settings.h"
#include "text/cp1251.h"
#include "window/form_fixture.h"

// Texts in failure messages as they read.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

namespace filled = pelicon::sim::filled;
namespace fleet = pelicon::fleet;
using S = pelicon::config::SettingId;
using pelicon::text::Cp1251;

QString U(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The lines of a code page 1251 file, as UTF-8.
std::vector<std::string> FileLines(const QString& path) {
  const QByteArray bytes = FileBytes(path);
  std::vector<std::string> lines;
  for (const QByteArray& line : bytes.split('\n')) {
    if (line.isEmpty()) continue;
    lines.push_back(pelicon::text::Cp1251ToUtf8(
        pelicon::text::Cp1251String(line.chopped(line.endsWith('\r') ? 1 : 0).toStdString())));
  }
  return lines;
}

// A tracker's response to FL_GET_RATE reporting a recording period of 61.
const std::string kReports61("\x3D\0\0\0", 4);

class FleetWindowTest : public FormFixture {
 protected:
  void StartWithDatabase() {
    dialogs.open_answers.push_back(folder.filePath(QStringLiteral("cars.qvt")));
    ShowAndSettle();
  }
  // The device-change message; detection runs on the device worker, and this waits for it.
  void ChangeDevices() {
    form->PostDeviceChange();
    QCoreApplication::processEvents();
    WaitForDevice();
  }
  QString PutFile(const QString& name, const std::string& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  void LoadProfile(const QString& path) {
    dialogs.fleet_answers.push_back(path);
    QTest::mouseClick(form->LoadProfile, Qt::LeftButton);
  }
  void LoadTrackerList(const QString& path) {
    dialogs.fleet_answers.push_back(path);
    QTest::mouseClick(form->LoadTrackerList, Qt::LeftButton);
  }
  void ClickWrite() {
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    WaitForDevice();
  }
  QString Journal() const { return folder.filePath(QStringLiteral("cars-journal.csv")); }

  // A fleet's profile: the operator МТС, another server and recording period, an access point of
  // its own.
  std::string FleetProfile() const {
    fleet::Profile profile;
    profile.operator_entry = 0;
    profile.Set(S::kServerAddress, Cp1251("203.0.113.5"));
    profile.Set(S::kRecordingPeriod, Cp1251("45"));
    profile.Set(S::kApn, Cp1251("fleet.apn"));
    profile.Set(S::kWriteMethod, std::int32_t{1});
    return fleet::ProfileContent(profile);
  }
};

TEST_F(FleetWindowTest, AProfileIsPutIntoTheFieldsAsTypingThemWould) {
  pelicon::sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  form->OperatorList->setCurrentIndex(4);  // "Другой"
  const int reads = static_cast<int>(tracker.received().size());

  LoadProfile(PutFile(QStringLiteral("fleet.qvp"), FleetProfile()));
  EXPECT_EQ(form->ProfileName->text(), QStringLiteral("fleet.qvp"));
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Профиль «fleet.qvp» загружен"));
  EXPECT_EQ(form->ip->text(), QStringLiteral("203.0.113.5"));
  EXPECT_EQ(form->Edit1->text(), QStringLiteral("45"));
  // МТС's preset filled the user and password; the access point typed over it chose "Другой",
  // and is remembered as typed.
  EXPECT_EQ(form->User->text(), QStringLiteral("mts"));
  EXPECT_EQ(form->Apn->text(), QStringLiteral("fleet.apn"));
  EXPECT_EQ(form->OperatorList->currentText(), QStringLiteral("Другой"));
  EXPECT_EQ(form->TypedApn, QStringLiteral("fleet.apn"));
  // The recording method relabels its period.
  EXPECT_EQ(form->Label17->text(), QStringLiteral("Интервал записи (м):"));
  // What belongs to the tracker stays; nothing reached it.
  EXPECT_EQ(form->PIN->text(), U(filled::kPin));
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00042"));
  EXPECT_EQ(static_cast<int>(tracker.received().size()), reads);

  // The next tracker read is given the profile too, over what it holds.
  bus.Unplug("00042");
  ChangeDevices();
  bus.Plug({"00107", "Quorvanta", "RIZE-3.6g", true});
  ChangeDevices();
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00107"));
  EXPECT_EQ(form->Edit1->text(), QStringLiteral("45"));
  EXPECT_EQ(form->ip->text(), QStringLiteral("203.0.113.5"));
  EXPECT_EQ(form->CommandInfo->Note(), QStringLiteral("В окно внесены профиль «fleet.qvp»"));
}

TEST_F(FleetWindowTest, AProfileWithAValueTheFieldsRefuseIsNotAppliedAndItsKeyIsNamed) {
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  const struct {
    std::string bad;
    const char* message;
  } cases[] = {
      {"[DEVICE]\r\nPeriodDef=3o\r\n",
       "[DEVICE] PeriodDef: значение «3o» может содержать только цифры"},
      {"[APN]\r\nApnDef=inter$net\r\n",
       "[APN] ApnDef: значение «inter$net» содержит недопустимый символ «$»"},
  };
  const pelicon::config::TrackerFields before = form->ReadFields();
  const int operator_before = form->OperatorList->currentIndex();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad);
    dialogs.errors.clear();
    // The good values around the bad one are not applied either.
    LoadProfile(PutFile(QStringLiteral("bad.qvp"), "[SERVER]\r\nIP=203.0.113.5\r\n" + c.bad +
                                                       "[NET]\r\nOperator=0\r\nUSSD=*111#\r\n"));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0].toStdString(),
              "Профиль «bad.qvp» не загружен: ничего не изменено.\n" + std::string(c.message));
    EXPECT_EQ(form->ReadFields(), before);
    EXPECT_EQ(form->OperatorList->currentIndex(), operator_before);
    EXPECT_EQ(form->ProfileName->text(), QStringLiteral("не загружен"));
    EXPECT_FALSE(form->FleetProfile.has_value());
  }
}

TEST_F(FleetWindowTest, ASavedProfileHoldsTheFieldsAndLoadsBackIntoThem) {
  ShowAndSettle();
  form->ip->setText(QStringLiteral("198.51.100.9"));
  form->Edit2->setText(QStringLiteral("300"));
  form->PIN->setText(QStringLiteral("9999"));
  const pelicon::config::TrackerFields saved_fields = form->ReadFields();

  dialogs.fleet_answers.push_back(folder.filePath(QStringLiteral("fleet")));
  QTest::mouseClick(form->SaveProfile, Qt::LeftButton);
  EXPECT_EQ(dialogs.fleet_dialogs.back(), pelicon::app::FleetFile::kProfileToSave);
  const QString path = folder.filePath(QStringLiteral("fleet.qvp"));
  const std::string expected = fleet::ProfileContent(
      fleet::Profile::Of(saved_fields, form->OperatorList->currentIndex()));
  EXPECT_EQ(FileBytes(path).toStdString(), expected);
  EXPECT_EQ(FileBytes(path).indexOf("9999"), -1);  // the PIN is the tracker's own

  form->ip->setText(QStringLiteral("192.0.2.1"));
  form->Edit2->setText(QStringLiteral("60"));
  LoadProfile(path);
  EXPECT_EQ(form->ip->text(), QStringLiteral("198.51.100.9"));
  EXPECT_EQ(form->Edit2->text(), QStringLiteral("300"));
  EXPECT_EQ(form->ReadFields(), saved_fields);
}

TEST_F(FleetWindowTest, TheListOfTrackersGivesTheAttachedTrackerItsValuesOrSaysItHasNone) {
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  LoadTrackerList(PutFile(QStringLiteral("sims.csv"),
                          "Serial;PIN;TelNum\r\n00042;4321;+79000000042\r\n7;1111;+7900\r\n"));
  EXPECT_EQ(form->TrackerListName->text(), QStringLiteral("sims.csv (2)"));
  EXPECT_EQ(form->PIN->text(), QStringLiteral("4321"));
  EXPECT_EQ(form->TelNum->text(), QStringLiteral("+79000000042"));
  EXPECT_EQ(form->CommandInfo->Note(), QStringLiteral("В окно внесены строка 2 списка «sims.csv»"));

  bus.Unplug("00042");
  ChangeDevices();
  bus.Plug({"00107", "Quorvanta", "RIZE-3.6g", true});
  ChangeDevices();
  EXPECT_EQ(form->CommandInfo->Note(),
            QStringLiteral("Прибора 00107 нет в списке «sims.csv»: его PIN и номер телефона не заданы"));
  EXPECT_EQ(form->CommandInfo->NoteColor(), pelicon::app::kStatusRed);
  EXPECT_EQ(form->PIN->text(), U(filled::kPin));  // as the tracker holds it

  // A list with a bad row is refused whole, with its line.
  LoadTrackerList(PutFile(QStringLiteral("bad.csv"), "Serial;PIN\r\n42;1234\r\n7;12a4\r\n"));
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0],
            QStringLiteral("Список приборов «bad.csv» не загружен.\nСтрока 3: PIN: значение «12a4» "
                           "может содержать только цифры"));
  EXPECT_EQ(form->TrackerListName->text(), QStringLiteral("sims.csv (2)"));
}

TEST_F(FleetWindowTest, AWriteIsCheckedByReadingTheTrackerAgain) {
  pelicon::sim::TrackerModel& tracker = bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  ClickWrite();
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
  EXPECT_EQ(form->CommandInfo->Note(), QStringLiteral("Проверка пройдена"));
  EXPECT_EQ(form->CommandInfo->NoteColor(), pelicon::app::kStatusGreen);
  EXPECT_EQ(form->CheckResult->toPlainText(), QStringLiteral("Прибор 00042: Проверка пройдена"));

  // A tracker that reports another recording period than it was sent.
  tracker.InjectFault("FL_GET_RATE", pelicon::sim::Fault::CustomReply(kReports61), pelicon::sim::kAlways);
  ClickWrite();
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
  EXPECT_EQ(form->CommandInfo->Note(),
            QStringLiteral("Проверка не пройдена: Период записи: записано 30, считано 61"));
  EXPECT_EQ(form->CommandInfo->NoteColor(), pelicon::app::kStatusRed);
  EXPECT_EQ(form->CheckResult->toPlainText(),
            QStringLiteral("Прибор 00042: Проверка не пройдена\nПериод записи: записано 30, считано 61"));
  // Another message takes the note away.
  form->CommandInfo->setText(QStringLiteral("..."));
  EXPECT_EQ(form->CommandInfo->Note(), QString());

  // Switched off, the write ends with its last command.
  QTest::mouseClick(form->VerifyBox, Qt::LeftButton);
  EXPECT_FALSE(form->VerifyWrites);
  tracker.ClearReceived();
  ClickWrite();
  EXPECT_EQ(tracker.received().back(), "FL_CHANGE_NDIST,1$");
  EXPECT_EQ(form->CommandInfo->Note().toStdString(), "");
}

TEST_F(FleetWindowTest, ReadsWritesAndChecksAreJournalledBesideTheDatabaseWithoutSecrets) {
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  EXPECT_EQ(form->JournalName->text(), QStringLiteral("cars-journal.csv"));
  form->PIN->setText(QStringLiteral("8642"));
  form->Edit6->setText(QStringLiteral("s3cr3t"));
  form->Password->setText(QStringLiteral("apnpw9"));
  ClickWrite();

  const std::vector<std::string> lines = FileLines(Journal());
  ASSERT_EQ(lines.size(), 4u);  // the heading, the read, the write, the check
  EXPECT_NE(lines[1].find(";00042;3.6;чтение;Данные успешно считаны из устройства;"), std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find(";00042;3.6;запись;Данные успешно записаны в устройство;"), std::string::npos)
      << lines[2];
  EXPECT_NE(lines[2].find("\"PIN - код: *** -> ***, "), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find(";00042;3.6;проверка;Проверка пройдена;"), std::string::npos) << lines[3];
  const QByteArray journal = FileBytes(Journal());
  for (const char* secret : {"8642", "s3cr3t", "apnpw9", filled::kServerPassword.data()}) {
    EXPECT_EQ(journal.indexOf(secret), -1) << secret;
  }

  QTest::mouseClick(form->OpenJournal, Qt::LeftButton);
  ASSERT_EQ(desktop.urls.size(), 1);
  EXPECT_EQ(QUrl(desktop.urls[0]).toLocalFile(), Journal());
}

TEST_F(FleetWindowTest, ADatabaseRecordIsPutBackIntoTheFields) {
  bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  StartWithDatabase();
  form->Edit1->setText(QStringLiteral("77"));
  form->ip->setText(QStringLiteral("198.51.100.20"));
  ClickWrite();
  const pelicon::config::TrackerFields written = form->ReadFields();
  form->Edit1->setText(QStringLiteral("5"));
  form->ip->setText(QStringLiteral("192.0.2.99"));
  form->PIN->setText(QStringLiteral("0000"));

  form->ButtonTogClick();
  form->List->setCurrentIndex(form->List->model()->index(1, 0));
  form->ListClick();
  ASSERT_EQ(form->SelectedSerial, 42);
  // The command on the list; a double click does the same.
  QAction* take = form->List->findChild<QAction*>(QStringLiteral("TakeRecord"));
  ASSERT_NE(take, nullptr);
  take->trigger();
  EXPECT_EQ(form->Edit1->text(), QStringLiteral("77"));
  EXPECT_EQ(form->ip->text(), QStringLiteral("198.51.100.20"));
  EXPECT_EQ(form->PIN->text(), U(filled::kPin));
  EXPECT_EQ(form->ReadFields(), written);
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Настройки прибора 42 из базы внесены в окно: их можно записать в другой "
                           "прибор"));
}

// Three trackers plugged in one after another with a profile and a list: the first is configured,
// the second is not in the list, the third reports another value than it was sent.
TEST_F(FleetWindowTest, LineModeConfiguresEachTrackerPluggedInWithoutAClick) {
  StartWithDatabase();
  LoadProfile(PutFile(QStringLiteral("fleet.qvp"), FleetProfile()));
  LoadTrackerList(PutFile(QStringLiteral("sims.csv"),
                          "Serial;PIN;TelNum\r\n101;1001;+79000000101\r\n103;1003;+79000000103\r\n"));
  QTest::mouseClick(form->LineModeBox, Qt::LeftButton);
  ASSERT_TRUE(form->LineModeActive());
  desktop.tones.clear();

  pelicon::sim::TrackerModel& first = bus.Plug({"00101", "Quorvanta", "RIZE-3.6g", true});
  ChangeDevices();
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Готово: прибор 00101 настроен и проверен. Отключите его"));
  EXPECT_EQ(form->CommandInfo->palette().color(QPalette::WindowText), pelicon::app::kStatusGreen);
  EXPECT_EQ(first.settings().pin, "1001");
  EXPECT_EQ(first.settings().phone, "+79000000101");
  EXPECT_EQ(first.settings().record_period, 45);
  ASSERT_TRUE(first.settings().server.has_value());
  EXPECT_EQ(first.settings().server->address, "203.0.113.5");
  EXPECT_EQ(form->LineCount->text(), QStringLiteral("Готово: 1, ошибок: 0"));
  EXPECT_EQ(desktop.tones.back(), std::make_pair(1000u, 150u));
  // Plugged in again, it is read and not written twice.
  bus.Unplug("00101");
  ChangeDevices();
  first.ClearReceived();
  bus.Plug({"00101", "Quorvanta", "RIZE-3.6g", true});
  ChangeDevices();
  pelicon::sim::TrackerModel& again = *bus.Find("00101");
  EXPECT_EQ(std::count_if(again.received().begin(), again.received().end(),
                          [](const std::string& c) { return c.find("_SET_") != std::string::npos; }),
            0);
  EXPECT_EQ(form->LineCount->text(), QStringLiteral("Готово: 1, ошибок: 0"));
  bus.Unplug("00101");
  ChangeDevices();

  pelicon::sim::TrackerModel& second = bus.Plug({"00102", "Quorvanta", "RIZE-3.6g", true});
  ChangeDevices();
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Ошибка: прибор 00102: Прибора 00102 нет в списке приборов: он не записан"));
  EXPECT_EQ(form->CommandInfo->palette().color(QPalette::WindowText), pelicon::app::kStatusRed);
  EXPECT_EQ(std::count_if(second.received().begin(), second.received().end(),
                          [](const std::string& c) { return c.find("_SET_") != std::string::npos; }),
            0);
  EXPECT_EQ(desktop.tones.back(), std::make_pair(400u, 600u));
  bus.Unplug("00102");
  ChangeDevices();

  pelicon::sim::TrackerModel& third = bus.Plug({"00103", "Quorvanta", "RIZE-3.6g", true});
  third.InjectFault("FL_GET_RATE", pelicon::sim::Fault::CustomReply(kReports61), pelicon::sim::kAlways);
  ChangeDevices();
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Ошибка: прибор 00103: Проверка не пройдена: Период записи: записано 45, "
                           "считано 61"));
  EXPECT_EQ(third.settings().pin, "1003");
  EXPECT_EQ(form->LineCount->text(), QStringLiteral("Готово: 1, ошибок: 2"));

  // The two written trackers are recorded in the database and every step is journalled.
  EXPECT_GE(form->DeviceList->FindRecord(101), 0);
  EXPECT_LT(form->DeviceList->FindRecord(102), 0);
  EXPECT_GE(form->DeviceList->FindRecord(103), 0);
  const QByteArray database = FileBytes(folder.filePath(QStringLiteral("cars.qvt")));
  EXPECT_NE(database.indexOf("00101:"), -1);
  EXPECT_NE(database.indexOf("00103:"), -1);
  const std::vector<std::string> lines = FileLines(Journal());
  // The heading; 00101 read, written, checked, read again; 00102 read; 00103 read, written, checked.
  EXPECT_EQ(lines.size(), 9u);

  // Asked to, the tracker attached is configured again at once.
  third.ClearFaults();
  QTest::mouseClick(form->ConfigureAgain, Qt::LeftButton);
  QCoreApplication::processEvents();
  WaitForDevice();
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Готово: прибор 00103 настроен и проверен. Отключите его"));
  EXPECT_EQ(form->LineCount->text(), QStringLiteral("Готово: 2, ошибок: 2"));
}

// The check of a write and line mode are switched as the settings file says, and kept there.
TEST_F(FleetWindowTest, TheCheckAndLineModeAreSwitchedAsTheSettingsFileSays) {
  PutFile(QStringLiteral("pelicon.ini"), "[MISC]\r\nVerify=0\r\nLineMode=1\r\n");
  ShowAndSettle();
  EXPECT_FALSE(form->VerifyBox->isChecked());
  EXPECT_FALSE(form->VerifyWrites);
  EXPECT_TRUE(form->LineModeBox->isChecked());
  EXPECT_TRUE(form->LineMode);
  EXPECT_FALSE(form->LineModeActive());  // no profile loaded

  QTest::mouseClick(form->VerifyBox, Qt::LeftButton);
  QTest::mouseClick(form->LineModeBox, Qt::LeftButton);
  form->close();
  form.reset();
  const QByteArray ini = FileBytes(folder.filePath(QStringLiteral("pelicon.ini")));
  EXPECT_NE(ini.indexOf("Verify=1\r\n"), -1) << ini.toStdString();
  EXPECT_NE(ini.indexOf("LineMode=0\r\n"), -1) << ini.toStdString();
}

}  // namespace
