// The per-tracker values file: both separators and both encodings, quoted fields, refusals with
// their line, and the file written for export read back the same.

#include "fleet/tracker_csv.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settings/temp_folder.h"
#include "support/deadline.h"
#include "support/named_pipe.h"
#include "text/cp1251.h"

namespace pelicon::fleet {
namespace {

namespace fs = std::filesystem;
using settings::FileBytes;
using settings::PutFile;
using settings::TempFolder;

// Code page 1251 bytes of a UTF-8 text, as a file holds them.
std::string Cp1251(std::string_view utf8) { return text::Cp1251(utf8).bytes(); }

// Profile keys as the settings declare them; the file may spell them in any case.
constexpr std::array<std::string_view, 3> kProfileKeys = {"APN", "ServerPort", "Operator"};

using Values = std::map<std::string, std::string>;

// Flattens the table to serial, then column, then raw bytes, so tables compare with ==. The map's
// operator[] creates an entry even for a row without values, as the Serial-only case expects.
std::map<std::int32_t, Values> ValuesOf(const TrackerTable& table) {
  std::map<std::int32_t, Values> values;
  for (const auto& [serial, row] : table.rows) {
    Values& of_row = values[serial];
    for (const auto& [column, value] : row.values) of_row[column] = value.bytes();
  }
  return values;
}

// A row's values from bytes.
std::map<std::string, text::Cp1251String> RowValues(const Values& values) {
  std::map<std::string, text::Cp1251String> row;
  for (const auto& [column, value] : values) row.emplace(column, text::Cp1251String(value));
  return row;
}

// The same three trackers written the ways spreadsheets write them: names in any case with blanks
// around, a Cyrillic value, quotes doubled inside a quoted field, a separator and a line break
// inside quotes, an empty line and a line of empty fields, no line break at the end. "|" stands for
// the separator and "~" for the end of a line.
std::string FleetFile(char separator, std::string_view line_end) {
  // The ";" inside the quoted Cyrillic field is left alone by the loop below. It is a separator
  // inside quotes in the ";" files and plain text in the "," files, and the same holds for "a,b".
  std::string file =
      "serial| Pin |TELNUM|apn~"
      "00042|1234|+79001234567|\"интернет;\"\"быстрый\"\"\"~"
      "~"
      "107|0000||\"two\r\nlines\"~"
      "|||~"
      "99999||8 (900) 555|\"a,b\"";
  // Only "|" and "~" are replaced, so the CR LF inside the quoted "two lines" stays CR LF even in
  // the LF files. After a "~" becomes a line end, the next index lands inside the inserted bytes,
  // which hold neither marker.
  for (std::size_t at = 0; at < file.size(); ++at) {
    if (file[at] == '|') file[at] = separator;
    if (file[at] == '~') file.replace(at, 1, line_end);
  }
  return file;
}

TEST(TrackerCsvTest, ReadsEitherSeparatorInEitherEncoding) {
  // Each value is expected as code page 1251 bytes, so a UTF-8 file is converted on reading. Outer
  // quotes are removed and doubled quotes become single ones.
  const std::map<std::int32_t, Values> expected = {
      {42, {{"PIN", "1234"}, {"TelNum", "+79001234567"}, {"APN", Cp1251("интернет;\"быстрый\"")}}},
      {107, {{"PIN", "0000"}, {"TelNum", ""}, {"APN", "two\r\nlines"}}},
      {99999, {{"PIN", ""}, {"TelNum", "8 (900) 555"}, {"APN", "a,b"}}},
  };
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"code page 1251, ;", Cp1251(FleetFile(';', "\r\n"))},
      {"code page 1251, , and LF", Cp1251(FleetFile(',', "\n"))},
      {"UTF-8 with its mark, ;", "\xEF\xBB\xBF" + FleetFile(';', "\r\n")},
      {"UTF-8 with its mark, , and LF", "\xEF\xBB\xBF" + FleetFile(',', "\n")},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const TrackerCsvResult read = ReadTrackerCsv(file.bytes, kProfileKeys);
    ASSERT_TRUE(read.Ok()) << text::Cp1251ToUtf8(read.error);
    // The header " Pin ", "TELNUM" and "apn" comes back trimmed and in the declared spelling.
    // Serial is not listed among the columns.
    EXPECT_EQ(read.table.columns, (std::vector<std::string>{"PIN", "TelNum", "APN"}));
    EXPECT_EQ(ValuesOf(read.table), expected);
    ASSERT_NE(read.table.Find(107), nullptr);
    EXPECT_EQ(read.table.Find(107)->line, 4u);
    EXPECT_EQ(read.table.Find(99999)->line, 7u);
    EXPECT_EQ(read.table.Find(43), nullptr);
  }
}

TEST(TrackerCsvTest, TheSerialColumnMayStandAnywhereAndAloneWithAProfileKey) {
  // Serial can stand last in the header, and "serverport" is matched to ServerPort. The empty line
  // between the rows is skipped.
  const TrackerCsvResult read =
      ReadTrackerCsv("serverport,SERIAL\n9000,1\n\n9001,2\n", kProfileKeys);
  ASSERT_TRUE(read.Ok()) << text::Cp1251ToUtf8(read.error);
  EXPECT_EQ(read.table.columns, (std::vector<std::string>{"ServerPort"}));
  EXPECT_EQ(ValuesOf(read.table), (std::map<std::int32_t, Values>{{1, {{"ServerPort", "9000"}}},
                                                                  {2, {{"ServerPort", "9001"}}}}));
  // With no profile keys and only a Serial column, each serial still gets a row that holds no
  // values.
  const TrackerCsvResult serials_only = ReadTrackerCsv("Serial\r\n5\r\n", {});
  ASSERT_TRUE(serials_only.Ok());
  EXPECT_TRUE(serials_only.table.columns.empty());
  EXPECT_EQ(ValuesOf(serials_only.table), (std::map<std::int32_t, Values>{{5, {}}}));
}

TEST(TrackerCsvTest, AFaultyFileIsRefusedWholeWithItsLine) {
  const struct {
    const char* name;
    std::string bytes;
    std::size_t line;
    std::string message;  // UTF-8
  } cases[] = {
      {"empty file", "", 0, "Файл пуст: нет строки заголовка"},
      {"only blank lines", "\r\n;;\r\n", 0, "Файл пуст: нет строки заголовка"},
      {"no Serial column", "PIN;TelNum\r\n1234;5\r\n", 1, "Строка 1: нет столбца «Serial»"},
      {"unknown column", "\r\nSerial;PIN;Speed\r\n", 2, "Строка 2: неизвестный столбец «Speed»"},
      {"a setting the profile lacks", "Serial;Password\r\n", 1,
       "Строка 1: неизвестный столбец «Password»"},
      {"duplicate column", "Serial;PIN;pin\r\n", 1, "Строка 1: столбец «PIN» указан дважды"},
      {"column without a name", "Serial;;PIN\r\n", 1, "Строка 1: у столбца 2 нет имени"},
      {"letters for a serial", "Serial;PIN\r\n12a;1234\r\n", 2,
       "Строка 2: неверный серийный номер «12a»: нужно число от 1 до 99999"},
      {"serial 0", "Serial;PIN\r\n00000;1234\r\n", 2,
       "Строка 2: неверный серийный номер «00000»: нужно число от 1 до 99999"},
      {"serial too large", "Serial;PIN\r\n100000;1234\r\n", 2,
       "Строка 2: неверный серийный номер «100000»: нужно число от 1 до 99999"},
      {"negative serial", "Serial;PIN\r\n-5;1234\r\n", 2,
       "Строка 2: неверный серийный номер «-5»: нужно число от 1 до 99999"},
      {"empty serial", "Serial;PIN\r\n;1234\r\n", 2,
       "Строка 2: неверный серийный номер «»: нужно число от 1 до 99999"},
      {"same serial twice, written differently", "Serial;PIN\n42;1\n7;2\n\n00042;3\n", 5,
       "Строка 5: серийный номер «00042» уже указан в строке 2"},
      {"too many fields", "Serial;PIN\r\n1;2;3\r\n", 2,
       "Строка 2: полей 3, а в строке заголовка 2"},
      {"too few fields", "Serial,PIN,TelNum\n1,2\n", 2,
       "Строка 2: полей 2, а в строке заголовка 3"},
      {"unterminated quote", "Serial;PIN\r\n1;1234\r\n2;\"12\r\n34\r\n", 3,
       "Строка 3: кавычка открыта и не закрыта до конца файла"},
      {"text after a closing quote", "Serial;PIN\r\n1;\"12\"34\r\n", 2,
       "Строка 2: после закрывающей кавычки должен идти разделитель или конец строки"},
      {"UTF-8 character without a code page 1251 byte",
       "\xEF\xBB\xBFSerial;APN\r\n1;internet\r\n2;\xE4\xB8\xAD\xE6\x96\x87\r\n", 3,
       "Строка 3: знак U+4E2D, которого нет в кодовой странице 1251"},
      {"broken UTF-8", "\xEF\xBB\xBFSerial;APN\n1;\xD0\n", 2,
       "Строка 2: текст не в кодировке UTF-8"},
      {"UTF-16", "\xFF\xFES\0e\0r\0", 0,
       "Файл в кодировке UTF-16: нужна кодировка Windows-1251 или UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrackerCsvResult read = ReadTrackerCsv(c.bytes, kProfileKeys);
    // Every refusal leaves both the rows and the columns empty, so no part of a faulty file is
    // kept.
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.error_line, c.line);
    EXPECT_EQ(text::Cp1251ToUtf8(read.error), c.message);
    EXPECT_TRUE(read.table.rows.empty());
    EXPECT_TRUE(read.table.columns.empty());
  }
}

TEST(TrackerCsvTest, TheExportedFileIsExactAndReadsBackTheSame) {
  TrackerTable table;
  table.columns = {"PIN", "TelNum", "APN"};
  table.rows[42].values =
      RowValues({{"PIN", "1234"}, {"TelNum", "+7 900"}, {"APN", Cp1251("интернет")}});
  // Row 7 has no TelNum value at all, which is different from an empty one.
  table.rows[7].values = RowValues({{"PIN", "0000"}, {"APN", "a;b,\"c\"\r\nd"}});  // no TelNum
  table.rows[99999].values = RowValues({{"PIN", ""}, {"TelNum", " 1 "}, {"APN", "\""}});
  const std::string content = TrackerCsvContent(table);
  // Rows come out in ascending serial order whatever order they were set in, and a missing value
  // is written as an empty field. A field with a separator, a quote or a line break is quoted with
  // its quotes doubled, so the lone quote becomes four quote characters. Blanks around " 1 " are
  // kept without quotes.
  EXPECT_EQ(content,
            "Serial;PIN;TelNum;APN\r\n"
            "00007;0000;;\"a;b,\"\"c\"\"\r\nd\"\r\n"
            "00042;1234;+7 900;" +
                Cp1251("интернет") +
                "\r\n"
                "99999;; 1 ;\"\"\"\"\r\n");

  const TrackerCsvResult read = ReadTrackerCsv(content, kProfileKeys);
  ASSERT_TRUE(read.Ok()) << text::Cp1251ToUtf8(read.error);
  EXPECT_EQ(read.table.columns, table.columns);
  // Reading the file back gives row 7 an empty TelNum, so the original row gets one too before the
  // two are compared.
  table.rows[7].values["TelNum"] = text::Cp1251String();
  EXPECT_EQ(ValuesOf(read.table), ValuesOf(table));
  EXPECT_EQ(TrackerCsvContent(read.table), content);
}

TEST(TrackerCsvTest, FilesAreReadAndWrittenAndOnlyRegularFilesAreRead) {
  TempFolder folder;
  TrackerTable table;
  table.columns = {"TelNum"};
  table.rows[3].values = RowValues({{"TelNum", "112"}});
  // A saved file holds exactly the content TrackerCsvContent builds. Saving into a folder that
  // does not exist returns false.
  ASSERT_TRUE(SaveTrackerCsv(folder / "fleet.csv", table));
  EXPECT_EQ(FileBytes(folder / "fleet.csv"), "Serial;TelNum\r\n00003;112\r\n");
  const TrackerCsvResult loaded = LoadTrackerCsv(folder / "fleet.csv", kProfileKeys);
  ASSERT_TRUE(loaded.Ok());
  EXPECT_EQ(ValuesOf(loaded.table), ValuesOf(table));
  EXPECT_FALSE(SaveTrackerCsv(folder / "missing" / "fleet.csv", table));

  fs::create_directory(folder / "folder");
  struct Case {
    fs::path path;
    std::string message;
  };
  std::vector<Case> cases = {
      {folder / "missing.csv", "Файл не найден"},
      {folder / "folder", "Это не файл"},
  };
  const test_support::NamedPipe fifo(folder / "pipe");
  cases.push_back({fifo.path(), "Это не файл"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    // Opening a named pipe for reading can wait for a writer, so the load runs through
    // WithinDeadline.
    const TrackerCsvResult read =
        test_support::WithinDeadline(c.path, [&] { return LoadTrackerCsv(c.path, kProfileKeys); });
    EXPECT_EQ(text::Cp1251ToUtf8(read.error), c.message);
    // Refusals of the path itself are tied to no line, so the line is 0.
    EXPECT_EQ(read.error_line, 0u);
  }
}

}  // namespace
}  // namespace pelicon::fleet
