#pragma once
// The journal: one line for every read, write and check of a tracker, appended to a CSV file
// beside the database ("cars.qvt" keeps "cars-journal.csv"). A line gives the date and time, the
// serial number, the firmware, the operation, its outcome and the settings that changed
// ("name: old -> new", several joined with ", " in one quoted field). The file is code page 1251,
// ";" between fields, CR LF after every line; its first line names the columns.
//
// Lines are only ever appended, each in one write, so lines of several programs writing at once
// never mix, and what the file held stays as it was. The values of a secret setting (a password,
// the PIN) never reach the file: they are written as "***" here, whatever the caller passes, and a
// change is secret unless it says otherwise.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fleet/local_time.h"
#include "text/cp1251.h"

namespace pelicon::fleet {

enum class JournalOperation { kRead, kWrite, kCheck };

enum class Secrecy {
  kSecret,  // values written as "***"
  kShown,
};

struct SettingChange {
  text::Cp1251String name;  // as the settings are named to the technician
  text::Cp1251String old_value;
  text::Cp1251String new_value;
  Secrecy secrecy = Secrecy::kSecret;
};

struct JournalEntry {
  std::int32_t serial = 0;
  text::Cp1251String firmware;  // the version the tracker reported; empty when unknown
  JournalOperation operation = JournalOperation::kRead;
  text::Cp1251String outcome;  // the message the operation ended with
  std::vector<SettingChange> changes;
};

// What a secret value is written as.
inline constexpr std::string_view kMaskedValue = "***";

// The journal of the database at `database_path`: its extension replaced by "-journal.csv".
std::filesystem::path JournalPath(const std::filesystem::path& database_path);

// The first line of a journal, naming the columns (the file's bytes).
std::string JournalHeading();

// The line of one entry, CR LF included. Line breaks inside texts become blanks, so that an entry
// stays one line of the file.
std::string JournalLine(const LocalTime& time, const JournalEntry& entry);

struct JournalAppend {
  bool appended = false;
  text::Cp1251String message;  // why not; empty when appended
};

class Journal {
 public:
  explicit Journal(std::filesystem::path path, LocalTimeSource now = CurrentLocalTime);

  const std::filesystem::path& Path() const { return path_; }

  // Appends the entry's line, stamped with the time source's time; the heading goes first in a
  // new or empty file. A journal that cannot be appended to (a missing folder, a name that is not a
  // file, a full disk) is left as it was.
  JournalAppend Append(const JournalEntry& entry) const;

 private:
  std::filesystem::path path_;
  LocalTimeSource now_;
};

}  // namespace pelicon::fleet
