// A quantity of securities: a double with the quantity scale (the decimals
// in which the exchange states quantities of the instrument). Comparisons
// use a fixed tolerance of 1e-9; arithmetic is plain double arithmetic.
#pragma once

#include <cstdint>

class MDepoCount
{
public:
    MDepoCount();
    MDepoCount(double value);
    MDepoCount(long scaled, short scale);

    double asDouble() const { return m_value; }
    // value * 10^scale truncated towards zero (within 1e-7 of an integer
    // counts as it), saturated to the signed 64-bit range.
    int64_t GetScaled(short scale) const;
    int64_t asInt64() const { return GetScaled(m_qtyScale); }
    void SetQtyScale(short scale) { m_qtyScale = scale; }
    short GetQtyScale() const { return m_qtyScale; }

    MDepoCount& operator+=(const MDepoCount& other);
    MDepoCount& operator-=(const MDepoCount& other);
    MDepoCount& operator*=(const MDepoCount& other);
    // Keeps the scale, so the negated quantity turns back into the same
    // scaled integer with the other sign.
    MDepoCount operator-() const;

    bool isZero() const;
    bool isLTZero() const;
    bool isLEZero() const;
    bool isGTZero() const;
    bool isGEZero() const;

    static MDepoCount Abs(const MDepoCount& x);
    MDepoCount Abs() const { return Abs(*this); }
    static MDepoCount Max(const MDepoCount& a, const MDepoCount& b);
    static MDepoCount Max(const MDepoCount& a, const MDepoCount& b, const MDepoCount& c);
    static MDepoCount Max(const MDepoCount& a, const MDepoCount& b, const MDepoCount& c, const MDepoCount& d);
    static MDepoCount Min(const MDepoCount& a, const MDepoCount& b);
    static MDepoCount Positive(const MDepoCount& x);
    MDepoCount Positive() const { return Positive(*this); }
    static MDepoCount Negative(const MDepoCount& x);
    MDepoCount Negative() const { return Negative(*this); }

    // Overwrite this quantity (scale 0) and return it.
    MDepoCount& Trunc(double x, int decimals);
    MDepoCount& RoundUp(double x, int decimals);

private:
    double m_value;
    short m_qtyScale;
};

MDepoCount operator+(const MDepoCount& a, const MDepoCount& b);
MDepoCount operator-(const MDepoCount& a, const MDepoCount& b);
MDepoCount operator*(const MDepoCount& a, const MDepoCount& b);
bool operator==(const MDepoCount& a, const MDepoCount& b);
bool operator!=(const MDepoCount& a, const MDepoCount& b);
bool operator<(const MDepoCount& a, const MDepoCount& b);
bool operator>(const MDepoCount& a, const MDepoCount& b);
bool operator<=(const MDepoCount& a, const MDepoCount& b);
bool operator>=(const MDepoCount& a, const MDepoCount& b);

extern const MDepoCount MDepoCount_ZERO;
extern const MDepoCount MDepoCount_MINUS1;
