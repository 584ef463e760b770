// The list of trackers a fleet job reads: columns named by the settings' profile keys, values
// checked as a profile's, a row put into a tracker's settings.

#include "fleet/tracker_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "text/cp1251.h"

namespace pelicon::fleet {
namespace {

using text::Cp1251;

TEST(TrackerValuesTest, ColumnsAreThePerTrackerAndProfileKeys) {
  const auto columns = TrackerColumns();
  for (const std::string_view key : {"PIN", "TelNum", "ApnDef", "PeriodDef", "WriteMethod"}) {
    // The per-tracker keys and the profile keys are both accepted as columns.
    EXPECT_NE(std::find(columns.begin(), columns.end(), key), columns.end()) << key;
  }
  // These two keys are not columns of the list.
  for (const std::string_view key : {"UnRead", "Operator"}) {
    EXPECT_EQ(std::find(columns.begin(), columns.end(), key), columns.end()) << key;
  }
}

TEST(TrackerValuesTest, AValueTheFieldsWouldRefuseRefusesTheListWithItsLine) {
  const struct {
    std::string file;
    const char* error;  // UTF-8; empty: read
  } cases[] = {
      {"Serial;PIN;TelNum;periodDef\r\n42;1234;+7900;30\r\n7;;;\r\n", ""},
      {"Serial;PIN\r\n42;1234\r\n7;12a4\r\n", "Строка 3: PIN: значение «12a4» может содержать только цифры"},
      {"Serial;PIN\r\n42;123\r\n", "Строка 2: PIN: значение «123» должно состоять из 4 цифр"},
      {"Serial,TelNum\n42,\"+7$\"\n", "Строка 2: TelNum: значение «+7$» содержит недопустимый символ «$»"},
      {"Serial;PeriodSendDef\r\n42;2 minutes\r\n",
       "Строка 2: PeriodSendDef: значение «2 minutes» может содержать только цифры"},
      {"Serial;GPRS1\r\n42;on\r\n", "Строка 2: GPRS1: значение «on» должно быть 1 (да) или 0 (нет)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TrackerCsvResult read = ReadTrackerValues(c.file);
    EXPECT_EQ(text::Cp1251ToUtf8(read.error), c.error);
    // The rows are empty exactly when the case expects a message. A non-empty C string has a
    // non-zero first character.
    EXPECT_EQ(read.table.rows.empty(), *c.error != '\0');
  }
}

TEST(TrackerValuesTest, ARowGivesItsTrackerTheValuesItHas) {
  const TrackerCsvResult read =
      ReadTrackerValues(Cp1251("Serial;PIN;TelNum;ApnDef;COUNT1\r\n42;4321;;интернет;0\r\n").bytes());
  ASSERT_TRUE(read.Ok()) << text::Cp1251ToUtf8(read.error);
  config::TrackerFields fields;
  fields.pin = Cp1251("1111");
  fields.phone = Cp1251("+79990001122");
  fields.input1_mode = config::InputMode::kCumulative;
  // Values are applied over the tracker's current fields, so fields the row does not give stay as
  // they were.
  ApplyTrackerRow(*read.table.Find(42), fields);
  EXPECT_EQ(fields.pin, Cp1251("4321"));
  EXPECT_EQ(fields.phone, Cp1251("+79990001122"));  // an empty value gives nothing
  EXPECT_EQ(fields.apn, Cp1251("интернет"));
  // The COUNT1 value "0" turns input 1 from cumulative back to normal.
  EXPECT_EQ(fields.input1_mode, config::InputMode::kNormal);
}

}  // namespace
}  // namespace pelicon::fleet
