/*
 * Checks the number texts made by StringUtil: commas between groups of three digits, no decimals,
 * and a minus sign that does not count as a digit. The cases cover the limits of the integer types
 * and the rounding of doubles.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "content/StringUtil.h"

namespace {

using tenfold::StringUtil;

TEST(StringUtilTest, WholeNumbersAreGroupedByThree) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},          {999, "999"},         {1000, "1,000"},           {200000, "200,000"},
        {-5, "-5"},        {-1000, "-1,000"},    {-999999, "-999,999"},     {1234567, "1,234,567"},
        {std::numeric_limits<int32_t>::max(), "2,147,483,647"},
        {std::numeric_limits<int32_t>::min(), "-2,147,483,648"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::SplitThousandNumber(c.value), c.text) << c.value;
    EXPECT_EQ(StringUtil::SplitThousandNumber(uint64_t{18446744073709551615u}), "18,446,744,073,709,551,615");
    // The lowest value is written as a subtraction because 9223372036854775808 does not fit a
    // signed 64-bit literal.
    EXPECT_EQ(StringUtil::SplitThousandNumber(int64_t{-9223372036854775807 - 1}), "-9,223,372,036,854,775,808");
}

// 2.5 giving "3" rules out rounding halves to even. Rounding comes before grouping, so 999.5 gains
// a comma, and -0.4 must not become "-0".
TEST(StringUtilTest, DoublesRoundHalfAwayFromZero) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.5, "3"},   {-2.5, "-3"}, {2.4999, "2"}, {0.4, "0"}, {-0.4, "0"},
        {999.5, "1,000"}, {1234.49, "1,234"}, {-1999.5, "-2,000"}, {1e12, "1,000,000,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::SplitThousandNumber(c.value), c.text) << c.value;
}

TEST(StringUtilTest, FormatIsCommaGroupsWithoutDecimals) {
    const auto& f = StringUtil::GetFormat();
    EXPECT_EQ(f.groupSeparator, ',');
    EXPECT_EQ(f.groupSize, 3);
    EXPECT_EQ(f.decimalDigits, 0);
}

}  // namespace
