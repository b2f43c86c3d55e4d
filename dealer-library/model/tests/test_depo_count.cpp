/*
 * Checks a quantity that carries a double together with a decimal scale. Comparisons work with a
 * tolerance, so the sign tests, Positive, Negative, Max and Min follow it too, and each result
 * must carry the scale of the right operand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "MDepoCount.h"

TEST(MDepoCount, ScaledQuantities)
{
    // 1.15 * 100 is slightly below 115 in binary, so cutting off the fraction would give 114.
    EXPECT_EQ(MDepoCount(115, 2).asInt64(), 115);
    const MDepoCount q(150, 2);
    EXPECT_DOUBLE_EQ(q.asDouble(), 1.5);
    // Negation keeps the scale, so the scaled value only changes sign.
    EXPECT_EQ((-q).asInt64(), -150);
    EXPECT_EQ(MDepoCount::Abs(-q).asInt64(), 150);
    EXPECT_EQ((-q).Abs().GetQtyScale(), 2);
    EXPECT_EQ(MDepoCount(1e19).GetScaled(0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(MDepoCount(-1e19).GetScaled(0), std::numeric_limits<int64_t>::min());
    // As a double this literal becomes 2^63, one above the largest int64_t, so it has to be
    // clamped as well.
    EXPECT_EQ(MDepoCount(9.223372036854775807e18).GetScaled(0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(MDepoCount_MINUS1.asDouble(), -1.0);
    EXPECT_EQ(MDepoCount_MINUS1.GetQtyScale(), 0);
}

TEST(MDepoCount, ToleranceComparisons)
{
    // A gap of 5e-10 counts as equal, one of 2e-9 does not.
    EXPECT_TRUE(MDepoCount(1.0) == MDepoCount(1.0000000005));
    EXPECT_FALSE(MDepoCount(1.0) == MDepoCount(1.000000002));
    EXPECT_TRUE(MDepoCount(1.0) < MDepoCount(1.000000002));
    for (double tiny : {0.0000000005, -0.0000000005})
    {
        EXPECT_TRUE(MDepoCount(tiny).isZero());
        EXPECT_FALSE(MDepoCount(tiny).isLTZero());
        EXPECT_TRUE(MDepoCount(tiny).isGEZero());
    }
    // The tiny value counts as zero: Positive hands it back unchanged, Negative replaces it with
    // 0.
    EXPECT_EQ(MDepoCount::Positive(MDepoCount(-0.0000000005)).asDouble(), -0.0000000005);
    EXPECT_EQ(MDepoCount::Negative(MDepoCount(-0.0000000005)).asDouble(), 0.0);
    EXPECT_EQ(MDepoCount::Negative(MDepoCount(-2)).asDouble(), -2.0);
}

TEST(MDepoCount, SelectionsKeepTheChosenScale)
{
    MDepoCount a(100, 2);
    MDepoCount b(1.0000000001);
    // a and b are equal within the tolerance; on such a tie Max gives the first and Min the
    // second.
    EXPECT_EQ(MDepoCount::Max(a, b).GetQtyScale(), 2);
    EXPECT_EQ(MDepoCount::Min(a, b).GetQtyScale(), 0);
    EXPECT_EQ(MDepoCount::Max(MDepoCount(1.0), MDepoCount(3.0), MDepoCount(2.0)).asDouble(), 3.0);
    EXPECT_EQ(MDepoCount::Max(MDepoCount(1.0), MDepoCount(3.0), MDepoCount(2.0), MDepoCount(4.0)).asDouble(), 4.0);
    // A sum takes the scale of its left operand.
    EXPECT_EQ((a + MDepoCount(1.0)).GetQtyScale(), 2);
    EXPECT_EQ((MDepoCount(1.0) + a).GetQtyScale(), 0);
    MDepoCount r;
    EXPECT_DOUBLE_EQ(r.Trunc(1.239, 2).asDouble(), 1.23);
    EXPECT_DOUBLE_EQ(r.RoundUp(1.231, 2).asDouble(), 1.24);
}
