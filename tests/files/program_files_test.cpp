// The three files the program writes, the database, its server-password file and the settings
// file, each saved as the program saves it: the file stays what it was (permissions, owner, a
// symbolic link), a named pipe in its place never holds the program, and a folder where no new file
// can be made still gets the file written. On Windows a file keeps its attributes, and a new one
// that holds passwords lets in only the user who made it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "database/load_database.h"
#include "database/save_database.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"
#include "settings/temp_folder.h"
#include "support/deadline.h"
#include "support/files_in.h"
#include "support/named_pipe.h"
#include "support/test_disks.h"
#include "support/test_mount.h"
#include "support/windows_access.h"
#include "text/cp1251.h"

namespace pelicon {
namespace {

namespace fs = std::filesystem;
using settings::FileBytes;
using settings::TempFolder;
using test_support::FilesIn;
using test_support::WithinDeadline;

// Saves the database with `amount` records into `folder`; the failure message, or empty.
std::string SaveDatabaseIn(const fs::path& folder, int amount) {
  database::DeviceList list;
  for (int i = 1; i <= amount; ++i) {
    list.PutRecord({.SerialNumber = i, .ServerPassword = "pass1234", .ApnName = "internet"});
  }
  const database::SaveResult result =
      database::SaveDatabase(list, folder / "cars.qvt", text::Cp1251("cars.qvt"));
  return result.code == database::SaveCode::kSaved ? "" : text::Cp1251ToUtf8(result.message);
}

// Saves the settings file into `folder`, with a value that grows with `amount`.
std::string SaveSettingsIn(const fs::path& folder, int amount) {
  settings::IniFile ini(folder / "pelicon.ini");
  settings::SettingsValues values;
  values.tracker.Set(config::SettingId::kInput1Phone,
                     text::Cp1251String(std::string(static_cast<std::size_t>(amount) * 100, '7')));
  return settings::SaveSettings(ini, values) ? ""
                                             : settings::UnableToWriteMessage(ini.Path().string());
}

struct ProgramFile {
  const char* name;       // the file's name in its folder
  int files;              // the files a save leaves in the folder
  bool holds_passwords;   // made anew, only its owner may read it
  std::function<std::string(const fs::path& folder, int amount)> save;
  std::string failure;    // the message of a save that could not write this file ("%s": the path)
};

const ProgramFile kProgramFiles[] = {
    {"cars.qvt", 2, false, SaveDatabaseIn, "Ошибка сохранения файла"},
    {"cars-srv.qvt", 2, true, SaveDatabaseIn, "Ошибка сохранения файла srv"},
    {"pelicon.ini", 1, true, SaveSettingsIn, "Unable to write to %s"},
};

#ifndef _WIN32  // permissions, owners, links, named pipes in folders and mounts
using test_support::TestMount;

std::string FailureFor(const ProgramFile& file, const fs::path& folder) {
  std::string message = file.failure;
  const auto at = message.find("%s");
  if (at != std::string::npos) message.replace(at, 2, (folder / file.name).string());
  return message;
}

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// Sets the process's umask for one test.
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t saved_;
};

TEST(ProgramFilesTest, ANewFileIsReadableByItsOwnerOnlyWhenItHoldsPasswords) {
  const Umask umask(022);
  for (const ProgramFile& file : kProgramFiles) {
    SCOPED_TRACE(file.name);
    TempFolder folder;
    ASSERT_EQ(file.save(folder.Path(), 1), "");
    EXPECT_EQ(StatOf(folder / file.name).st_mode & 07777, file.holds_passwords ? 0600u : 0644u);
  }
}

TEST(ProgramFilesTest, ASaveKeepsThePermissionsAndTheOwner) {
  const bool root = ::geteuid() == 0;
  for (const ProgramFile& file : kProgramFiles) {
    for (const mode_t mode : {0600, 0640, 0664, 0444}) {
      SCOPED_TRACE(std::string(file.name) + " mode " + std::to_string(mode));
      TempFolder folder;
      const fs::path path = folder / file.name;
      ASSERT_EQ(file.save(folder.Path(), 1), "");
      const std::string before = FileBytes(path);
      ASSERT_EQ(::chmod(path.c_str(), mode), 0);
      if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
      }

      ASSERT_EQ(file.save(folder.Path(), 2), "");
      EXPECT_NE(FileBytes(path), before);
      const struct stat after = StatOf(path);
      EXPECT_EQ(after.st_mode & 07777, mode);
      if (root) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 4322u);
      }
      EXPECT_EQ(FilesIn(folder.Path()).size(), static_cast<std::size_t>(file.files));
    }
  }
  if (!root) GTEST_SKIP() << "the owner is kept only where the process may give it (root)";
}

TEST(ProgramFilesTest, ASymbolicLinkStaysAndTheFileItNamesIsSaved) {
  for (const ProgramFile& file : kProgramFiles) {
    for (const bool relative : {true, false}) {
      SCOPED_TRACE(std::string(file.name) + (relative ? " relative link" : " absolute link"));
      TempFolder folder;
      const fs::path shared = folder / "shared";
      fs::create_directory(shared);
      ASSERT_EQ(file.save(shared, 1), "");
      const std::string before = FileBytes(shared / file.name);
      const fs::path link_target = relative ? fs::path("shared") / file.name : shared / file.name;
      fs::create_symlink(link_target, folder / file.name);

      ASSERT_EQ(file.save(folder.Path(), 2), "");
      EXPECT_TRUE(fs::is_symlink(folder / file.name));
      EXPECT_EQ(fs::read_symlink(folder / file.name), link_target);
      EXPECT_NE(FileBytes(shared / file.name), before);
      EXPECT_EQ(FileBytes(shared / file.name), FileBytes(folder / file.name));
      EXPECT_EQ(FilesIn(shared).size(), static_cast<std::size_t>(file.files));
    }
  }
}

TEST(ProgramFilesTest, ANamedPipeInThePlaceOfAFileIsRefusedAtOnce) {
  for (const ProgramFile& file : kProgramFiles) {
    SCOPED_TRACE(file.name);
    TempFolder folder;
    const test_support::NamedPipe pipe(folder / file.name);
    EXPECT_EQ(WithinDeadline(pipe.path(), [&] { return file.save(folder.Path(), 1); }),
              FailureFor(file, folder.Path()));
    EXPECT_TRUE(fs::is_fifo(pipe.path()));
  }
}

// A tmpfs with an inode for each file the save leaves and none more: no temporary file can be made
// beside them, but they can still be written over, up to the size of the file system.
TEST(ProgramFilesTest, WithNoRoomForANewFileTheFileIsWrittenInPlace) {
  for (const ProgramFile& file : kProgramFiles) {
    SCOPED_TRACE(file.name);
    TempFolder folder;
    const fs::path full = folder / "full";
    const TestMount mount =
        TestMount::Tmpfs(full, "size=64k,nr_inodes=" + std::to_string(file.files + 1));
    SKIP_UNLESS_MOUNTED(mount);
    const fs::path path = full / file.name;
    ASSERT_EQ(file.save(full, 1), "");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const std::string first = FileBytes(path);
    const ino_t inode = StatOf(path).st_ino;

    ASSERT_EQ(file.save(full, 2), "");
    const std::string second = FileBytes(path);
    EXPECT_NE(second, first);
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);

    // Written back smaller, the file ends where its new content ends.
    ASSERT_EQ(file.save(full, 1), "");
    EXPECT_EQ(FileBytes(path), first);

    // Content larger than the file system fails before the file has changed.
    const std::string before = FileBytes(path);
    EXPECT_NE(file.save(full, 1000), "");
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(FilesIn(full).size(), static_cast<std::size_t>(file.files));
  }
}

#endif  // permissions, owners, links, named pipes in folders and mounts

TEST(ProgramFilesTest, ReadingANamedPipeNeverWaits) {
  TempFolder folder;
  const test_support::NamedPipe database_fifo(folder / "cars.qvt");
  const test_support::NamedPipe settings_fifo(folder / "pelicon.ini");
  const fs::path& database_pipe = database_fifo.path();
  const fs::path& settings_pipe = settings_fifo.path();

  database::DeviceList list;
  list.PutRecord({.SerialNumber = 5, .ServerPassword = "pass1234"});
  const database::LoadResult loaded =
      WithinDeadline(database_pipe, [&] { return database::LoadDatabase(database_pipe, list); });
  EXPECT_EQ(loaded.code, database::LoadCode::kCannotOpen);
  EXPECT_EQ(loaded.message, text::Cp1251("Ошибка открытия файла"));
  EXPECT_EQ(list.Count(), 1u);

  const settings::SettingsValues values = WithinDeadline(
      settings_pipe, [&] { return settings::LoadSettings(settings::IniFile(settings_pipe)); });
  EXPECT_EQ(values, settings::SettingsValues{});
}

#ifdef _WIN32
TEST(ProgramFilesTest, ANewFileLetsInOnlyItsUserWhenItHoldsPasswords) {
  for (const ProgramFile& file : kProgramFiles) {
    SCOPED_TRACE(file.name);
    TempFolder folder;
    ASSERT_EQ(file.save(folder.Path(), 1), "");
    EXPECT_EQ(test_support::OnlyTheUserAndTheSystemMayOpen(folder / file.name),
              file.holds_passwords);
  }
}

// Attributes and the access list, set by the user, stay through a save.
TEST(ProgramFilesTest, ASaveKeepsTheAttributesAndWhoMayOpenTheFile) {
  for (const ProgramFile& file : kProgramFiles) {
    SCOPED_TRACE(file.name);
    TempFolder folder;
    const fs::path path = folder / file.name;
    ASSERT_EQ(file.save(folder.Path(), 1), "");
    const std::string before = FileBytes(path);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), test_support::kKeptAttributes));
    const auto allowed = test_support::AllowedOf(path);

    ASSERT_EQ(file.save(folder.Path(), 2), "");
    EXPECT_NE(FileBytes(path), before);
    EXPECT_EQ(test_support::AttributesOf(path) & test_support::kKeptAttributes,
              test_support::kKeptAttributes);
    EXPECT_EQ(test_support::AllowedOf(path), allowed);
    EXPECT_EQ(FilesIn(folder.Path()).size(), static_cast<std::size_t>(file.files));
  }
}

// A file system with no inode left (test_disks.sh): no temporary file can be made beside the files
// it holds, but they can still be written over, up to the size of the file system.
TEST(ProgramFilesTest, WithNoRoomForANewFileTheFileIsWrittenInPlace) {
  const auto full = test_support::NoRoomFolder();
  if (!full) GTEST_SKIP() << "no test disks: tests/support/test_disks.sh needs root to mount them";
  const std::set<fs::path> files_before = FilesIn(*full);
  for (const ProgramFile& file : kProgramFiles) {
    SCOPED_TRACE(file.name);
    const fs::path path = *full / file.name;
    ASSERT_EQ(file.save(*full, 2), "");
    const std::string second = FileBytes(path);
    EXPECT_NE(second, test_support::kOldContent);

    // Written back smaller, the file ends where its new content ends.
    ASSERT_EQ(file.save(*full, 1), "");
    const std::string first = FileBytes(path);
    EXPECT_LT(first.size(), second.size());
    ASSERT_EQ(file.save(*full, 2), "");
    EXPECT_EQ(FileBytes(path), second);

    // Content larger than the file system fails before the file has changed.
    EXPECT_NE(file.save(*full, 1000), "");
    EXPECT_EQ(FileBytes(path), second);
    EXPECT_EQ(FilesIn(*full), files_before);
  }
}
#endif

}  // namespace
}  // namespace pelicon
