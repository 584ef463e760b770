/*
 * Chooses the window's language and installs the matching translators for as long as a
 * Translations object lives. It also translates the libraries' Russian messages: a message is
 * looked up whole, else matched against the libraries' templates, whose parts are translated in
 * turn.
 */
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <optional>
#include <vector>

#include "app/file_names.h"
#include "app/library_texts.h"
#include "settings/ini_file.h"

namespace pelicon::app {
namespace {

// The translation context of the libraries' texts.
constexpr char kLibraryContext[] = "pelicon::library";

std::optional<Language> LanguageNamed(const QString& name) {
  const QString lower = name.trimmed().toLower();
  if (lower == QStringLiteral("en")) return Language::kEnglish;
  if (lower == QStringLiteral("ru")) return Language::kRussian;
  return std::nullopt;
}

}  // namespace

// Index 0, the program itself, is skipped. The first --lang value naming a known language wins, as
// "--lang ru" or "--lang=en", and unknown values are passed over; then comes MISC Language in the
// ini file, then Russian.
Language ChosenLanguage(const QStringList& arguments, const QString& ini_file) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    QString value;
    if (arguments[i] == QStringLiteral("--lang") && i + 1 < arguments.size()) {
      value = arguments[i + 1];
    } else if (arguments[i].startsWith(QStringLiteral("--lang="))) {
      // 7 is the length of "--lang=".
      value = arguments[i].mid(7);
    } else {
      continue;
    }
    if (const auto language = LanguageNamed(value)) return *language;
  }
  if (!ini_file.isEmpty()) {
    const settings::IniFile ini(FilesystemPath(ini_file));
    const auto named = ini.ReadValue("MISC", "Language");
    if (named) {
      if (const auto language = LanguageNamed(QString::fromLatin1(*named))) return *language;
    }
  }
  return Language::kRussian;
}

Translations::Translations(Language language) {
  if (language == Language::kEnglish) {
    // The window's own English, built into the program.
    complete_ = Install(QStringLiteral("pelicon_en"), {QStringLiteral(":/i18n")});
    return;
  }
  // Qt's own Russian, where Qt keeps its translations, or beside the program (a Windows package).
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
  // complete_ is false when neither folder holds the file; Qt's own texts then stay untranslated.
  complete_ = Install(QStringLiteral("qtbase_ru"),
                      {QLibraryInfo::path(QLibraryInfo::TranslationsPath), beside});
}

Translations::~Translations() {
  // Runs before the member frees the translators, so the application never keeps a pointer to a
  // deleted one.
  for (const auto& translator : translators_) QCoreApplication::removeTranslator(translator.get());
}

bool Translations::Install(const QString& name, const QStringList& folders) {
  auto translator = std::make_unique<QTranslator>();
  for (const QString& folder : folders) {
    // Folders are tried in order, and the translator is kept only once one of them loads.
    if (translator->load(name, folder)) {
      QCoreApplication::installTranslator(translator.get());
      translators_.push_back(std::move(translator));
      return true;
    }
  }
  return false;
}

namespace {

QString Translated(const QString& russian) {
  return QCoreApplication::translate(kLibraryContext, russian.toUtf8().constData());
}

// A template of LibraryTemplates() and the pattern that finds its parts in a text made from it.
struct Template {
  const char* source;
  QRegularExpression pattern;
};

const std::vector<Template>& Templates() {
  static const std::vector<Template> templates = [] {
    std::vector<Template> made;
    for (const char* source : LibraryTemplates()) {
      QString pattern = QRegularExpression::escape(QString::fromUtf8(source));
      // Escaping turns %1 into \%1, and each becomes a lazy capture in a pattern anchored at both
      // ends, so the template "%1 of %2" splits "a of b" into "a" and "b".
      pattern.replace(QRegularExpression(QStringLiteral(R"(\\%\d)")), QStringLiteral("(.*?)"));
      made.push_back(
          {source, QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"),
                                      QRegularExpression::DotMatchesEverythingOption)});
    }
    return made;
  }();
  return templates;
}

}  // namespace

QString LibraryText(const QString& russian) {
  const QString exact = Translated(russian);
  // Without a translation of the libraries' texts there is nothing more to look for.
  if (exact != russian || Translated(QString::fromUtf8(LibraryTexts().front())) ==
                              QString::fromUtf8(LibraryTexts().front())) {
    return exact;
  }
  // The first matching template wins. Each captured part goes through LibraryText again, so a part
  // that is itself made from a template is translated too.
  for (const Template& made : Templates()) {
    const QRegularExpressionMatch match = made.pattern.match(russian);
    if (!match.hasMatch()) continue;
    const QString translated = QCoreApplication::translate(kLibraryContext, made.source);
    if (match.lastCapturedIndex() == 1) return translated.arg(LibraryText(match.captured(1)));
    return translated.arg(LibraryText(match.captured(1)), LibraryText(match.captured(2)));
  }
  // Neither whole nor by template: the text stays Russian.
  return russian;
}

QString LibraryColumns(const QString& line) {
  // Only the trimmed words of each tab-separated column are replaced, so spacing around them
  // stays.
  QStringList columns = line.split(u'\t');
  for (QString& column : columns) {
    const QString words = column.trimmed();
    if (!words.isEmpty()) column.replace(words, LibraryText(words));
  }
  return columns.join(u'\t');
}

}  // namespace pelicon::app
