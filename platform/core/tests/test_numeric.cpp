/*
 * Checks the numeric helpers the game relies on. Round rounds halves to even and throws EGameError
 * outside int range or on NaN and infinity. AddInt, SubInt and MulInt throw on 32-bit overflow,
 * and StrToInt accepts only an optional sign followed by ASCII digits. IntToStr and Format produce
 * printf-style text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

TEST(Round, HalfToEven) {
    EXPECT_EQ(Round(0.5), 0);
    EXPECT_EQ(Round(1.5), 2);
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-0.5), 0);
    EXPECT_EQ(Round(-1.5), -2);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.4999999), 2);
    EXPECT_EQ(Round(2.5000001), 3);
    EXPECT_EQ(Round(-2.5000001), -3);
    EXPECT_EQ(Round(7.0), 7);
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it gives exactly 1.0 in
    // double arithmetic.
    EXPECT_EQ(Round(0.49999999999999994), 0);  // std::round(x + 0.5) tricks get this wrong
}

TEST(Round, Limits) {
    EXPECT_EQ(Round(2147483647.0), 2147483647);
    EXPECT_EQ(Round(2147483647.4), 2147483647);
    EXPECT_THROW(Round(2147483647.5), EGameError);  // would round to 2^31
    EXPECT_EQ(Round(-2147483648.0), std::numeric_limits<int>::min());
    // -2147483648.5 lies halfway between -2^31 and -2^31-1; the even one, -2^31, still fits in an
    // int.
    EXPECT_EQ(Round(-2147483648.5), std::numeric_limits<int>::min());  // half to even
    EXPECT_THROW(Round(-2147483648.6), EGameError);
    EXPECT_THROW(Round(1e300), EGameError);
    EXPECT_THROW(Round(std::nan("")), EGameError);
    EXPECT_THROW(Round(std::numeric_limits<double>::infinity()), EGameError);
}

TEST(CheckedInt, Overflow) {
    const std::int32_t mx = std::numeric_limits<std::int32_t>::max(), mn = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(AddInt(2, 3), 5);
    EXPECT_EQ(AddInt(mx, mn), -1);
    EXPECT_THROW(AddInt(mx, 1), EGameError);
    EXPECT_THROW(AddInt(mn, -1), EGameError);
    EXPECT_EQ(SubInt(5, 7), -2);
    EXPECT_THROW(SubInt(mn, 1), EGameError);
    // 0 minus INT_MIN would be 2^31, one past the largest int.
    EXPECT_THROW(SubInt(0, mn), EGameError);
    // -46341 * 46340 = -2147441940 still fits, while 46341 squared is 2147488281, just above
    // INT_MAX.
    EXPECT_EQ(MulInt(-46341, 46340), -2147441940);
    EXPECT_THROW(MulInt(46341, 46341), EGameError);
    EXPECT_THROW(MulInt(mn, -1), EGameError);
    EXPECT_EQ(MulInt(mn, 1), mn);
}

TEST(StrToInt, Strict) {
    EXPECT_EQ(StrToInt("0"), 0);
    EXPECT_EQ(StrToInt("-12"), -12);
    EXPECT_EQ(StrToInt("+12"), 12);
    EXPECT_EQ(StrToInt("007"), 7);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
    for (const char* bad :
         {"", " ", "+", "-", " 1", "1 ", "1a", "0x10", "$10", "1.0", "2147483648", "-2147483649", "--1", "+-1", "１"}) {
        EXPECT_FALSE(TryStrToInt(bad).has_value()) << bad;
        EXPECT_THROW(StrToInt(bad), EGameError) << bad;
    }
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EGameError& e) {
        EXPECT_STREQ(e.what(), "「abc」は整数ではありません");
    }
}

TEST(StrToInt64, Range) {
    EXPECT_EQ(TryStrToInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TryStrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(TryStrToInt64("9223372036854775808").has_value());
    EXPECT_FALSE(TryStrToInt64("-9223372036854775809").has_value());
    // This value is above the 32-bit range yet well inside the 64-bit one.
    EXPECT_EQ(TryStrToInt64("2147483648000"), 2147483648000LL);
}

TEST(Format, ZeroPadded) {
    EXPECT_EQ(IntToStr(-45), "-45");
    EXPECT_EQ(IntToStr(1234567890123LL), "1234567890123");
    EXPECT_EQ(Format("%.2d", 5), "05");
    EXPECT_EQ(Format("%.2d", 123), "123");
    EXPECT_EQ(Format("%.3d", 7), "007");
    // The precision pads digits only: the minus sign goes before the zeros and does not count
    // toward the three digits.
    EXPECT_EQ(Format("%.3d", -7), "-007");
    EXPECT_EQ(Format("%.6d", 4200), "004200");
    EXPECT_EQ(Format("%.6d", 0), "000000");
    EXPECT_EQ(Format("%s-%d", "ab", 3), "ab-3");
    std::string longText(5000, 'x');
    // A 5000-character argument must come back whole, so the output length has no small cap.
    EXPECT_EQ(Format("%s", longText.c_str()), longText);
}
