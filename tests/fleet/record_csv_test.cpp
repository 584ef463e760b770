// The records of a database as a per-tracker values file: every field exported, the file read
// back into the same records, rows that leave columns out, and rows refused with their line while
// the list stays as it was.

#include "fleet/record_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/device_list.h"
#include "text/cp1251.h"

namespace pelicon::fleet {
namespace {

using database::DeviceList;
using database::DeviceRecord;
using database::FieldText;
using ::testing::HasSubstr;

// Every record gets the same fields except serial and password. The APN name is code page 1251
// bytes, and the APN password holds the separator and a quote, so export must quote it and double
// the quote. The USSD code is empty, which leaves a bare ";" at the end of each row.
void PutSample(DeviceList& list, std::int32_t serial, std::string_view password) {
  const std::string apn = text::Cp1251("интернет").bytes();
  list.PutRecord({.SerialNumber = serial,
                  .ServerPassword = password,
                  .Pin = "1234",
                  .PeriodWrite = 30,
                  .PeriodSend = 120,
                  .ApnName = apn,
                  .ApnUser = "mts",
                  .ApnPassword = "a;b\"c",
                  .ServerIp = "192.0.2.10",
                  .ServerPort = "2225",
                  .TelNumber = "+79990001122",
                  .UssdCode = ""});
}

// Copies the records in index order, from 0 to Count() - 1, so comparing two results also compares
// the order of the records.
std::vector<DeviceRecord> Records(const DeviceList& list) {
  std::vector<DeviceRecord> records;
  for (std::uint32_t i = 0; i < list.Count(); ++i) records.push_back(list.At(i));
  return records;
}

// Reads with the record's own columns as the names the file may use besides Serial.
TrackerCsvResult Read(std::string_view bytes) { return ReadTrackerCsv(bytes, RecordColumns()); }

TEST(RecordCsvTest, EveryFieldOfEveryRecordIsExportedAndReadsBackAsTheSameRecords) {
  DeviceList list;
  PutSample(list, 107, "kT4mZ9qw");
  PutSample(list, 42, "pass    ");
  // The records go in as 107 and then 42, yet 42 is exported first. Each serial is padded to five
  // digits, the password keeps its trailing blanks unquoted, and the empty USSD field leaves the
  // row ending in ";\r\n".
  const std::string file = TrackerCsvContent(RecordTable(list));
  EXPECT_EQ(file,
            "Serial;ServPassDef;TelNum;PIN;PeriodDef;PeriodSendDef;ApnDef;UserDef;PasswordDef;IP;"
            "Port;USSD\r\n"
            "00042;pass    ;+79990001122;1234;30;120;" + text::Cp1251("интернет").bytes() +
                ";mts;\"a;b\"\"c\";192.0.2.10;2225;\r\n"
            "00107;kT4mZ9qw;+79990001122;1234;30;120;" + text::Cp1251("интернет").bytes() +
                ";mts;\"a;b\"\"c\";192.0.2.10;2225;\r\n");

  const TrackerCsvResult read = Read(file);
  ASSERT_TRUE(read.Ok()) << read.error;
  DeviceList imported;
  // The list is empty, so every row of the table is counted as added and none as replaced.
  const RecordImport result = ImportRecords(read.table, imported);
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.added, 2u);
  EXPECT_EQ(result.replaced, 0u);
  // In the order of their serial numbers.
  std::vector<DeviceRecord> expected = Records(list);
  // The source list holds 107 before 42 because that is the order they were put in. Swapping its
  // copy gives the ascending order of the imported list.
  std::swap(expected[0], expected[1]);
  EXPECT_EQ(Records(imported), expected);
}

TEST(RecordCsvTest, AColumnLeftOutKeepsTheReplacedRecordsValueAndIsEmptyInANewOne) {
  DeviceList list;
  PutSample(list, 42, "kT4mZ9qw");
  // "apndef" matches ApnDef in any case, and "42" finds the record stored as serial 42 without
  // needing leading zeros.
  const TrackerCsvResult read = Read(
      "Serial;ServPassDef;apndef;PeriodDef\r\n"
      "42;newpass1;;15\r\n"
      "7;other123;internet;0\r\n");
  ASSERT_TRUE(read.Ok()) << read.error;
  const RecordImport result = ImportRecords(read.table, list);
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.added, 1u);
  EXPECT_EQ(result.replaced, 1u);
  ASSERT_EQ(list.Count(), 2u);

  // The replaced record keeps its index 0. Serial 7 is appended at index 1, even though it is the
  // smaller number.
  const DeviceRecord& replaced = list.At(0);
  EXPECT_EQ(FieldText(replaced.ServerPassword), "newpass1");
  EXPECT_EQ(FieldText(replaced.ApnName), "");  // given empty
  EXPECT_EQ(replaced.PeriodWrite, 15);
  EXPECT_EQ(replaced.PeriodSend, 120);  // left out: kept
  EXPECT_EQ(FieldText(replaced.Pin), "1234");
  EXPECT_EQ(FieldText(replaced.ApnPassword), "a;b\"c");

  // A new record gets only the columns the file gives. Every other text field is empty and every
  // number is 0.
  const DeviceRecord& added = list.At(1);
  EXPECT_EQ(added.SerialNumber, 7);
  EXPECT_EQ(FieldText(added.ApnName), "internet");
  EXPECT_EQ(FieldText(added.Pin), "");
  EXPECT_EQ(added.PeriodSend, 0);
}

// Reading succeeds for every case, because these values are refused only at import. The valid
// first row (serial 1) is not stored either.
TEST(RecordCsvTest, ABadRowRefusesTheWholeFileWithItsLineAndChangesNothing) {
  struct Case {
    const char* rows;  // after the header line (line 1); the bad row is on line 3
    const char* message;
  };
  // "goodpass" is exactly 8 characters and is accepted, while the 13-character password is
  // refused. The period must be a whole number from 0 to 65535: 65536, -1, "5s" and an empty field
  // all fail.
  const Case cases[] = {
      {"1;goodpass;5\r\n2;;5\r\n", "Строка 3: нет пароля сервера (ServPassDef)"},
      {"1;goodpass;5\r\n2;too-long-pass;5\r\n", "Строка 3: ServPassDef: длиннее 8 знаков"},
      {"1;goodpass;5\r\n2;goodpass;5s\r\n", "Строка 3: PeriodDef: «5s» — не число от 0 до 65535"},
      {"1;goodpass;5\r\n2;goodpass;65536\r\n", "не число от 0 до 65535"},
      {"1;goodpass;5\r\n2;goodpass;-1\r\n", "не число от 0 до 65535"},
      {"1;goodpass;5\r\n2;goodpass;\r\n", "Строка 3: PeriodDef: «» — не число"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    DeviceList list;
    PutSample(list, 42, "kT4mZ9qw");
    const std::vector<DeviceRecord> before = Records(list);
    const TrackerCsvResult read = Read(std::string("Serial;ServPassDef;PeriodDef\r\n") + c.rows);
    ASSERT_TRUE(read.Ok()) << read.error;
    const RecordImport result = ImportRecords(read.table, list);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error_line, 3u);
    // The error is held as code page 1251 bytes, so it is converted to UTF-8 before it is compared
    // with the UTF-8 messages.
    EXPECT_THAT(text::Cp1251ToUtf8(result.error), HasSubstr(c.message));
    EXPECT_EQ(Records(list), before);
  }
}

TEST(RecordCsvTest, NewRecordsBeyondTheListsRoomAreRefusedBeforeAnyIsStored) {
  DeviceList list;
  // Serials 1 to kCapacity - 1 fill every slot but one.
  for (std::int32_t serial = 1; serial < static_cast<std::int32_t>(DeviceList::kCapacity); ++serial) {
    PutSample(list, serial, "kT4mZ9qw");
  }
  const TrackerCsvResult read = Read(
      "Serial;ServPassDef\r\n"
      "5;replaced\r\n"
      "99998;fits1111\r\n"
      "99999;nofit111\r\n");
  ASSERT_TRUE(read.Ok()) << read.error;
  const RecordImport result = ImportRecords(read.table, list);
  EXPECT_EQ(result.error_line, 4u);
  EXPECT_THAT(text::Cp1251ToUtf8(result.error), HasSubstr("база заполнена"));
  // The count is unchanged, so 99998 was not stored either. Serial 5, at index 4, keeps its old
  // password, so the replacement was dropped too.
  EXPECT_EQ(list.Count(), DeviceList::kCapacity - 1);
  EXPECT_EQ(FieldText(list.At(4).ServerPassword), "kT4mZ9qw");
}

}  // namespace
}  // namespace pelicon::fleet
