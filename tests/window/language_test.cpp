// The window's languages: Russian, its own, with Qt's standard dialogs in Russian too; English when
// the settings file or the command line asks for it.

#include "app/language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>

#include "app/library_texts.h"
#include "window/caption_fits.h"
#include "window/form_fixture.h"

namespace {

using pelicon::app::ChosenLanguage;
using pelicon::app::Language;
using pelicon::app::LibraryText;
using pelicon::app::Translations;

// Decodes a UTF-8 literal, so the Russian expectations below compare as Unicode text.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Adds to the form fixture a way to put a chosen settings file in the fixture's folder.
class LanguageTest : public FormFixture {
 protected:
  // The settings file of the fixture's windows, holding `content`.
  QString Ini(const char* content) {
    const QString path = folder.filePath(QStringLiteral("pelicon.ini"));
    QFile file(path);
    // EXPECT rather than ASSERT, so a failed open still returns the path and the case goes on to
    // report what the language came out as.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncate empties the file for each case, so one case's lines never carry into the next, and
    // an empty `content` leaves an empty file.
    file.write(content);
    return path;
  }
};

// The table shows how the choice is made. A command-line value beats the file: "ru" gives Russian
// over a file saying en. An unknown command-line value, "xx", falls back to the file. Both "--lang
// en" and "--lang=en" are accepted. Section name, key name and value case do not matter, and
// spaces around "=" are allowed. An unknown value, or the key in another section, leaves Russian.
TEST_F(LanguageTest, TheCommandLineOrTheSettingsFileChooseTheLanguage) {
  const struct {
    QStringList arguments;
    const char* ini;
    Language language;
  } cases[] = {
      {{"pelicon"}, "", Language::kRussian},
      {{"pelicon"}, "[MISC]\r\nLanguage=en\r\n", Language::kEnglish},
      {{"pelicon"}, "[misc]\r\nlanguage = EN\r\n", Language::kEnglish},
      {{"pelicon"}, "[MISC]\r\nLanguage=de\r\n", Language::kRussian},
      {{"pelicon"}, "[APN]\r\nLanguage=en\r\n", Language::kRussian},
      {{"pelicon", "--lang", "en"}, "", Language::kEnglish},
      {{"pelicon", "--lang=en"}, "", Language::kEnglish},
      {{"pelicon", "--lang", "ru"}, "[MISC]\r\nLanguage=en\r\n", Language::kRussian},
      {{"pelicon", "--lang", "xx"}, "[MISC]\r\nLanguage=en\r\n", Language::kEnglish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " / " + c.ini);
    // Every case rewrites the same file through Ini, so each call reads only its own content.
    EXPECT_EQ(ChosenLanguage(c.arguments, Ini(c.ini)), c.language);
  }
  // A settings file that does not exist also gives the default, Russian.
  EXPECT_EQ(
      ChosenLanguage({QStringLiteral("pelicon")}, folder.filePath(QStringLiteral("none.ini"))),
      Language::kRussian);
}

TEST_F(LanguageTest, RussianWindowWithQtsOwnRussian) {
  const Translations russian(Language::kRussian);
  // EXPECT, not ASSERT, so the window's own texts below are still checked when Qt's catalogue is
  // absent.
  EXPECT_TRUE(russian.Complete()) << "qtbase_ru.qm is missing (Debian: qt6-translations-l10n)";
  // A standard dialog's button.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), U("Отмена"));
  // The window is made after the translations are set up, so its captions are built under them.
  MakeForm();
  EXPECT_EQ(form->Button5->text(), U("&Установить"));
  EXPECT_EQ(form->windowTitle(), U("Установка параметров GSM 1.6"));
  EXPECT_EQ(form->PageControl1->TabButton(0)->text(), U("Настройки  GSM/GPRS"));
  // In Russian, LibraryText returns its argument unchanged, both for fixed texts and for texts
  // assembled from parts.
  EXPECT_EQ(LibraryText(U("Данные успешно считаны из устройства")),
            U("Данные успешно считаны из устройства"));
  const QString made =
      U("Поле \"Период записи\" содержит управляющий символ. Ничего не записано в устройство");
  EXPECT_EQ(LibraryText(made), made);
}

TEST_F(LanguageTest, EnglishWindowChosenByTheSettingsFile) {
  // The language comes through ChosenLanguage from the settings file, as at start-up.
  const Translations english(
      ChosenLanguage({QStringLiteral("pelicon")}, Ini("[MISC]\r\nLanguage=en\r\n")));
  ASSERT_TRUE(english.Complete());
  MakeForm();
  EXPECT_EQ(form->Button5->text(), QStringLiteral("&Write"));
  EXPECT_EQ(form->PageControl1->TabButton(0)->text(), QStringLiteral("GSM/GPRS"));
  EXPECT_EQ(form->InputBox1->itemText(1), QStringLiteral("Power (+)"));
  EXPECT_EQ(LibraryText(U("Данные успешно считаны из устройства")),
            QStringLiteral("Settings read from the tracker"));
  // Every entry of LibraryTexts must come out different from its Russian form, so any untranslated
  // text fails under its own name.
  for (const char* text : pelicon::app::LibraryTexts()) {
    EXPECT_NE(LibraryText(U(text)), U(text)) << text;
  }
  // Texts made of parts: the parts are translated too, whatever else they hold stays.
  const struct {
    // The field name inside the quotes is translated along with the frame. The offending value
    // '12x', the quoted character and a device reply such as SET_ERR pass through. A text with no
    // Russian in it comes back as it is.
    const char* russian;
    const char* english;
  } made[] = {
      {"Поле \"Период записи\" должно содержать число от 0 до 65535. Ничего не записано в "
       "устройство",
       "The field \"Recording period\" must hold a number from 0 to 65535. Nothing was written to "
       "the tracker"},
      {"Поле \"Имя пользователя (User)\" содержит недопустимый символ «\"». Ничего не записано в "
       "устройство",
       "The field \"User name (User)\" holds the forbidden character «\"». Nothing was written to "
       "the tracker"},
      {"'12x' is not a valid integer value\nПоле \"Период отсылки данных по GPRS\"",
       "'12x' is not a valid integer value\nField \"GPRS sending period\""},
      {"Ошибка при открытии USB: нет прав доступа к устройству. Установите правило udev для FTDI "
       "(см. README) и переподключите прибор",
       "Error opening USB: no access to the device. Install the udev rule for FTDI (see README) "
       "and "
       "plug the tracker in again"},
      {"Ошибка настройки данных о сервере:SET_ERR", "Error setting the server data:SET_ERR"},
      {"GSM_GET_APN$", "GSM_GET_APN$"},
  };
  for (const auto& m : made) EXPECT_EQ(LibraryText(U(m.russian)), U(m.english));
  // The fixed layout holds the English captions.
  ShowAndSettle();
  // The database list's header too.
  form->ShowClick();
  // ShowClick fills DisplayLines, and the first line is the tab-separated column header, which
  // must be in English too.
  ASSERT_FALSE(form->DisplayLines.isEmpty());
  EXPECT_TRUE(form->DisplayLines.front().startsWith(QStringLiteral("\tSer. \t Password\t Phone")))
      << form->DisplayLines.front().toStdString();
  // Unfolds the database area, so its widgets are visible and their captions are checked along
  // with the rest.
  form->ButtonTogClick();
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    // Unnamed widgets and those named with Qt's "qt_" prefix are skipped, so only the window's own
    // controls are checked.
    if (!widget->objectName().isEmpty() &&
        !widget->objectName().startsWith(QStringLiteral("qt_"))) {
      ExpectCaptionFits(widget);
    }
  }
}

}  // namespace
