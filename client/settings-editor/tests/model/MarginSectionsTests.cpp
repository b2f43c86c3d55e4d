#include <functional>

#include "SectionFixture.h"
#include "model/ClientIndex.h"
#include "model/margin/MarginSections.h"
#include "model/margin/MarginWriter.h"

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
    for (const KeyCase& c :
         {KeyCase{"RstrNMBuy=-1", rstr, 2}, KeyCase{"RstrNMBuy=0", rstr, 0}, KeyCase{"RstrNMBuy=5", rstr, 2},
          KeyCase{"RstrNMBuy=x", rstr, 2}, KeyCase{"GrossLimit=-2", gross, -1}, KeyCase{"GrossLimit=0", gross, 0},
          KeyCase{"GrossLimit=7", gross, 7}, KeyCase{"UseSecurityDiscounts=7", discounts, 2},
          KeyCase{"UseSecurityDiscounts=1", discounts, 1}, KeyCase{"UseSecurityDiscounts=-3", discounts, 2},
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
    auto ini =
        IniOf({"[m]", "instrumentswithoutcurrencyrisk_SBER = TQBR, TQTF", "DiscountsTypeByClasses_TQBR=2", "Other=1"});
    TOwnedList<TAllowedSecurity> securities;
    ReadPrefixedSecurityLines("m", "InstrumentsWithoutCurrencyRisk_", securities, *ini);
    ASSERT_EQ(RecordCount(securities), 1);
    EXPECT_EQ(securities[0]->classCode, "SBER");
    EXPECT_EQ(securities[0]->list, "TQBR, TQTF");
    TOwnedList<TBoardTag> tags;
    ReadPrefixedTagLines("m", "DiscountsTypeByClasses_", tags, *ini);
    ASSERT_EQ(RecordCount(tags), 1);
    EXPECT_EQ(tags[0]->key, "TQBR");
    EXPECT_EQ(tags[0]->value, "2");
    EXPECT_EQ(Reports(), "");
}

TEST_F(MarginSectionsTest, AssetLinesAndTheKeyedListsOfASection)
{
    auto ini =
        IniOf({"[clC1_margin]", "TQBR_ASSET=SBER,GAZP", "security_SBER_RESTSHORT=TQBR", "TQTF=LKOH",
               "security_GAZP=TQBR", "XXXX_ASSET=A", "SBER_coef=0.5", "SBER_disc=0.1,0.2", "sectoboard_C1=TQBR",
               "ClassToLimitKind_2=TQBR", "DiscountsTypeByClasses_TQBR=1", "RstrNMBuy=1", "NegativeMoneyToShort=2,TQBR",
               "BaseDiscCoeff=,0.5", "Clients=C2", "[clC1_margin_limitkind_3]", "CalcNegDeal=1", "TQBR=X"});
    TOwnedList<TDEClientMargin> list;
    ReadMarginSection(list, "C1", "clC1_margin", *ini, nullptr, 0);
    ASSERT_EQ(list.size(), 1u);
    const TDEClientMargin& base = *list[0];
    ASSERT_EQ(base.classAssets.size(), 1u);
    EXPECT_EQ(base.classAssets[0]->classCode, "TQBR");
    EXPECT_EQ(base.classAssets[0]->list, "SBER, GAZP");
    ASSERT_EQ(base.securityRestShort.size(), 1u);
    EXPECT_EQ(base.securityRestShort[0]->classCode, "SBER");
    ASSERT_EQ(base.classValues.size(), 1u);
    EXPECT_EQ(base.classValues[0]->classCode, "TQTF");
    ASSERT_EQ(base.securityValues.size(), 1u);
    EXPECT_EQ(base.weights.size(), 1u);
    EXPECT_EQ(base.discounts.size(), 1u);
    EXPECT_EQ(base.secToBoard.size(), 1u);
    EXPECT_EQ(base.classToLimitKind.size(), 1u);
    EXPECT_EQ(base.discountsTypeByClasses.size(), 1u);
    EXPECT_EQ(base.RstrNMBuy, 1);
    EXPECT_EQ(base.NegativeMoneyToShort, 2);
    EXPECT_EQ(base.NegativeMoneyToShortClasses, "TQBR");
    EXPECT_DOUBLE_EQ(base.BaseDiscCoeff2, 0.5);
    EXPECT_EQ(Lines(base.Clients), "C2");
    EXPECT_EQ(Reports(), ClassReport("XXXX_ASSET=A", "XXXX"));

    // A limit-kind record starts from its base and reads no base key.
    ReadMarginSection(list, "C1", "clC1_margin_limitkind_3", *ini, list[0].get(), 3);
    ASSERT_EQ(list.size(), 2u);
    const TDEClientMargin& kind = *list[1];
    EXPECT_EQ(kind.LimitKind, 3);
    EXPECT_EQ(kind.RstrNMBuy, 1);
    EXPECT_EQ(kind.CalcNegDeal, -1);
    ASSERT_EQ(kind.classValues.size(), 1u);
    EXPECT_EQ(kind.classValues[0]->list, "X");
    ReadMarginSection(list, "C9", "clC9_margin", *ini, nullptr, 0);
    EXPECT_EQ(list.size(), 2u);
}

// What the reader read, the margin writer writes back.
TEST_F(MarginSectionsTest, ASectionReadIsWrittenBackInFullForm)
{
    auto ini = IniOf({"[clC1_margin]", "RstrNMBuy=0", "GrossLimit=5", "CurrPricePercent=5", "TQBR_ASSET=SBER, GAZP",
                      "SECURITY_SBER=TQBR", "NegativeMoneyToShort=1,TQBR", "LimitKinds=1,2", "MinMargin=3"});
    TOwnedList<TDEClientMargin> list;
    ReadMarginSection(list, "C1", "clC1_margin", *ini, nullptr, 0);
    ASSERT_EQ(list.size(), 1u);
    TMemIniFileEx out("");
    WriteMarginSection(out, "clC1_margin", true, *list[0], *list[0]);
    EXPECT_EQ(SectionText(out, "clC1_margin"), SectionText(*ini, "clC1_margin"));
    // A fresh record writes nothing: its negative-money rule is not set.
    TDEClientMargin fresh;
    TMemIniFileEx empty("");
    WriteMarginSection(empty, "m", true, fresh, fresh);
    EXPECT_EQ(SectionText(empty, "m"), "");
}

} // namespace
} // namespace scrivel::testing
