/*
 * Keeps every user-facing text of the command-line tool as a table of Russian and English pairs
 * indexed by message id, and checks at compile time that the table lines up with Msg. Catalog
 * picks a column by the language it was built with and fills numbered placeholders into that text.
 * Library messages in code page 1251 do not go through the table; they are only converted to
 * UTF-8.
 */
#include "cli/catalog.h"

#include <array>

namespace pelicon::cli {
namespace {

// One row of the table. Both texts are UTF-8 and may hold the placeholders %1 to %9 that Fill
// replaces.
struct Entry {
  Msg id;
  std::string_view russian;
  std::string_view english;
};

// Row i must be the message whose id is i, because Catalog indexes this array by the enum's value.
// A new message goes into the enum and into this table at the same position.
constexpr std::array kTexts = {
    // Help.
    Entry{Msg::kAppDescription, "Настройка трекеров Quorvanta из терминала и сценариев.",
          "Sets up Quorvanta trackers from a terminal or a script."},
    Entry{Msg::kQuietOption, "выводить только результаты, без хода работы",
          "print only results, no progress"},
    Entry{Msg::kJsonOption, "вывести JSON", "print JSON"},
    Entry{Msg::kHelpOption, "показать эту справку", "show this help"},
    Entry{Msg::kVersionOption, "показать версию программы", "show the program's version"},
    Entry{Msg::kListDescription,
          "подключённые устройства FTDI: серийный номер, описание, драйвер, открывается ли, "
          "трекер ли",
          "the attached FTDI devices: serial number, description, driver, whether it opens, "
          "whether it is a tracker"},
    Entry{Msg::kReadDescription, "считать настройки трекера", "read a tracker's settings"},
    Entry{Msg::kSerialOption, "серийный номер трекера, если их подключено несколько",
          "the tracker's serial number, when several are attached"},
    Entry{Msg::kSaveProfileOption, "сохранить считанные настройки в файл профиля (.qvp)",
          "save the settings read as a profile file (.qvp)"},
    Entry{Msg::kWriteDescription,
          "записать профиль (и значения из файла CSV) в трекер, проверить повторным чтением, "
          "занести в базу и журнал",
          "write a profile (and values from a CSV file) to a tracker, check by reading it back, "
          "record it in the database and the journal"},
    Entry{Msg::kProfileOption, "файл профиля (.qvp)", "the profile file (.qvp)"},
    Entry{Msg::kCsvOption, "файл CSV со значениями для каждого трекера (Serial, PIN, TelNum, ...)",
          "the CSV file of per-tracker values (Serial, PIN, TelNum, ...)"},
    Entry{Msg::kAllOption, "настроить все подключённые трекеры одновременно",
          "configure every attached tracker at the same time"},
    Entry{Msg::kWriteDbOption,
          "файл базы, в который занести записанные трекеры (журнал ведётся рядом с ним)",
          "the database file to record the trackers written in (the journal is kept beside it)"},
    Entry{Msg::kNoCheckOption, "не проверять запись повторным чтением",
          "do not check the write by reading the tracker back"},
    Entry{Msg::kJournalOption, "файл журнала (по умолчанию рядом с базой: <база>-journal.csv)",
          "the journal file (by default beside the database: <database>-journal.csv)"},
    Entry{Msg::kDbDescription, "база приборов (.qvt)", "the device database (.qvt)"},
    Entry{Msg::kDbShowDescription, "показать записи базы", "show the records of a database"},
    Entry{Msg::kDbExportDescription, "выгрузить записи базы в файл CSV",
          "export the records of a database to a CSV file"},
    Entry{Msg::kDbImportDescription,
          "добавить или заменить записи базы из файла CSV (столбцы: Serial и ключи профиля, см. "
          "README)",
          "add or replace records of a database from a CSV file (columns: Serial and profile "
          "keys, see the README)"},
    Entry{Msg::kDbFileArgument, "файл базы", "the database file"},
    Entry{Msg::kCsvOutOption, "файл CSV, в который выгрузить записи", "the CSV file to write"},
    Entry{Msg::kCsvInArgument, "файл CSV с записями", "the CSV file of records"},
    Entry{Msg::kDbOption, "файл базы, в который добавить записи",
          "the database file to add the records to"},
    Entry{Msg::kLabelUsage, "Использование", "Usage"},
    Entry{Msg::kLabelOptions, "Ключи", "Options"},
    Entry{Msg::kLabelSubcommands, "Команды", "Subcommands"},
    Entry{Msg::kLabelPositionals, "Аргументы", "Positionals"},
    Entry{Msg::kLabelRequired, "ОБЯЗАТЕЛЬНО", "REQUIRED"},
    Entry{Msg::kLabelSubcommand, "КОМАНДА", "SUBCOMMAND"},
    Entry{Msg::kTypeFile, "ФАЙЛ", "FILE"},
    Entry{Msg::kTypeNumber, "N", "N"},
    // The command line.
    Entry{Msg::kBadCommandLine, "неверная командная строка: %1", "bad command line: %1"},
    Entry{Msg::kBadSerial, "«%1» — не серийный номер от 1 до 99999",
          "\"%1\" is not a serial number from 1 to 99999"},
    Entry{Msg::kTryHelp, "Справка: pelicon-cli --help", "For help: pelicon-cli --help"},
    Entry{Msg::kUnexpected, "непредвиденная ошибка: %1", "unexpected error: %1"},
    // Trackers.
    Entry{Msg::kNoTracker, "трекер не подключён", "no tracker is attached"},
    Entry{Msg::kTrackerNotAttached, "трекер %1 не подключён", "tracker %1 is not attached"},
    Entry{Msg::kSeveralTrackers, "подключено несколько трекеров (%1): укажите один ключом --serial",
          "several trackers are attached (%1): name one with --serial"},
    Entry{Msg::kReadFailed, "%1 (попыток чтения: %2)", "%1 (reads tried: %2)"},
    Entry{Msg::kNotAnswered, "%1: трекер не ответил, значение не выведено",
          "%1: the tracker did not answer; the value is left out"},
    Entry{Msg::kNotSet, "(не задано)", "(not set)"},
    Entry{Msg::kProfileNotSaved, "%1: профиль не сохранён", "%1: the profile could not be saved"},
    // Writing.
    Entry{Msg::kWritten, "%1: %2", "%1: %2"},
    Entry{Msg::kWriteFailed, "%1: не настроен: %2", "%1: not configured: %2"},
    Entry{Msg::kNotRecorded, "%1: настроен, но не записан в базу: %2",
          "%1: configured, but not recorded in the database: %2"},
    Entry{Msg::kNotJournalled, "%1: строка журнала не записана: %2",
          "%1: a journal line could not be written: %2"},
    // The list of devices.
    Entry{Msg::kColumnSerial, "Серийный номер", "Serial"},
    Entry{Msg::kColumnDescription, "Описание", "Description"},
    Entry{Msg::kColumnDriver, "Драйвер", "Driver"},
    Entry{Msg::kColumnOpens, "Открывается", "Opens"},
    Entry{Msg::kColumnTracker, "Трекер", "Tracker"},
    Entry{Msg::kYes, "да", "yes"},
    Entry{Msg::kNoBecause, "нет: %1", "no: %1"},
    Entry{Msg::kAccessDenied, "нет прав доступа (правило udev, см. README)",
          "access denied (the udev rule, see the README)"},
    Entry{Msg::kInUse, "занято другой программой или недоступно",
          "in use by another program, or unreachable"},
    Entry{Msg::kOpenStatus, "ошибка драйвера %1", "driver error %1"},
    Entry{Msg::kDescriptionUnread, "описание не прочитано", "its description could not be read"},
    Entry{Msg::kNotTrackerDescription, "описание не трекера", "the description is not a tracker's"},
    Entry{Msg::kSerialUnread, "серийный номер не прочитан", "its serial number could not be read"},
    Entry{Msg::kSerialOutOfRange, "серийный номер не от 1 до 99999",
          "the serial number is not 1 to 99999"},
    // Progress.
    Entry{Msg::kProgressRun, "чтение %1 из %2", "read %1 of %2"},
    Entry{Msg::kProgressStep, "шаг %1 из %2", "step %1 of %2"},
    Entry{Msg::kProgressAttempt, "попытка %1 из %2", "attempt %1 of %2"},
    // The database.
    Entry{Msg::kUnreadLines, "%1: нераспознанных строк: %2", "%1: lines not understood: %2"},
    Entry{Msg::kUnreadLinesKept,
          "%1: нераспознанных строк: %2; сохранение потеряло бы их, база не изменена",
          "%1: lines not understood: %2; saving would lose them, the database is left as it was"},
    Entry{Msg::kNotWritten, "%1: файл не записан", "%1: the file could not be written"},
    Entry{Msg::kExported, "Записей выгружено: %1", "Records exported: %1"},
    Entry{Msg::kImported, "Записей добавлено: %1, заменено: %2",
          "Records added: %1, replaced: %2"},
    Entry{Msg::kMerged, "%1: файл изменила другая программа; её записи сохранены вместе с этими",
          "%1: another program had changed the file; its records were saved with these"},
    Entry{Msg::kLeftOut, "%1: запись %2 не поместилась в базу",
          "%1: record %2 did not fit into the database"},
};

// Holds when each row's id equals its position and the table ends at kLeftOut. A missing,
// duplicated or reordered row fails this check. A message added after kLeftOut needs the last
// comparison changed as well.
consteval bool InTheOrderOfTheirIds() {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
  }
  return kTexts.size() == static_cast<std::size_t>(Msg::kLeftOut) + 1;
}
// The check is evaluated during compilation, so a mismatch shows up as a build error rather than a
// wrong message at run time.
static_assert(InTheOrderOfTheirIds());

}  // namespace

Language LanguageOfLocale(std::string_view locale) {
  // Only the prefix is tested, and case matters: "ru_RU.UTF-8" gives Russian, while "RU", "C",
  // "en_US" and an empty name give English.
  return locale.starts_with("ru") ? Language::kRussian : Language::kEnglish;
}

// Copies the pattern one byte at a time. A percent sign followed by a digit 1 to 9 whose argument
// exists is replaced by that argument, and both bytes are consumed.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // At the last byte next is NUL, so a trailing percent sign is copied as it is.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // For a byte below '1' this wraps to a huge value, but the range test on next decides before n
    // is used. For example, "%2" gives n = 1, the second argument.
    const std::size_t n = static_cast<std::size_t>(next - '1');
    // Example: Fill("%1 of %2", {"3", "7"}) gives "3 of 7". With only {"3"}, "%2" stays as
    // written, and "%%1" gives "%3" because the first percent sign is followed by a non-digit.
    if (pattern[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
      // Arguments go straight to the output and are never rescanned, so a "%1" inside an argument
      // stays literal.
      out += *(args.begin() + n);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// The enum value is the row index, as the compile-time check guarantees, so there is no search.
// Every text passes through Fill even without arguments, so a "%1" then stays as written.
std::string Catalog::operator()(Msg message, std::initializer_list<std::string_view> args) const {
  const Entry& entry = kTexts[static_cast<std::size_t>(message)];
  // Any language other than Russian takes the English column.
  return Fill(language_ == Language::kRussian ? entry.russian : entry.english, args);
}

std::string Catalog::operator()(const text::Cp1251String& message) const {
  // Library messages ignore the chosen language; they are only re-encoded from code page 1251 to
  // UTF-8.
  return text::Cp1251ToUtf8(message);
}

}  // namespace pelicon::cli
