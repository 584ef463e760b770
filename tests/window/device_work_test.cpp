// The window while the device worker reads or writes a tracker: it keeps taking events, shows how
// far the operation has got, lets it be cancelled at the next exchange with the tracker, reads
// again on demand, and closes only once the link is closed. The operations are held at gates (a
// pause of the clock, a reply on its way), so that nothing depends on how fast the worker runs.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "database/device_list.h"
#include "sim/faults.h"
#include "window/device_work_fixture.h"

namespace {

using pelicon::sim::Fault;
using pelicon::sim::kAlways;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kRead = QStringLiteral("Данные успешно считаны из устройства");
const QString kReadAgain =
    QStringLiteral("Нажмите кнопку \"Считать\", чтобы считать настройки снова");
const QColor kRed(255, 0, 0);

// The read of a set-up version 3.6 tracker, and its write, command by command.
const std::vector<std::string> kReadCommands = {
    "FL_READ_VERSION$",    "GSM_GET_IP_PORT$", "GSM_GET_APN$",      "FL_GET_RATE$",
    "GSM_GET_PERIODSEND$", "FL_GET_ADD_R$",    "FL_GET_NCOUNT$",    "FL_GET_NTEMP$",
    "FL_GET_COUNT_R$",     "GSM_GET_PIN$",     "GSM_GET_PASSWORD$", "GSM_GET_AKKNUM$",
    "GSM_GET_TELUP1$",     "GSM_GET_TELUP2$",  "GSM_GET_TELNUM$",   "FL_GET_NDIST$"};
const std::vector<std::string> kWriteCommands = {
    "GSM_SET_IP_PORT,\"192.0.2.10\",\"2225\"$",
    "GSM_SET_APN,\"internet.mts.ru\",\"mts\",\"kqz\"$",
    "GSM_SET_SMS,1,\xFF$",          "GSM_SET_SMS,2,\xFF$",
    "GSM_SET_SERNUM,00042$",        "GSM_SET_PIN,1234$",
    "GSM_SET_TELNUM,+79990001122$", "GSM_SET_AKKNUM,+79990001133$",
    "GSM_SET_TELUP1,+79990001144$", "GSM_SET_TELUP2,+79990001155$",
    "FL_CHANGE_NTEMP,1,0$",         "GSM_SET_MAXPACKET,0$",
    "FL_SET_RATE,30,0$",            "GSM_SET_PERIODSEND,120$",
    "FL_SET_ADD_R,60$",             "FL_CHANGE_NCOUNT,0,1$",
    "FL_SET_COUNT_R,600$",          "GSM_SET_PASSWORD,kT4mZ9qw$",
    "FL_CHANGE_NDIST,1$"};

std::vector<std::string> FirstOf(const std::vector<std::string>& commands, std::size_t count) {
  return {commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(count)};
}

class DeviceWorkTest : public DeviceWorkFixture {
 protected:
  pelicon::sim::TrackerModel& PlugSetUpTracker() {
    return bus.Plug({"00042", "Quorvanta", "RIZE-3.6g", true});
  }
  pelicon::sim::PortRecord& Port() { return bus.Record("00042"); }
  void ExpectLinkClosed() {
    EXPECT_FALSE(Port().open);
    EXPECT_EQ(Port().opens, Port().closes);
  }
  void ExpectIdleControls() {
    EXPECT_TRUE(form->ButtonCancel->isHidden());
    EXPECT_TRUE(form->CommandInfo->Progress().isEmpty());
    EXPECT_FALSE(form->Button1->isHidden());
    EXPECT_FALSE(form->Button5->isHidden());
    EXPECT_TRUE(form->Open->isEnabled());
    EXPECT_TRUE(form->TabSheet1->isEnabled());
  }
  // The window with a new database, once start-up detection has ended.
  void StartAndSettle() {
    Start();
    QCoreApplication::processEvents();
    WaitForDevice();
  }
  // "Считать", and what it read.
  void ReadAgain() {
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    WaitForDevice();
  }
};

// A tracker that never answers: the window takes events all along, its tabs can be browsed, and
// everything that would start another operation or change what is read is disabled.
TEST_F(DeviceWorkTest, TheWindowStaysAliveWhileATrackerIsSilent) {
  PlugSetUpTracker().InjectFault("FL_READ_VERSION", Fault::Silence(), kAlways);
  gated.gate.Close();
  Start();
  RunUntilWaiting(gated.gate);  // the pause after the first attempt
  EXPECT_TRUE(form->DeviceBusy());
  EXPECT_EQ(form->CommandInfo->Progress(), QStringLiteral("Чтение: шаг 1"));

  bool fired = false;
  QTimer::singleShot(0, form.get(), [&] { fired = true; });
  QCoreApplication::processEvents();
  EXPECT_TRUE(fired);
  QTest::mouseClick(form->PageControl1->TabButton(2), Qt::LeftButton);
  EXPECT_EQ(form->PageControl1->currentIndex(), 2);
  EXPECT_TRUE(form->PageControl1->TabButton(4)->isEnabled());

  EXPECT_FALSE(form->Button5->isEnabled());
  EXPECT_TRUE(form->Button5->isHidden());
  EXPECT_TRUE(form->Button1->isHidden());
  for (QWidget* command : {static_cast<QWidget*>(form->Open), static_cast<QWidget*>(form->OpenLast),
                           static_cast<QWidget*>(form->SaveAs), static_cast<QWidget*>(form->Save),
                           static_cast<QWidget*>(form->Delete)}) {
    EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
  }
  for (QWidget* field : {static_cast<QWidget*>(form->PIN), static_cast<QWidget*>(form->Edit6),
                         static_cast<QWidget*>(form->UnReadBox), static_cast<QWidget*>(form->ip)}) {
    EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
  }
  EXPECT_TRUE(form->ButtonCancel->isVisible());
  EXPECT_TRUE(form->ButtonCancel->isEnabled());

  gated.gate.Pass();
  RunUntilWaiting(gated.gate);
  EXPECT_EQ(form->CommandInfo->Progress(), QStringLiteral("Чтение: шаг 1, попытка 2 из 10"));

  // Cancelled in that pause, detection reads no more: neither the rest of the attempts nor its
  // four further reads.
  QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
  WaitForDevice();
  EXPECT_EQ(gated.sleeps(), (std::vector<std::uint32_t>{100, 100}));
  EXPECT_EQ(bus.Find("00042")->received(), (std::vector<std::string>(2, "FL_READ_VERSION$")));
  ExpectLinkClosed();
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Чтение прервано: настройки не считаны\n") + kReadAgain);
  EXPECT_EQ(form->CommandInfo->palette().color(QPalette::WindowText), kRed);
  EXPECT_EQ(form->SerNum->text(), QStringLiteral("00042"));
  ExpectIdleControls();
  EXPECT_TRUE(form->Button1->isEnabled());
}

// "Отмена" during a read or a write, in a pause between attempts or while a reply is on its way:
// the operation stops where the next exchange would begin, closes the link, says how far it got and
// records nothing; the next read works.
TEST_F(DeviceWorkTest, CancelStopsAtTheNextExchangeAndTheNextReadWorks) {
  struct Case {
    const char* name;
    bool write;
    const char* silent;  // a command never answered: cancelled in a pause after its attempts
    int attempts;        // of the silent command before the cancel
    const char* held;    // a command whose reply is on its way when cancelled
    std::vector<std::string> sent;
    const char* progress;  // beside "Отмена" when it is pressed
    const char* message;
  };
  const std::vector<std::string> silent_pin = [] {
    std::vector<std::string> sent = FirstOf(kWriteCommands, 5);
    sent.insert(sent.end(), 3, "GSM_SET_PIN,1234$");
    return sent;
  }();
  const Case cases[] = {
      {"read, at a retry", false, "GSM_GET_APN", 2, nullptr,
       {"FL_READ_VERSION$", "GSM_GET_IP_PORT$", "GSM_GET_APN$", "GSM_GET_APN$"},
       "Чтение: шаг 3 из 16, попытка 2 из 10",
       "Чтение прервано на шаге 3 из 16: считаны не все настройки"},
      {"read, between steps", false, nullptr, 0, "GSM_GET_APN", FirstOf(kReadCommands, 3),
       "Чтение: шаг 3 из 16", "Чтение прервано на шаге 4 из 16: считаны не все настройки"},
      {"write, at a retry", true, "GSM_SET_PIN", 3, nullptr, silent_pin,
       "Запись: шаг 6 из 19, попытка 3 из 10",
       "Запись прервана на шаге 6 из 19: устройство может быть настроено не полностью, в базу "
       "ничего не записано"},
      {"write, between steps", true, nullptr, 0, "GSM_SET_APN", FirstOf(kWriteCommands, 2),
       "Запись: шаг 2 из 19",
       "Запись прервана на шаге 3 из 19: устройство может быть настроено не полностью, в базу "
       "ничего не записано"},
  };
  pelicon::sim::TrackerModel& tracker = PlugSetUpTracker();
  StartAndSettle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tracker.ClearReceived();
    if (c.silent) tracker.InjectFault(c.silent, Fault::Silence(), kAlways);
    pelicon::test_support::Gate& gate = c.silent ? gated.gate : holding.gate;
    if (c.held) holding.HoldReplyTo(c.held);
    gate.Close();
    QTest::mouseClick(c.write ? form->Button5 : form->Button1, Qt::LeftButton);
    if (c.attempts > 1) gate.Pass(c.attempts - 1);
    RunUntilWaiting(gate);
    EXPECT_EQ(form->CommandInfo->Progress(), U(c.progress));
    QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
    EXPECT_FALSE(form->ButtonCancel->isEnabled());
    if (c.held) gate.Pass();  // the reply on its way arrives; nothing follows it
    WaitForDevice();

    EXPECT_EQ(tracker.received(), c.sent);
    ExpectLinkClosed();
    const QString shown = U(c.message) + (c.write ? QString() : QLatin1Char('\n') + kReadAgain);
    EXPECT_EQ(form->CommandInfo->text(), shown);
    EXPECT_EQ(form->CommandInfo->palette().color(QPalette::WindowText), kRed);
    EXPECT_EQ(form->DeviceList->FindRecord(42), -1);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("cars.qvt"))));
    ExpectIdleControls();

    tracker.ClearFaults();
    holding.HoldReplyTo({});
    gate.Open();
    tracker.ClearReceived();
    ReadAgain();
    EXPECT_EQ(tracker.received(), kReadCommands);
    EXPECT_EQ(form->CommandInfo->text(), kRead);
    EXPECT_TRUE(form->Button5->isEnabled());
  }
}

// Cancelled once the tracker is in the database, the write says so: the record stays.
TEST_F(DeviceWorkTest, AWriteCancelledAfterTheTrackerWasRecordedSaysItIsRecorded) {
  pelicon::sim::TrackerModel& tracker = PlugSetUpTracker();
  StartAndSettle();
  tracker.InjectFault("FL_CHANGE_NDIST", Fault::Silence(), kAlways);
  gated.gate.Close();
  QTest::mouseClick(form->Button5, Qt::LeftButton);
  RunUntilWaiting(gated.gate);
  QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
  WaitForDevice();
  ExpectLinkClosed();
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Запись прервана на шаге 19 из 19: устройство может быть настроено не "
                           "полностью; прибор уже записан в базу"));
  EXPECT_GE(form->DeviceList->FindRecord(42), 0);
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("cars.qvt"))));
}

// The operations keep every command and every pause of their own with the worker in between.
TEST_F(DeviceWorkTest, ReadAndWriteSendTheSameBytesAndPauseTheSameThroughTheWorker) {
  pelicon::sim::TrackerModel& tracker = PlugSetUpTracker();
  tracker.InjectFault("FL_GET_NCOUNT", Fault::Garbage());      // 50 ms, then again
  tracker.InjectFault("GSM_GET_AKKNUM", Fault::ShortReply());  // 100 ms, 100 ms more, again
  StartAndSettle();
  std::vector<std::string> read = kReadCommands;
  read.insert(read.begin() + 7, "FL_GET_NCOUNT$");
  read.insert(read.begin() + 13, "GSM_GET_AKKNUM$");
  EXPECT_EQ(tracker.received(), read);
  EXPECT_EQ(gated.sleeps(), (std::vector<std::uint32_t>{50, 100, 100}));
  EXPECT_EQ(form->CommandInfo->text(), kRead);

  tracker.ClearReceived();
  tracker.InjectFault("GSM_SET_SMS", Fault::ShortReply());  // 100 ms, then again
  QTest::mouseClick(form->Button5, Qt::LeftButton);
  WaitForDevice();
  std::vector<std::string> written = kWriteCommands;
  written.insert(written.begin() + 3, kWriteCommands[2]);
  EXPECT_EQ(tracker.received(), written);
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Данные успешно записаны в устройство"));
  EXPECT_EQ(gated.sleeps(), (std::vector<std::uint32_t>{50, 100, 100, 100}));
  EXPECT_TRUE(QFile(folder.filePath(QStringLiteral("cars.qvt"))).exists());
}

// After a read that failed, the status line keeps its message and says what to do; "Считать" reads
// the tracker again, as detection's read does, and is there only while a tracker is attached.
TEST_F(DeviceWorkTest, TheReadButtonReadsAgainAfterAFailedRead) {
  pelicon::sim::TrackerModel& tracker = PlugSetUpTracker();
  tracker.InjectFault("FL_READ_VERSION", Fault::Silence(), kAlways);
  ShowAndSettle();
  // Detection's five reads of ten attempts, a second apart.
  std::vector<std::uint32_t> pauses;
  for (int read = 0; read < 5; ++read) {
    pauses.insert(pauses.end(), 10, 100);
    pauses.push_back(1000);
  }
  EXPECT_EQ(gated.sleeps(), pauses);
  EXPECT_EQ(
      form->CommandInfo->text(),
      QStringLiteral("Ошибка чтения версии устройства\nПроверьте подключение кабеля и нажмите "
                     "кнопку \"Считать\""));
  EXPECT_EQ(form->CommandInfo->palette().color(QPalette::WindowText), kRed);
  EXPECT_TRUE(form->Button1->isEnabled());

  tracker.ClearFaults();
  ReadAgain();
  EXPECT_EQ(form->CommandInfo->text(), kRead);
  EXPECT_EQ(form->CommandInfo->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_TRUE(form->Button5->isEnabled());
  EXPECT_EQ(form->FirmwareVersion, 36);

  bus.Unplug("00042");
  form->PostDeviceChange();
  QCoreApplication::processEvents();
  WaitForDevice();
  EXPECT_FALSE(form->Button1->isEnabled());
}

// Closing the window while a tracker is read asks first; once agreed, the read is cancelled, and
// the window closes when the link is closed, asking then about records that are in no file.
TEST_F(DeviceWorkTest, ClosingDuringAnOperationAsksThenWaitsForTheLinkToClose) {
  PlugSetUpTracker().InjectFault("FL_READ_VERSION", Fault::Silence(), kAlways);
  gated.gate.Close();
  Start();
  RunUntilWaiting(gated.gate);
  ASSERT_TRUE(form->StoreDeviceRecord(
      pelicon::text::Cp1251String("7"), pelicon::text::Cp1251String("0000"),
      pelicon::text::Cp1251String("secret00"), 10, 20, pelicon::text::Cp1251String("apn"), {}, {},
      pelicon::text::Cp1251String("1.1.1.1"), pelicon::text::Cp1251String("80"), {}, {}));
  const QString asked = QStringLiteral("Идёт обмен с устройством. Прервать его и закрыть окно?");

  dialogs.question_answers = {false};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(dialogs.questions, QStringList{asked});
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->DeviceBusy());
  EXPECT_TRUE(gated.gate.Waiting());

  dialogs.question_answers = {true};
  dialogs.unsaved_answers = {pelicon::app::UnsavedChoice::kDiscard};
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(dialogs.unsaved_questions.isEmpty());
  WaitForDevice();
  ExpectLinkClosed();
  QCoreApplication::processEvents();  // the close that waited for the operation
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(dialogs.questions, (QStringList{asked, asked}));
  EXPECT_EQ(dialogs.unsaved_questions.size(), 1);

  // The settings are saved when the window goes, after the link was closed.
  const QString ini = folder.filePath(QStringLiteral("pelicon.ini"));
  EXPECT_FALSE(QFile::exists(ini));
  form.reset();
  EXPECT_TRUE(QFile::exists(ini));
}

// A window destroyed while an operation waits stops it first: the link is closed, then the
// settings are saved.
TEST_F(DeviceWorkTest, AWindowDestroyedDuringAnOperationClosesTheLinkFirst) {
  PlugSetUpTracker().InjectFault("GSM_GET_PIN", Fault::Silence(), kAlways);
  gated.gate.Close();
  Start();
  RunUntilWaiting(gated.gate);
  EXPECT_TRUE(Port().open);
  form.reset();
  ExpectLinkClosed();
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("pelicon.ini"))));
}

}  // namespace
