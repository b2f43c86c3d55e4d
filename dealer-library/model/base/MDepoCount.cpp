/*
 * Implements a quantity held as a double, together with the scale it was built from. Comparisons
 * and sign tests go through nearlyEqual, so small rounding differences do not decide them, and
 * Max, Min, Abs, Positive and Negative build on those tests. Arithmetic works on the raw doubles
 * and keeps the left operand's scale. GetScaled converts back to an integer at whatever scale the
 * caller names.
 */
#include "MDepoCount.h"

#include <limits>

#include "Rounding.h"
#include "Tolerance.h"

namespace
{
constexpr double QTY_TOLERANCE = 0.000000001;
// The largest int64_t, 2^63 - 1, has no exact double, so the range is checked against 2^63 itself.
constexpr double TWO_POW_63 = 9.223372036854776e18;

bool nearlyEqual(double a, double b)
{
    return DL::MIsEqual(a, b, QTY_TOLERANCE);
}
} // namespace

const MDepoCount MDepoCount_ZERO(0.0);
const MDepoCount MDepoCount_MINUS1(-1.0);

MDepoCount::MDepoCount() : m_value(0.0), m_qtyScale(0)
{
}

MDepoCount::MDepoCount(double value) : m_value(value), m_qtyScale(0)
{
}

MDepoCount::MDepoCount(long scaled, short scale) : m_value(DL::ConvertFromScaledQty(scaled, scale)), m_qtyScale(scale)
{
}

int64_t MDepoCount::GetScaled(short scale) const
{
    const double v = m_value * DL::pow10(scale);
    // Only NaN differs from itself. It would fail each range test below and reach the cast, whose
    // result would be undefined.
    if (v != v)
    {
        return 0;
    }
    if (v > TWO_POW_63)
    {
        return std::numeric_limits<int64_t>::max();
    }
    // -2^63 is itself a valid int64_t, so it passes this test and is converted normally.
    if (v < -TWO_POW_63)
    {
        return std::numeric_limits<int64_t>::min();
    }
    const double truncated = DL::MTrunc(v);
    // 2^63 itself does not fit; it is the top of the range.
    if (truncated >= TWO_POW_63)
    {
        return std::numeric_limits<int64_t>::max();
    }
    return static_cast<int64_t>(truncated);
}

// Only the value changes; this object's m_qtyScale stays, whatever scale other has. The same holds
// for -= and *=.
MDepoCount& MDepoCount::operator+=(const MDepoCount& other)
{
    m_value += other.m_value;
    return *this;
}

MDepoCount& MDepoCount::operator-=(const MDepoCount& other)
{
    m_value -= other.m_value;
    return *this;
}

MDepoCount& MDepoCount::operator*=(const MDepoCount& other)
{
    m_value *= other.m_value;
    return *this;
}

MDepoCount MDepoCount::operator-() const
{
    MDepoCount negated(*this);
    negated.m_value = -m_value;
    return negated;
}

bool MDepoCount::isZero() const
{
    return nearlyEqual(m_value, 0.0);
}

// A value that isZero accepts is neither below nor above zero, whatever its sign, while isLEZero
// and isGEZero both accept it.
bool MDepoCount::isLTZero() const
{
    return !isZero() && m_value < 0;
}

bool MDepoCount::isLEZero() const
{
    return isZero() || m_value < 0;
}

bool MDepoCount::isGTZero() const
{
    return !isZero() && m_value > 0;
}

bool MDepoCount::isGEZero() const
{
    return isZero() || m_value > 0;
}

MDepoCount MDepoCount::Abs(const MDepoCount& x)
{
    // A tiny negative value that counts as zero comes back unchanged, sign included.
    return x.isGEZero() ? x : -x;
}

MDepoCount MDepoCount::Max(const MDepoCount& a, const MDepoCount& b)
{
    // For two counts that compare equal, Max returns a and Min returns b, so the raw value and
    // scale of the result depend on the argument order.
    return a >= b ? a : b;
}

MDepoCount MDepoCount::Max(const MDepoCount& a, const MDepoCount& b, const MDepoCount& c)
{
    return Max(Max(a, b), c);
}

MDepoCount MDepoCount::Max(const MDepoCount& a, const MDepoCount& b, const MDepoCount& c, const MDepoCount& d)
{
    return Max(Max(a, b), Max(c, d));
}

MDepoCount MDepoCount::Min(const MDepoCount& a, const MDepoCount& b)
{
    return a < b ? a : b;
}

MDepoCount MDepoCount::Positive(const MDepoCount& x)
{
    return x.isGEZero() ? x : MDepoCount_ZERO;
}

MDepoCount MDepoCount::Negative(const MDepoCount& x)
{
    // A value counted as zero becomes exactly MDepoCount_ZERO here, whereas Positive hands it back
    // as it is.
    return x.isLTZero() ? x : MDepoCount_ZERO;
}

// Replaces the value held with the rounded x; the former value plays no part. The scale goes back
// to 0 because the new value no longer comes from a scaled integer. RoundUp does the same.
MDepoCount& MDepoCount::Trunc(double x, int decimals)
{
    m_value = DL::RoundDoubleDown(x, decimals);
    m_qtyScale = 0;
    return *this;
}

MDepoCount& MDepoCount::RoundUp(double x, int decimals)
{
    m_value = DL::RoundDoubleUp(x, decimals);
    m_qtyScale = 0;
    return *this;
}

MDepoCount operator+(const MDepoCount& a, const MDepoCount& b)
{
    // The result starts as a copy of a, so it carries a's scale and neither operand changes.
    MDepoCount result(a);
    return result += b;
}

MDepoCount operator-(const MDepoCount& a, const MDepoCount& b)
{
    MDepoCount result(a);
    return result -= b;
}

MDepoCount operator*(const MDepoCount& a, const MDepoCount& b)
{
    MDepoCount result(a);
    return result *= b;
}

bool operator==(const MDepoCount& a, const MDepoCount& b)
{
    return nearlyEqual(a.asDouble(), b.asDouble());
}

bool operator!=(const MDepoCount& a, const MDepoCount& b)
{
    return !(a == b);
}

bool operator<(const MDepoCount& a, const MDepoCount& b)
{
    // Equality is tested first: counts that == accepts are never less or greater, even if their
    // doubles differ. The <= and >= operators accept such a pair for the same reason.
    return a != b && a.asDouble() < b.asDouble();
}

bool operator>(const MDepoCount& a, const MDepoCount& b)
{
    return a != b && a.asDouble() > b.asDouble();
}

bool operator<=(const MDepoCount& a, const MDepoCount& b)
{
    return a == b || a.asDouble() < b.asDouble();
}

bool operator>=(const MDepoCount& a, const MDepoCount& b)
{
    return a == b || a.asDouble() > b.asDouble();
}
