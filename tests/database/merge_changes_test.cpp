// Two lists over one database file, as two windows of the program running at once: a save never
// drops what the other wrote to the file since this one last read or wrote it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/load_database.h"
#include "database/merge_changes.h"
#include "database/save_database.h"
#include "database_files.h"
#include "text/cp1251.h"

namespace pelicon::database {
namespace {

// One window's list and what it knows of the file.
struct Window {
  DeviceList list;
  FileStamp seen;
};

class TwoListsTest : public ::testing::Test {
 protected:
  // Both windows open the file, which holds trackers 1 to 4.
  void SetUp() override {
    DeviceList start;
    for (std::int32_t serial : {1, 2, 3, 4}) start.PutRecord(SampleValues(serial));
    ASSERT_EQ(SaveDatabase(start, path, text::Cp1251("cars.qvt")).code, SaveCode::kSaved);
    Open(a);
    Open(b);
  }

  void Open(Window& window) {
    const LoadResult result = LoadDatabase(path, window.list);
    ASSERT_EQ(result.code, LoadCode::kLoaded);
    EXPECT_FALSE(window.list.HasUnsavedChanges());
    window.seen = result.stamp;
  }

  SaveResult Save(Window& window) {
    return SaveDatabaseMerging(window.list, path, text::Cp1251("cars.qvt"), window.seen);
  }

  // The serial numbers in the file, and the password of each.
  std::vector<std::pair<std::int32_t, std::string>> OnDisk() const {
    DeviceList list;
    EXPECT_EQ(LoadDatabase(path, list).code, LoadCode::kLoaded);
    std::vector<std::pair<std::int32_t, std::string>> records;
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      records.emplace_back(list.At(i).SerialNumber, std::string(FieldText(list.At(i).ServerPassword)));
    }
    return records;
  }

  TempFolder folder;
  std::filesystem::path path = folder / "cars.qvt";
  Window a, b;
};

using Records = std::vector<std::pair<std::int32_t, std::string>>;

TEST_F(TwoListsTest, EachSidesAdditionsReplacementsAndDeletionsSurviveTheOthersSave) {
  // A adds 10, replaces 1 and deletes 2, and saves first: nothing to merge.
  a.list.PutRecord(SampleValues(10));
  a.list.PutRecord(SampleValues(1, "a-pass01"));
  a.list.DeleteRecordAt(a.list.FindRecord(2));
  EXPECT_TRUE(a.list.HasUnsavedChanges());
  SaveResult result = Save(a);
  EXPECT_EQ(result.code, SaveCode::kSaved);
  EXPECT_FALSE(result.merged);
  EXPECT_FALSE(a.list.HasUnsavedChanges());
  EXPECT_EQ(OnDisk(), (Records{{1, "a-pass01"}, {3, "pass1234"}, {4, "pass1234"}, {10, "pass1234"}}));

  // B, which read the file before A wrote it, adds 20, replaces 3 and deletes 4.
  b.list.PutRecord(SampleValues(20));
  b.list.PutRecord(SampleValues(3, "b-pass03"));
  b.list.DeleteRecordAt(b.list.FindRecord(4));
  result = Save(b);
  EXPECT_EQ(result.code, SaveCode::kSaved);
  EXPECT_TRUE(result.merged);
  EXPECT_TRUE(result.left_out.empty());
  EXPECT_FALSE(b.list.HasUnsavedChanges());
  const Records both{{1, "a-pass01"}, {3, "b-pass03"}, {10, "pass1234"}, {20, "pass1234"}};
  EXPECT_EQ(OnDisk(), both);
  EXPECT_EQ(Serials(b.list), (std::vector<std::int32_t>{1, 3, 10, 20}));

  // A saves again, with one change of its own: B's changes stay, and A now shows them.
  a.list.PutRecord(SampleValues(30));
  result = Save(a);
  EXPECT_TRUE(result.merged);
  EXPECT_EQ(Serials(a.list), (std::vector<std::int32_t>{1, 3, 10, 20, 30}));
  EXPECT_EQ(FieldText(a.list.At(1).ServerPassword), "b-pass03");

  // Nothing changed since: no merge.
  result = Save(a);
  EXPECT_FALSE(result.merged);
  EXPECT_EQ(Serials(a.list), (std::vector<std::int32_t>{1, 3, 10, 20, 30}));
}

TEST_F(TwoListsTest, TheLaterSaveDecidesWhereBothChangedOneTracker) {
  a.list.PutRecord(SampleValues(2, "a-pass02"));
  b.list.PutRecord(SampleValues(3, "b-pass03"));
  a.list.DeleteRecordAt(a.list.FindRecord(3));
  b.list.PutRecord(SampleValues(2, "b-pass02"));
  ASSERT_EQ(Save(a).code, SaveCode::kSaved);
  ASSERT_EQ(Save(b).code, SaveCode::kSaved);
  EXPECT_EQ(OnDisk(), (Records{{1, "pass1234"}, {2, "b-pass02"}, {4, "pass1234"}, {3, "b-pass03"}}));
}

// The time and the size of the file may stay the same; its content tells.
TEST_F(TwoListsTest, AChangeOfTheSameSizeAtTheSameTimeIsFound) {
  const auto time = std::filesystem::last_write_time(path);
  std::string content = ReadBytes(path);
  const std::size_t at = content.find("00002:\tPASSWORD=pass1234");
  ASSERT_NE(at, std::string::npos);
  content.replace(at + 16, 8, "other002");
  WriteBytes(path, content);
  std::filesystem::last_write_time(path, time);

  a.list.PutRecord(SampleValues(5));
  EXPECT_TRUE(Save(a).merged);
  EXPECT_EQ(OnDisk()[1], (std::pair<std::int32_t, std::string>{2, "other002"}));
}

TEST_F(TwoListsTest, AFileTheOtherMadeUnreadableIsNotWrittenOver) {
  const std::vector<std::string> files = {
      "shopping list\r\n",
      "Quorvanta database 1.3\r\n1 records\r\n00009: TELNUM=1\r\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    WriteBytes(path, file);
    a.list.PutRecord(SampleValues(5));
    const SaveResult result = Save(a);
    EXPECT_EQ(result.code, SaveCode::kChangedUnreadable);
    EXPECT_EQ(result.message,
              text::Cp1251("Файл cars.qvt изменён другой программой и не читается как база "
                           "целиком, он не перезаписан. Откройте его снова или выберите другой "
                           "файл командой «Сохранить как...»"));
    EXPECT_EQ(ReadBytes(path), file);
    EXPECT_TRUE(a.list.HasUnsavedChanges());
    EXPECT_EQ(a.list.Count(), 5u);
  }
}

TEST_F(TwoListsTest, AFileTheOtherRemovedIsWrittenWithThisListsRecords) {
  std::filesystem::remove(path);
  a.list.PutRecord(SampleValues(5));
  const SaveResult result = Save(a);
  EXPECT_EQ(result.code, SaveCode::kSaved);
  EXPECT_FALSE(result.merged);
  EXPECT_EQ(OnDisk().size(), 5u);
}

// Two windows that started a new database under the same name.
TEST_F(TwoListsTest, TwoNewDatabasesOfOneNameAreMerged) {
  std::filesystem::remove(path);
  for (Window* window : {&a, &b}) {
    window->list.ClearDeviceList();
    window->seen = ReadFileStamp(path);
    EXPECT_FALSE(window->seen.exists);
  }
  a.list.PutRecord(SampleValues(401));
  b.list.PutRecord(SampleValues(402));
  EXPECT_FALSE(Save(a).merged);
  EXPECT_TRUE(Save(b).merged);
  EXPECT_EQ(OnDisk(), (Records{{401, "pass1234"}, {402, "pass1234"}}));
}

// A save to another file than the one read replaces that file: the user named it.
TEST_F(TwoListsTest, ASaveUnderAnotherNameIsNoMerge) {
  const std::filesystem::path other = folder / "other.qvt";
  WriteBytes(other, "Quorvanta database 1.3\r\n0 records\r\n");
  a.list.PutRecord(SampleValues(5));
  EXPECT_FALSE(SaveDatabaseMerging(a.list, other, text::Cp1251("other.qvt"), a.seen).merged);
  EXPECT_EQ(a.seen.path, other);
  DeviceList list;
  ASSERT_EQ(LoadDatabase(other, list).code, LoadCode::kLoaded);
  EXPECT_EQ(Serials(list), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(TwoListsTest, AFailedSaveKeepsTheChangesForTheNextOne) {
  b.list.PutRecord(SampleValues(20));
  ASSERT_EQ(Save(b).code, SaveCode::kSaved);
  a.list.DeleteRecordAt(a.list.FindRecord(1));
  // The server-password file cannot be written: the save is not complete.
  std::filesystem::remove(folder / "cars-srv.qvt");
  std::filesystem::create_directory(folder / "cars-srv.qvt");
  SaveResult result = Save(a);
  EXPECT_EQ(result.code, SaveCode::kServerPasswordNotWritten);
  EXPECT_TRUE(result.merged);
  EXPECT_TRUE(a.list.HasUnsavedChanges());
  std::filesystem::remove(folder / "cars-srv.qvt");
  result = Save(a);
  EXPECT_EQ(result.code, SaveCode::kSaved);
  EXPECT_FALSE(result.merged);
  EXPECT_FALSE(a.list.HasUnsavedChanges());
  EXPECT_EQ(Serials(a.list), (std::vector<std::int32_t>{2, 3, 4, 20}));
}

TEST(MergeChangesTest, AdditionsThatFindNoRoomAreNamed) {
  DeviceList file, ours;
  for (std::int32_t serial = 1; serial <= static_cast<std::int32_t>(DeviceList::kCapacity);
       ++serial) {
    file.PutRecord(SampleValues(serial));
  }
  ours.PutRecord(SampleValues(2000));
  ours.PutRecord(SampleValues(7, "changed7"));
  ours.PutRecord(SampleValues(3000));
  ours.DeleteRecordAt(ours.FindRecord(3000));
  const MergeResult merge = MergeChanges(file, ours);
  EXPECT_EQ(merge.left_out, std::vector<std::int32_t>{2000});
  EXPECT_EQ(merge.merged.Count(), DeviceList::kCapacity);
  EXPECT_EQ(FieldText(merge.merged.At(6).ServerPassword), "changed7");
  EXPECT_EQ(merge.merged.ChangedSerials(), (std::set<std::int32_t>{7}));
}

}  // namespace
}  // namespace pelicon::database
