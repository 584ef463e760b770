// pelicon-cli db show | export | import: the records of a database through a CSV file and back,
// and files refused whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"
#include "text/cp1251.h"

namespace pelicon::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::ordered_json;
using drivers::testing::ReadFile;

// A per-tracker values file of two records, in the form an export writes (code page 1251).
std::string FleetCsv() {
  // The file uses semicolons and CRLF line ends, and it carries the APN as code page 1251 bytes.
  // One field is quoted because it holds the separator, one password keeps its trailing blanks,
  // and several fields are empty.
  return "Serial;ServPassDef;TelNum;PIN;PeriodDef;PeriodSendDef;ApnDef;UserDef;PasswordDef;IP;"
         "Port;USSD\r\n"
         "00042;kT4mZ9qw;+79990001122;1234;30;120;" +
         text::Cp1251("интернет").bytes() +
         ";mts;\"a;b\";192.0.2.10;2225;*100#\r\n"
         "00107;pass    ;;;5;60;internet;;;192.0.2.11;2226;\r\n";
}

class DatabaseTest : public testing::CliFixture {};

TEST_F(DatabaseTest, RecordsImportedFromCsvAreShownAndExportedAsTheSameFile) {
  WriteFile(Path("fleet.csv"), FleetCsv());
  const testing::CliResult imported =
      Run({"db", "import", Path("fleet.csv"), "--db", Path("cars.qvt")});
  ASSERT_EQ(imported.code, 0) << imported.err;
  // The first import finds no records, so both rows count as added.
  EXPECT_EQ(imported.out, "Records added: 2, replaced: 0\n");
  EXPECT_EQ(imported.err, "");
  // The password goes into a second file next to the database, and its trailing blanks are kept.
  EXPECT_THAT(ReadFile(Path("cars-srv.qvt")), HasSubstr("00107:\tPASSWORD=pass    ;\r\n"));

  const testing::CliResult json = Run({"db", "show", Path("cars.qvt"), "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  // The JSON form gives every column as a string and converts the 1251 text to UTF-8; the quotes
  // are removed from the stored value.
  EXPECT_EQ(Json::parse(json.out)[0],
            Json::parse(R"({"Serial": "00042", "ServPassDef": "kT4mZ9qw", "TelNum": "+79990001122",
                "PIN": "1234", "PeriodDef": "30", "PeriodSendDef": "120", "ApnDef": "интернет",
                "UserDef": "mts", "PasswordDef": "a;b", "IP": "192.0.2.10", "Port": "2225",
                "USSD": "*100#"})"));
  EXPECT_EQ(Json::parse(json.out).size(), 2u);

  const testing::CliResult text = Run({"db", "show", Path("cars.qvt")}, "ru_RU.UTF-8");
  ASSERT_EQ(text.code, 0) << text.err;
  // Even in the Russian locale the column headers stay as the CSV keys, padded to the widest cell.
  EXPECT_THAT(text.out,
              StartsWith("Serial  ServPassDef  TelNum        PIN   PeriodDef  PeriodSendDef  ApnDef"));
  EXPECT_THAT(text.out, HasSubstr("\n00107   pass         "));

  const testing::CliResult exported =
      Run({"db", "export", Path("cars.qvt"), "--csv", Path("out.csv")});
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_EQ(exported.out, "Records exported: 2\n");
  // Exporting rebuilds the original file byte for byte, including the quoting and the code page.
  EXPECT_EQ(ReadFile(Path("out.csv")), FleetCsv());
}

TEST_F(DatabaseTest, ARowReplacesTheRecordOfItsSerialNumberKeepingTheColumnsItLeavesOut) {
  WriteFile(Path("fleet.csv"), FleetCsv());
  ASSERT_EQ(Run({"db", "import", Path("fleet.csv"), "--db", Path("cars.qvt")}).code, 0);
  // A comma-separated file with lowercase headers is accepted, and serial 42 matches record 00042.
  WriteFile(Path("pins.csv"), "serial,pin\n42,9999\n");
  const testing::CliResult replaced =
      Run({"db", "import", Path("pins.csv"), "--db", Path("cars.qvt")}, "ru_RU.UTF-8");
  ASSERT_EQ(replaced.code, 0) << replaced.err;
  EXPECT_EQ(replaced.out, "Записей добавлено: 0, заменено: 1\n");
  const Json records = Json::parse(Run({"db", "show", Path("cars.qvt"), "--json"}).out);
  // Only the PIN column is given, so the record's other columns keep their values.
  EXPECT_EQ(records[0]["PIN"], "9999");
  EXPECT_EQ(records[0]["ServPassDef"], "kT4mZ9qw");
  // The second record, 00107, is not touched and keeps its empty PIN.
  EXPECT_EQ(records[1]["PIN"], "");
}

TEST_F(DatabaseTest, ABadLineRefusesTheWholeImportAndLeavesTheDatabaseAsItWas) {
  WriteFile(Path("fleet.csv"), FleetCsv());
  ASSERT_EQ(Run({"db", "import", Path("fleet.csv"), "--db", Path("cars.qvt")}).code, 0);
  const std::string before = ReadFile(Path("cars.qvt"));
  struct Case {
    const char* csv;
    const char* error;
  };
  const Case cases[] = {
      {"Serial;ServPassDef;PeriodDef\r\n7;newpass1;5\r\n8;newpass2;abc\r\n",
       "Строка 3: PeriodDef: «abc» — не число от 0 до 65535"},
      {"Serial;ServPassDef\r\n7;newpass1\r\n8;\r\n", "Строка 3: нет пароля сервера (ServPassDef)"},
      {"Serial;AnalogTime\r\n7;60\r\n", "Строка 1: неизвестный столбец «AnalogTime»"},
      {"Serial;ServPassDef\r\n7;newpass1\r\n0;newpass2\r\n", "Строка 3: неверный серийный номер «0»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    WriteFile(Path("bad.csv"), c.csv);
    const testing::CliResult result =
        Run({"db", "import", Path("bad.csv"), "--db", Path("cars.qvt")}, "ru_RU.UTF-8");
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("pelicon-cli: " + Path("bad.csv") + ": " + c.error));
    // A refused import writes exactly one line to standard error.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    // The database must keep the bytes it had after the first import.
    EXPECT_EQ(ReadFile(Path("cars.qvt")), before);
  }
}

TEST_F(DatabaseTest, FilesThatAreNoDatabaseOrCannotBeWrittenEndWithCodeTwo) {
  WriteFile(Path("fleet.csv"), FleetCsv());
  // A file whose header is not a database's is refused by show, export and import alike.
  WriteFile(Path("notes.qvt"), "shopping list\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"db", "show", Path("missing.qvt")}, Path("missing.qvt") + ": Ошибка открытия файла"},
      {{"db", "show", Path("notes.qvt")}, Path("notes.qvt") + ": Ошибка чтения заголовка"},
      {{"db", "export", Path("notes.qvt"), "--csv", Path("out.csv")},
       Path("notes.qvt") + ": Ошибка чтения заголовка"},
      {{"db", "import", Path("fleet.csv"), "--db", Path("notes.qvt")},
       Path("notes.qvt") + ": Ошибка чтения заголовка"},
      {{"db", "import", Path("missing.csv"), "--db", Path("cars.qvt")}, Path("missing.csv") + ": "},
      {{"db", "import", Path("fleet.csv"), "--db", Path("no/such/folder/cars.qvt")},
       Path("no/such/folder/cars.qvt") + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const testing::CliResult result = Run(c.args, "ru_RU.UTF-8");
    EXPECT_EQ(result.code, 2);
    EXPECT_THAT(result.err, StartsWith("pelicon-cli: " + c.error));
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // The failed import into notes.qvt left it unchanged.
  EXPECT_EQ(ReadFile(Path("notes.qvt")), "shopping list\r\n");

  ASSERT_EQ(Run({"db", "import", Path("fleet.csv"), "--db", Path("cars.qvt")}).code, 0);
  const testing::CliResult unwritable =
      Run({"db", "export", Path("cars.qvt"), "--csv", Path("no/such/folder/out.csv")});
  EXPECT_EQ(unwritable.code, 2);
  // This message is in English because this run uses the default C locale.
  EXPECT_EQ(unwritable.err,
            "pelicon-cli: " + Path("no/such/folder/out.csv") + ": the file could not be written\n");
}

TEST_F(DatabaseTest, LinesNotUnderstoodAreToldAndAnImportDoesNotSaveOverThem) {
  // Of the two record lines, show returns one record and counts the other as not understood. It
  // still ends with code 0 and reports that count on standard error.
  const std::string database =
      "Quorvanta database 1.3\r\n"
      "1 records\r\n"
      "00042:\tPASSWORD=kT4mZ9qw;\tTELNUM=;\tPIN=1234;\tPERIODWR=30;\tPERIODSEND=120;\tAPNAPN=;"
      "\tAPNUSR=;\tAPNPWD=;\tIP=;\tPORT=;\tUSSD=\r\n"
      "00043:\tPASSWORD=kT4mZ9qw;\tTELNUM=;\tPIN=1234;\tPERIODWR=30;\tPERIODSEND=120;\tAPNAPN=;"
      "\tAPNUSR=;\tAPNPWD=;\tIP=;\tPORT=;\tUSSD=\r\n";
  WriteFile(Path("cars.qvt"), database);
  const testing::CliResult shown = Run({"db", "show", Path("cars.qvt"), "--json"});
  EXPECT_EQ(shown.code, 0);
  EXPECT_EQ(Json::parse(shown.out).size(), 1u);
  EXPECT_EQ(shown.err, "pelicon-cli: " + Path("cars.qvt") + ": lines not understood: 1\n");

  WriteFile(Path("fleet.csv"), FleetCsv());
  const testing::CliResult imported =
      Run({"db", "import", Path("fleet.csv"), "--db", Path("cars.qvt")});
  // The import is refused with code 2 because saving would drop the line that was not understood,
  // and the file stays byte for byte as written.
  EXPECT_EQ(imported.code, 2);
  EXPECT_THAT(imported.err, HasSubstr("saving would lose them"));
  EXPECT_EQ(ReadFile(Path("cars.qvt")), database);
}

}  // namespace
}  // namespace pelicon::cli
