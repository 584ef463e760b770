#pragma once
// The language the window speaks. Russian is its own: its texts are written in Russian, and Qt's
// own Russian translations make the standard dialogs and buttons speak it too. English is chosen
// by the settings file ([MISC] Language=en) or the command line (--lang en, which wins).

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

namespace pelicon::app {

enum class Language { kRussian, kEnglish };

// The language asked for by `arguments` (the program's, its name first) or else by the settings
// file `ini_file`; Russian when neither names one the window speaks.
Language ChosenLanguage(const QStringList& arguments, const QString& ini_file);

// The translators of one language, installed in the application while this lives.
class Translations {
 public:
  explicit Translations(Language language);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  // Whether every translation the language needs was found.
  bool Complete() const { return complete_; }

 private:
  bool Install(const QString& name, const QStringList& folders);
  std::vector<std::unique_ptr<QTranslator>> translators_;
  bool complete_ = true;
};

// A text of the libraries behind the window (status lines, messages), in the window's language:
// looked up by its exact Russian words; unchanged where there is no translation.
QString LibraryText(const QString& russian);
// A line of columns separated by tabs (the database list's header), each column's words translated
// as LibraryText translates them; the tabs and blanks stay.
QString LibraryColumns(const QString& line);

}  // namespace pelicon::app
