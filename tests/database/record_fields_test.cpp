#include "database/record_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace pelicon::database {
namespace {

using namespace std::string_literals;

struct FieldCase {
  std::string line;
  std::string key;
  std::size_t minimum_length;
  std::size_t capacity;
  std::int32_t result;
  std::string value;
};

const std::string kLine =
    "00012:\tPASSWORD=abcdefgh;\tTELNUM=+7900;\tPIN=1234;\tPERIODWR=30;\tIP=10.0.0.1;\tUSSD=*100#\r\n";

// A line the program wrote, with values that hold ";" and the texts of keys.
const std::string kWritten =
    "00005:\tPASSWORD=IP=1; 34;\tTELNUM=;\tPIN=;\tPERIODWR=0;\tPERIODSEND=0;\tAPNAPN=x;IP=2; PORT=3;"
    "\tAPNUSR=;\tAPNPWD=PIN=1  ;;\tIP=1.1;\tPORT=80;\tUSSD=*10;#IP=\r\n";

const FieldCase kCases[] = {
    // Every field of an ordinary line; the last one ends at the CR.
    {kLine, "PASSWORD=", 8, 9, 8, "abcdefgh"},
    {kLine, "TELNUM=", 0, 21, 5, "+7900"},
    {kLine, "PIN=", 0, 5, 4, "1234"},
    {kLine, "IP=", 0, 21, 8, "10.0.0.1"},
    {kLine, "USSD=", 0, 11, 5, "*100#"},
    // Empty values, also for a minimum length.
    {"00012:\tPIN=;\tUSSD=\r\n", "PIN=", 0, 5, 0, ""},
    {"00012:\tPIN=;\tUSSD=\r\n", "USSD=", 0, 11, 0, ""},
    {"00012:\tPIN=;\tUSSD=", "USSD=", 0, 11, 0, ""},
    {"00012:\tPASSWORD=;\tTELNUM=1", "PASSWORD=", 8, 9, 0, ""},
    // The value ends at the line end, a LF, a CR or a NUL.
    {"00012:\tPIN=12\n", "PIN=", 0, 5, 2, "12"},
    {"00012:\tPIN=1\r2", "PIN=", 0, 5, 1, "1"},
    {"00012:\tPIN=1\0" "2"s, "PIN=", 0, 5, 1, "1"},
    // A ";" is part of a value unless a tab or a key follows it.
    {"00012:\tAPNAPN=a;b;\tAPNUSR=u", "APNAPN=", 0, 41, 3, "a;b"},
    {"00012:\tAPNAPN=a;;\tAPNUSR=u", "APNAPN=", 0, 41, 2, "a;"},
    // A password takes at least 8 characters, running over a ";" and tab if it must.
    {"00012:\tPASSWORD=a;\tbcdef;\tTELNUM=1", "PASSWORD=", 8, 9, 8, "a;\tbcdef"},
    {"00012:\tPASSWORD=abc;\tTELNUM=1", "PASSWORD=", 8, 9, 8, "abc;\tTEL"},
    {"00012:\tPASSWORD=abc", "PASSWORD=", 8, 9, 3, "abc"},
    // The capacity limits the copy.
    {"00012:\tPERIODWR=1234567;\tPIN=1", "PERIODWR=", 0, 7, 6, "123456"},
    {"00012:\tPIN=1234", "PIN=", 0, 1, 0, ""},
    // Keys are recognised where a field starts only.
    {"00012:\tAPNPWD=xIP=1;\tIP=10.0.0.1", "IP=", 0, 21, 8, "10.0.0.1"},
    {"00012:\tAPNPWD=xIP=1", "IP=", 0, 21, -1, "untouched"},
    {"00012:\tXPIN=12;\tPIN=34", "PIN=", 0, 5, 2, "34"},
    {"00012:\tPASSWORD=12345678;\tPIN=;\tAPNAPN=PIN=9", "PIN=", 0, 5, 0, ""},
    {"00012:\tPIN=1\0;\tUSSD=2"s, "USSD=", 0, 11, -1, "untouched"},
    // Where the first field starts.
    {"PIN=12", "PIN=", 0, 5, 2, "12"},
    {"7\tPIN=1", "PIN=", 0, 5, 1, "1"},
    {"00007:PIN=5", "PIN=", 0, 5, 1, "5"},
    {"  -12:\tPIN=3", "PIN=", 0, 5, 1, "3"},
    {"00012:\t PIN=3", "PIN=", 0, 5, 1, "3"},
    {"", "PIN=", 0, 5, -1, "untouched"},
    // A line edited by hand: a field starts after the serial number with or without its ":", and
    // after a ";" that a key follows, each followed by any run of blanks and tabs.
    {"00012: PASSWORD=abcdefgh; TELNUM=+7900; PIN=1234", "TELNUM=", 0, 21, 5, "+7900"},
    {"00012: PASSWORD=abcdefgh; TELNUM=+7900; PIN=1234", "PIN=", 0, 5, 4, "1234"},
    {"00012 PASSWORD=abcdefgh", "PASSWORD=", 8, 9, 8, "abcdefgh"},
    {"00012:\t\tPIN=1;\t\tUSSD=2", "USSD=", 0, 11, 1, "2"},
    {"00012:\t\tPIN=1;\t\tUSSD=2", "PIN=", 0, 5, 1, "1"},
    {"00012:\tTELNUM=1;PIN=2", "PIN=", 0, 5, 1, "2"},
    {"00012:\tTELNUM=1;PIN=2", "TELNUM=", 0, 21, 1, "1"},
    {"00012:\tTELNUM=1; \t PIN=2", "PIN=", 0, 5, 1, "2"},
    {"00012:\tAPNAPN=a; b;\tAPNUSR=u", "APNAPN=", 0, 41, 4, "a; b"},
    {"00012:\tAPNAPN=a;\tb;\tAPNUSR=u", "APNAPN=", 0, 41, 1, "a"},
    {"00012:\tAPNAPN=a; XYZ=1;\tAPNUSR=u", "APNAPN=", 0, 41, 8, "a; XYZ=1"},
    {"00012:\tAPNAPN=x;IP=2;\tUSSD=3", "APNAPN=", 0, 41, 1, "x"},
    {"00012:\tAPNAPN=x;IP=2;\tUSSD=3", "IP=", 0, 21, 1, "2"},
    {"00012:\tPASSWORD=abc; TELNUM=1", "PASSWORD=", 8, 9, 8, "abc; TEL"},
    {"00012:\tPASSWORD=abc;\tTELNUM=1", "TELNUM=", 0, 21, 1, "1"},
    // A ";" at the end of the line, blanks and tabs around it, ends the last value.
    {"00012:\tUSSD=*100#;\r\n", "USSD=", 0, 11, 5, "*100#"},
    {"00012:\tUSSD=*100#; \t", "USSD=", 0, 11, 5, "*100#"},
    {"00012:\tUSSD=*1#;;", "USSD=", 0, 11, 3, "*1#"},
    {"00012:\tUSSD=*1# ", "USSD=", 0, 11, 4, "*1# "},
    {"00012:\tUSSD=;", "USSD=", 0, 11, 0, ""},
    {"00012:\tPASSWORD=abc;", "PASSWORD=", 8, 9, 3, "abc"},
    // The program's own form is read exactly: a ";" and a key inside a value is part of it.
    {kWritten, "APNAPN=", 0, 41, 14, "x;IP=2; PORT=3"},
    {kWritten, "APNPWD=", 0, 31, 8, "PIN=1  ;"},
    {kWritten, "IP=", 0, 21, 3, "1.1"},
    {kWritten, "PORT=", 0, 7, 2, "80"},
    {kWritten, "PASSWORD=", 8, 9, 8, "IP=1; 34"},
    {kWritten, "USSD=", 0, 11, 8, "*10;#IP="},
    // Keys are case-sensitive.
    {"00012:\tpin=1", "PIN=", 0, 5, -1, "untouched"},
};

TEST(ExtractFieldTest, CopiesTheValueOfTheFieldWithTheKey) {
  for (const FieldCase& c : kCases) {
    SCOPED_TRACE("line '" + c.line + "', key " + c.key);
    char out[64] = "untouched";
    EXPECT_EQ(ExtractField(c.line, c.key, c.minimum_length, c.capacity, out), c.result);
    EXPECT_EQ(std::string(out), c.value);
  }
}

TEST(ExtractFieldTest, WritesNothingWithoutCapacity) {
  char out[4] = "abc";
  EXPECT_EQ(ExtractField("PIN=12", "PIN=", 0, 0, out), 0);
  EXPECT_EQ(std::string(out), "abc");
}

}  // namespace
}  // namespace pelicon::database
