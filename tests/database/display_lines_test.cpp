/*
 * Covers the tab-separated text rows shown for the device list. DisplayHeader names the columns in
 * CP1251. DisplayLine lays out one record in the same column order, with each column opened by a
 * tab and each value after the serial preceded by a blank. DisplayLines puts the header first and
 * then every record in list order. The header's tab count matches kListTabStops.
 * SerialOfDisplayLine recovers the serial from a record line and gives nullopt for the header or
 * empty text.
 */
#include "database/display_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "database_files.h"
#include "text/cp1251.h"

namespace pelicon::database {
namespace {

TEST(DisplayLinesTest, HeaderNamesTheColumns) {
  EXPECT_EQ(DisplayHeader().bytes(),
            "\t\xD1\xE5\xF0. \t \xCF\xE0\xF0\xEE\xEB\xFC\t \xD2\xE5\xEB\xE5\xF4\xEE\xED\t PIN"
            "\t APN\t APN User\t APN Password\t IP\t \xCF\xEE\xF0\xF2\t USSD"
            "\t \xD2 \xE7\xE0\xEF\xE8\xF1\xE8\t \xD2 \xEE\xF2\xF1\xFB\xEB\xEA\xE8\t ");
}

TEST(DisplayLinesTest, ARecordLineShowsTheValuesInColumnOrder) {
  DeviceList list;
  list.PutRecord(SampleValues(7));
  // The columns are serial, password, phone number, PIN, APN name, APN user, APN password, IP,
  // port, USSD, then the write and send periods; the line ends with a tab and a blank.
  EXPECT_EQ(DisplayLine(list.At(0)).bytes(),
            "\t7\t pass1234\t +79001234567\t 1234\t internet.example\t gdata\t secret"
            "\t 192.168.10.20\t 20100\t *100#\t 30\t 300\t ");
}

TEST(DisplayLinesTest, EmptyTextsLeaveEmptyColumns) {
  DeviceList list;
  list.PutRecord({.SerialNumber = -3, .PeriodSend = -1});
  // A negative serial is shown as it is, empty texts leave blank columns, and the write period
  // shows its default of 0.
  EXPECT_EQ(DisplayLine(list.At(0)).bytes(), "\t-3\t \t \t \t \t \t \t \t \t \t 0\t -1\t ");
}

TEST(DisplayLinesTest, TheHeaderComesFirstThenEveryRecordInListOrder) {
  DeviceList list;
  EXPECT_EQ(DisplayLines(list), std::vector<text::Cp1251String>{DisplayHeader()});
  list.PutRecord(SampleValues(20));
  list.PutRecord(SampleValues(10));
  const std::vector<text::Cp1251String> lines = DisplayLines(list);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], DisplayLine(list.At(0)));
  EXPECT_EQ(lines[2], DisplayLine(list.At(1)));
}

TEST(DisplayLinesTest, EveryColumnHasATabStop) {
  const std::string header = DisplayHeader().bytes();
  // There is one tab stop per tab in the header; the stops rise from 2 to 890.
  EXPECT_EQ(static_cast<std::size_t>(std::count(header.begin(), header.end(), '\t')),
            kListTabStops.size());
  EXPECT_TRUE(std::is_sorted(kListTabStops.begin(), kListTabStops.end()));
  EXPECT_EQ(kListTabStops.front(), 2);
  EXPECT_EQ(kListTabStops.back(), 890);
}

TEST(DisplayLinesTest, TheSerialNumberIsReadBackFromARecordLine) {
  DeviceList list;
  list.PutRecord(SampleValues(7));
  list.PutRecord(SampleValues(-42));
  // Negative serials read back too; the header and empty text give no serial.
  EXPECT_EQ(SerialOfDisplayLine(DisplayLine(list.At(0))), 7);
  EXPECT_EQ(SerialOfDisplayLine(DisplayLine(list.At(1))), -42);
  EXPECT_EQ(SerialOfDisplayLine(DisplayHeader()), std::nullopt);
  EXPECT_EQ(SerialOfDisplayLine(text::Cp1251String()), std::nullopt);
}

}  // namespace
}  // namespace pelicon::database
