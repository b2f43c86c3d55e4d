/*
 * Covers margin settings per limit kind: how the model moves a client between its own margin and a
 * template, and how margin sections are written. Linking updates several places together, namely
 * the margin lists, the limit kind indexes and the composite entry of the client. The section
 * tests depend on the markers for values not set: a main section holds what is given, a limit kind
 * section what differs from the main record.
 */
#include "SectionFixture.h"
#include "model/ClientIndex.h"
#include "model/LimitKindModel.h"
#include "model/margin/MarginSections.h"
#include "model/margin/MarginWriter.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class LimitKindModelTest : public EditorTest
{
};

TEST_F(LimitKindModelTest, LinkingAClientWithItsOwnMarginToATemplate)
{
    TOptDealer model;
    model.SetDefaults();
    model.LimitKinds = "5";
    TDEClientCompositeItem entry("C1");
    // An empty template code gives the client a margin of its own, filed in the limit kind index
    // under owner 1. The "5" from the model joins the kinds 0, 1 and 2 in the returned text.
    EXPECT_EQ(SetClientMarginTemplate("C1", "", entry, model), "0, 1, 2, 5");
    ASSERT_EQ(model.ClientMargins.size(), 1u);
    EXPECT_EQ(entry.marginLink, 1);
    ASSERT_NE(model.FastClientMarginLimitKind->Find("C1", 1), nullptr);
    EXPECT_EQ(model.FastClientMarginLimitKind->Find("C1", 1)->rows.Count(), 3);

    // Moving to a template must also remove the client's own record and its limit kind entry, or
    // the client would have two margins.
    SetClientMarginTemplate("C1", "T1", entry, model);
    EXPECT_TRUE(model.ClientMargins.empty());
    EXPECT_EQ(model.FastClientMarginLimitKind->Find("C1", 1), nullptr);
    ASSERT_EQ(model.TemplateMargins.size(), 1u);
    // The entry points at the record owned by TemplateMargins, so the pointer is good only as long
    // as that record exists.
    EXPECT_EQ(entry.margin, model.TemplateMargins[0].get());
    EXPECT_EQ(Lines(model.TemplateMargins[0]->Clients()), "C1");
    const TMarginLimitKindEntry* kinds = model.FastTemplateMarginLimitKind->Find("T1", 2);
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(Lines(EntryRecord<TDEClientMargin>(*kinds, 0)->Clients()), "C1");

    // The code has to leave the limit kind records as well as the main one. The records themselves
    // stay, so the kinds pointer can still be used.
    RemoveCodeFromTemplateLists(model, "C1", true, true, true);
    EXPECT_EQ(Lines(model.TemplateMargins[0]->Clients()), "");
    EXPECT_EQ(Lines(EntryRecord<TDEClientMargin>(*kinds, 0)->Clients()), "");
}

TEST_F(LimitKindModelTest, TheModelsMarginRecordWritesNothingUnsetAndItsLimitKindsOnlyWhatDiffers)
{
    std::unique_ptr<TDEClientMargin> base(NewClientMargin("A", 0));
    std::unique_ptr<TDEClientMargin> kind = ModelMarginRecord()("A", 1, base.get());
    auto ini = std::make_unique<TMemIniFileEx>("");
    // The main section gets the same record twice and the flag true. The limit kind section passes
    // false and compares the second record with the first.
    WriteMarginSection(*ini, "clA_Margin", true, *base, *base);
    WriteMarginSection(*ini, "clA_Margin_LimitKind_1", false, *base, *kind);
    TStringList lines;
    ini->BuildLines(lines);
    // A new record's "NegativeMoneyToShort" is not set: neither section
    // has a line.
    EXPECT_EQ(Lines(lines), "");
    // With 5 in the main record, a -1 in the limit kind is a difference and must be written out,
    // although -1 is the marker for a limit not set. The fallback "none" tells a missing line from
    // a written -1.
    base->GrossLimit = 5;
    kind->GrossLimit = -1;
    WriteMarginSection(*ini, "clA_Margin_LimitKind_1", false, *base, *kind);
    EXPECT_EQ(ini->ReadString("clA_Margin_LimitKind_1", "GrossLimit", "none"), "-1");
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

TEST_F(LimitKindModelTest, AMarginSectionReadByKeyIsWrittenBackAsItWas)
{
    // clang-format off
    auto in = IniOf({"[clA_Margin]",
                     "CheckNegDealOnReport=1", "ClassesWithIgnoreRstrNMBuy=TQBR", "ClassesWithT0WritingOff=TQBR, TQBS",
                     "CurrPricePercent=5", "GrossLimit=7", "HighRiskLevelClients=1", "IgnoreLimitSecurity=1",
                     "LimitKinds=0,1", "MainMarginClasses=EQBR", "MDPlusDefaultNettingType=0", "MinDiscRateLong=0.5",
                     "MinMargin=2", "NegativeMoneyToShort=-1", "NegRepoSecPartAccountClasses=EQBR",
                     "PrevPricePercent=3", "RstrNMBuy=0", "UseCorrelation=1"});
    // clang-format on
    std::unique_ptr<TDEClientMargin> record(NewClientMargin("A", 0));
    // The zeros for RstrNMBuy and MDPlusDefaultNettingType and the -1 for NegativeMoneyToShort are
    // given values, as the markers of these fields are 2, -1 and -2. Writing must keep them.
    ReadMarginSettingsByKey(*record, "clA_Margin", *in, true);
    auto out = std::make_unique<TMemIniFileEx>("");
    WriteMarginSection(*out, "clA_Margin", true, *record, *record);
    EXPECT_EQ(SectionText(*out, "clA_Margin"), SectionText(*in, "clA_Margin"));
}

} // namespace
} // namespace scrivel::testing
