// The database file commands: Open, Open last, Save and Save as, the captions that name the
// current file, and the cases where saving must not destroy anything.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/file_names.h"
#include "database/load_database.h"
#include "support/deadline.h"
#include "support/named_pipe.h"
#include "window/database_fixture.h"

namespace {

using pelicon::app::FilesystemPath;
using pelicon::text::Cp1251String;

// Status texts compared verbatim: a new database was started, no file is open, a save failed.
const QString kCreated = QStringLiteral("Создан новый файл");
const QString kNotOpened = QStringLiteral("Файл не открыт");
const QString kSaveFailed = QStringLiteral("Ошибка сохранения файла");

// A database with the trackers 7 and 8.
const QByteArray kTwoRecords(
    "Quorvanta database 1.3\r\n2 records\r\n"
    "00007:\tPASSWORD=pass0007;\tTELNUM=;\tPIN=1234;\tPERIODWR=60;\tPERIODSEND=300;\tAPNAPN=a;"
    "\tAPNUSR=;\tAPNPWD=;\tIP=1.2.3.4;\tPORT=80;\tUSSD=\r\n"
    "00008:\tPASSWORD=pass0008;\tTELNUM=;\tPIN=1234;\tPERIODWR=60;\tPERIODSEND=300;\tAPNAPN=a;"
    "\tAPNUSR=;\tAPNPWD=;\tIP=1.2.3.4;\tPORT=80;\tUSSD=\r\n");

// The refusal shown when a save is aimed at a file that failed to load as a database; it holds the
// bare file name, not the folder.
QString NotADatabaseMessage(const QString& name) {
  return QStringLiteral("Файл ") + name +
         QStringLiteral(
             " не является базой Pelicon, он не перезаписан. Выберите другой файл "
             "командой «Сохранить как...»");
}

// The text of a successful save, again with the bare file name.
QString SavedMessage(const QString& name) {
  return QStringLiteral("Файл ") + name + QStringLiteral(" успешно сохранён");
}

// Opening a name that does not exist first asks about the unsaved record 9. It then starts an
// empty database under that name without making the file. The next Save writes the database and
// its -srv.qvt companion without a save dialog, since a name is already known.
TEST_F(DatabaseWindowTest, OpeningAMissingNameStartsANewDatabaseThatTheNextSaveWrites) {
  StoreSeven();
  ASSERT_TRUE(Store(9));
  const QString path = Path(QStringLiteral("cars.qvt"));
  dialogs.open_answers = {path};
  dialogs.unsaved_answers = {pelicon::app::UnsavedChoice::kDiscard};
  form->Open->click();
  EXPECT_EQ(dialogs.unsaved_questions.size(), 1);

  EXPECT_EQ(form->DbName.LastDbPath(), path);
  EXPECT_EQ(form->FullFileName->text(), path);
  EXPECT_EQ(form->DbFileName->text(), QStringLiteral("cars.qvt"));
  EXPECT_EQ(form->OpenLast->text(), QStringLiteral("Открыть: cars.qvt"));
  EXPECT_EQ(form->Save->text(), QStringLiteral("Сохранить cars.qvt"));
  EXPECT_EQ(form->CommandInfo->text(), kCreated);
  EXPECT_EQ(form->DisplayLines, QStringList{kListHeader});
  // The new database exists only in memory until it is saved.
  EXPECT_FALSE(QFile::exists(path));

  // Open emptied the list, leaving only the header line, so storing 7 again makes the saved bytes
  // equal kSevenDatabase.
  StoreSeven();
  form->Save->click();
  EXPECT_TRUE(dialogs.save_starts.isEmpty());
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("cars.qvt")));
  EXPECT_EQ(ReadBytes(path), QByteArray(kSevenDatabase));
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("cars-srv.qvt"))), QByteArray(kSevenServerPasswords));
}

// Something that is there but cannot be read as a file is no new database: the records in memory
// stay, and no save replaces it.
TEST_F(DatabaseWindowTest, AnUnreadableNameIsNeitherANewDatabaseNorSavedOver) {
  StoreSeven();
  const QString path = Path(QStringLiteral("cars.qvt"));
  // mkpath turns cars.qvt into a folder: a name that exists yet cannot be read as a file.
  ASSERT_TRUE(QDir().mkpath(path));
  dialogs.open_answers = {path};
  dialogs.unsaved_answers = {pelicon::app::UnsavedChoice::kDiscard};
  form->Open->click();
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Ошибка открытия файла"));
  // The failed open keeps the record stored before it: the count is still 1.
  EXPECT_EQ(form->DeviceList->Count(), 1u);
  // Save is aimed at the name that failed to load, so it is refused, the folder stays a folder and
  // no companion file appears.
  form->Save->click();
  EXPECT_TRUE(form->CommandInfo->text().contains(QStringLiteral("не перезаписан")));
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cars-srv.qvt"))));
}

#ifndef _WIN32  // named pipes are Unix's
// A named pipe as the remembered database: start-up goes on at once, and no save writes into it.
TEST_F(DatabaseWindowTest, ANamedPipeAsTheDatabaseNeitherHoldsStartUpNorIsSavedInto) {
  // The pipe is written into the settings file as the remembered database. The form is destroyed
  // and rebuilt, so the new window's start-up reads the settings and meets the pipe.
  const QString pipe = Path(QStringLiteral("cars.qvt"));
  const pelicon::test_support::NamedPipe fifo(FilesystemPath(pipe));
  WriteBytes(Path(QStringLiteral("pelicon.ini")), "[FILE]\r\nLastRoziDB=" + pipe.toUtf8() + "\r\n");
  form.reset();
  pelicon::test_support::PipeWatchdog watchdog(FilesystemPath(pipe));
  MakeForm();
  ShowAndSettle();
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Ошибка открытия файла"));
  StoreSeven();
  dialogs.save_answers = {QString()};  // the name is asked for, and the dialog is cancelled
  form->Save->click();
  // The pipe never loaded as a database, so with the name dialog cancelled the save stays aimed at
  // the pipe's name and is refused like any file that is no database.
  EXPECT_EQ(form->CommandInfo->text(), NotADatabaseMessage(QStringLiteral("cars.qvt")));
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_TRUE(fifo.StillAPipe());
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cars-srv.qvt"))));
}
#endif

// Open with no answer left counts as cancelled. After the unsaved question is discarded, the
// current file is read again and tracker 7, deleted only in memory, comes back. Rows counts the
// header too, so two trackers give 3.
TEST_F(DatabaseWindowTest, OpenThenCancelReadsTheCurrentFileAgain) {
  const QString path = Path(QStringLiteral("cars.qvt"));
  WriteBytes(path, kTwoRecords);
  dialogs.open_answers = {path};
  form->Open->click();
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Файл cars.qvt открыт"));
  EXPECT_EQ(form->Save->text(), QStringLiteral("Сохранить cars.qvt"));
  ASSERT_EQ(ListedSerials(), (std::vector<int>{7, 8}));

  // Row 1 is the first tracker, 7, since row 0 holds the header.
  Select(1);
  form->Delete->click();
  ASSERT_EQ(ListedSerials(), (std::vector<int>{8}));

  // The deletion is in no file: the user lets it go.
  dialogs.unsaved_answers = {pelicon::app::UnsavedChoice::kDiscard};
  form->Open->click();  // no answer left: cancelled
  EXPECT_EQ(dialogs.unsaved_questions.size(), 1);
  EXPECT_EQ(ListedSerials(), (std::vector<int>{7, 8}));
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Файл cars.qvt открыт"));
  EXPECT_EQ(form->DbName.LastDbPath(), path);
  // The dialog opens in the documents folder, then at the name last confirmed in it.
  EXPECT_EQ(dialogs.open_starts, (QStringList{pelicon::app::DocumentsFolder(), path}));
}

// With no name at all, Save neither asks nor writes, and the folder stays empty. Save as then
// names the file: the name has no dot, so .qvt is appended, and the companion takes -srv before
// the extension.
TEST_F(DatabaseWindowTest, WithoutAnyNameSaveFailsAndSaveAsWorks) {
  // As at a start-up with no remembered file whose open dialog was cancelled.
  form->OpenLast->click();
  // Open last with nothing remembered shows the open dialog, which has no answer and is cancelled.
  EXPECT_EQ(dialogs.open_starts.size(), 1);
  EXPECT_EQ(form->CommandInfo->text(), kNotOpened);
  EXPECT_EQ(form->DbFileName->text(), QStringLiteral("..."));
  EXPECT_EQ(Rows(), 0);

  StoreSeven();
  form->Save->click();
  EXPECT_TRUE(dialogs.save_starts.isEmpty());
  EXPECT_EQ(form->CommandInfo->text(), kSaveFailed);
  EXPECT_TRUE(QDir(folder.path()).isEmpty());

  // Open with the dialog cancelled says the same as at start-up.
  dialogs.unsaved_answers = {pelicon::app::UnsavedChoice::kDiscard};
  form->Open->click();
  EXPECT_EQ(form->CommandInfo->text(), kNotOpened);

  dialogs.save_answers = {Path(QStringLiteral("first"))};
  form->SaveAs->click();
  const QString path = Path(QStringLiteral("first.qvt"));
  EXPECT_EQ(form->DbName.LastDbPath(), path);
  EXPECT_EQ(form->DbFileName->text(), QStringLiteral("first.qvt"));
  EXPECT_EQ(form->Save->text(), QStringLiteral("Сохранить first.qvt"));
  EXPECT_EQ(form->OpenLast->text(), QStringLiteral("Открыть: first.qvt"));
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("first.qvt")));
  EXPECT_EQ(ReadBytes(path), QByteArray(kSevenDatabase));
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("first-srv.qvt"))), QByteArray(kSevenServerPasswords));
}

// Each chosen name is missing, so each starts a new database. A name with no dot gets .qvt,
// cars.txt keeps its own extension, and cars inside db.v2 gets none because the folder's dot
// counts. A backslashed path gets .qvt as well.
TEST_F(DatabaseWindowTest, ChosenNameGetsQvtOnlyWhenItHoldsNoDotAnywhere) {
  // db.v2 is made so that the third case sits in a real folder whose name holds a dot.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("db.v2")));
  struct Case {
    QString chosen, path, file_name;
  } const cases[] = {
      {Path("cars"), Path("cars.qvt"), "cars.qvt"},
      {Path("cars.txt"), Path("cars.txt"), "cars.txt"},
      {Path("db.v2/cars"), Path("db.v2/cars"), "cars"},
      {"C:\\base\\cars", "C:\\base\\cars.qvt", "cars.qvt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    dialogs.open_answers = {c.chosen};
    form->Open->click();
    EXPECT_EQ(form->DbName.LastDbPath(), c.path);
    EXPECT_EQ(form->FullFileName->text(), c.path);
    EXPECT_EQ(form->DbFileName->text(), c.file_name);
    EXPECT_EQ(form->OpenLast->text(), QStringLiteral("Открыть: ") + c.file_name);
    EXPECT_EQ(form->CommandInfo->text(), kCreated);
  }

  // The save dialog adopts names the same way, and both dialogs remember their own last name.
  dialogs.save_answers = {Path("db.v2/trucks")};
  // trucks sits in the dotted folder, so it is kept as given: the message says trucks and the
  // companion is trucks-srv.qvt.
  form->SaveAs->click();
  EXPECT_EQ(form->DbName.LastDbPath(), Path("db.v2/trucks"));
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("trucks")));
  EXPECT_TRUE(QFile::exists(Path("db.v2/trucks-srv.qvt")));
  // Neither dialog has an answer left, so both are cancelled; they are clicked only to record
  // where each one starts.
  form->SaveAs->click();
  form->Open->click();
  // The save dialog starts empty the first time and at its last confirmed name the second time.
  // The open dialog starts at the last name typed into it, without the .qvt added later.
  EXPECT_EQ(dialogs.save_starts, (QStringList{QString(), Path("db.v2/trucks")}));
  EXPECT_EQ(dialogs.open_starts.back(), QStringLiteral("C:\\base\\cars"));
}

// Once the path is remembered, Open last reads the file without a dialog and names it in every
// caption after it loads.
TEST_F(DatabaseWindowTest, RememberedFileIsReopenedAndNamedWhenItLoads) {
  const QString path = Path(QStringLiteral("cars.qvt"));
  WriteBytes(path, kTwoRecords);
  // What the window's show handler leaves for a remembered file.
  form->RememberDatabase(path);

  form->OpenLast->click();
  EXPECT_TRUE(dialogs.open_starts.isEmpty());
  EXPECT_EQ(ListedSerials(), (std::vector<int>{7, 8}));
  EXPECT_EQ(form->FullFileName->text(), path);
  EXPECT_EQ(form->DbFileName->text(), QStringLiteral("cars.qvt"));
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Файл cars.qvt открыт"));
  EXPECT_EQ(form->Save->text(), QStringLiteral("Сохранить cars.qvt"));
}

// A remembered file that is gone starts a new database but leaves the captions blank ('-' for the
// full name), so the first save must ask for a name.
TEST_F(DatabaseWindowTest, RememberedFileThatIsGoneAsksForTheNameOnTheFirstSave) {
  const QString path = Path(QStringLiteral("gone.qvt"));
  form->RememberDatabase(path);

  form->OpenLast->click();
  EXPECT_EQ(form->CommandInfo->text(), kCreated);
  EXPECT_EQ(form->DbFileName->text(), QString());
  EXPECT_EQ(form->Save->text(), QStringLiteral("Сохранить "));
  EXPECT_EQ(form->FullFileName->text(), QStringLiteral("-"));
  EXPECT_EQ(form->DisplayLines, QStringList{kListHeader});

  // The save after a write to a tracker: cancelling the dialog leaves the record unsaved.
  StoreSeven();
  // SaveClick is the save that follows a write to a tracker. With no name it opens the save
  // dialog, and when that is cancelled nothing is written.
  form->SaveClick();
  EXPECT_EQ(dialogs.save_starts.size(), 1);
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Файл srv не сохранён"));
  EXPECT_FALSE(QFile::exists(path));

  dialogs.save_answers = {path};
  form->SaveClick();
  // The chosen name does not exist yet, so no replace confirmation is asked.
  EXPECT_TRUE(dialogs.confirmed.isEmpty());
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("gone.qvt")));
  EXPECT_EQ(ReadBytes(path), QByteArray(kSevenDatabase));
}

// Save as into a missing folder fails. The window still takes the new name, the file loaded before
// keeps both records, and the missing folder is not created.
TEST_F(DatabaseWindowTest, FailedSaveLeavesThePreviousFileAsItWas) {
  const QString path = Path(QStringLiteral("cars.qvt"));
  WriteBytes(path, kTwoRecords);
  dialogs.open_answers = {path};
  form->Open->click();
  Select(1);
  form->Delete->click();

  const QString unreachable = Path(QStringLiteral("missing/cars.qvt"));
  dialogs.save_answers = {unreachable};
  form->SaveAs->click();
  EXPECT_EQ(form->CommandInfo->text(), kSaveFailed);
  EXPECT_EQ(form->DbName.LastDbPath(), unreachable);
  EXPECT_EQ(ReadBytes(path), kTwoRecords);
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cars-srv.qvt"))));
  EXPECT_FALSE(QDir(Path(QStringLiteral("missing"))).exists());
}

// Save as with the dialog cancelled writes the current file without a replace question.
TEST_F(DatabaseWindowTest, SaveAsCancelledWritesTheCurrentFileWithoutAsking) {
  const QString path = Path(QStringLiteral("cars.qvt"));
  WriteBytes(path, kTwoRecords);
  dialogs.open_answers = {path};
  form->Open->click();
  Select(1);
  form->Delete->click();

  form->SaveAs->click();
  EXPECT_TRUE(dialogs.confirmed.isEmpty());
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("cars.qvt")));
  // Expected bytes: the header with the count rewritten from 2 to 1, then everything from tracker
  // 8's line on, with tracker 7's line cut out.
  EXPECT_EQ(ReadBytes(path),
            kTwoRecords.left(kTwoRecords.indexOf("00007")).replace("2 records", "1 records") +
                kTwoRecords.mid(kTwoRecords.indexOf("00008")));
}

// The name is given without an extension, and .qvt is added before the check for an existing file,
// so the question names other.qvt. Declining leaves the window on cars.qvt with everything as it
// was, status text included. Accepting writes the stored tracker over other.qvt.
TEST_F(DatabaseWindowTest, SaveAsAsksBeforeReplacingAnotherFile) {
  const QString other = Path(QStringLiteral("other.qvt"));
  WriteBytes(other, kTwoRecords);
  dialogs.open_answers = {Path(QStringLiteral("cars.qvt"))};
  form->Open->click();
  StoreSeven();

  dialogs.replace_answer = false;
  dialogs.save_answers = {Path(QStringLiteral("other"))};
  form->CommandInfo->setText(QStringLiteral("before"));
  form->SaveAs->click();
  EXPECT_EQ(dialogs.confirmed, QStringList{other});
  EXPECT_EQ(ReadBytes(other), kTwoRecords);
  // cars.qvt was started as a new database and never saved, so it still does not exist.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cars.qvt"))));
  EXPECT_EQ(form->DbName.LastDbPath(), Path(QStringLiteral("cars.qvt")));
  EXPECT_EQ(form->DbFileName->text(), QStringLiteral("cars.qvt"));
  EXPECT_EQ(form->Save->text(), QStringLiteral("Сохранить cars.qvt"));
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("before"));

  dialogs.replace_answer = true;
  dialogs.save_answers = {Path(QStringLiteral("other"))};
  form->SaveAs->click();
  EXPECT_EQ(dialogs.confirmed.size(), 2);
  EXPECT_EQ(ReadBytes(other), QByteArray(kSevenDatabase));
  EXPECT_EQ(form->DbFileName->text(), QStringLiteral("other.qvt"));
  // The declined name was not remembered as the dialog's start.
  EXPECT_EQ(dialogs.save_starts, (QStringList{QString(), QString()}));

  // A name that does not exist yet is written without a question.
  dialogs.save_answers = {Path(QStringLiteral("third.qvt"))};
  // third.qvt is new, so the count of confirmations stays at 2.
  form->SaveAs->click();
  EXPECT_EQ(dialogs.confirmed.size(), 2);
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("third.qvt"))), QByteArray(kSevenDatabase));
}

// One kind of file that is not a database: a name that also suffixes the test, the content, and
// the load error the window shows.
struct NotADatabaseCase {
  const char* name;
  QByteArray content;
  const char* load_message;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const NotADatabaseCase& c, std::ostream* os) { *os << c.name; }

class NotADatabaseTest : public DatabaseWindowTest,
                         public ::testing::WithParamInterface<NotADatabaseCase> {
 protected:
  // Opens the file after cars.qvt was loaded.
  void OpenForeignFile() {
    WriteBytes(Path(QStringLiteral("cars.qvt")), kTwoRecords);
    WriteBytes(foreign, GetParam().content);
    // Two queued answers: the first Open loads cars.qvt and the second the foreign file, so the
    // failed load happens while a database is in memory.
    dialogs.open_answers = {Path(QStringLiteral("cars.qvt")), foreign};
    form->Open->click();
    form->Open->click();
    ASSERT_EQ(form->CommandInfo->text(), QString::fromUtf8(GetParam().load_message));
  }

  QString foreign = Path(QStringLiteral("notes.qvt"));
};

// After the failed load the window points at the foreign name. Yet the Save caption still names
// cars.qvt, and cars.qvt's records stay listed. Save refuses to overwrite the foreign file and
// makes no companion.
TEST_P(NotADatabaseTest, FileIsNotSavedOverByName) {
  OpenForeignFile();
  EXPECT_EQ(form->DbName.LastDbPath(), foreign);
  EXPECT_EQ(form->DbFileName->text(), QStringLiteral("notes.qvt"));
  EXPECT_EQ(form->Save->text(), QStringLiteral("Сохранить cars.qvt"));
  EXPECT_EQ(ListedSerials(), (std::vector<int>{7, 8}));

  form->Save->click();
  EXPECT_EQ(form->CommandInfo->text(), NotADatabaseMessage(QStringLiteral("notes.qvt")));
  EXPECT_EQ(ReadBytes(foreign), GetParam().content);
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("notes-srv.qvt"))));

  // Reading it again fails again; Save as with the dialog cancelled means this name too.
  form->Open->click();
  form->SaveAs->click();
  EXPECT_EQ(form->CommandInfo->text(), NotADatabaseMessage(QStringLiteral("notes.qvt")));
  EXPECT_EQ(ReadBytes(foreign), GetParam().content);
  EXPECT_TRUE(dialogs.confirmed.isEmpty());
}

// Save as to a new name leaves the foreign file untouched, and later plain saves go to the new
// name.
TEST_P(NotADatabaseTest, SaveAsToAnotherNameWritesThereAndSavingWorksAgain) {
  OpenForeignFile();
  dialogs.save_answers = {Path(QStringLiteral("fleet"))};
  form->SaveAs->click();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("fleet.qvt")));
  StoreSeven();
  form->Save->click();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("fleet.qvt")));
  EXPECT_EQ(ReadBytes(foreign), GetParam().content);
}

// Declining the replace question keeps plain Save refused. Agreeing writes cars.qvt's records over
// the foreign file, and plain Save then works.
TEST_P(NotADatabaseTest, SaveAsToTheSameNameReplacesItOnlyWhenTheUserAgrees) {
  OpenForeignFile();
  dialogs.replace_answer = false;
  dialogs.save_answers = {foreign};
  form->SaveAs->click();
  EXPECT_EQ(dialogs.confirmed, QStringList{foreign});
  EXPECT_EQ(ReadBytes(foreign), GetParam().content);
  form->Save->click();
  EXPECT_EQ(form->CommandInfo->text(), NotADatabaseMessage(QStringLiteral("notes.qvt")));

  dialogs.replace_answer = true;
  dialogs.save_answers = {foreign};
  form->SaveAs->click();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("notes.qvt")));
  // Only the start is compared: the header and count of the two trackers carried over from
  // cars.qvt.
  EXPECT_TRUE(ReadBytes(foreign).startsWith("Quorvanta database 1.3\r\n2 records\r\n00007:"));
  form->Save->click();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("notes.qvt")));
}

// Loading a real database lifts the refusal.
TEST_P(NotADatabaseTest, LoadingADatabaseAllowsSavingAgain) {
  OpenForeignFile();
  dialogs.open_answers = {Path(QStringLiteral("cars.qvt"))};
  form->Open->click();
  form->Save->click();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("cars.qvt")));
}

TEST_P(NotADatabaseTest, RememberedFileThatIsNoDatabaseIsNotSavedOverAfterAWrite) {
  WriteBytes(foreign, GetParam().content);
  form->RememberDatabase(foreign);
  form->OpenLastClick();
  // The remembered file loads nothing, so the list is empty before the write.
  EXPECT_EQ(Rows(), 0);
  StoreSeven();
  // The save that follows a write asks for a name; cancelled, nothing is written.
  form->SaveClick();
  EXPECT_EQ(dialogs.save_starts.size(), 1);
  EXPECT_EQ(form->CommandInfo->text(), NotADatabaseMessage(QStringLiteral("notes.qvt")));
  EXPECT_EQ(ReadBytes(foreign), GetParam().content);
}

// The lambda names each instance after its case, so a failure shows which file content it was.
INSTANTIATE_TEST_SUITE_P(
    Files, NotADatabaseTest,
    ::testing::Values(NotADatabaseCase{"WrongHeader", QByteArray("shopping list\r\nmilk\r\n"),
                                       "Ошибка чтения заголовка"},
                      NotADatabaseCase{"NoRecordCount",
                                       QByteArray("Quorvanta database 1.3\r\nmany records\r\n"),
                                       "Ошибка считывания числа записей"}),
    [](const ::testing::TestParamInfo<NotADatabaseCase>& info) { return info.param.name; });

// A database edited by hand, tabs turned into blanks, with a line that gives no record.
const QByteArray kHandEdited(
    "Quorvanta database 1.3\r\n3 records\r\n"
    "00007: PASSWORD=pass0007; TELNUM=; PIN=1234; PERIODWR=60; PERIODSEND=300; APNAPN=a; APNUSR=; "
    "APNPWD=; IP=1.2.3.4; PORT=80; USSD=\r\n"
    "00009: TELNUM=+79001234567\r\n"
    "00008: PASSWORD=pass0008; TELNUM=; PIN=1234; PERIODWR=60; PERIODSEND=300; APNAPN=a; APNUSR=; "
    "APNPWD=; IP=1.2.3.4; PORT=80; USSD=;\r\n");

// The question asked before a plain save over a file with one line that did not load.
const QString kUnreadLinesQuestion = QStringLiteral(
    "Файл cars.qvt содержит нераспознанные строки (1). При сохранении базы в этот файл они будут "
    "потеряны. Сохранить базу в файл cars.qvt?");

// The hand-edited file loads trackers 7 and 8, and the line for 9 counts as unread. Each plain
// save asks first, and refusing writes nothing. After agreeing, no question is asked until the
// file is read again.
TEST_F(DatabaseWindowTest, AFileWithUnreadLinesIsSavedOverOnlyWhenTheUserAgrees) {
  const QString path = Path(QStringLiteral("cars.qvt"));
  WriteBytes(path, kHandEdited);
  dialogs.open_answers = {path};
  form->Open->click();
  EXPECT_EQ(form->CommandInfo->text(), QStringLiteral("Файл cars.qvt открыт. Нераспознанных строк: 1"));
  EXPECT_EQ(ListedSerials(), (std::vector<int>{7, 8}));

  // "Нет", from the Save button and from the save that follows a write: nothing is written.
  form->Save->click();
  StoreSeven();
  form->SaveClick();
  EXPECT_EQ(dialogs.questions, (QStringList{kUnreadLinesQuestion, kUnreadLinesQuestion}));
  EXPECT_EQ(form->CommandInfo->text(),
            QStringLiteral("Файл cars.qvt не перезаписан: в нём есть нераспознанные строки. "
                           "Выберите другой файл командой «Сохранить как...»"));
  EXPECT_EQ(ReadBytes(path), kHandEdited);
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cars-srv.qvt"))));

  // "Да": written, and no more questions until the file is read again.
  dialogs.question_answers = {true};
  form->Save->click();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("cars.qvt")));
  const QByteArray seven(kSevenDatabase);
  // The file is rewritten in tab form: the two-record header, tracker 7 as StoreSeven made it,
  // then tracker 8 as in kTwoRecords. The unread line of 9 is gone.
  EXPECT_EQ(ReadBytes(path), kTwoRecords.left(kTwoRecords.indexOf("00007")) +
                                 seven.mid(seven.indexOf("00007")) +
                                 kTwoRecords.mid(kTwoRecords.indexOf("00008")));
  form->Save->click();
  // The save after agreeing asks nothing: the count stays at the three questions so far.
  EXPECT_EQ(dialogs.questions.size(), 3);

  WriteBytes(path, kHandEdited);
  form->OpenLast->click();
  form->Save->click();
  // Reading the rewritten file brings the question back. With no answer left it counts as a
  // refusal, so the file is untouched.
  EXPECT_EQ(dialogs.questions.size(), 4);
  EXPECT_EQ(ReadBytes(path), kHandEdited);
}

// Naming the file with unread lines in Save as counts as choosing to replace it. Only the replace
// confirmation is asked, and the file ends with the same bytes as copy.qvt.
TEST_F(DatabaseWindowTest, SaveAsNamesTheFileWithUnreadLinesToReplaceWithoutAQuestion) {
  const QString path = Path(QStringLiteral("cars.qvt"));
  WriteBytes(path, kHandEdited);
  dialogs.open_answers = {path};
  form->Open->click();

  dialogs.save_answers = {Path(QStringLiteral("copy.qvt"))};
  form->SaveAs->click();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("copy.qvt")));
  EXPECT_EQ(ReadBytes(path), kHandEdited);

  dialogs.open_answers = {path};
  form->Open->click();
  dialogs.save_answers = {path};
  form->SaveAs->click();
  EXPECT_EQ(dialogs.confirmed, QStringList{path});
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("cars.qvt")));
  EXPECT_EQ(ReadBytes(path), ReadBytes(Path(QStringLiteral("copy.qvt"))));
}

// Two programs with one database: each one's save keeps what the other wrote since it last read
// or wrote the file, and says so.
TEST_F(DatabaseWindowTest, TwoWindowsOverOneDatabaseKeepEachOthersTrackers) {
  // A second window with its own dialogs and settings file shares the fixture's bus, clock and
  // desktop and opens the same file.
  const QString path = Path(QStringLiteral("cars.qvt"));
  WriteBytes(path, kTwoRecords);
  ScriptedDialogs other_dialogs;
  pelicon::app::FormServices services;
  services.bus = &bus;
  services.clock = &clock;
  services.dialogs = &other_dialogs;
  services.desktop = &desktop;
  services.ini_file_name = Path(QStringLiteral("other.ini"));
  TPeliconForm other(services);
  dialogs.open_answers = {path};
  form->Open->click();
  other_dialogs.open_answers = {path};
  other.Open->click();

  // The first window saves 401. The second window, which never read that save, adds 402, deletes 7
  // and saves. Its save keeps 401 and reports that another program changed the file.
  ASSERT_TRUE(Store(401));
  form->SaveClick();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("cars.qvt")));

  ASSERT_TRUE(other.StoreDeviceRecord(Cp1251String("402"), Cp1251String("0000"),
                                      Cp1251String("secret00"), 10, 20, Cp1251String("apn"),
                                      Cp1251String(), Cp1251String(), Cp1251String("1.1.1.1"),
                                      Cp1251String("80"), Cp1251String(), Cp1251String()));
  other.List->setCurrentIndex(other.List->model()->index(1, 0));  // tracker 7
  other.Delete->click();
  other.SaveClick();
  EXPECT_EQ(other.CommandInfo->text(),
            QStringLiteral("Файл cars.qvt успешно сохранён вместе с изменениями, которые внесла в "
                           "него другая программа"));
  EXPECT_EQ(other.DisplayLines.size(), 4);  // the header, 8, 401 and 402
  // The file is loaded on its own to check what is on disk: 8, 401 and 402, in that order.
  pelicon::database::DeviceList on_disk;
  ASSERT_EQ(pelicon::database::LoadDatabase(pelicon::app::FilesystemPath(path), on_disk).code,
            pelicon::database::LoadCode::kLoaded);
  ASSERT_EQ(on_disk.Count(), 3u);
  EXPECT_EQ(on_disk.At(0).SerialNumber, 8);
  EXPECT_EQ(on_disk.At(1).SerialNumber, 401);
  EXPECT_EQ(on_disk.At(2).SerialNumber, 402);

  // The first window's next save brings the other's changes into its list.
  ASSERT_TRUE(Store(403));
  form->SaveClick();
  // The first window's list now lacks 7, deleted by the other window, and holds 402 beside its own
  // 401 and 403.
  EXPECT_EQ(ListedSerials(), (std::vector<int>{8, 401, 402, 403}));
  EXPECT_EQ(form->DisplayLines.size(), 5);
}

// The question asked before changes that are in no file would be lost.
const QString kUnsavedQuestion =
    QStringLiteral("Записи базы приборов изменены, но не сохранены в файл. Сохранить изменения?");

// Closing the window, Open and Open last ask first while the list has changes in no file.
TEST_F(DatabaseWindowTest, ClosingOrReadingAgainAsksWhileChangesAreInNoFile) {
  using pelicon::app::UnsavedChoice;
  // Every action meets every answer on a fresh window, and the question is asked exactly once each
  // time. Save writes tracker 9 into the file, cancel keeps the list and its changes, and don't
  // save drops them when the file is read again.
  const QString path = Path(QStringLiteral("cars.qvt"));
  const QString ini = Path(QStringLiteral("pelicon.ini"));
  struct Action {
    const char* name;
    bool (*run)(TPeliconForm&);  // false: the window was not closed
  } const actions[] = {
      {"close", [](TPeliconForm& f) { return f.close(); }},
      {"Open", [](TPeliconForm& f) { f.Open->click(); return true; }},
      {"Open last", [](TPeliconForm& f) { f.OpenLast->click(); return true; }},
  };
  struct Answer {
    UnsavedChoice choice;
    const char* name;
  } const answers[] = {
      {UnsavedChoice::kSave, "save"}, {UnsavedChoice::kDiscard, "don't save"},
      {UnsavedChoice::kCancel, "cancel"}};
  for (const Action& action : actions) {
    for (const Answer& answer : answers) {
      SCOPED_TRACE(std::string(action.name) + ", " + answer.name);
      // Each round rebuilds the form and removes the settings so nothing remembered carries over.
      // The file is rewritten, so a 9 saved in an earlier round is gone.
      form.reset();
      QFile::remove(ini);
      WriteBytes(path, kTwoRecords);
      MakeForm();
      ShowAndSettle();  // the start-up open dialog is cancelled
      dialogs.open_answers = {path};
      form->Open->click();
      ASSERT_TRUE(Store(9));
      // Questions and dialog starts from the set-up are cleared, so only the action's own show in
      // the checks.
      dialogs.unsaved_questions.clear();
      dialogs.open_starts.clear();
      dialogs.unsaved_answers = {answer.choice};

      const bool closed = action.run(*form);
      EXPECT_EQ(dialogs.unsaved_questions, QStringList{kUnsavedQuestion});
      const bool goes_on = answer.choice != UnsavedChoice::kCancel;
      const bool saved = answer.choice == UnsavedChoice::kSave;
      EXPECT_EQ(ReadBytes(path).contains("00009:"), saved);
      if (std::string_view(action.name) == "close") {
        EXPECT_EQ(closed, goes_on);
        EXPECT_EQ(form->isVisible(), !goes_on);
      } else {
        // The file is read again; the open dialog (cancelled) is shown first.
        EXPECT_EQ(dialogs.open_starts.size(),
                  std::string_view(action.name) == "Open" && goes_on ? 1 : 0);
      }
      if (!goes_on) {
        EXPECT_EQ(ListedSerials(), (std::vector<int>{7, 8, 9}));
        EXPECT_TRUE(form->DeviceList->HasUnsavedChanges());
      } else if (std::string_view(action.name) != "close") {
        // Don't save rereads the file as it was, without 9. Save wrote 9 first, so it comes back
        // with the reread.
        EXPECT_EQ(ListedSerials(), saved ? (std::vector<int>{7, 8, 9}) : (std::vector<int>{7, 8}));
        EXPECT_FALSE(form->DeviceList->HasUnsavedChanges());
      }
      // Nothing is saved while the window stays: the settings only when it is destroyed.
      EXPECT_FALSE(QFile::exists(ini));
    }
  }
}

// Each change is saved before the next step, and Open (cancelled) and Open last reread the file,
// so nothing is ever in memory only and no step asks.
TEST_F(DatabaseWindowTest, NothingIsAskedWhenEveryChangeIsInTheFile) {
  const QString path = Path(QStringLiteral("cars.qvt"));
  WriteBytes(path, kTwoRecords);
  ShowAndSettle();
  dialogs.open_answers = {path};
  form->Open->click();
  form->OpenLast->click();
  ASSERT_TRUE(Store(9));
  form->Save->click();
  Select(1);
  form->Delete->click();
  form->Save->click();
  form->Open->click();
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(dialogs.unsaved_questions.isEmpty());
}

// With no file open, saving from the question names a file first; a save that does not happen
// keeps everything as it was.
TEST_F(DatabaseWindowTest, SavingFromTheQuestionWithoutAFileNamesOneFirst) {
  ShowAndSettle();  // no file: the start-up open dialog is cancelled
  ASSERT_TRUE(Store(9));
  const QString unreachable = Path(QStringLiteral("missing/cars.qvt"));
  const QString path = Path(QStringLiteral("cars.qvt"));
  // Two answers in each queue: the first close cancels the name dialog and the second names a file
  // in a missing folder. Both saves fail, so the window stays open with its unsaved record.
  dialogs.save_answers = {QString(), unreachable};
  dialogs.unsaved_answers = {pelicon::app::UnsavedChoice::kSave, pelicon::app::UnsavedChoice::kSave};
  EXPECT_FALSE(form->close());  // the save dialog cancelled
  EXPECT_FALSE(form->close());  // a folder that is not there
  EXPECT_EQ(dialogs.save_starts.size(), 2);
  EXPECT_EQ(form->CommandInfo->text(), kSaveFailed);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(ListedSerials(), std::vector<int>{9});
  EXPECT_TRUE(form->DeviceList->HasUnsavedChanges());

  // Saved elsewhere, the window closes without a question.
  dialogs.save_answers = {path};
  form->SaveAs->click();
  EXPECT_TRUE(form->close());
  // After Save as the changes are in a file, so close asks nothing more, and the count of
  // questions stays at 2.
  EXPECT_EQ(dialogs.unsaved_questions.size(), 2);
  EXPECT_TRUE(ReadBytes(path).contains("00009:"));
}

// The list holds at most 1024 records. A new tracker is refused with a message, while a tracker
// already listed is still updated.
TEST_F(DatabaseWindowTest, FullListRefusesANewTrackerAndTheSaveStillSaysSo) {
  dialogs.open_answers = {Path(QStringLiteral("big.qvt"))};
  form->Open->click();
  FillToCapacity();
  const QString refusal =
      QStringLiteral("База заполнена (1024 записи): прибор 2000 не записан в базу");

  ASSERT_TRUE(Store(2000));
  EXPECT_EQ(form->CommandInfo->text(), refusal);
  // After filling, the list has 1024 records, so Rows counts 1025 with the header.
  EXPECT_EQ(form->DeviceList->Count(), 1024u);
  EXPECT_EQ(form->DeviceList->FindRecord(2000), -1);
  EXPECT_EQ(Rows(), 1025);

  // The save that follows the write keeps the refusal in view.
  form->SaveClick();
  // The first save after the refusal adds the saved message on a line after the refusal; the next
  // save shows the saved message alone.
  EXPECT_EQ(form->CommandInfo->text(), refusal + u'\n' + SavedMessage(QStringLiteral("big.qvt")));
  form->SaveClick();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("big.qvt")));

  // A tracker already in the full list is still recorded.
  ASSERT_TRUE(Store(5, "newpass0"));
  EXPECT_EQ(form->DisplayLines[5].section(u'\t', 2, 2), QStringLiteral(" newpass0"));
  form->SaveClick();
  EXPECT_EQ(form->CommandInfo->text(), SavedMessage(QStringLiteral("big.qvt")));
  // The saved file carries the new password in tracker 5's line.
  EXPECT_TRUE(ReadBytes(Path(QStringLiteral("big.qvt"))).contains("00005:\tPASSWORD=newpass0;"));
}

}  // namespace
