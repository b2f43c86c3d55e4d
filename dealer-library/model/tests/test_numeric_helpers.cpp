/*
 * Pins down the numeric helpers for tolerant comparison, rounding, scaling between decimals and
 * integers, and the default rouble code. Most tests are tables whose helper calls run while the
 * table is built; a loop then compares each result with its expected value and names the failing
 * row. The cases gather at the edges: differences near the tolerance, products that binary
 * fractions leave just off a whole number, negative values and overflow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Rounding.h"
#include "Tolerance.h"

using namespace DL;

namespace
{
// A named outcome of a helper and the value it must have.
template <typename T>
struct Outcome
{
    const char* what;
    T actual;
    T expected;
};
} // namespace

TEST(NumericHelpers, ToleranceBandIsOpen)
{
    // A difference of exactly 1e-7 already counts as a difference, while 5e-8 counts as equal.
    // With an explicit tolerance of 0.1, 1 still passes as at least 1.05, being short by 0.05, but
    // not as at least 1.2.
    const Outcome<bool> cases[] = {
        {"MIsEqual(0, 1e-7)", MIsEqual(0.0, 1e-7), false},
        {"MIsGT(1e-7, 0)", MIsGT(1e-7, 0.0), true},
        {"MIsGTZero(5e-8)", MIsGTZero(5e-8), false},
        {"MIsGEZero(-5e-8)", MIsGEZero(-5e-8), true},
        {"MIsLTZero(-1e-7)", MIsLTZero(-1e-7), true},
        {"MIsGE(1, 1.05, 0.1)", MIsGE(1.0, 1.05, 0.1), true},
        {"MIsGE(1, 1.2, 0.1)", MIsGE(1.0, 1.2, 0.1), false},
        {"MIsGTZero(0.05, 0.1)", MIsGTZero(0.05, 0.1), false},
        {"MIsLEZero(0.05, 0.1)", MIsLEZero(0.05, 0.1), true},
        {"leverage 2 vs 2.0005", MIsLT(2.0, 2.0005, 0.001), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
}

TEST(NumericHelpers, ChoiceRoundingAndScaling)
{
    // Down means towards zero and up away from it: -1.239 gives -1.23 and -1.231 gives -1.24.
    // Values a hair off a step snap to it first. For example, 0.29 * 100 is slightly below 29 in
    // binary, and bare truncation would give 0.28; likewise 1.2300000001 rounds up to 1.23, not
    // 1.24.
    const Outcome<double> cases[] = {
        {"Max tie", Max(1.0, 1.00000005, 1e-7), 1.00000005},
        {"Min tie", Min(1.00000005, 1.0, 1e-7), 1.0},
        {"Max", Max(2.0, 1.0, 1e-7), 2.0},
        {"Min", Min(2.0, 1.0, 1e-7), 1.0},
        {"MCorrectIfZero", MCorrectIfZero(5e-8), 0.0},
        {"MCorrectIfZero tol", MCorrectIfZero(0.05, 0.1), 0.0},
        {"MCorrectIfZero kept", MCorrectIfZero(0.2, 0.1), 0.2},
        {"pow10(-3)", pow10(-3), 0.001},
        {"pow10(11)", pow10(11), 1e11},
        {"RoundDoubleDown(2.9999999999, 0)", RoundDoubleDown(2.9999999999, 0), 3},
        {"RoundDoubleDown(1.23456, 2)", RoundDoubleDown(1.23456, 2), 1.23},
        {"RoundDoubleDown(-1.239, 2)", RoundDoubleDown(-1.239, 2), -1.23},
        {"RoundDoubleDown(1.005, 2)", RoundDoubleDown(1.005, 2), 1.0},
        {"RoundDoubleDown(0.29, 2)", RoundDoubleDown(0.29, 2), 0.29},
        {"RoundDoubleUp(1.231, 2)", RoundDoubleUp(1.231, 2), 1.24},
        {"RoundDoubleUp(1.23, 2)", RoundDoubleUp(1.23, 2), 1.23},
        {"RoundDoubleUp(1.2300000001, 2)", RoundDoubleUp(1.2300000001, 2), 1.23},
        {"RoundDoubleUp(-1.231, 2)", RoundDoubleUp(-1.231, 2), -1.24},
        {"MRound(-2.5)", MRound(-2.5), -3},
        {"ConvertFromScaledPrice(12345, 2)", ConvertFromScaledPrice(int64_t{12345}, 2), 123.45},
        {"ConvertFromScaledPrice(12345.0, 2)", ConvertFromScaledPrice(12345.0, 2), 123.45},
    };
    for (const auto& c : cases)
    {
        // Allows a few units in the last place, since the decimal results have no exact binary
        // form.
        EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
    }
    double x = -5e-8;
    MCorrectIfZeroInPlace(x, 1e-7);
    EXPECT_EQ(x, 0.0);
}

TEST(NumericHelpers, RoundingNeverGivesNegativeZero)
{
    // Inputs that would naturally end in -0.0: -0.004 * 100 is -0.4, which truncates to a negative
    // zero.
    const double zeros[] = {RoundDoubleUp(0.0, 2),    RoundDoubleUp(-0.0, 2),     RoundDoubleDown(0.0, 2),
                            RoundDoubleDown(-0.0, 0), RoundDoubleDown(-0.004, 2), RoundDoubleUp(-0.0000000001, 2)};
    for (double z : zeros)
    {
        EXPECT_EQ(z, 0.0);
        // The comparison above cannot see the sign, because -0.0 == 0.0; only the sign bit tells
        // them apart.
        EXPECT_FALSE(std::signbit(z));
    }
}

TEST(NumericHelpers, ScaledQuantities)
{
    // Quantities are cut towards zero after the snap: 12.5 gives 12, yet 0.29 at scale 2 gives 29.
    // Values beyond the range of int64_t are clamped to its ends, because converting such a double
    // directly is undefined behaviour.
    const struct
    {
        double q;
        int scale;
        int64_t expected;
    } cases[] = {
        {0.29, 2, 29}, {-0.29, 2, -29}, {1e300, 0, INT64_MAX},    {-1e300, 0, INT64_MIN},
        {12.5, 0, 12}, {0.0, 3, 0},     {1.0000001, 7, 10000001},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ConvertToScaledQty(c.q, c.scale), c.expected) << c.q << " at " << c.scale;
    }
}

TEST(NumericHelpers, DefaultRoubleCode)
{
    char field[13];
    // Filled with a visible character, so any byte the helper leaves alone shows up in the loop
    // below, which expects zeros to the end of the field.
    std::memset(field, 'x', sizeof field);
    ReplaceToDefaultRubles(field);
    EXPECT_STREQ(field, "SUR");
    for (size_t i = 3; i < sizeof field; ++i)
    {
        EXPECT_EQ(field[i], '\0') << i;
    }
    // Only the whole code is replaced; a longer code that merely begins with it is returned
    // unchanged.
    EXPECT_EQ(ReplaceRubRurToDefaultRubles("RUBX"), "RUBX");
    EXPECT_EQ(ReplaceRubRurToDefaultRubles("RUB"), "SUR");
}
