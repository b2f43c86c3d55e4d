// A row of a price-limit list as the cases write it: the code, the limit
// and the price it is counted from (-1: not set).
#pragma once

#include "model/DealerEditorTypes.h"

namespace scrivel::testing
{

inline TPriceLimitRow PriceLimitRow(const char* code, double value, int middle = -1)
{
    TPriceLimitRow row;
    row.code = code;
    row.value = value;
    row.middle = middle;
    return row;
}

} // namespace scrivel::testing
