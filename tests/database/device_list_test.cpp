/*
 * Covers DeviceList, a list of up to 1024 device records keyed by serial number. PutRecord appends
 * a new serial, replaces a known one in place (even when the list is full), and refuses a new one
 * once the list is full. Each text is cut to its fixed field width and otherwise kept byte for
 * byte, except that trailing semicolons of the USSD code are removed. DeleteRecordAt shifts later
 * records down, and ClearDeviceList empties the list. StoreDeviceRecord takes window-style text
 * values, parses the serial, turns control characters into blanks and reports whether the record
 * was added, replaced, refused, or had a serial that is not a number.
 */
#include "database/device_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "database_files.h"

namespace pelicon::database {
namespace {

// Records are put in the order given, and the result relies on new serials being appended.
DeviceList ListOf(const std::vector<std::int32_t>& serials) {
  DeviceList list;
  for (const std::int32_t serial : serials) list.PutRecord(SampleValues(serial));
  return list;
}

// Serials 1 to 1024 each have to be added, which makes 1024 the capacity that Full and the refusal
// tests depend on; serial n ends up at index n-1.
DeviceList FullList() {
  DeviceList list;
  for (std::int32_t serial = 1; serial <= 1024; ++serial) {
    EXPECT_EQ(list.PutRecord(SampleValues(serial)), PutOutcome::kAdded);
  }
  return list;
}

TEST(DeviceListTest, StartsEmpty) {
  DeviceList list;
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(list.Full());
  // FindRecord gives -1 for a serial that is not in the list, even 0 on an empty list.
  EXPECT_EQ(list.FindRecord(0), -1);
}

TEST(DeviceListTest, PutRecordCopiesEveryValue) {
  DeviceList list;
  EXPECT_EQ(list.PutRecord(SampleValues(77)), PutOutcome::kAdded);
  ASSERT_EQ(list.Count(), 1u);
  const DeviceRecord& r = list.At(0);
  EXPECT_EQ(r.SerialNumber, 77);
  EXPECT_EQ(FieldText(r.ServerPassword), "pass1234");
  EXPECT_EQ(FieldText(r.Pin), "1234");
  EXPECT_EQ(r.PeriodWrite, 30);
  EXPECT_EQ(r.PeriodSend, 300);
  EXPECT_EQ(FieldText(r.ApnName), "internet.example");
  EXPECT_EQ(FieldText(r.ApnUser), "gdata");
  EXPECT_EQ(FieldText(r.ApnPassword), "secret");
  EXPECT_EQ(FieldText(r.ServerIp), "192.168.10.20");
  EXPECT_EQ(FieldText(r.ServerPort), "20100");
  EXPECT_EQ(FieldText(r.TelNumber), "+79001234567");
  EXPECT_EQ(FieldText(r.UssdCode), "*100#");
}

TEST(DeviceListTest, NewSerialsAreAppendedInOrder) {
  const DeviceList list = ListOf({30, 10, 20});
  EXPECT_EQ(Serials(list), (std::vector<std::int32_t>{30, 10, 20}));
  EXPECT_EQ(list.FindRecord(10), 1);
  EXPECT_EQ(list.FindRecord(20), 2);
  EXPECT_EQ(list.FindRecord(40), -1);
}

// The replaced record stays at index 1, and the empty APN name overwrites the old one rather than
// keeping it.
TEST(DeviceListTest, AKnownSerialReplacesItsRecordInPlace) {
  DeviceList list = ListOf({30, 10, 20});
  RecordValues changed = SampleValues(10, "newpass1");
  changed.ApnName = "";
  EXPECT_EQ(list.PutRecord(changed), PutOutcome::kReplaced);
  EXPECT_EQ(Serials(list), (std::vector<std::int32_t>{30, 10, 20}));
  EXPECT_EQ(FieldText(list.At(1).ServerPassword), "newpass1");
  EXPECT_EQ(FieldText(list.At(1).ApnName), "");
}

// Deleting index 1 of {1,2,3,4} leaves {1,3,4}. Index 2 is then 4 and index 0 is 1, so the last
// two deletions leave {3}.
TEST(DeviceListTest, DeleteRecordAtClosesTheGap) {
  DeviceList list = ListOf({1, 2, 3, 4});
  EXPECT_TRUE(list.DeleteRecordAt(1));
  EXPECT_EQ(Serials(list), (std::vector<std::int32_t>{1, 3, 4}));
  EXPECT_TRUE(list.DeleteRecordAt(2));
  EXPECT_TRUE(list.DeleteRecordAt(0));
  EXPECT_EQ(Serials(list), (std::vector<std::int32_t>{3}));
}

TEST(DeviceListTest, DeleteRecordAtOutsideTheListDoesNothing) {
  DeviceList list = ListOf({1, 2});
  // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
  // int. Every index outside 0 to Count()-1 returns false and leaves the list as it was.
  for (const std::int32_t index : {-1, 2, 1024, -2147483647 - 1}) {
    EXPECT_FALSE(list.DeleteRecordAt(index)) << index;
  }
  EXPECT_EQ(Serials(list), (std::vector<std::int32_t>{1, 2}));
}

TEST(DeviceListTest, ClearDeviceListEmptiesTheList) {
  DeviceList list = ListOf({1, 2, 3});
  // After clearing, serial 2 is added as new rather than replaced.
  list.ClearDeviceList();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.FindRecord(1), -1);
  EXPECT_EQ(list.PutRecord(SampleValues(2)), PutOutcome::kAdded);
}

TEST(DeviceListTest, TextsAreCutToTheirFieldWidths) {
  const std::string long_text(60, 'x');
  DeviceList list;
  list.PutRecord({.SerialNumber = 1,
                  .ServerPassword = long_text,
                  .Pin = long_text,
                  .ApnName = long_text,
                  .ApnUser = long_text,
                  .ApnPassword = long_text,
                  .ServerIp = long_text,
                  .ServerPort = long_text,
                  .TelNumber = long_text,
                  .UssdCode = long_text});
  // The widths are 8 for the password, 4 for the PIN, 40 for the APN name, 30 each for the APN
  // user and password, 20 for the IP, 6 for the port, 20 for the phone number and 10 for the USSD
  // code.
  const DeviceRecord& r = list.At(0);
  EXPECT_EQ(FieldText(r.ServerPassword).size(), 8u);
  EXPECT_EQ(FieldText(r.Pin).size(), 4u);
  EXPECT_EQ(FieldText(r.ApnName).size(), 40u);
  EXPECT_EQ(FieldText(r.ApnUser).size(), 30u);
  EXPECT_EQ(FieldText(r.ApnPassword).size(), 30u);
  EXPECT_EQ(FieldText(r.ServerIp).size(), 20u);
  EXPECT_EQ(FieldText(r.ServerPort).size(), 6u);
  EXPECT_EQ(FieldText(r.TelNumber).size(), 20u);
  EXPECT_EQ(FieldText(r.UssdCode).size(), 10u);
}

TEST(DeviceListTest, CutKeepsTheFirstCharacters) {
  DeviceList list;
  list.PutRecord({.SerialNumber = 1, .ServerIp = "10.20.30.40:5000/tracker", .ServerPort = "20100x9"});
  EXPECT_EQ(FieldText(list.At(0).ServerIp), "10.20.30.40:5000/tra");
  EXPECT_EQ(FieldText(list.At(0).ServerPort), "20100x");
}

// A record is held as it is given: a value read from a file keeps its bytes (a short password
// that ran on over a ";" and a tab keeps the tab). Only the USSD code, the last value of a line,
// loses the ";" that would end the line.
TEST(DeviceListTest, TextsAreKeptAsGivenUpToTheirWidth) {
  using namespace std::string_view_literals;
  // "a\x01" "b" is split because a hex escape takes every hex digit that follows, and "b" is one.
  DeviceList list;
  list.PutRecord({.SerialNumber = 1,
                  .ServerPassword = "abc;\tTEL"sv,
                  .ApnName = "a\x01" "b"sv,
                  .UssdCode = "*1;\t#"sv});
  EXPECT_EQ(FieldText(list.At(0).ServerPassword), "abc;\tTEL");
  EXPECT_EQ(FieldText(list.At(0).ApnName), "a\x01" "b");
  EXPECT_EQ(FieldText(list.At(0).UssdCode), "*1;\t#");
  // Trailing semicolons are taken off, together with a blank between them, as "*100#; ;" shows. A
  // trailing blank with no semicolon after it stays. The NUL in "a\0;" is part of the view and
  // ends the held text at "a".
  const std::pair<std::string_view, std::string_view> ussd_cases[] = {
      {"*100#;", "*100#"}, {"*100#; ;", "*100#"}, {"*100# ", "*100# "}, {";", ""},
      {"*1#;;;;;;;;x", "*1#"},  // cut to 10 characters first
      {"a\0;"sv, "a"},
  };
  for (const auto& [given, held] : ussd_cases) {
    // The same serial is reused, so each case replaces record 1 in place. The NUL checks at the
    // held length and at index 9 show that no byte of a longer earlier value is left behind.
    list.PutRecord({.SerialNumber = 2, .UssdCode = given});
    EXPECT_EQ(FieldText(list.At(1).UssdCode), held) << given;
    EXPECT_EQ(list.At(1).UssdCode[held.size()], '\0');
    EXPECT_EQ(list.At(1).UssdCode[9], '\0') << given;
  }
}

TEST(DeviceListTest, AFullListStillReplacesAKnownSerial) {
  DeviceList list = FullList();
  ASSERT_TRUE(list.Full());
  // Serial 512 sits at index 511 in the full list and is replaced there; the count stays at 1024.
  EXPECT_EQ(list.PutRecord(SampleValues(512, "replaced")), PutOutcome::kReplaced);
  EXPECT_EQ(list.Count(), 1024u);
  EXPECT_EQ(list.FindRecord(512), 511);
  EXPECT_EQ(FieldText(list.At(511).ServerPassword), "replaced");
}

TEST(DeviceListTest, AFullListRefusesANewSerial) {
  DeviceList list = FullList();
  EXPECT_EQ(list.PutRecord(SampleValues(2000)), PutOutcome::kRefusedFull);
  EXPECT_EQ(list.Count(), 1024u);
  EXPECT_EQ(list.FindRecord(2000), -1);
  // Freeing one slot lets serial 2000 in, and it is appended at the last index, 1023.
  ASSERT_TRUE(list.DeleteRecordAt(0));
  EXPECT_EQ(list.PutRecord(SampleValues(2000)), PutOutcome::kAdded);
  EXPECT_EQ(list.FindRecord(2000), 1023);
}

// The window passes the PIN before the server password.
StoreResult Store(DeviceList& list, std::string_view serial_text,
                  std::string_view password = "pass1234") {
  using text::Cp1251String;
  // The serial is passed as text, which StoreDeviceRecord parses, and the PIN comes before the
  // password. After those come both periods, the APN name, user and password, then the IP, port,
  // phone number and USSD code.
  return StoreDeviceRecord(list, Cp1251String(serial_text), Cp1251String("4321"),
                           Cp1251String(password), 60, 600, Cp1251String("apn"),
                           Cp1251String("user"), Cp1251String("pwd"), Cp1251String("host.example"),
                           Cp1251String("8080"), Cp1251String("+7900"), Cp1251String("*102#"));
}

TEST(StoreDeviceRecordTest, StoresTheWindowValuesUnderTheSerialNumber) {
  DeviceList list;
  const StoreResult result = Store(list, "00012");
  EXPECT_EQ(result.outcome, StoreOutcome::kAdded);
  ASSERT_EQ(list.Count(), 1u);
  DeviceRecord expected;
  expected.SerialNumber = 12;
  std::strcpy(expected.ServerPassword, "pass1234");
  std::strcpy(expected.Pin, "4321");
  expected.PeriodWrite = 60;
  expected.PeriodSend = 600;
  std::strcpy(expected.ApnName, "apn");
  std::strcpy(expected.ApnUser, "user");
  std::strcpy(expected.ApnPassword, "pwd");
  std::strcpy(expected.ServerIp, "host.example");
  std::strcpy(expected.ServerPort, "8080");
  std::strcpy(expected.TelNumber, "+7900");
  std::strcpy(expected.UssdCode, "*102#");
  // The whole record is compared, so any field stored in the wrong place or left with stray bytes
  // fails.
  EXPECT_EQ(list.At(0), expected);
}

TEST(StoreDeviceRecordTest, TellsWhetherItAddedReplacedOrRefused) {
  DeviceList list = FullList();
  // In the full list "1" is a known serial at index 0 and is replaced. 99999 is new and is
  // refused, leaving no record for it.
  EXPECT_EQ(Store(list, "1", "second12").outcome, StoreOutcome::kReplaced);
  EXPECT_EQ(FieldText(list.At(0).ServerPassword), "second12");
  EXPECT_EQ(Store(list, "99999").outcome, StoreOutcome::kRefusedFull);
  EXPECT_EQ(list.FindRecord(99999), -1);
}

// What comes from the window or a tracker is made fit for one database line.
TEST(StoreDeviceRecordTest, ControlCharactersBecomeBlanks) {
  using namespace std::string_view_literals;
  DeviceList list;
  using text::Cp1251String;
  // Literals are split where a hex escape would otherwise swallow the following digits. The
  // string_view suffix keeps the embedded NUL, the tab and the CR/LF as part of the values.
  ASSERT_EQ(StoreDeviceRecord(list, Cp1251String("1"),
                              Cp1251String("1\x7F"
                                           "34"),
                              Cp1251String("ab\tcd\r\nx"sv), 0, 0, Cp1251String("a\0b"sv),
                              Cp1251String("\x1B"), Cp1251String(), Cp1251String(), Cp1251String(),
                              Cp1251String("+7\x01"), Cp1251String("*1;\t#"sv))
                .outcome,
            StoreOutcome::kAdded);
  const DeviceRecord& r = list.At(0);
  // CR and LF each become one blank, and the tab another, so the result has two blanks before "x".
  // The semicolon inside the USSD code is kept; only its tab turns into a blank.
  EXPECT_EQ(FieldText(r.ServerPassword), "ab cd  x");
  EXPECT_EQ(FieldText(r.Pin), "1 34");
  EXPECT_EQ(FieldText(r.ApnName), "a b");
  EXPECT_EQ(FieldText(r.ApnUser), " ");
  EXPECT_EQ(FieldText(r.TelNumber), "+7 ");
  EXPECT_EQ(FieldText(r.UssdCode), "*1; #");
}

TEST(StoreDeviceRecordTest, ASerialTextThatIsNoNumberStoresNothing) {
  DeviceList list;
  // The serial text must be digits alone: dashes, empty text, a leading blank or a trailing letter
  // each give kNotAnInteger, with the given text returned as it was and nothing stored.
  for (const std::string_view text : {"-----", "", " 12", "12a"}) {
    const StoreResult result = Store(list, text);
    EXPECT_EQ(result.outcome, StoreOutcome::kNotAnInteger) << text;
    EXPECT_EQ(result.serial_text.view(), text);
  }
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace pelicon::database
