#include <functional>

#include "SectionFixture.h"
#include "model/ClientIndex.h"
#include "model/MarginSections.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class MarginSectionsTest : public SectionTest
{
};

// One line of a margin section read into a fresh record of limit kind 0.
struct KeyCase
{
    const char* line;
    std::function<double(const TDEClientMargin&)> field;
    double expected;
};

TEST_F(MarginSectionsTest, SettingsByKeyAsATable)
{
    const auto rstr = [](const TDEClientMargin& m) { return m.RstrNMBuy; };
    const auto gross = [](const TDEClientMargin& m) { return m.GrossLimit; };
    const auto curr = [](const TDEClientMargin& m) { return m.CurrPricePercent; };
    const auto discounts = [](const TDEClientMargin& m) { return m.UseSecurityDiscounts; };
    const auto netting = [](const TDEClientMargin& m) { return m.MDPlusDefaultNettingType; };
    for (const KeyCase& c : {KeyCase{"RstrNMBuy=-1", rstr, 2}, KeyCase{"RstrNMBuy=0", rstr, 0},
                             KeyCase{"RstrNMBuy=5", rstr, 2}, KeyCase{"RstrNMBuy=x", rstr, 2},
                             KeyCase{"GrossLimit=-2", gross, -1}, KeyCase{"GrossLimit=0", gross, 0},
                             KeyCase{"GrossLimit=7", gross, 7}, KeyCase{"UseSecurityDiscounts=7", discounts, 2},
                             KeyCase{"UseSecurityDiscounts=1", discounts, 1},
                             KeyCase{"UseSecurityDiscounts=-3", discounts, 2},
                             KeyCase{"CurrPricePercent=-300", curr, -500}, KeyCase{"CurrPricePercent=-50", curr, -1},
                             KeyCase{"CurrPricePercent=-200", curr, -200}, KeyCase{"CurrPricePercent=5", curr, 5},
                             KeyCase{"MDPlusDefaultNettingType=-7", netting, -7}})
    {
        auto ini = IniOf({"[clC1_margin]", c.line});
        std::unique_ptr<TDEClientMargin> margin(NewClientMargin("C1", 0));
        ReadMarginSettingsByKey(*margin, "clC1_margin", *ini, true);
        EXPECT_DOUBLE_EQ(c.field(*margin), c.expected) << c.line;
    }
}

TEST_F(MarginSectionsTest, ALimitKindRecordKeepsItsBasesValuesAndSkipsBaseKeys)
{
    auto ini = IniOf({"[clC1_margin_limitkind_3]", "RstrNMBuy=5", "CalcNegDeal=1", "UseGlobalSets=1",
                      "NegDealClasses=A", "PrevPricePercent=2.5", "ClassesWithT0WritingOff=b, A,a"});
    TDEClientMargin base;
    base.RstrNMBuy = 1;
    std::unique_ptr<TDEClientMargin> kind(NewClientMargin("C1", 3));
    CopyMarginKindSettings(base, *kind);
    ReadMarginSettingsByKey(*kind, "clC1_margin_limitkind_3", *ini, false);
    EXPECT_EQ(kind->RstrNMBuy, 1);
    EXPECT_EQ(kind->CalcNegDeal, -1);
    EXPECT_FALSE(kind->UseGlobalSets);
    EXPECT_TRUE(kind->NegDealClassesAbsent);
    EXPECT_DOUBLE_EQ(kind->PrevPricePercent, 2.5);
    EXPECT_EQ(Lines(kind->ClassesWithT0WritingOff), "A|b");
}

TEST_F(MarginSectionsTest, AnEmptyNegDealClassesClearsTheAbsentMark)
{
    auto ini = IniOf({"[m]", "NegDealClasses=", "Clients=c2, c1", "IncludeClientsWithLeverage=x"});
    TDEClientMargin margin;
    ReadMarginSettingsByKey(margin, "m", *ini, true);
    EXPECT_FALSE(margin.NegDealClassesAbsent);
    EXPECT_EQ(margin.NegDealClasses.Count(), 0);
    EXPECT_EQ(Lines(margin.Clients), "c1|c2");
    EXPECT_TRUE(margin.HasIncludeClientsWithLeverage);
}

TEST_F(MarginSectionsTest, PrefixedLines)
{
    auto ini = IniOf({"[m]", "instrumentswithoutcurrencyrisk_SBER = TQBR, TQTF", "DiscountsTypeByClasses_TQBR=2",
                      "Other=1"});
    TOwnedList<TAllowedSecurity> securities;
    ReadPrefixedSecurityLines("m", "InstrumentsWithoutCurrencyRisk_", securities, *ini);
    ASSERT_EQ(RecordCount(securities), 1);
    EXPECT_EQ(securities[0]->classCode, "SBER");
    EXPECT_EQ(securities[0]->list, "TQBR, TQTF");
    TOwnedList<TTwoStringsItem> tags;
    ReadPrefixedTagLines("m", "DiscountsTypeByClasses_", tags, *ini);
    ASSERT_EQ(RecordCount(tags), 1);
    EXPECT_EQ(tags[0]->key, "TQBR");
    EXPECT_EQ(tags[0]->value, "2");
    EXPECT_EQ(Reports(), "");
}

} // namespace
} // namespace scrivel::testing
