/*
 * Checks how the last database path is kept in two keys, LastRoziDB in code page 1251 and
 * LastRoziDBUtf8. LastDatabasePath chooses between them, and SetLastDatabasePath fills both before
 * SaveSettings writes them into [FILE]. The second test goes through a real file: it saves,
 * reloads with LoadSettings, then saves again.
 */
#include "settings/last_database.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/temp_folder.h"
#include "text/cp1251.h"

namespace pelicon::settings {
namespace {

using text::Cp1251;

// The UTF-8 key counts only while LastRoziDB still holds what the UTF-8 path becomes in the code
// page. A changed or emptied LastRoziDB wins, and an empty UTF-8 key leaves LastRoziDB as the
// answer.
TEST(LastDatabaseTest, TheUtf8PathCountsWhileItNamesWhatLastRoziDBNames) {
  const struct {
    const char* what;
    text::Cp1251String LastRoziDB;
    std::string LastRoziDBUtf8;
    std::string expected;
  } cases[] = {
      {"a path in code page 1251 only", Cp1251("C:\\Базы\\cars.qvt"), "", "C:\\Базы\\cars.qvt"},
      {"a path the code page cannot carry", Cp1251("/data//cars.qvt"), "/data/车队/cars.qvt",
       "/data/车队/cars.qvt"},
      {"Cyrillic and Chinese", Cp1251("/Базы//cars.qvt"), "/Базы/车队/cars.qvt",
       "/Базы/车队/cars.qvt"},
      {"changed since by a program that knows only LastRoziDB", Cp1251("/data/other.qvt"),
       "/data/车队/cars.qvt", "/data/other.qvt"},
      {"emptied since", {}, "/data/车队/cars.qvt", ""},
  };
  for (const auto& c : cases) {
    SettingsValues values;
    values.LastRoziDB = c.LastRoziDB;
    values.LastRoziDBUtf8 = c.LastRoziDBUtf8;
    EXPECT_EQ(LastDatabasePath(values), c.expected) << c.what;
  }
}

TEST(LastDatabaseTest, APathTheCodePageCannotCarryComesBackWhole) {
  TempFolder folder;
  const auto path = folder / "app.ini";
  SettingsValues values;
  // The code-page key drops what 1251 cannot hold, giving "/data//cars.qvt", while the UTF-8 key
  // keeps the whole path.
  SetLastDatabasePath(values, "/data/车队/cars.qvt");
  IniFile ini(path);
  ASSERT_TRUE(SaveSettings(ini, values));
  EXPECT_NE(FileBytes(path).find("[FILE]\r\n"
                                 "LastRoziDB=/data//cars.qvt\r\n"
                                 "LastRoziDBUtf8=/data/车队/cars.qvt\r\n"
                                 "[NET]\r\n"),
            std::string::npos)
      << FileBytes(path);
  EXPECT_EQ(LastDatabasePath(LoadSettings(IniFile(path))), "/data/车队/cars.qvt");

  // A later path that the code page carries empties the UTF-8 key, which so never names an old
  // file.
  SetLastDatabasePath(values, "C:\\Базы\\cars.qvt");
  EXPECT_EQ(values.LastRoziDBUtf8, "");
  ASSERT_TRUE(SaveSettings(ini, values));
  // The UTF-8 key stays in the file with an empty value, right after the code-page bytes of
  // LastRoziDB.
  EXPECT_NE(FileBytes(path).find("LastRoziDB=" + Cp1251("C:\\Базы\\cars.qvt").bytes() +
                                 "\r\nLastRoziDBUtf8=\r\n"),
            std::string::npos);
  EXPECT_EQ(LastDatabasePath(LoadSettings(IniFile(path))), "C:\\Базы\\cars.qvt");
}

}  // namespace
}  // namespace pelicon::settings
