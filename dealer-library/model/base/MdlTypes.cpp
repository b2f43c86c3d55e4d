/*
 * Compares commission and scale-rate records by value through the tolerance helpers, so that
 * amounts differing only by a tiny rounding error count as equal.
 */
#include "MdlTypes.h"

#include "Tolerance.h"

bool operator==(const MDL_ScaleCommExParams& a, const MDL_ScaleCommExParams& b)
{
    return DL::MIsEqual(a.minValue, b.minValue) && DL::MIsEqual(a.maxValue, b.maxValue) &&
           DL::MIsEqual(a.minTurnover, b.minTurnover);
}

bool operator<(const MDL_ScaleRate& a, const MDL_ScaleRate& b)
{
    return DL::MIsLT(a.volume, b.volume) || DL::MIsLT(a.rate, b.rate);
}

bool operator==(const MDL_ArrayOfScaleRates& a, const MDL_ArrayOfScaleRates& b)
{
    if (a.count != b.count)
    {
        return false;
    }
    // The counts match here, but a null items pointer equals only another null, so the loop below
    // never reads through null.
    if (a.items == nullptr || b.items == nullptr)
    {
        return a.items == b.items;
    }
    for (uint64_t i = 0; i < a.count; ++i)
    {
        if (!DL::MIsEqual(a.items[i].rate, b.items[i].rate) || !DL::MIsEqual(a.items[i].volume, b.items[i].volume))
        {
            return false;
        }
    }
    return true;
}
