// The journal: its name beside the database, its lines, secrets kept out, appends that keep what
// the file held and never mix, and failures that leave the file alone.

#include "fleet/journal.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "settings/temp_folder.h"
#include "support/deadline.h"
#include "support/named_pipe.h"
#include "support/file_size_limit.h"
#include "text/cp1251.h"

namespace pelicon::fleet {
namespace {

namespace fs = std::filesystem;
using settings::FileBytes;
using settings::PutFile;
using settings::TempFolder;
using text::Cp1251;

constexpr LocalTime kNow = {2024, 3, 5, 9, 7, 3};

// Bytes that are code page 1251 text already (ASCII, or what Cp1251 made).
text::Cp1251String T(std::string_view bytes) { return text::Cp1251String(bytes); }

Journal FixedTimeJournal(const fs::path& path) {
  return Journal(path, [] { return kNow; });
}

JournalEntry WriteEntry(std::int32_t serial, text::Cp1251String outcome) {
  return {.serial = serial,
          .firmware = T("RIZE-3.6g"),
          .operation = JournalOperation::kWrite,
          .outcome = std::move(outcome),
          .changes = {}};
}

TEST(JournalTest, LivesBesideTheDatabase) {
  const struct {
    fs::path database;
    fs::path journal;
  } cases[] = {
      {"/x/cars.qvt", "/x/cars-journal.csv"},
      {"/data/db.v2/cars", "/data/db.v2/cars-journal.csv"},
      {"cars.old.qvt", "cars.old-journal.csv"},
      {"/x/.qvt", "/x/-journal.csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(JournalPath(c.database), c.journal) << c.database;
}

TEST(JournalTest, OneEntryIsOneLine) {
  EXPECT_EQ(JournalHeading(),
            Cp1251("Дата и время;Серийный номер;Прошивка;Операция;Результат;Изменения\r\n").bytes());
  JournalEntry entry = WriteEntry(42, Cp1251("Данные успешно записаны в устройство"));
  entry.changes = {
      {.name = T("APN"),
       .old_value = T("internet"),
       .new_value = Cp1251("инет"),
       .secrecy = Secrecy::kShown},
      {.name = T("Edit1"), .old_value = T(""), .new_value = T("30"), .secrecy = Secrecy::kShown},
      {.name = T("PIN"), .old_value = T("1111"), .new_value = T("2222"), .secrecy = Secrecy::kSecret},
  };
  EXPECT_EQ(JournalLine(kNow, entry),
            Cp1251("2024-03-05 09:07:03;00042;RIZE-3.6g;запись;Данные успешно записаны в "
                   "устройство;\"APN: internet -> инет, Edit1:  -> 30, PIN: *** -> ***\"\r\n").bytes());

  // Texts holding the separator, quotes or line breaks stay one field of one line; an entry
  // without changes leaves the last field empty.
  const JournalEntry failed = {.serial = 7,
                               .firmware = T(""),
                               .operation = JournalOperation::kRead,
                               .outcome = T("no \"reply\";\r\nagain"),
                               .changes = {}};
  EXPECT_EQ(JournalLine({1999, 12, 31, 23, 59, 59}, failed),
            Cp1251("1999-12-31 23:59:59;00007;;чтение;\"no \"\"reply\"\"; again\";\r\n").bytes());
  const JournalEntry check = {
      .serial = 99999,
      .firmware = T("A\nB"),
      .operation = JournalOperation::kCheck,
      .outcome = T("ok"),
      .changes = {
          {.name = T("Port"), .old_value = T("1;2"), .new_value = T("3\"4"), .secrecy = Secrecy::kShown}}};
  EXPECT_EQ(JournalLine(kNow, check),
            Cp1251("2024-03-05 09:07:03;99999;A B;проверка;ok;\"Port: 1;2 -> 3\"\"4\"\r\n").bytes());
}

TEST(JournalTest, SecretValuesNeverReachTheFile) {
  // Values that would show in the file if they were written: the separator, quotes, a line break,
  // the mask itself, Cyrillic text, the digits of a PIN.
  const struct {
    const char* name;
    std::string old_value;
    std::string new_value;
  } secrets[] = {
      {"Edit6", "srvPass1", "Pa$$;w\"0rd"},
      {"APNPassword", Cp1251("пароль").bytes(), "gdata\r\nx"},
      {"PIN", "4821", "7395"},
      {"PIN", "", "***5"},
  };
  TempFolder folder;
  const Journal journal = FixedTimeJournal(folder / "cars-journal.csv");
  for (const auto& secret : secrets) {
    JournalEntry entry = WriteEntry(42, T("ok"));
    entry.changes.push_back({.name = T(secret.name),
                             .old_value = T(secret.old_value),
                             .new_value = T(secret.new_value),
                             .secrecy = Secrecy::kSecret});
    // A change that does not say it may be shown is kept secret too.
    entry.changes.push_back({.name = T("Forgotten"), .old_value = T("unsaid1"), .new_value = T("unsaid2")});
    ASSERT_TRUE(journal.Append(entry).appended);
    EXPECT_NE(JournalLine(kNow, entry)
                  .find(std::string(secret.name) + ": *** -> ***, Forgotten: *** -> ***"),
              std::string::npos);
  }
  const std::string file = FileBytes(journal.Path());
  for (const auto& secret : secrets) {
    for (const std::string& value : {secret.old_value, secret.new_value}) {
      if (value.empty()) continue;
      EXPECT_EQ(file.find(value), std::string::npos) << value;
      EXPECT_EQ(file.find(value.substr(0, 4)), std::string::npos) << value;
    }
  }
  EXPECT_EQ(file.find("unsaid"), std::string::npos);
}

TEST(JournalTest, AppendsKeepWhatTheFileHeldAndHeadOnlyAnEmptyFile) {
  TempFolder folder;
  const Journal fresh = FixedTimeJournal(folder / "new-journal.csv");
  ASSERT_TRUE(fresh.Append(WriteEntry(1, T("first"))).appended);
  ASSERT_TRUE(fresh.Append(WriteEntry(2, T("second"))).appended);
  EXPECT_EQ(FileBytes(fresh.Path()), JournalHeading() + JournalLine(kNow, WriteEntry(1, T("first"))) +
                                         JournalLine(kNow, WriteEntry(2, T("second"))));

  // Whatever an existing journal holds, even a last line without its end or bytes no journal
  // writes, stays byte for byte; an empty one gets its heading.
  const std::string earlier = std::string("edited by hand;\xFF\0;x", 18);
  PutFile(folder / "old-journal.csv", earlier);
  PutFile(folder / "empty-journal.csv", "");
  for (const auto& [name, before] :
       {std::pair<std::string, std::string>{"old-journal.csv", earlier},
        {"empty-journal.csv", JournalHeading()}}) {
    const Journal journal = FixedTimeJournal(folder / name);
    ASSERT_TRUE(journal.Append(WriteEntry(3, T("third"))).appended);
    EXPECT_EQ(FileBytes(journal.Path()), before + JournalLine(kNow, WriteEntry(3, T("third"))))
        << name;
  }
}

// Lines long enough that a write split in two would show.
JournalEntry NumberedEntry(int writer, int number) {
  return WriteEntry(writer + 1, T("writer " + std::to_string(writer) + " line " +
                                      std::to_string(number) + ' ' + std::string(3000, 'a' + writer)));
}

// Threads of this process, and on Unix other processes too.
TEST(JournalTest, WritersAtOnceNeverMixTheirLines) {
  constexpr int kThreads = 4;
#ifdef _WIN32
  constexpr int kProcesses = 0;
#else
  constexpr int kProcesses = 3;
#endif
  constexpr int kLines = 150;
  TempFolder folder;
  const Journal journal = FixedTimeJournal(folder / "cars-journal.csv");
  const auto write_lines = [&](int writer) {
    bool all = true;
    for (int i = 0; i < kLines; ++i) all = journal.Append(NumberedEntry(writer, i)).appended && all;
    return all;
  };

#ifndef _WIN32
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(write_lines(kThreads + p) ? 0 : 1);
    children.push_back(child);
  }
#endif
  std::vector<std::thread> threads;
  std::vector<char> appended(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { appended[t] = write_lines(t); });
  for (std::thread& thread : threads) thread.join();
#ifndef _WIN32
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
#endif
  for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(appended[t]) << "thread " << t;

  std::multiset<std::string> expected = {JournalHeading()};
  for (int writer = 0; writer < kThreads + kProcesses; ++writer) {
    for (int i = 0; i < kLines; ++i) expected.insert(JournalLine(kNow, NumberedEntry(writer, i)));
  }
  const std::string file = FileBytes(journal.Path());
  std::multiset<std::string> lines;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.insert(file.substr(at, end + 2 - at));
    at = end + 2;
  }
  EXPECT_TRUE(lines == expected) << "the file holds " << lines.size() << " lines, not "
                                 << expected.size() << " whole ones";
  EXPECT_EQ(file.rfind(JournalHeading(), 0), 0u);
}

#ifndef _WIN32
// Named pipes, devices and a limit on the size of files are Unix's.
TEST(JournalTest, AJournalThatCannotTakeTheLineIsLeftAsItWas) {
  TempFolder folder;
  fs::create_directory(folder / "folder-journal.csv");
  const test_support::NamedPipe fifo(folder / "pipe-journal.csv");
  PutFile(folder / "full-journal.csv", JournalHeading());
  const std::string line = JournalLine(kNow, WriteEntry(5, T("ok")));
  const struct {
    fs::path path;
    long size_limit;  // for the process's files while it appends; 0 for none
    std::string message;
  } cases[] = {
      {folder / "missing" / "cars-journal.csv", 0,
       "Не удалось дописать журнал «cars-journal.csv»: нет папки"},
      {folder / "folder-journal.csv", 0,
       "Не удалось дописать журнал «folder-journal.csv»: это не файл"},
      {folder / "pipe-journal.csv", 0,
       "Не удалось дописать журнал «pipe-journal.csv»: это не файл"},
      {"/dev/null", 0, "Не удалось дописать журнал «null»: это не файл"},
      // A size limit that takes part of the line: the part written is taken back.
      {folder / "full-journal.csv", static_cast<long>(JournalHeading().size() + line.size() / 2),
       "Не удалось дописать журнал «full-journal.csv»: запись не удалась (нет места на диске, нет "
       "прав или файл занят)"},
      // A file already at its limit takes nothing.
      {folder / "full-journal.csv", static_cast<long>(JournalHeading().size()),
       "Не удалось дописать журнал «full-journal.csv»: запись не удалась (нет места на диске, нет "
       "прав или файл занят)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string() + " limit " + std::to_string(c.size_limit));
    const JournalAppend append = test_support::WithinDeadline(c.path, [&] {
      std::optional<test_support::FileSizeLimit> limit;
      if (c.size_limit > 0) limit.emplace(c.size_limit);
      return FixedTimeJournal(c.path).Append(WriteEntry(5, T("ok")));
    });
    EXPECT_FALSE(append.appended);
    EXPECT_EQ(text::Cp1251ToUtf8(append.message), c.message);
  }
  EXPECT_FALSE(fs::exists(folder / "missing"));
  EXPECT_TRUE(fs::is_empty(folder / "folder-journal.csv"));
  EXPECT_EQ(FileBytes(folder / "full-journal.csv"), JournalHeading());
  // With room again, the next line follows the heading directly.
  ASSERT_TRUE(FixedTimeJournal(folder / "full-journal.csv").Append(WriteEntry(5, T("ok"))).appended);
  EXPECT_EQ(FileBytes(folder / "full-journal.csv"), JournalHeading() + line);
}
#endif

}  // namespace
}  // namespace pelicon::fleet
