/*
 * Checks the readers that turn chart text into int, double and float values. Each answers with an
 * optional that is empty when the text is refused, so bad input shows as a missing value and not
 * as an exception. The cases cover accepted spellings, the limits of each type, and digit strings
 * far longer than a usual number.
 */
#include "content/chart/chart_literal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace zv {
namespace {

struct IntegerCase {
    std::string text;
    std::optional<int> value;
};

TEST(ChartLiteral, IntegersAreWholeValuesOfThirtyTwoBits) {
    // An exponent is fine while the value stays whole: "50e-1" is 5, but "5e-1" is 0.5 and gives
    // nothing. Literals are split after \xA4 because the hex escape would otherwise swallow the
    // digit 5.
    const IntegerCase cases[] = {
        {"5", 5},           {"5.00", 5},        {"5.", 5},          {"5e2", 500},         {"1.5e1", 15},
        {"(5)", -5},        {"5-", -5},         {"-5", -5},         {"+5", 5},            {"\xC2\xA4" "5", 5},
        {"5\xC2\xA4", 5},   {"-\xC2\xA4" "5", -5}, {"0e999999999", 0}, {"-0", 0},         {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"5.5", std::nullopt}, {"2147483648", std::nullopt}, {"1e10", std::nullopt}, {"", std::nullopt},
        {".", std::nullopt},   {"e5", std::nullopt},         {"5e", std::nullopt},   {"--5", std::nullopt},
        {"-5-", std::nullopt}, {"(-5)", std::nullopt},       {"0x10", std::nullopt}, {"5e-1", std::nullopt},
        {"50e-1", 5},          {"1e99999999999999999999", std::nullopt},
    };
    for (const IntegerCase& c : cases) EXPECT_EQ(ReadIntegerLiteral(c.text), c.value) << c.text;
}

TEST(ChartLiteral, NumbersRefuseInfinityNotANumberAndOverflow) {
    for (const char* text : {"Infinity", "-Infinity", "NaN", "\xE2\x88\x9E", "1e309", "-1e400", "inf", "nan"}) {
        EXPECT_FALSE(ReadDoubleLiteral(text)) << text;
    }
    // 1e39 fits a double but not a float, whose largest value is about 3.4028e38.
    for (const char* text : {"3.5e38", "1e39", "-1e39", "Infinity"}) EXPECT_FALSE(ReadFloatLiteral(text)) << text;
    EXPECT_EQ(ReadFloatLiteral("3.4e38"), 3.4e38f);
    EXPECT_EQ(ReadDoubleLiteral("1e308"), 1e308);
}

TEST(ChartLiteral, NumbersReadTheGeneralSyntax) {
    EXPECT_EQ(ReadDoubleLiteral("0.12"), 0.12);
    EXPECT_EQ(ReadDoubleLiteral(".5"), 0.5);
    EXPECT_EQ(ReadDoubleLiteral("(2.5)"), -2.5);
    EXPECT_EQ(ReadDoubleLiteral("2.5-"), -2.5);
    EXPECT_EQ(ReadDoubleLiteral("1E-3"), 0.001);
    EXPECT_EQ(ReadDoubleLiteral("0.0050"), 0.005);
    EXPECT_EQ(ReadDoubleLiteral("1e-500"), 0.0);  // too small for the type: the nearest value
    EXPECT_EQ(ReadFloatLiteral("9.002"), 9.002f);
    EXPECT_EQ(ReadFloatLiteral("0.1"), 0.1f);  // rounded once, straight to single precision
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(*ReadDoubleLiteral("-0")));
    EXPECT_FALSE(ReadDoubleLiteral("1.2.3"));
    EXPECT_FALSE(ReadDoubleLiteral("1,5"));
}

TEST(ChartLiteral, LongDigitStringsRead) {
    // Padding must not count against the range, yet 1 followed by these zeros is 1e100000 and
    // overflows.
    const std::string zeros(100000, '0');
    EXPECT_EQ(ReadDoubleLiteral("0." + zeros + "1"), 0.0);
    EXPECT_EQ(ReadIntegerLiteral(zeros + "7"), 7);
    EXPECT_EQ(ReadIntegerLiteral("7." + zeros), 7);
    EXPECT_FALSE(ReadDoubleLiteral("1" + zeros));
}

}  // namespace
}  // namespace zv
