/*
 * Checks how volume brackets are added to a TVolumeBasedCommission, how a volume and side select
 * an entry, and how that entry becomes a commission. AddSetting fills the table that the lookups,
 * the filtered lists, the maximum calculation and the text output read. An entry is identified by
 * its volume threshold together with its side, and the class names are kept as a separate sorted
 * set.
 */
#include <gtest/gtest.h>

#include "VolumeBasedCommission.h"

using namespace DL;

TEST(VolumeBasedCommission, AddSettingResults)
{
    TVolumeBasedCommission setting({"B", "A"});
    EXPECT_EQ(setting.GetFirstClass(), "A");
    // Results are 0 for an accepted entry, 3 for an invalid argument and 16 for a volume and side
    // already present. A threshold of -5e-8 is close enough to zero to be accepted.
    EXPECT_EQ(setting.AddSetting(-1, esBoth, ectFixed, 0.1, 0), 3);
    EXPECT_EQ(setting.AddSetting(-5e-8, esBoth, ectFixed, 0.1, 0), 0);
    EXPECT_EQ(setting.AddSetting(1000, esUndefined, ectFixed, 0.1, 0), 3);
    EXPECT_EQ(setting.AddSetting(1000, esBuy, ectUndefined, 0.1, 0), 3);
    EXPECT_EQ(setting.AddSetting(1000, esBuy, ectFixed, 0.1, 0), 0);
    // The rejected duplicate leaves the first rate in place, so the buy lookup below still returns
    // 0.1.
    EXPECT_EQ(setting.AddSetting(1000, esBuy, ectFixed, 0.2, 0), 16);
    // An esBoth entry may share a volume with a buy entry. The exact side wins, and sell, having
    // no entry of its own, falls back to 0.3.
    EXPECT_EQ(setting.AddSetting(1000, esBoth, ectFixed, 0.3, 0), 0);
    EXPECT_DOUBLE_EQ(setting.GetEffectiveTypeAndRate(1000, esBuy).rate, 0.1);
    EXPECT_DOUBLE_EQ(setting.GetEffectiveTypeAndRate(1000, esSell).rate, 0.3);
}

TEST(VolumeBasedCommission, EffectiveEntryByVolume)
{
    TVolumeBasedCommission setting;
    setting.AddSetting(0, esBoth, ectFixed, 0.1, 0);
    setting.AddSetting(1000, esBoth, ectFixed, 0.05, 0);
    // Thresholds are inclusive and compared with a tolerance, so 1000 - 5e-8 already reaches the
    // second bracket, while 999.9 stays in the first.
    const std::pair<double, double> cases[] = {{1000 - 5e-8, 0.05}, {999.9, 0.1}, {1000, 0.05}};
    for (const auto& [volume, rate] : cases)
    {
        EXPECT_DOUBLE_EQ(setting.GetEffectiveTypeAndRate(volume, esBoth).rate, rate) << volume;
    }
    TVolumeBasedCommission sided;
    sided.AddSetting(0, esBuy, ectFixed, 0.2, 0);
    sided.AddSetting(1000, esSell, ectFixed, 0.3, 0);
    // The higher bracket is for sell only, so a buy of 5000 drops back to the buy entry at 0.
    EXPECT_DOUBLE_EQ(sided.GetEffectiveTypeAndRate(5000, esBuy).rate, 0.2);
    const TypeAndRate none = TVolumeBasedCommission().GetEffectiveTypeAndRate(5, esBuy);
    EXPECT_EQ(none.commType, ectUndefined);
    // Asking for esBoth does not pick up entries made for one side.
    EXPECT_EQ(sided.GetEffectiveTypeAndRate(5000, esBoth).commType, ectUndefined);
}

TEST(VolumeBasedCommission, CommissionByType)
{
    // The rate is a percentage: 1000 * 0.5 / 100 = 5. TRADE_MAX takes the larger of that and the
    // second number, TRADE_MIN the smaller. The second number is scaled by the digits, so with 2
    // digits 10 becomes 1000 and wins over 5.
    const struct
    {
        ECommType type;
        int16_t digits;
        double expected;
    } cases[] = {{ectFixed, 0, 5}, {ectTradeMax, 0, 10}, {ectTradeMin, 0, 5}, {ectTradeMax, 2, 1000}};
    for (const auto& c : cases)
    {
        TypeAndRate entry;
        entry.Set(c.type, 0.5, 10);
        EXPECT_DOUBLE_EQ(TVolumeBasedCommission::CalcCommByType(1000, c.digits, entry), c.expected);
    }
}

TEST(VolumeBasedCommission, MaxCommissionOverBrackets)
{
    TVolumeBasedCommission setting;
    setting.AddSetting(0, esBoth, ectFixed, 0.1, 0);
    setting.AddSetting(10, esBoth, ectFixed, 0.05, 0);
    // With 2 digits the threshold 10 becomes 1000. The last volume below it, 999, costs 0.999 at
    // 0.1 percent, more than the 0.75 that 1500 costs at 0.05 percent.
    EXPECT_DOUBLE_EQ(setting.CalcMaxCommValue(1500, esBoth, 2), 0.999);
    EXPECT_DOUBLE_EQ(setting.CalcMaxCommValue(2000, esBoth, 2), 0.999);
    TVolumeBasedCommission single;
    single.AddSetting(10, esBoth, ectFixed, 0.05, 0);
    // The only bracket starts at 10, scaled to 1000, so 500 reaches no bracket and the result is
    // 0.
    EXPECT_DOUBLE_EQ(single.CalcMaxCommValue(500, esBoth, 2), 0);
    EXPECT_DOUBLE_EQ(TVolumeBasedCommission().CalcMaxCommValue(500, esBoth, 2), 0);
}

TEST(VolumeBasedCommission, FilteredRatesList)
{
    TVolumeBasedCommission setting;
    setting.AddSetting(1000, esBoth, ectFixed, 0.1, 0);
    setting.AddSetting(1000.0005, esBoth, ectFixed, 0.2, 0);
    setting.AddSetting(1000.0005, esBuy, ectFixed, 0.3, 0);
    TVolumeBasedCommission::TRatesList both;
    // To 2 decimals, 1000.0005 and 1000 are the same threshold, so one entry remains, under the
    // lower key.
    setting.GetFilteredRatesList(esBoth, 2, both);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_DOUBLE_EQ(both.begin()->first, 1000);
    TVolumeBasedCommission::TRatesList buy;
    setting.GetFilteredRatesList(esBuy, 2, buy);
    EXPECT_EQ(buy.size(), 2u);
}

TEST(VolumeBasedCommission, ListsAndTexts)
{
    TVolumeBasedCommission setting;
    setting.AddSetting(1000, esSell, ectTradeMax, 0.5, 10);
    setting.AddSetting(1000, esBoth, ectFixed, 0.1, 0);
    setting.AddSetting(50000, esBoth, ectTradeMin, 0.2, 3);
    const auto all = setting.GetAllSettings();
    ASSERT_EQ(all.size(), 3u);
    // Entries come ordered by volume and then side, with esBoth ahead of sell although it was
    // added later.
    EXPECT_EQ(all[0].side, esBoth);
    EXPECT_EQ(all[1].side, esSell);
    // The side part is left out for esBoth, and the two numbers after the equals sign are the rate
    // and the second value.
    const std::set<std::string> expected = {
        "1000_SIDE_S_TYPE_TRADE_MAX=0.5,10",
        "1000_TYPE_FIXED=0.1,0",
        "50000_TYPE_TRADE_MIN=0.2,3",
    };
    EXPECT_EQ(setting.GetAllStrings(), expected);
    TVolumeBasedCommission big;
    big.AddSetting(1000000, esBoth, ectFixed, 1, 0);
    big.AddSetting(50000, esBoth, ectFixed, 1, 0);
    // The strings sort as text, not by volume, so "1000000" comes before "50000". Large volumes
    // are written out in full, without an exponent.
    EXPECT_EQ(*big.GetAllStrings().begin(), "1000000_TYPE_FIXED=1,0");

    MDL_VolumeBasedCommissionRates record{};
    CopyToMDL_SomeStruct(all[1], record);
    EXPECT_EQ(record.side, MDL_SIDE_SELL);
    EXPECT_EQ(record.commissionType, MDL_COMM_TRADE_MAX);
    VolumeAndSideToTypeAndRate back;
    // Copying out to the plain record and back must lose nothing, including the side and type,
    // which use different enumerations in the two structures.
    CopyFromMDL_SomeStruct(record, back);
    EXPECT_EQ(back, all[1]);
}

TEST(VolumeBasedCommission, ClassList)
{
    TVolumeBasedCommission setting({"A"});
    // A list containing "<ALL>" leaves the existing classes as they were; "Z" is not added either.
    setting.Set({"<ALL>", "Z"});
    EXPECT_EQ(setting.GetClasses(), std::set<std::string>{"A"});
    EXPECT_FALSE(setting.AddClass("A"));
    EXPECT_TRUE(setting.AddClass("0"));
    // The first class is the smallest in sort order, not the oldest, so adding "0" displaces "A".
    EXPECT_EQ(setting.GetFirstClass(), "0");
    EXPECT_TRUE(setting.RemoveClass("0"));
    EXPECT_EQ(setting.GetFirstClass(), "A");
    EXPECT_TRUE(setting.RemoveClass("A"));
    // With no classes left the result is empty text, and removing an absent class reports false.
    EXPECT_EQ(setting.GetFirstClass(), "");
    EXPECT_FALSE(setting.RemoveClass("A"));
}
