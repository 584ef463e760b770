/*
 * Checks that SaveDatabase writes the database file and a companion "-srv" file holding only each
 * serial and password, returns the code and message for each outcome, and leaves the folder as it
 * was when a write fails. When only the companion file fails, the database file is still written.
 * The tests also cover how ServerPasswordPath names the companion, and that records read back
 * through LoadDatabase are equal to the ones saved. FilesIn checks after each save that no other
 * file has appeared.
 */
#include "database/save_database.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/load_database.h"
#include "database_files.h"
#include "support/test_disks.h"
#include "support/file_size_limit.h"
#include "text/cp1251.h"

namespace pelicon::database {
namespace {

// Only the direct entries of the folder are listed, by name, in a set so that their order on disk
// does not matter.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class SaveDatabaseTest : public ::testing::Test {
 protected:
  // Three records: serial 42 with every sample value, serial 7 with only a password and a negative
  // sending period, and six-digit serial 123456 with an APN name in CP1251.
  SaveDatabaseTest() {
    list.PutRecord(SampleValues(42));
    list.PutRecord({.SerialNumber = 7, .ServerPassword = "abc     ", .PeriodSend = -1});
    RecordValues russian = SampleValues(123456, "12345678");
    // apn is declared before list, so it is already built when this constructor body runs.
    russian.ApnName = apn.view();
    list.PutRecord(russian);
  }

  const text::Cp1251String apn = text::Cp1251("интернет");
  TempFolder folder;
  std::filesystem::path path = folder / "cars.qvt";
  DeviceList list;
};

TEST_F(SaveDatabaseTest, WritesBothFilesByteForByte) {
  const SaveResult result = SaveDatabase(list, path, text::Cp1251("cars.qvt"));
  EXPECT_EQ(result.code, SaveCode::kSaved);
  EXPECT_EQ(result.message, text::Cp1251("Файл cars.qvt успешно сохранён"));
  // Records keep list order rather than serial order. Serials are zero-padded to five digits,
  // while 123456 is written at its full width. Fields are joined by ";" and a tab, the last one
  // has no ";", and each line ends in CRLF. Record 7 shows that unset numbers are written as 0 and
  // unset texts as nothing.
  EXPECT_EQ(ReadBytes(path),
            "Quorvanta database 1.3\r\n"
            "3 records\r\n"
            "00042:\tPASSWORD=pass1234;\tTELNUM=+79001234567;\tPIN=1234;\tPERIODWR=30;"
            "\tPERIODSEND=300;\tAPNAPN=internet.example;\tAPNUSR=gdata;\tAPNPWD=secret;"
            "\tIP=192.168.10.20;\tPORT=20100;\tUSSD=*100#\r\n"
            "00007:\tPASSWORD=abc     ;\tTELNUM=;\tPIN=;\tPERIODWR=0;\tPERIODSEND=-1;\tAPNAPN=;"
            "\tAPNUSR=;\tAPNPWD=;\tIP=;\tPORT=;\tUSSD=\r\n"
            "123456:\tPASSWORD=12345678;\tTELNUM=+79001234567;\tPIN=1234;\tPERIODWR=30;"
            "\tPERIODSEND=300;\tAPNAPN=\xE8\xED\xF2\xE5\xF0\xED\xE5\xF2;\tAPNUSR=gdata;"
            "\tAPNPWD=secret;\tIP=192.168.10.20;\tPORT=20100;\tUSSD=*100#\r\n");
  // Same header and count as the database file, then one line per record with the password
  // followed by ";".
  EXPECT_EQ(ReadBytes(folder / "cars-srv.qvt"),
            "Quorvanta database 1.3\r\n"
            "3 records\r\n"
            "00042:\tPASSWORD=pass1234;\r\n"
            "00007:\tPASSWORD=abc     ;\r\n"
            "123456:\tPASSWORD=12345678;\r\n");
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"cars.qvt", "cars-srv.qvt"}));
}

TEST_F(SaveDatabaseTest, AnEmptyListGivesHeaderAndCountOnly) {
  // With no records, both files still get the header and the "0 records" line.
  list.ClearDeviceList();
  ASSERT_EQ(SaveDatabase(list, path, text::Cp1251("cars.qvt")).code, SaveCode::kSaved);
  EXPECT_EQ(ReadBytes(path), "Quorvanta database 1.3\r\n0 records\r\n");
  EXPECT_EQ(ReadBytes(folder / "cars-srv.qvt"), "Quorvanta database 1.3\r\n0 records\r\n");
}

TEST_F(SaveDatabaseTest, TheMessageNamesTheFileAsTheWindowShowsIt) {
  // The message takes its file name from the display argument, here also used as the file name's
  // bytes.
  const text::Cp1251String shown = text::Cp1251("машины.qvt");
  EXPECT_EQ(SaveDatabase(list, folder / shown.bytes(), shown).message,
            text::Cp1251("Файл машины.qvt успешно сохранён"));
}

TEST_F(SaveDatabaseTest, SavingAgainReplacesTheWholeFile) {
  ASSERT_EQ(SaveDatabase(list, path, text::Cp1251("cars.qvt")).code, SaveCode::kSaved);
  // Deleting at 0 removes 42 and leaves 7 and 123456, so deleting at 1 removes 123456 and leaves
  // only 7.
  list.DeleteRecordAt(0);
  list.DeleteRecordAt(1);
  ASSERT_EQ(SaveDatabase(list, path, text::Cp1251("cars.qvt")).code, SaveCode::kSaved);
  EXPECT_EQ(ReadBytes(folder / "cars-srv.qvt"),
            "Quorvanta database 1.3\r\n1 records\r\n00007:\tPASSWORD=abc     ;\r\n");
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"cars.qvt", "cars-srv.qvt"}));
}

TEST_F(SaveDatabaseTest, WithNoFileChosenNothingIsWritten) {
  // An empty display name stops the save even though the path is valid, and no file is created.
  const SaveResult result = SaveDatabase(list, path, text::Cp1251(""));
  EXPECT_EQ(result.code, SaveCode::kNoFileChosen);
  EXPECT_EQ(result.message, text::Cp1251("Файл srv не сохранён"));
  EXPECT_TRUE(FilesIn(folder.path()).empty());
}

TEST_F(SaveDatabaseTest, ADatabaseFileThatCannotBeWrittenIsReported) {
  const auto full_disk = test_support::FullDiskFile("cars.qvt");
  // A folder that does not exist and an empty path must fail even without a full disk. The
  // full-disk target is added only when the helper provides one.
  std::vector<std::filesystem::path> paths = {folder / "missing" / "cars.qvt", ""};
  if (full_disk) paths.push_back(*full_disk);
  for (const std::filesystem::path& target : paths) {
    SCOPED_TRACE(target.string());
    const SaveResult result = SaveDatabase(list, target, text::Cp1251("cars.qvt"));
    EXPECT_EQ(result.code, SaveCode::kDatabaseNotWritten);
    EXPECT_EQ(result.message, text::Cp1251("Ошибка сохранения файла"));
    // No companion file appears beside a database file that failed.
    EXPECT_FALSE(std::filesystem::exists(ServerPasswordPath(target)));
  }
  EXPECT_TRUE(FilesIn(folder.path()).empty());
  // The skip comes after the checks, so the other targets have still been tested.
  if (!full_disk) GTEST_SKIP() << test_support::kNoFullDisk;
}

#ifndef _WIN32
TEST_F(SaveDatabaseTest, AWriteThatFailsHalfwayLeavesThePreviousFilesAsTheyWere) {
  const std::string old_database = "Quorvanta database 1.3\r\n0 records\r\n";
  // A trailing blank tells the old companion file apart from the old database file.
  const std::string old_server = "Quorvanta database 1.3\r\n0 records\r\n ";
  WriteBytes(path, old_database);
  WriteBytes(folder / "cars-srv.qvt", old_server);
  SaveResult result;
  {
    // Writes are limited to 100 bytes only inside this scope, so the reads below are not limited.
    // The header and count fit within that, but the first record line does not.
    test_support::FileSizeLimit limit(100);
    result = SaveDatabase(list, path, text::Cp1251("cars.qvt"));
  }
  EXPECT_EQ(result.code, SaveCode::kDatabaseNotWritten);
  EXPECT_EQ(result.message, text::Cp1251("Ошибка сохранения файла"));
  EXPECT_EQ(ReadBytes(path), old_database);
  EXPECT_EQ(ReadBytes(folder / "cars-srv.qvt"), old_server);
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"cars.qvt", "cars-srv.qvt"}));
}
#endif

TEST_F(SaveDatabaseTest, AServerPasswordFileThatCannotBeWrittenKeepsTheDatabaseFile) {
  // A folder of that name cannot be replaced by a file.
  std::filesystem::create_directory(folder / "cars-srv.qvt");
  const SaveResult result = SaveDatabase(list, path, text::Cp1251("cars.qvt"));
  EXPECT_EQ(result.code, SaveCode::kServerPasswordNotWritten);
  EXPECT_EQ(result.message, text::Cp1251("Ошибка сохранения файла srv"));
  EXPECT_EQ(ReadBytes(path), DatabaseFileContent(list));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "cars-srv.qvt"));
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"cars.qvt", "cars-srv.qvt"}));
}

TEST(ServerPasswordPathTest, ReplacesTheExtensionOfTheFileName) {
  // "-srv.qvt" replaces whatever follows the last dot of the file name. A dot in a folder name
  // does not count, a name ending in a dot loses only that dot, and ".qvt" gives "-srv.qvt".
  const std::pair<const char*, const char*> cases[] = {
      {"cars.qvt", "cars-srv.qvt"},
      {"/data/cars.qvt", "/data/cars-srv.qvt"},
      {"/data/cars", "/data/cars-srv.qvt"},
      {"/data/db.v2/cars", "/data/db.v2/cars-srv.qvt"},
      {"/data/db.v2/cars.qvt", "/data/db.v2/cars-srv.qvt"},
      {"/data/cars.2024.qvt", "/data/cars.2024-srv.qvt"},
      {"/data/cars.", "/data/cars-srv.qvt"},
      {"/data/.qvt", "/data/-srv.qvt"},
  };
  for (const auto& [database, server] : cases) {
    EXPECT_EQ(ServerPasswordPath(database), std::filesystem::path(server)) << database;
  }
}

TEST_F(SaveDatabaseTest, AFileWithoutExtensionInAFolderWithADotKeepsItsFolder) {
  const std::filesystem::path dotted = folder / "db.v2";
  std::filesystem::create_directory(dotted);
  // The companion is placed in the dotted folder beside "cars", not derived from the folder's own
  // name.
  ASSERT_EQ(SaveDatabase(list, dotted / "cars", text::Cp1251("cars")).code, SaveCode::kSaved);
  EXPECT_EQ(FilesIn(dotted), (std::set<std::string>{"cars", "cars-srv.qvt"}));
  EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"db.v2"}));
}

// Saving and loading again gives the same records in the same order.
TEST_F(SaveDatabaseTest, RecordsReadBackAsTheyWereSaved) {
  using namespace std::string_view_literals;
  // Long values, a ";" inside the password and the APN password, and a large negative sending
  // period are used to test reading back.
  list.PutRecord({.SerialNumber = 99999,
                  .ServerPassword = "a;b;c;d;",
                  .Pin = "9999",
                  .PeriodWrite = 999999,
                  .PeriodSend = -99999,
                  .ApnName = std::string(40, 'A'),
                  .ApnUser = std::string(30, 'U'),
                  .ApnPassword = std::string(29, 'P') + ";",
                  .ServerIp = std::string(20, '1'),
                  .ServerPort = "654321",
                  .TelNumber = std::string(20, '8'),
                  .UssdCode = "*10;#IP=;;"});
  // As the window stores it: control characters become blanks.
  using text::Cp1251String;
  // The serial 5 is not yet in the list, so the store adds it. The "sv" literal keeps the NUL in
  // the last text, which a plain char pointer would cut off.
  ASSERT_EQ(
      StoreDeviceRecord(list, Cp1251String("5"), Cp1251String(), Cp1251String("IP=1;\t34"), 0, 0,
                        Cp1251String("x;IP=2;\tPORT=3"), Cp1251String(), Cp1251String("PIN=1\r\n;"),
                        Cp1251String(), Cp1251String(), Cp1251String(), Cp1251String("\0#"sv))
          .outcome,
      StoreOutcome::kAdded);
  // A negative serial and a password of blanks only.
  list.PutRecord({.SerialNumber = -12, .ServerPassword = "        "});
  ASSERT_EQ(SaveDatabase(list, path, text::Cp1251("cars.qvt")).code, SaveCode::kSaved);

  DeviceList loaded;
  ASSERT_EQ(LoadDatabase(path, loaded).code, LoadCode::kLoaded);
  // The counts are compared first, so At(i) stays within the loaded list.
  ASSERT_EQ(loaded.Count(), list.Count());
  for (std::uint32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(loaded.At(i), list.At(i)) << i;
  // The tab given to the window came back as a blank, and ";IP=" inside the value did not start a
  // new field.
  EXPECT_EQ(FieldText(loaded.At(4).ApnName), "x;IP=2; PORT=3");
  // A ";" that ends the last value of a line would read as the end of the line: it is not kept.
  EXPECT_EQ(FieldText(loaded.At(3).UssdCode), "*10;#IP=");
}

}  // namespace
}  // namespace pelicon::database
