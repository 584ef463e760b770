// The settings file as the window loads it at its first show and saves it when it is destroyed.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_setup.h"
#include "app/file_names.h"
#include "app/qt_text.h"
#include "support/test_disks.h"
#include "settings/ini_file.h"
#include "support/deadline.h"
#include "support/named_pipe.h"
#include "support/test_mount.h"
#include "text/cp1251.h"
#include "window/form_fixture.h"

namespace {

using pelicon::text::Cp1251;

// Decodes a UTF-8 literal, so the Russian expectations compare as Unicode text.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A settings file as the Windows build writes it: code page 1251, CR LF line ends.
std::string WindowsFile(std::string_view utf8) {
  std::string crlf;
  // Puts a CR before every LF. For example, "[APN]\nApnDef=\n" becomes "[APN]\r\nApnDef=\r\n". An
  // input that already held "\r\n" would get a second CR.
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The CR LF text, still UTF-8, is encoded into code page 1251 bytes, as the tests expect the
  // file on disk to hold.
  return pelicon::text::Cp1251(crlf).bytes();
}

// A form fixture whose windows read and write pelicon.ini in the fixture's folder. Each test
// restarts the window on a file of its own.
class SettingsFile : public FormFixture {
 protected:
  QString IniPath() const { return folder.filePath(QStringLiteral("pelicon.ini")); }

  // Starts a new window on the given settings file (none: no file) and shows it. The window the
  // fixture made is closed first, so that its own save cannot overwrite the file.
  void StartWith(std::optional<std::string_view> utf8_file) {
    form.reset();
    // Removed after the old window is gone, because that window's save on destruction would
    // otherwise recreate the file.
    QFile::remove(IniPath());
    if (utf8_file) WriteIni(WindowsFile(*utf8_file));
    // Cleared so that each test counts only the dialogs of the new window. For example, a first
    // run without a file expects exactly one open dialog.
    dialogs.open_starts.clear();
    dialogs.errors.clear();
    MakeForm();
    ShowAndSettle();
  }

  void WriteIni(const std::string& bytes) const {
    QFile file(IniPath());
    // An ASSERT inside this void helper ends only the helper, so the caller's checks still run
    // against whatever file is there.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Compares the count written with the whole length, so a short write fails here rather than as
    // a puzzling parse later.
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
  }

  std::string IniBytes() const {
    QFile file(IniPath());
    // The "<no file>" marker makes a missing file fail a byte comparison with a readable value.
    if (!file.open(QIODevice::ReadOnly)) return "<no file>";
    return file.readAll().toStdString();
  }

  // The value a key holds in the file, as UTF-8.
  std::string Saved(std::string_view section, std::string_view key) const {
    // Reads through the program's own IniFile parser and converts the CP1251 value to UTF-8, so
    // expectations can be written as UTF-8 literals. "<missing>" keeps an absent key apart from an
    // empty value.
    const pelicon::settings::IniFile ini(std::filesystem::path(IniPath().toStdU16String()));
    const std::optional<std::string> value = ini.ReadValue(section, key);
    return value ? pelicon::text::Cp1251ToUtf8(pelicon::text::Cp1251String(*value)) : "<missing>";
  }

  // The window closes as at program exit.
  void Close() { form.reset(); }

  // The user picks an entry of OperatorList from its drop-down list.
  void ChooseOperator(int entry) {
    form->OperatorList->setCurrentIndex(entry);
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends for user choices
    // only. The signal is emitted by hand so the window's handler for a user's pick runs.
    emit form->OperatorList->activated(entry);
  }
};

// "checked" or "-", short enough to sit in the case tables.
QString Box(const QAbstractButton* box) { return box->isChecked() ? U("checked") : U("-"); }

// The checked mode buttons of both inputs, by name.
QString Modes(const TPeliconForm& f) {
  QStringList names;
  for (const QAbstractButton* button :
       {f.RadioButton1, f.CheckBox1, f.TempBox1, f.RadioButton4, f.CheckBox2, f.TempBox2}) {
    // Collects names in the fixed order, input 1 first. With the defaults the result is
    // "RadioButton1 RadioButton4".
    if (button->isChecked()) names << button->objectName();
  }
  return names.join(QLatin1Char(' '));
}

// With no file every field holds its default. With no database remembered, the open dialog is
// started once, and the database area stays folded.
TEST_F(SettingsFile, FirstRunWithoutAFileShowsEveryDefaultAndAsksForADatabase) {
  StartWith(std::nullopt);

  for (const QLineEdit* empty :
       {form->Apn, form->User, form->Password, form->USSD, form->Edit6, form->TelNum1,
        form->TelNum2, form->AkkNumber, form->TelUp1, form->TelUp2}) {
    EXPECT_EQ(empty->text(), QString()) << empty->objectName().toStdString();
  }
  EXPECT_EQ(form->ip->text(), U("192.0.2.10"));
  EXPECT_EQ(form->port->text(), U("2225"));
  EXPECT_EQ(form->Edit2->text(), U("120"));
  EXPECT_EQ(form->Edit1->text(), U("5"));
  EXPECT_EQ(form->AnalogTime->text(), U("3600"));
  EXPECT_EQ(form->CounterTime->text(), U("3600"));
  for (const QAbstractButton* box :
       {form->SMS1, form->SMS2, form->GPRS1, form->GPRS2, form->UnReadBox}) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }
  EXPECT_EQ(Modes(*form), U("RadioButton1 RadioButton4"));
  EXPECT_EQ(form->InputBox1->currentText(), U("Масса (-)"));
  EXPECT_EQ(form->InputBox2->currentText(), U("Масса (-)"));
  EXPECT_EQ(form->OperatorList->currentText(), U("Другой"));
  EXPECT_EQ(form->OpenLast->text(), U("Открыть: ..."));
  EXPECT_EQ(form->DbFileName->text(), U("..."));
  EXPECT_TRUE(form->DbName.LastDbPath().isEmpty());
  EXPECT_EQ(dialogs.open_starts.size(), 1) << "no database remembered: the open dialog is shown";
  EXPECT_FALSE(form->Expanded);
}

// Closing right after a start without a file writes every key. The bytes are compared whole, so
// section order, key order, CR LF line ends and the code page all count. Operator=4 is the entry
// the first run shows.
TEST_F(SettingsFile, FirstSaveWritesEveryKeyInSaveOrder) {
  StartWith(std::nullopt);
  Close();
  EXPECT_EQ(IniBytes(), WindowsFile("[APN]\n"
                                    "ApnDef=\n"
                                    "UserDef=\n"
                                    "PasswordDef=\n"
                                    "[SERVER]\n"
                                    "ServPassDef=\n"
                                    "IP=192.0.2.10\n"
                                    "Port=2225\n"
                                    "[DEVICE]\n"
                                    "PeriodSendDef=120\n"
                                    "PeriodDef=5\n"
                                    "SMS1=0\n"
                                    "SMS2=0\n"
                                    "COUNT1=0\n"
                                    "COUNT2=0\n"
                                    "TEMP1=0\n"
                                    "TEMP2=0\n"
                                    "GPRS1=0\n"
                                    "GPRS2=0\n"
                                    "InputBox1=0\n"
                                    "InputBox2=0\n"
                                    "TelNum1=\n"
                                    "TelNum2=\n"
                                    "AkkNumber=\n"
                                    "TelUp1=\n"
                                    "TelUp2=\n"
                                    "AnalogTime=3600\n"
                                    "CounterTime=3600\n"
                                    "[FILE]\n"
                                    "LastRoziDB=\n"
                                    "[NET]\n"
                                    "Operator=4\n"
                                    "USSD=\n"
                                    "[MISC]\n"
                                    "UnRead=0\n"));
}

// One stored value: what the window shows for it, and what it saves back untouched.
struct ValueCase {
  // The settings file's content for this case, in UTF-8 with LF line ends. StartWith converts it.
  const char* file;
  // Reads from the window the one value the case is about.
  std::function<QString(const TPeliconForm&)> shown;
  const char* expected_shown;
  const char* section;
  const char* key;
  // The value the file holds for section and key after the window closes, as UTF-8.
  const char* expected_saved;
};

TEST_F(SettingsFile, StoredValuesAreShownAndSavedBack) {
  // The cases show how values are read. Hex in both "0x1" and "$10" forms is read as a number.
  // "yes" is no number and counts as 0. Any non-zero number checks a box, saved back as 1. An
  // InputBox2 index of 2 selects nothing and saves -1. An empty Port stays empty. Cyrillic text
  // round-trips through the code page.
  const ValueCase cases[] = {
      {"[DEVICE]\nInputBox1=0x1\n", [](auto& f) { return f.InputBox1->currentText(); },
       "Питание (+)", "DEVICE", "InputBox1", "1"},
      {"[DEVICE]\nInputBox2=2\n", [](auto& f) { return f.InputBox2->currentText(); }, "", "DEVICE",
       "InputBox2", "-1"},
      {"[DEVICE]\nSMS1=yes\n", [](auto& f) { return Box(f.SMS1); }, "-", "DEVICE", "SMS1", "0"},
      {"[DEVICE]\nSMS1=2\n", [](auto& f) { return Box(f.SMS1); }, "checked", "DEVICE", "SMS1", "1"},
      {"[DEVICE]\nGPRS2=$10\n", [](auto& f) { return Box(f.GPRS2); }, "checked", "DEVICE", "GPRS2",
       "1"},
      {"[MISC]\nUnRead=1\n", [](auto& f) { return Box(f.UnReadBox); }, "checked", "MISC", "UnRead",
       "1"},
      {"[SERVER]\nPort=\n", [](auto& f) { return f.port->text(); }, "", "SERVER", "Port", ""},
      {"[SERVER]\nServPassDef=ключ\n", [](auto& f) { return f.Edit6->text(); }, "ключ", "SERVER",
       "ServPassDef", "ключ"},
      {"[DEVICE]\nAnalogTime=60\n", [](auto& f) { return f.AnalogTime->text(); }, "60", "DEVICE",
       "AnalogTime", "60"},
      {"[DEVICE]\nTelUp2=+79001234567\n", [](auto& f) { return f.TelUp2->text(); }, "+79001234567",
       "DEVICE", "TelUp2", "+79001234567"},
      // An operator outside the list selects nothing and applies no preset.
      {"[APN]\nApnDef=own.apn\n[NET]\nOperator=7\n",
       [](auto& f) { return f.OperatorList->currentText() + U("|") + f.Apn->text(); }, "|own.apn",
       "NET", "Operator", "-1"},
      {"[NET]\nOperator=$2\n", [](auto& f) { return f.OperatorList->currentText(); }, "Мегафон",
       "NET", "Operator", "2"},
      // A database name without any "." gets its extension, and keeps it.
      {"[FILE]\nLastRoziDB=C:\\Данные\\машины\n", [](auto& f) { return f.DbName.LastDbPath(); },
       "C:\\Данные\\машины.qvt", "FILE", "LastRoziDB", "C:\\Данные\\машины.qvt"},
      {"[FILE]\nLastRoziDB=D:\\base.old\\cars\n", [](auto& f) { return f.DbName.LastDbPath(); },
       "D:\\base.old\\cars", "FILE", "LastRoziDB", "D:\\base.old\\cars"},
  };
  // Each case starts from its own file, shows, closes so the window saves, and then reads the
  // saved key.
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.file);
    StartWith(c.file);
    EXPECT_EQ(c.shown(*form).toStdString(), c.expected_shown);
    Close();
    EXPECT_EQ(Saved(c.section, c.key), c.expected_saved);
  }
}

// Each input has a COUNT and a TEMP key. When both are set, TEMP wins: "COUNT1=1 TEMP1=1" shows
// TempBox1 and saves 0 and 1, that is "0100". No key set gives the radio buttons and "0000".
TEST_F(SettingsFile, ModeButtonsOfBothInputs) {
  const struct {
    const char* file;
    const char* shown;
    const char* saved;  // COUNT1 TEMP1 COUNT2 TEMP2
  } cases[] = {
      {"", "RadioButton1 RadioButton4", "0000"},
      {"COUNT1=1\nTEMP1=1\n", "TempBox1 RadioButton4", "0100"},
      {"COUNT1=1\n", "CheckBox1 RadioButton4", "1000"},
      {"COUNT2=1\nTEMP2=0\n", "RadioButton1 CheckBox2", "0010"},
      {"TEMP1=0\nCOUNT2=1\nTEMP2=1\n", "RadioButton1 TempBox2", "0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case's lines go under [DEVICE]. The empty case leaves the section bare, so every mode
    // falls to its default.
    StartWith(std::string("[DEVICE]\n") + c.file);
    EXPECT_EQ(Modes(*form).toStdString(), c.shown);
    Close();
    // The four saved values joined in the order noted in the table, for example "1000" for COUNT1
    // alone.
    EXPECT_EQ(Saved("DEVICE", "COUNT1") + Saved("DEVICE", "TEMP1") + Saved("DEVICE", "COUNT2") +
                  Saved("DEVICE", "TEMP2"),
              c.saved);
  }
}

// The saved operator's preset fills APN and USSD on screen. The values typed in the file are kept
// in the Typed members, and those, not the preset, are saved back.
TEST_F(SettingsFile, SavedOperatorShowsItsPresetButKeepsTheTypedTexts) {
  StartWith(
      "[APN]\nApnDef=my.apn\nUserDef=me\nPasswordDef=secret\n"
      "[NET]\nUSSD=*111#\nOperator=1\n");

  EXPECT_EQ(form->OperatorList->currentText(), U("Билайн"));
  EXPECT_EQ(form->Apn->text(), U("internet.beeline.ru"));
  EXPECT_EQ(form->USSD->text(), U("*102#"));
  EXPECT_EQ(form->TypedApn, U("my.apn"));
  EXPECT_EQ(form->TypedUser, U("me"));
  EXPECT_EQ(form->TypedPassword, U("secret"));
  EXPECT_EQ(form->TypedUssd, U("*111#"));

  Close();
  EXPECT_EQ(Saved("APN", "ApnDef"), "my.apn");
  EXPECT_EQ(Saved("APN", "UserDef"), "me");
  EXPECT_EQ(Saved("APN", "PasswordDef"), "secret");
  EXPECT_EQ(Saved("NET", "USSD"), "*111#");
  EXPECT_EQ(Saved("NET", "Operator"), "1");
}

TEST_F(SettingsFile, ChosenOperatorIsSavedWithoutItsPreset) {
  StartWith(
      "[APN]\nApnDef=my.apn\nUserDef=me\nPasswordDef=secret\n"
      "[NET]\nUSSD=*111#\nOperator=4\n");
  EXPECT_EQ(form->OperatorList->currentText(), U("Другой"));
  EXPECT_EQ(form->Apn->text(), U("my.apn"));

  // Goes through activated, so the preset is applied as a user's pick would apply it. The ASSERT
  // checks that this happened.
  ChooseOperator(2);
  ASSERT_EQ(form->Apn->text(), U("internet"));

  Close();
  EXPECT_EQ(Saved("NET", "Operator"), "2");
  // The fields showed the new operator's preset, yet the file keeps the texts typed before, with
  // only Operator changed.
  EXPECT_EQ(Saved("APN", "ApnDef"), "my.apn");
  EXPECT_EQ(Saved("APN", "UserDef"), "me");
  EXPECT_EQ(Saved("APN", "PasswordDef"), "secret");
  EXPECT_EQ(Saved("NET", "USSD"), "*111#");
}

// A read from a tracker makes its server address, period and battery phone the new defaults. Its
// APN and user are not saved. Text the user types into a GPRS field still is.
TEST_F(SettingsFile, TrackerValuesBecomeDefaultsExceptTheGprsTexts) {
  StartWith("[APN]\nApnDef=my.apn\nUserDef=me\nPasswordDef=secret\n[SERVER]\nIP=10.0.0.1\n");

  // A read from a tracker puts its values into the fields.
  pelicon::config::TrackerFields fields = form->ReadFields();
  fields.server_address = Cp1251("198.51.100.7");
  fields.recording_period = Cp1251("30");
  fields.battery_phone = Cp1251("5553311");
  fields.apn = Cp1251("tracker.apn");
  fields.apn_user = Cp1251("tracker");
  form->ApplyFields(fields);
  // Then the user types into Password.
  QTest::keyClicks(form->Password, U("2"));
  // keyClicks types at the cursor, which setText leaves at the end, so "2" is appended to the
  // loaded "secret".
  ASSERT_EQ(form->Password->text(), U("secret2"));

  Close();
  EXPECT_EQ(Saved("SERVER", "IP"), "198.51.100.7");
  EXPECT_EQ(Saved("DEVICE", "PeriodDef"), "30");
  EXPECT_EQ(Saved("DEVICE", "AkkNumber"), "5553311");
  EXPECT_EQ(Saved("APN", "ApnDef"), "my.apn");
  EXPECT_EQ(Saved("APN", "UserDef"), "me");
  EXPECT_EQ(Saved("APN", "PasswordDef"), "secret2");
}

// The reopen button shows only the file name, with ".qvt" added when the stored name has none. No
// open dialog is started because a database is remembered.
TEST_F(SettingsFile, RememberedDatabaseNamesTheReopenButtonBeforeItLoads) {
  const struct {
    QString stored;
    const char* caption;
  } cases[] = {
      {U("C:\\data\\cars.qvt"), "Открыть: cars.qvt"},
      {folder.filePath(U("cars.qvt")), "Открыть: cars.qvt"},
      {U("C:\\Мои документы\\машины"), "Открыть: машины.qvt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    // The stored path is written into the file as it is. The second case uses a real folder, so
    // the file's absence, not a foreign path, is what is tested.
    StartWith("[FILE]\nLastRoziDB=" + c.stored.toStdString() + "\n");
    EXPECT_EQ(form->OpenLast->text(), U(c.caption));
    // The file does not exist: the reopen started a new database under an empty current name.
    EXPECT_EQ(form->CommandInfo->text(), U("Создан новый файл"));
    EXPECT_EQ(form->DbFileName->text(), QString());
    // The trailing space is left where the current database name would follow, and that name is
    // empty.
    EXPECT_EQ(form->Save->text(), U("Сохранить "));
    EXPECT_TRUE(dialogs.open_starts.isEmpty());
    EXPECT_FALSE(form->Expanded);
  }
}

// The file is written as the Windows build might write it: comment lines, sections unknown to the
// window, a lower-case section name, spaces around "=", and quotes in a value. Saving must leave
// every byte as it was except the one changed value.
TEST_F(SettingsFile, FileWrittenOnWindowsKeepsEverythingButTheChangedValue) {
  const std::string original = WindowsFile(
      "; Pelicon settings\n"
      "[Window]\n"
      "Left=120\n"
      "\n"
      "[apn]\n"
      "ApnDef=internet.провайдер.ru\n"
      "UserDef = Иван\n"
      "PasswordDef=\"пароль\"\n"
      "[SERVER]\n"
      "ServPassDef=Ключ1\n"
      "IP = 10.0.0.1\n"
      "Port=5000\n"
      "[DEVICE]\n"
      "PeriodSendDef=600\n"
      "PeriodDef=30\n"
      "; inputs\n"
      "SMS1=1\nSMS2=0\nCOUNT1=0\nCOUNT2=1\nTEMP1=1\nTEMP2=0\nGPRS1=1\nGPRS2=0\n"
      "InputBox1=1\nInputBox2=0\n"
      "TelNum1=+79001112233\nTelNum2=\nAnalogTime=60\nCounterTime=120\n"
      "AkkNumber=5553311\nTelUp1=111\nTelUp2=222\n"
      "[MISC]\nUnRead=1\n"
      "[NET]\nUSSD=*105#\nOperator=1\n"
      "[FILE]\nLastRoziDB=C:\\Мои документы\\машины.qvt\n"
      "[Extra]\nKey=значение\n");
  // The fixture's window is closed before the file is written, so its save cannot overwrite the
  // file.
  form.reset();
  WriteIni(original);
  MakeForm();
  ShowAndSettle();
  // The preset of operator 1 is on screen, while the user name from the file lives on in
  // TypedUser. It must be saved back unchanged, not replaced by the preset.
  ASSERT_EQ(form->User->text(), U("beeline")) << "the preset is on screen";
  ASSERT_EQ(form->TypedUser, U("Иван"));
  form->ip->setText(U("10.9.8.7"));

  Close();
  std::string expected = original;
  const std::string old_line = "IP = 10.0.0.1\r\n";
  // Only the changed line is rewritten, and it loses the spaces around "=". find must hit, or
  // replace would be given npos.
  expected.replace(expected.find(old_line), old_line.size(), "IP=10.9.8.7\r\n");
  EXPECT_EQ(IniBytes(), expected);
}

TEST_F(SettingsFile, KeyThatCannotBeWrittenIsReportedOnceAndTheWindowStillCloses) {
  // A file on a full disk is not available everywhere. Without one only the missing-folder case
  // runs, and the test is skipped at the end.
  const auto full_disk = pelicon::test_support::FullDiskFile("pelicon.ini");
  QStringList cases = {folder.filePath(U("missing/pelicon.ini"))};
  if (full_disk) cases.push_back(QString::fromStdU16String(full_disk->u16string()));
  for (const QString& path : cases) {
    SCOPED_TRACE(path.toStdString());
    StartWith(std::nullopt);
    // Set after the load at the first show, so only the save at destruction meets the path it
    // cannot write.
    form->IniFileName = path;
    // At program exit the window is destroyed through the application's own path.
    PeliconForm = form.release();
    pelicon::app::DestroyMainWindow();
    EXPECT_EQ(PeliconForm, nullptr);
    // Joining all errors shows both that there was exactly one and what it said.
    EXPECT_EQ(dialogs.errors.join(U("\n")).toStdString(),
              "Unable to write to " + path.toStdString());
  }
  // The save did not create the missing folder.
  EXPECT_FALSE(QFile::exists(folder.filePath(U("missing"))));
  // Skipped only after the loop, so the missing-folder case has already been checked.
  if (!full_disk) GTEST_SKIP() << pelicon::test_support::kNoFullDisk;
}

// A database path that code page 1251 cannot carry is kept whole and reopened at the next start.
TEST_F(SettingsFile, ADatabasePathTheCodePageCannotCarryIsReopenedNextTime) {
  // A folder name with characters that code page 1251 has no bytes for.
  ASSERT_TRUE(QDir().mkpath(folder.filePath(U("车队"))));
  const QString path = folder.filePath(U("车队/cars.qvt"));
  // At the first start no database is remembered, so the open dialog runs once, gets this path,
  // and, with no file there yet, starts a new database.
  dialogs.open_answers = {path};
  StartWith(std::nullopt);
  EXPECT_EQ(form->CommandInfo->text(), U("Создан новый файл"));
  form->Save->click();
  ASSERT_EQ(form->CommandInfo->text(), U("Файл cars.qvt успешно сохранён"));
  Close();
  const pelicon::settings::IniFile ini(std::filesystem::path(IniPath().toStdU16String()));
  // The code-page key holds a lossy path: the folder name is gone, leaving an empty name between
  // the slashes. LastRoziDBUtf8 keeps the whole path.
  EXPECT_EQ(ini.ReadValue("FILE", "LastRoziDB"), pelicon::app::ToCp1251(folder.path()).bytes() + "//cars.qvt");
  EXPECT_EQ(ini.ReadValue("FILE", "LastRoziDBUtf8"), path.toStdString());

  // MakeForm is called directly, not through StartWith, so open_starts keeps its count from the
  // first start. Staying at 1 shows the second start reopened the file from the UTF-8 key without
  // a dialog.
  MakeForm();
  ShowAndSettle();
  EXPECT_EQ(form->DbName.LastDbPath(), path);
  EXPECT_EQ(form->CommandInfo->text(), U("Файл cars.qvt открыт"));
  EXPECT_EQ(dialogs.open_starts.size(), 1) << "no open dialog at the second start";
}

// The settings file beside the executable, and its copy in the user's configuration folder.
class SettingsCopy : public SettingsFile {
 protected:
  void SetUp() override {
    SettingsFile::SetUp();
    // The fixture's window is closed before the file names are changed, so its save still goes to
    // the old file.
    form.reset();
    ASSERT_TRUE(QDir().mkpath(folder.filePath(U("bin"))));
    // The new windows read these two names, as the checks on IniFileName below show.
    ini_file_name = folder.filePath(U("bin/pelicon.ini"));
    ini_copy_file_name = folder.filePath(U("config/pelicon/pelicon.ini"));
  }

  static std::string Bytes(const QString& path) {
    QFile file(path);
    // "<no file>" keeps a missing file apart from an empty one in byte comparisons.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<no file>";
  }

  // Starts, changes the server address and closes the window: the settings cannot be written
  // where they were read, so they go to the copy; the next start reads the copy.
  void ChangeAndStartAgain() {
    form->ip->setText(U("10.9.8.7"));
    Close();
    // Falling back to the copy is not an error, so no error dialog may appear.
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(U("\n")).toStdString();
    MakeForm();
    ShowAndSettle();
    // The restarted window must now be using the copy, and see the changed address there.
    EXPECT_EQ(form->IniFileName, ini_copy_file_name);
    EXPECT_EQ(form->ip->text(), U("10.9.8.7"));
  }
};

#ifndef _WIN32  // read-only mounts are Unix's
// Root writes into any folder, but not into a read-only file system.
TEST_F(SettingsCopy, AFileInAReadOnlyFolderIsReadAndSavedAsTheCopy) {
  // A comment line is put in, so the copy can be shown to carry the original's content and not
  // just the window's keys.
  const std::string mine = WindowsFile("; mine\n[SERVER]\nIP=10.0.0.1\n");
  {
    QFile file(ini_file_name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mine.data(), static_cast<qint64>(mine.size()));
  }
  // A read-only mount over the bin folder. SKIP_UNLESS_MOUNTED skips the test where no such mount
  // can be made.
  const auto mount = pelicon::test_support::TestMount::ReadOnly(
      pelicon::app::FilesystemPath(folder.filePath(U("bin"))));
  SKIP_UNLESS_MOUNTED(mount);
  MakeForm();
  ShowAndSettle();
  EXPECT_EQ(form->IniFileName, ini_file_name);
  EXPECT_EQ(form->ip->text(), U("10.0.0.1"));

  ChangeAndStartAgain();
  // The original is untouched, byte for byte.
  EXPECT_EQ(Bytes(ini_file_name), mine);
  // starts_with, because the copy goes on with the keys the window adds after the original's
  // lines.
  EXPECT_TRUE(Bytes(ini_copy_file_name).starts_with(WindowsFile("; mine\n[SERVER]\nIP=10.9.8.7\n")));
}
#endif

#ifndef _WIN32  // named pipes are Unix's
// A FIFO at the settings path. Opening it must not block, and it must not be replaced by a regular
// file. The watchdog reports whether it had to act.
TEST_F(SettingsCopy, ANamedPipeIsNeitherWaitedOnNorReplaced) {
  const std::filesystem::path pipe = pelicon::app::FilesystemPath(ini_file_name);
  const pelicon::test_support::NamedPipe fifo(pipe);
  pelicon::test_support::PipeWatchdog watchdog(pipe);
  MakeForm();
  ShowAndSettle();
  // Nothing is read from the pipe, so the default server address is shown.
  EXPECT_EQ(form->ip->text(), U("192.0.2.10"));

  ChangeAndStartAgain();
  EXPECT_FALSE(watchdog.Fired());
  // The save went to the copy and left the pipe in place.
  EXPECT_TRUE(fifo.StillAPipe());
}
#endif

}  // namespace
