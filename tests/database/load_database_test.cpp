/*
 * Covers LoadDatabase, which reads a database text file into a DeviceList and reports a LoadCode,
 * a CP1251 message and a count of unread lines. Its first 18 bytes are compared against the
 * header, the next line gives a count of record lines to read, capped at 1024, and each line is
 * parsed as a serial followed by KEY=value fields. A file that fails before the records leaves the
 * list untouched, while a successful load replaces the list's contents. Lines with no usable
 * serial or password are skipped but still count toward the count. Most tests end by saving with
 * DatabaseFileContent to show the records come out in the program's own layout.
 */
#include "database/load_database.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "database/save_database.h"
#include "database_files.h"
#include "text/cp1251.h"

namespace pelicon::database {
namespace {

const std::string kHeader = "Quorvanta database 1.3\r\n";

// %05d pads the serial to five digits, so 1 becomes "00001:". The fields follow in the program's
// own order, and the line ends with CRLF.
std::string RecordLine(std::int32_t serial, std::string_view password = "abcdefgh") {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%05d:", static_cast<int>(serial));
  return std::string(prefix) + "\tPASSWORD=" + std::string(password) +
         ";\tTELNUM=+7900;\tPIN=1234;\tPERIODWR=30;\tPERIODSEND=300;\tAPNAPN=apn;\tAPNUSR=u;"
         "\tAPNPWD=p;\tIP=1.2.3.4;\tPORT=80;\tUSSD=*100#\r\n";
}

class LoadDatabaseTest : public ::testing::Test {
 protected:
  // Serials 900 and 901 are here so the failure tests can show the list untouched; a successful
  // load leaves none of them.
  LoadDatabaseTest() {
    // What the list held before, to see whether a load replaced it.
    list.PutRecord(SampleValues(900));
    list.PutRecord(SampleValues(901));
  }

  LoadResult Load(std::string_view bytes) {
    // Each load rewrites the same file, and the same list is reused across the cases of a test.
    WriteBytes(path, bytes);
    return LoadDatabase(path, list);
  }

  // Loads a file that must load, and gives the serial numbers read.
  std::vector<std::int32_t> LoadSerials(std::string_view bytes) {
    const LoadResult result = Load(bytes);
    EXPECT_EQ(result.code, LoadCode::kLoaded);
    EXPECT_EQ(result.message, text::Cp1251String());
    return Serials(list);
  }

  TempFolder folder;
  std::filesystem::path path = folder / "cars.qvt";
  DeviceList list;
};

struct FailureCase {
  const char* name;
  std::string bytes;
  LoadCode code;
  const char* message;
};

TEST_F(LoadDatabaseTest, AFileThatIsNoDatabaseLeavesTheListAlone) {
  // "17 bytes" is one byte short of the 18 compared, and case differences count as a mismatch. A
  // good header followed by a missing or non-numeric count line gives kBadCount, and so does a
  // header with no line end, since no count line follows it. Every one of these counts as not a
  // database.
  const FailureCase cases[] = {
      {"empty file", "", LoadCode::kBadHeader, "Ошибка чтения заголовка"},
      {"17 bytes", "Quorvanta databas", LoadCode::kBadHeader, "Ошибка чтения заголовка"},
      {"other case", "quorvanta database 1.3\r\n0 records\r\n", LoadCode::kBadHeader,
       "Ошибка чтения заголовка"},
      {"other program", "[APN]\r\nname=internet\r\n", LoadCode::kBadHeader,
       "Ошибка чтения заголовка"},
      {"count not a number", kHeader + "records\r\n" + RecordLine(1), LoadCode::kBadCount,
       "Ошибка считывания числа записей"},
      {"count line missing", kHeader, LoadCode::kBadCount, "Ошибка считывания числа записей"},
      {"header line unended", "Quorvanta database 1.3", LoadCode::kBadCount,
       "Ошибка считывания числа записей"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadResult result = Load(c.bytes);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.message, text::Cp1251(c.message));
    EXPECT_TRUE(IsNotADatabase(result.code));
    EXPECT_EQ(Serials(list), (std::vector<std::int32_t>{900, 901}));
  }
}

TEST_F(LoadDatabaseTest, AFileThatCannotBeOpenedLeavesTheListAlone) {
  // A missing file and a folder both give kCannotOpen, which IsNotADatabase does not count as not
  // a database.
  for (const std::filesystem::path& missing : {folder / "none.qvt", folder.path()}) {
    SCOPED_TRACE(missing.string());
    const LoadResult result = LoadDatabase(missing, list);
    EXPECT_EQ(result.code, LoadCode::kCannotOpen);
    EXPECT_EQ(result.message, text::Cp1251("Ошибка открытия файла"));
    EXPECT_FALSE(IsNotADatabase(result.code));
  }
  EXPECT_EQ(Serials(list), (std::vector<std::int32_t>{900, 901}));
}

TEST_F(LoadDatabaseTest, NoFileNameLeavesTheListAlone) {
  const LoadResult result = LoadDatabase({}, list);
  EXPECT_EQ(result.code, LoadCode::kNoFileName);
  EXPECT_EQ(result.message, text::Cp1251("Файл не открыт"));
  EXPECT_FALSE(IsNotADatabase(result.code));
  EXPECT_EQ(list.Count(), 2u);
}

TEST_F(LoadDatabaseTest, ReadsEveryValueOfALine) {
  // The line parses to exactly SampleValues(42), which the record comparison below shows.
  EXPECT_EQ(LoadSerials(kHeader + "1 records\r\n" +
                        "00042:\tPASSWORD=pass1234;\tTELNUM=+79001234567;\tPIN=1234;\tPERIODWR=30;"
                        "\tPERIODSEND=300;\tAPNAPN=internet.example;\tAPNUSR=gdata;"
                        "\tAPNPWD=secret;\tIP=192.168.10.20;\tPORT=20100;\tUSSD=*100#\r\n"),
            std::vector<std::int32_t>{42});
  DeviceList expected;
  expected.PutRecord(SampleValues(42));
  EXPECT_EQ(list.At(0), expected.At(0));
}

struct CountCase {
  const char* count_line;
  int lines_present;
  std::vector<std::int32_t> serials;
};

TEST_F(LoadDatabaseTest, TheCountLineSaysHowManyLinesAreRead) {
  // A count of 3 with 5 lines reads three records; with 1 line it reads one. A count of 0 or -1
  // reads none. Leading blanks, a plus sign, and text after the number are all accepted, and the
  // number may stand alone.
  const CountCase cases[] = {
      {"3 records\r\n", 5, {1, 2, 3}},
      {"3 records\r\n", 1, {1}},
      {"0 records\r\n", 2, {}},
      {"-1 records\r\n", 2, {}},
      {"  +2 whatever\r\n", 3, {1, 2}},
      {"2\r\n", 3, {1, 2}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.count_line);
    std::string file = kHeader + c.count_line;
    for (int serial = 1; serial <= c.lines_present; ++serial) file += RecordLine(serial);
    EXPECT_EQ(LoadSerials(file), c.serials);
  }
}

TEST_F(LoadDatabaseTest, OnlyTheFirst18BytesOfTheHeaderAreCompared) {
  // Each header matches the expected one in its first 18 bytes, through the word "database"; what
  // follows, including a line ending in LF alone, does not matter.
  for (const char* header : {"Quorvanta database 2.0 beta\r\n", "Quorvanta database\r\n",
                             "Quorvanta databaseXYZ\n"}) {
    SCOPED_TRACE(header);
    EXPECT_EQ(LoadSerials(header + std::string("1 records\r\n") + RecordLine(5)),
              std::vector<std::int32_t>{5});
  }
}

TEST_F(LoadDatabaseTest, ALaterLineOfASerialReplacesTheRecordInItsFirstPlace) {
  // The second line for serial 5 replaces the first one at index 0, so 7 stays second.
  EXPECT_EQ(LoadSerials(kHeader + "3 records\r\n" + RecordLine(5, "first123") + RecordLine(7) +
                        RecordLine(5, "second12")),
            (std::vector<std::int32_t>{5, 7}));
  EXPECT_EQ(FieldText(list.At(0).ServerPassword), "second12");
}

TEST_F(LoadDatabaseTest, LinesWithoutSerialNumberOrPasswordAreSkippedButCounted) {
  // Serial 0, an empty password, a line with no password, a line with no number and an empty line
  // each use up one of the six counted lines. Only 6 is loaded, and 7 lies beyond the count.
  EXPECT_EQ(LoadSerials(kHeader + "6 records\r\n" + RecordLine(0) + RecordLine(3, "") +
                        "00004:\tTELNUM=+7900\r\n" + "no number\r\n" + "\r\n" + RecordLine(6) +
                        RecordLine(7)),
            std::vector<std::int32_t>{6});
}

TEST_F(LoadDatabaseTest, NoMoreThan1024LinesAreRead) {
  // The count says 2000, but reading stops after 1024 lines, so serials 1025 to 1030 are never
  // read.
  std::string file = kHeader + "2000 records\r\n";
  for (int serial = 1; serial <= 1030; ++serial) file += RecordLine(serial);
  const std::vector<std::int32_t> serials = LoadSerials(file);
  ASSERT_EQ(serials.size(), 1024u);
  EXPECT_EQ(serials.front(), 1);
  EXPECT_EQ(serials.back(), 1024);
}

// A line of the given length before its LF that ends with the USSD value "12".
std::string LineOfLength(std::size_t length) {
  const std::string start = "00001:\tPASSWORD=abcdefgh;\tAPNAPN=";
  const std::string end = ";\tUSSD=12";
  // The x's pad the line to exactly length bytes before its LF, so length has to exceed the
  // combined size of start and end. The APN name is longer than 40, so it is cut.
  return start + std::string(length - start.size() - end.size(), 'x') + end + "\n";
}

struct LongLineCase {
  std::size_t length;
  const char* ussd;
  std::vector<std::int32_t> serials;
};

TEST_F(LoadDatabaseTest, ALineLongerThan1025CharactersGoesOnAsTheNextLine) {
  // A read takes at most 1025 bytes, the LF included. At 1024 characters the LF fits. At 1025 the
  // leftover LF becomes the second counted line, which drops record 2. At 1026 the line's last "2"
  // is pushed into the next read, so the USSD becomes "1".
  const LongLineCase cases[] = {
      {1024, "12", {1, 2}},  // read whole with its LF
      {1025, "12", {1}},     // the LF alone is the next line, which counts
      {1026, "1", {1}},      // "2" and the LF are the next line: a number, but no password
  };
  for (const LongLineCase& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(LoadSerials(kHeader + "2 records\n" + LineOfLength(c.length) + RecordLine(2)),
              c.serials);
    EXPECT_EQ(FieldText(list.At(0).UssdCode), c.ussd);
    EXPECT_EQ(FieldText(list.At(0).ApnName), std::string(40, 'x'));
  }
}

TEST_F(LoadDatabaseTest, CtrlZEndsTheFile) {
  // The Ctrl-Z byte 0x1A ends input wherever it appears, whether between lines or inside the
  // password, which is left as "abcd".
  EXPECT_EQ(LoadSerials(kHeader + "3 records\r\n" + RecordLine(1) + "\x1A" + RecordLine(2)),
            std::vector<std::int32_t>{1});
  EXPECT_EQ(LoadSerials(kHeader + "1 records\r\n" + "00001:\tPASSWORD=abcd\x1A" + "efgh\r\n"),
            std::vector<std::int32_t>{1});
  EXPECT_EQ(FieldText(list.At(0).ServerPassword), "abcd");
}

TEST_F(LoadDatabaseTest, LineEndsWithOrWithoutCarriageReturnReadTheSame) {
  const std::string crlf = kHeader + "2 records\r\n" + RecordLine(1) + RecordLine(2);
  std::string lf;
  // Removing every CR gives the same file with LF-only line ends.
  for (const char c : crlf) {
    if (c != '\r') lf += c;
  }
  ASSERT_EQ(LoadSerials(crlf), (std::vector<std::int32_t>{1, 2}));
  const DeviceRecord first = list.At(0);
  ASSERT_EQ(LoadSerials(lf), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(list.At(0), first);
  EXPECT_EQ(FieldText(first.UssdCode), "*100#");
}

TEST_F(LoadDatabaseTest, ACarriageReturnInsideAValueIsDropped) {
  // The CR bytes are removed from inside values rather than ending them, so the password and PIN
  // close up.
  LoadSerials(kHeader + "1 records\r\n" + "00001:\tPASSWORD=abcd\refgh;\tPIN=12\r34\r\n");
  EXPECT_EQ(FieldText(list.At(0).ServerPassword), "abcdefgh");
  EXPECT_EQ(FieldText(list.At(0).Pin), "1234");
}

TEST_F(LoadDatabaseTest, PeriodsAreReadFromTheirFirstSixCharacters) {
  struct PeriodCase {
    const char* fields;
    std::int32_t write;
    std::int32_t send;
  };
  // Only the first six characters are parsed, so 1234567 becomes 123456. Text that is not a
  // number, an empty value and a missing key all give 0, and "12s" stops at the letter.
  const PeriodCase cases[] = {
      {"PERIODWR=30;\tPERIODSEND=300", 30, 300},
      {"PERIODWR=1234567;\tPERIODSEND=-5", 123456, -5},
      {"PERIODWR=abc;\tPERIODSEND=", 0, 0},
      {"PERIODWR=12s", 12, 0},
      {"PIN=1", 0, 0},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.fields);
    LoadSerials(kHeader + "1 records\r\n00001:\tPASSWORD=abcdefgh;\t" + c.fields + "\r\n");
    EXPECT_EQ(list.At(0).PeriodWrite, c.write);
    EXPECT_EQ(list.At(0).PeriodSend, c.send);
  }
}

// The password keeps the bytes it ran on over, its tab included.
TEST_F(LoadDatabaseTest, AShortPasswordRunsOnToEightCharacters) {
  // The eight-byte password field takes the three letters plus the four bytes after them,
  // ";\tTEL". The phone number field is still found at its own key.
  LoadSerials(kHeader + "1 records\r\n" + "00001:\tPASSWORD=abc;\tTELNUM=+7900;\tPIN=1234\r\n");
  EXPECT_EQ(FieldText(list.At(0).ServerPassword), "abc;\tTEL");
  EXPECT_EQ(FieldText(list.At(0).TelNumber), "+7900");
}

TEST_F(LoadDatabaseTest, AKeyInsideAValueDoesNotHideTheRealField) {
  // "IP=" inside the APN password's value is not taken as the IP key, because a key only counts
  // where a field begins.
  LoadSerials(kHeader + "1 records\r\n" +
              "00001:\tPASSWORD=abcdefgh;\tAPNPWD=xIP=1;2;\tIP=10.0.0.1;\tPORT=80\r\n");
  EXPECT_EQ(FieldText(list.At(0).ApnPassword), "xIP=1;2");
  EXPECT_EQ(FieldText(list.At(0).ServerIp), "10.0.0.1");
}

// The line the program writes for trackers 7 and 8 of the hand-edited files below.
const std::string kSevenLine =
    "00007:\tPASSWORD=pass0007;\tTELNUM=+79001234567;\tPIN=1234;\tPERIODWR=60;\tPERIODSEND=300;"
    "\tAPNAPN=internet;\tAPNUSR=user;\tAPNPWD=gpass;\tIP=10.0.0.1;\tPORT=5000;\tUSSD=*100#\r\n";
// Empty fields are still written, as "KEY=;", and the line ends with an empty USSD.
const std::string kEightLine =
    "00008:\tPASSWORD=pass0008;\tTELNUM=;\tPIN=4321;\tPERIODWR=5;\tPERIODSEND=120;\tAPNAPN=;"
    "\tAPNUSR=;\tAPNPWD=;\tIP=10.0.0.2;\tPORT=;\tUSSD=\r\n";

// unread_lines counts lines within the count that gave no record and were not merely dropped.
struct HandEditedCase {
  const char* name;
  std::string file;
  std::string saved;  // the database file the program writes after loading it
  std::int32_t unread_lines;
};

// A file edited by hand loads with every record it holds, and saving it again writes those
// records in the program's own form; lines that give no record are counted.
TEST_F(LoadDatabaseTest, AHandEditedFileKeepsItsRecords) {
  const std::string two = "Quorvanta database 1.3\r\n2 records\r\n";
  const std::string saved_two = two + kSevenLine + kEightLine;
  // The hand edits include blanks in place of tabs, a missing colon, an unpadded serial "8",
  // doubled tabs, reordered fields, a closing semicolon and a blank before ";". In the last case
  // the count is 7: the lines without a password, with an out-of-range serial, and without any
  // serial are the 3 unread. Serial 0 and the empty password are dropped without being counted,
  // and 00012 lies beyond the count.
  const HandEditedCase cases[] = {
      {"tabs turned into blanks", two +
           "00007: PASSWORD=pass0007; TELNUM=+79001234567; PIN=1234; PERIODWR=60; PERIODSEND=300; "
           "APNAPN=internet; APNUSR=user; APNPWD=gpass; IP=10.0.0.1; PORT=5000; USSD=*100#\r\n"
           "00008:    PASSWORD=pass0008;  TELNUM=;  PIN=4321;  PERIODWR=5;  PERIODSEND=120;  "
           "APNAPN=;  APNUSR=;  APNPWD=;  IP=10.0.0.2;  PORT=;  USSD=\r\n",
       saved_two, 0},
      {"no colon after the serial number", two +
           "00007\tPASSWORD=pass0007;\tTELNUM=+79001234567;\tPIN=1234;\tPERIODWR=60;"
           "\tPERIODSEND=300;\tAPNAPN=internet;\tAPNUSR=user;\tAPNPWD=gpass;\tIP=10.0.0.1;"
           "\tPORT=5000;\tUSSD=*100#\r\n" + "8 PASSWORD=pass0008;PIN=4321;PERIODWR=5;PERIODSEND=120;"
           "IP=10.0.0.2\r\n",
       saved_two, 0},
      {"two tabs", two +
           "00007:\t\tPASSWORD=pass0007;\t\tTELNUM=+79001234567;\t\tPIN=1234;\t\tPERIODWR=60;"
           "\t\tPERIODSEND=300;\t\tAPNAPN=internet;\t\tAPNUSR=user;\t\tAPNPWD=gpass;"
           "\t\tIP=10.0.0.1;\t\tPORT=5000;\t\tUSSD=*100#\r\n" + kEightLine,
       saved_two, 0},
      {"a closing semicolon, line ends without CR, fields in another order", two +
           "00007:\tUSSD=*100#;\tPASSWORD=pass0007;\tTELNUM=+79001234567;\tPIN=1234;"
           "\tPERIODWR=60;\tPERIODSEND=300;\tAPNAPN=internet;\tAPNUSR=user;\tAPNPWD=gpass;"
           "\tIP=10.0.0.1;\tPORT=5000;\n"
           "00008:\tIP=10.0.0.2; PERIODSEND=120; PERIODWR=5; PIN=4321; PASSWORD=pass0008 ;\n",
       saved_two, 0},
      {"lines that give no record", "Quorvanta database 1.3\r\n7 records\r\n" + kSevenLine +
           "00009: TELNUM=+79001234567; PIN=1234\r\n"      // no password: not understood
           "99999999999: PASSWORD=pass0010\r\n"           // a serial number out of range
           "00000:\tPASSWORD=pass0000\r\n"                 // serial number 0: dropped
           "00011:\tPASSWORD=;\tPIN=1234\r\n"              // empty password: dropped
           "a note\r\n" + kEightLine +                     // no serial number: skipped
           "00012:\tPASSWORD=pass0012\r\n"                 // beyond the count
           "\r\n",
       saved_two, 3},
  };
  for (const HandEditedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadResult result = Load(c.file);
    EXPECT_EQ(result.code, LoadCode::kLoaded);
    EXPECT_EQ(result.unread_lines, c.unread_lines);
    // Saving writes the records in the program's own layout, so every variant saves the same two
    // lines.
    EXPECT_EQ(DatabaseFileContent(list), c.saved);
  }
}

// Whatever the program writes reads back as written, so a file saved by it has nothing unread.
TEST_F(LoadDatabaseTest, AFileTheProgramWroteHasNoUnreadLines) {
  const std::string file = kHeader + "2 records\r\n" + kSevenLine + kEightLine;
  const LoadResult result = Load(file);
  EXPECT_EQ(result.unread_lines, 0);
  // A file the program wrote loads and saves back byte for byte.
  EXPECT_EQ(DatabaseFileContent(list), file);
}

}  // namespace
}  // namespace pelicon::database
