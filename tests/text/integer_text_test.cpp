/*
 * Checks the integer readers against tables of texts and the values they must give, where an empty
 * optional means the text is refused. ParseInteger must accept only a whole text that is a signed
 * decimal fitting 32 bits. ReadLeadingInteger reads a number after leading blanks and leaves
 * whatever follows it. NotAValidIntegerMessage quotes its text unchanged. Each failure prints the
 * text in quotes, so stray blanks show.
 */
#include "text/integer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace pelicon::text {
namespace {

// One row of a table: the text and the value expected, an empty optional meaning the text must be
// refused.
struct IntegerCase {
  std::string_view text;
  std::optional<std::int32_t> value;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, ReadsOnlyWholeDecimalIntegers) {
  EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << "'" << GetParam().text << "'";
}

// Both ends of the 32-bit range are probed: 2147483647 and -2147483648 read, and one past either
// is refused, so an overflow is rejected rather than wrapped. The minimum is spelled -2147483647 -
// 1 because the literal 2147483648 is no int.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntegerTest,
    ::testing::Values(IntegerCase{"12345", 12345}, IntegerCase{"00007", 7},
                      IntegerCase{"+15", 15}, IntegerCase{"-15", -15}, IntegerCase{"0", 0},
                      IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", -2147483647 - 1},
                      IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"-2147483649", std::nullopt},
                      IntegerCase{"99999999999999999999", std::nullopt},
                      IntegerCase{"", std::nullopt}, IntegerCase{"-----", std::nullopt},
                      IntegerCase{"-", std::nullopt}, IntegerCase{" 12", std::nullopt},
                      IntegerCase{"12 ", std::nullopt}, IntegerCase{"12a", std::nullopt},
                      IntegerCase{"$1F", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"+-1", std::nullopt}));

class ReadLeadingIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadLeadingIntegerTest, ReadsANumberAtTheStart) {
  EXPECT_EQ(ReadLeadingInteger(GetParam().text), GetParam().value)
      << "'" << GetParam().text << "'";
}

// Blanks and tabs before the number are skipped and anything after its digits is ignored, but a
// sign must touch its digits, so "- 3" is refused. A count too large for 32 bits is refused as
// well.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadLeadingIntegerTest,
    ::testing::Values(IntegerCase{"3 records\n", 3}, IntegerCase{"  -2 records", -2},
                      IntegerCase{"00012:\tPASSWORD=x", 12}, IntegerCase{"\t7\t x", 7},
                      IntegerCase{"+0", 0}, IntegerCase{"123456", 123456},
                      IntegerCase{"records", std::nullopt}, IntegerCase{"", std::nullopt},
                      IntegerCase{"\n", std::nullopt}, IntegerCase{"- 3", std::nullopt},
                      IntegerCase{"x3", std::nullopt},
                      IntegerCase{"4294967296 records", std::nullopt}));

// The end is the index just past the last digit: in " -12,3" the blank, the sign and two digits
// take indices 0 to 3, so end is 4.
TEST(ReadLeadingIntegerTest, TellsWhereTheNumberEnds) {
  std::size_t end = 99;
  EXPECT_EQ(ReadLeadingInteger(" -12,3", &end), -12);
  EXPECT_EQ(end, 4u);
  // Nothing read, nothing told: a form being matched stops there.
  end = 99;
  // On failure the out-parameter is left alone, so the 99 set before the call must still be there.
  EXPECT_EQ(ReadLeadingInteger("4294967296,3", &end), std::nullopt);
  EXPECT_EQ(end, 99u);
}

// Plain ASCII and code page 1251 text are both quoted byte for byte, inside code page 1251 text.
TEST(NotAValidIntegerMessageTest, QuotesTheText) {
  EXPECT_EQ(NotAValidIntegerMessage(Cp1251String("-----")),
            Cp1251String("'-----' is not a valid integer value"));
  EXPECT_EQ(NotAValidIntegerMessage(Cp1251("час")), Cp1251("'час' is not a valid integer value"));
}

}  // namespace
}  // namespace pelicon::text
