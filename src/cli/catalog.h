#pragma once
// Every text pelicon-cli shows the user, in Russian and in English, and the choice between them.
// Messages of the libraries (code page 1251, Russian) pass through here too, so that their
// translations, once they exist, are used in the same place.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace pelicon::cli {

enum class Language : std::uint8_t { kRussian, kEnglish };

// Russian for a locale name that starts with "ru" ("ru_RU.UTF-8", "ru-RU"), English otherwise.
Language LanguageOfLocale(std::string_view locale);

// In the order of the table in catalog.cpp.
enum class Msg : std::uint8_t {
  // Help.
  kAppDescription,
  kQuietOption,
  kJsonOption,
  kHelpOption,
  kVersionOption,
  kListDescription,
  kReadDescription,
  kSerialOption,
  kSaveProfileOption,
  kWriteDescription,
  kProfileOption,
  kCsvOption,
  kAllOption,
  kWriteDbOption,
  kNoCheckOption,
  kJournalOption,
  kDbDescription,
  kDbShowDescription,
  kDbExportDescription,
  kDbImportDescription,
  kDbFileArgument,
  kCsvOutOption,
  kCsvInArgument,
  kDbOption,
  kLabelUsage,
  kLabelOptions,
  kLabelSubcommands,
  kLabelPositionals,
  kLabelRequired,
  kLabelSubcommand,
  kTypeFile,
  kTypeNumber,
  // The command line.
  kBadCommandLine,
  kBadSerial,
  kTryHelp,
  kUnexpected,
  // Trackers.
  kNoTracker,
  kTrackerNotAttached,
  kSeveralTrackers,
  kReadFailed,
  kNotAnswered,
  kNotSet,
  kProfileNotSaved,
  // Writing.
  kWritten,
  kWriteFailed,
  kNotRecorded,
  kNotJournalled,
  // The list of devices.
  kColumnSerial,
  kColumnDescription,
  kColumnDriver,
  kColumnOpens,
  kColumnTracker,
  kYes,
  kNoBecause,
  kAccessDenied,
  kInUse,
  kOpenStatus,
  kDescriptionUnread,
  kNotTrackerDescription,
  kSerialUnread,
  kSerialOutOfRange,
  // Progress.
  kProgressRun,
  kProgressStep,
  kProgressAttempt,
  // The database.
  kUnreadLines,
  kUnreadLinesKept,
  kNotWritten,
  kExported,
  kImported,
  kMerged,
  kLeftOut,
};

class Catalog {
 public:
  explicit Catalog(Language language) : language_(language) {}
  Language language() const { return language_; }

  // A text of this program in the user's language (UTF-8), "%1" to "%9" replaced by `args`.
  std::string operator()(Msg message, std::initializer_list<std::string_view> args = {}) const;
  // A message of a library in the user's language (UTF-8). The libraries speak Russian; no
  // translation of their messages exists yet, so they are shown as they are.
  std::string operator()(const text::Cp1251String& message) const;

 private:
  Language language_;
};

// `pattern` with "%1" to "%9" replaced by `args` (a number beyond them is left as it is).
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace pelicon::cli
