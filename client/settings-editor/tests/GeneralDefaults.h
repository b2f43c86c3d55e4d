// The general values a model holds at its defaults, as a file without the
// keys leaves them: one check for the model's own defaults and for what
// the reader makes of an empty file.
#pragma once

#include <gtest/gtest.h>

#include "model/DealerEditorTypes.h"

namespace scrivel::testing
{

inline void ExpectGeneralDefaults(const TOptDealer& d)
{
    EXPECT_EQ(d.BaseCurrency, "RUB");
    EXPECT_EQ(d.CurrencyClassesWithCCYData, "IMEXDA");
    EXPECT_EQ(d.UseDiscountsType, 3);
    EXPECT_EQ(d.TS, 0.0105);
    EXPECT_EQ(d.Broker, 0.5);
    EXPECT_EQ(d.MaxSecurityAssetPercent, 100);
    EXPECT_EQ(d.ThresMarginCoeff, 100);
    EXPECT_EQ(d.MDPlusMinMarginCalcRate, 0.5);
    EXPECT_EQ(d.CurrPricePercent, -500);
    EXPECT_EQ(d.LastPricePercent, -500);
    EXPECT_EQ(d.ClearingTime, -1);
    EXPECT_EQ(d.LimitKinds, "0");
    EXPECT_EQ(d.DetailedDebugLogSize, 50);
    EXPECT_EQ(d.FloodControlOnDuplicateTransactionsInterval, 1);
}

} // namespace scrivel::testing
