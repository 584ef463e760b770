/*
 * Tests the command formatter and the reply helpers on plain byte strings, with no bus or tracker.
 * Commands are built from a printf-like format and typed arguments. Replies are raw bytes that may
 * contain NULs and padding, so every helper stops at the first NUL, at the reply's end, or at a
 * given length.
 */
#include "device/reply_parse.h"

#include <gtest/gtest.h>

#include "device/command_format.h"

namespace pelicon::device {
namespace {

using namespace std::string_literals;
using text::Cp1251String;

// %s takes a Cp1251String, %c takes a RawByte written as one byte (even 0x00 or 0xFF), %d takes an
// int32, and %% gives a single percent sign.
TEST(CommandFormatTest, FillsTextsRawBytesAndNumbers) {
  struct Case {
    const char* format;
    std::vector<CommandArg> args;
    std::string expected;
  };
  const Case cases[] = {
      {"GSM_SET_PIN,%s$", {Cp1251String("1234")}, "GSM_SET_PIN,1234$"},
      {"GSM_SET_TELNUM,%s$", {Cp1251String()}, "GSM_SET_TELNUM,$"},
      {"GSM_SET_AKKNUM,%c$", {RawByte{0xFF}}, "GSM_SET_AKKNUM,\xFF$"},
      {"GSM_SET_SMS,1,%c%s$",
       {RawByte{0x00}, Cp1251String("555")},
       "GSM_SET_SMS,1,\0"
       "555$"s},
      {"FL_CHANGE_NTEMP,%d,%d$", {std::int32_t{0}, std::int32_t{-1}}, "FL_CHANGE_NTEMP,0,-1$"},
      {"GSM_SET_IP_PORT,\"%s\",\"%s\"$",
       {Cp1251String("192.0.2.10"), Cp1251String("2225")},
       "GSM_SET_IP_PORT,\"192.0.2.10\",\"2225\"$"},
      {"100%%", {}, "100%"},
  };
  for (const Case& c : cases) {
    // bytes() is compared so that embedded NUL and 0xFF bytes count.
    EXPECT_EQ(FormatCommand(c.format, c.args).bytes(), c.expected) << c.format;
  }
}

// Compares up to n bytes but stops early where both texts end together. Fewer bytes than needed,
// or received text that goes on past the expected end, is a mismatch.
TEST(ReplyParseTest, PrefixComparisonEndsAtACommonNul) {
  EXPECT_TRUE(PrefixEquals("EMPTY\0\0\0"s, "EMPTY", 5));
  EXPECT_TRUE(PrefixEquals("EMPTYxyz", "EMPTY", 5));
  EXPECT_FALSE(PrefixEquals("EMPTx", "EMPTY", 5));
  EXPECT_FALSE(PrefixEquals("EMP", "EMPTY", 5));  // too few bytes received
  EXPECT_TRUE(PrefixEquals("NDIST=1", "NDIST=1", 7));
  EXPECT_FALSE(PrefixEquals("NDIST=0", "NDIST=1", 7));
  EXPECT_TRUE(PrefixEquals("AB\0xyz"s, "AB", 5));   // both end at the same place
  EXPECT_FALSE(PrefixEquals("ABxyz", "AB", 5));
}

// Matches a literal, case-sensitive prefix and then two decimal numbers, with optional spaces and
// signs. Text after the second number is ignored, which is why "3.6x" matches. A value beyond 32
// bits is no match. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an
// int literal.
TEST(ReplyParseTest, MatchesKeywordAndVersionForms) {
  struct Case {
    std::string received;
    const char* form;
    bool matched;
    std::int32_t first, second;
  };
  const Case cases[] = {
      {"NCOUNT=0,1", "NCOUNT=%d,%d", true, 0, 1},
      {"NCOUNT= -3,+7", "NCOUNT=%d,%d", true, -3, 7},
      {"NTEMP=1,0", "NTEMP=%d,%d", true, 1, 0},
      {"NTEMP=1,", "NTEMP=%d,%d", false, 0, 0},
      {"NTEMP=1", "NTEMP=%d,%d", false, 0, 0},
      {"ntemp=1,0", "NTEMP=%d,%d", false, 0, 0},
      {"RIZE-3.6g\0"s, "RIZE-%d.%dg", true, 3, 6},
      {"RIZE-3.6x", "RIZE-%d.%dg", true, 3, 6},  // both numbers converted: matched
      {"REDA-2.1gZ", "REDA-%d.%dg", true, 2, 1},
      {"XXXX-3.6g\0"s, "RIZE-%d.%dg", false, 0, 0},
      {"RIZE-\0" "3.6g"s, "RIZE-%d.%dg", false, 0, 0},  // a NUL ends the text
      {"RIZE-99999999999.1g", "RIZE-%d.%dg", false, 0, 0},  // beyond 32 bits: no number
      {"NCOUNT=2147483647,-2147483648", "NCOUNT=%d,%d", true, 2147483647, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    const auto numbers = MatchTwoNumbers(c.received, c.form);
    ASSERT_EQ(numbers.has_value(), c.matched) << c.received;
    if (c.matched) {
      EXPECT_EQ(numbers->first, c.first) << c.received;
      EXPECT_EQ(numbers->second, c.second) << c.received;
    }
  }
}

// Takes the text inside successive quote pairs, whatever lies between the pairs. Each text is cut
// to its capacity (29, 19 and 19 here); fields not found are empty, and a NUL ends the whole
// reply.
TEST(ReplyParseTest, QuotedFieldsStayWithinTheReplyAndTheirCapacities) {
  struct Case {
    std::string received;
    std::vector<std::string> expected;
  };
  const std::vector<std::size_t> apn = {29, 19, 19};
  const Case cases[] = {
      {"\"internet.mts.ru\",\"mts\",\"kqz\"\0\0"s, {"internet.mts.ru", "mts", "kqz"}},
      {"\"a\" ; \"b\"xx\"c\"", {"a", "b", "c"}},
      {"\"a\",\"(null)\",\"(null)\"", {"a", "(null)", "(null)"}},
      {"\"apn\",\"us", {"apn", "us", ""}},              // no closing quote
      {"no quotes", {"", "", ""}},
      {"\"" + std::string(40, 'x') + "\",\"u\",\"p\"", {std::string(29, 'x'), "u", "p"}},
      {"\"\",\"\",\"\"", {"", "", ""}},
      {"\"a\0b\",\"c\",\"d\""s, {"a", "", ""}},          // text ends at the NUL
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedFields(c.received, apn), c.expected) << c.received;
}

// TextUpTo stops at n bytes or the first NUL. LittleEndian16 reads only the first two bytes, and
// LittleEndian32 treats missing bytes as zero, so a single 0x01 gives 1.
TEST(ReplyParseTest, TextAndNumbers) {
  EXPECT_EQ(TextUpTo("1234", 4), "1234");
  EXPECT_EQ(TextUpTo("89\0\0"s, 4), "89");
  EXPECT_EQ(TextUpTo("12345678901234567890", 19), "1234567890123456789");
  EXPECT_EQ(LittleEndian16("\x34\x12"s), 0x1234);
  EXPECT_EQ(LittleEndian16("\xFF\xFF\x00\x00"s), 0xFFFF);
  EXPECT_EQ(LittleEndian32("\x78\x56\x34\x12"s), 0x12345678u);
  EXPECT_EQ(LittleEndian32("\xFF\xFF\xFF\xFF"s), 0xFFFFFFFFu);
  EXPECT_EQ(LittleEndian32("\x01"s), 1u);
}

}  // namespace
}  // namespace pelicon::device
