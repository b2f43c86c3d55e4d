/*
 * Exercises two linked caches: one holds the class groups of tariff plans, the other the
 * commission scales kept per plan and class. Ini text goes through a reader into the caches, or
 * setters fill them from MDL arrays, and the results are read back by lookup or as ini text. The
 * caches are separate objects, so calls that need both receive the scales cache as an argument.
 * Removing a plan's groups does not remove its scales.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniText.h"
#include "StringUtils.h"
#include "TIniSettingCacheTariffPlans.h"

using DL::TCacheOfTariffPlans;
using DL::TCacheOfTariffPlansWithCommRates;
using Groups = TCacheOfTariffPlans::TGroups;

namespace
{
// Both caches filled from a library as the hub fills them.
struct Plans
{
    // Only the plans cache is filled here; a test that needs scales feeds them into rates itself.
    explicit Plans(const std::string& text) : reader(fromText(text))
    {
        for (const auto& section : reader->GetSections())
        {
            // Upper-casing makes the prefix test blind to case. A prefix test, not equality, is
            // needed so that CommissionScaleBoards_P1 also passes.
            const std::string upper = DL::StrUpper(section.first);
            if (upper.rfind("COMMISSIONSCALEBOARDS", 0) == 0)
            {
                plans.ParseSection(section);
            }
        }
    }

    std::unique_ptr<TIniParser> reader;
    TCacheOfTariffPlans plans;
    TCacheOfTariffPlansWithCommRates rates;
};
} // namespace

TEST(TariffPlans, PlansFromBoardsSections)
{
    // A line is one group, its key listing the classes. A section without a suffix becomes the
    // plan DefaultTP.
    Plans p("[CommissionScaleBoards]\nA1,A2=\nB1=\n[CommissionScaleBoards_P1]\nX=\n");
    EXPECT_EQ(p.plans.GetAllPlanesNames(), (std::vector<std::string>{"DefaultTP", "P1"}));
    ASSERT_NE(p.plans.GetPlaneGroups("DefaultTP"), nullptr);
    EXPECT_EQ(*p.plans.GetPlaneGroups("DefaultTP"), (Groups{{"A1", "A2"}, {"B1"}}));
    EXPECT_EQ(p.plans.GetPlaneGroups("NONE"), nullptr);
    // Removal ignores case, so p1 takes away P1 and the second call finds nothing.
    EXPECT_TRUE(p.plans.RemoveTariffPlan("p1"));
    EXPECT_FALSE(p.plans.RemoveTariffPlan("P1"));
}

TEST(TariffPlans, ScaleSections)
{
    Plans p("[tpP1_bdA_CommissionScale]\n1000=0.02\n0=0.05\n1000.05=0.01\nMaxValue=50\nTradeCommission=1\n"
            "[tpP1_bdA_CommissionScale2]\n0=9\n");
    p.rates.ParseSection(*p.reader->SectionOf("tpP1_bdA_CommissionScale"), "P1", "A");
    // A name that goes on after CommissionScale is not a scale section: had it been read, the rate
    // at volume 0 would be 9.
    p.rates.ParseSection(*p.reader->SectionOf("tpP1_bdA_CommissionScale2"), "P1", "A");
    const DL::TScaleRatesAndParams* scale = p.rates.GetClassSettingsByPlane("p1", "a");
    ASSERT_NE(scale, nullptr);
    // MaxValue and TradeCommission are not steps, and 1000 and 1000.05 stay two. Steps are sorted
    // by volume, so 0 comes first though written second.
    ASSERT_EQ(scale->m_steps.size(), 3u);
    EXPECT_EQ(scale->m_steps[0].volume, 0);
    EXPECT_EQ(scale->m_steps[0].rate, 0.05);
    EXPECT_EQ(scale->m_maxValue, 50);
    EXPECT_EQ(p.rates.GetClassSettingsByPlane("P1", "B"), nullptr);
}

TEST(TariffPlans, Rendering)
{
    Plans p("[CommissionScaleBoards]\nA=\n");
    EXPECT_TRUE(p.plans.AddClassCode("A"));
    // A repeated or empty code is refused. The first call succeeds although A is already in a
    // group, so this list is separate from the groups.
    EXPECT_FALSE(p.plans.AddClassCode("A"));
    EXPECT_FALSE(p.plans.AddClassCode(""));
    char b[] = "B";
    char* codes[] = {b};
    const MDL_Array<char*> array{1, codes};
    EXPECT_EQ(p.plans.SetClassCodes(&array), MDL_OK);
    EXPECT_EQ(p.plans.SetClassCodes(nullptr), MDL_INVALID_ARGUMENT);
    DL::TScaleRatesAndParams scale;
    scale.m_maxValue = 5;
    scale.m_steps = {DL::TScaleRate(0.1, 999.5)};
    p.rates.SetClassSettingsByPlane("DefaultTP", "A", scale);
    // A plan that has scales but no boards section.
    p.rates.SetClassSettingsByPlane("P9", "C", scale);
    // A class without a scale of its own gets none (its clients take the
    // global scale), and a step keeps its volume exactly.
    EXPECT_EQ(p.plans.MakeString(p.rates), "[CommissionScaleBoards]\nA=\n\n"
                                           "[bdA_CommissionScale]\nMaxValue=5\n999.5=0.1\n\n"
                                           "[tpP9_bdC_CommissionScale]\nMaxValue=5\n999.5=0.1\n\n");
}

TEST(TariffPlans, ReplacedBySetter)
{
    Plans p("[CommissionScaleBoards_P1]\nA=\n");
    char a[] = "A";
    char c[] = "C";
    char* codes[] = {a, c};
    MDL_ScaleRate steps[] = {{0, 0.3}};
    MDL_ClassGroupWithScale group{};
    group.lsClassCodes = {2, codes};
    // The third parameter is the minimum volume, read back as 3 below.
    group.scaleParams = {1, 2, 3};
    group.scale = {1, steps};
    const MDL_Array<MDL_ClassGroupWithScale> groups{1, &group};
    p.plans.SetTariffPlaneCache("P1", &groups, p.rates);
    EXPECT_EQ(*p.plans.GetPlaneGroups("P1"), (Groups{{"A", "C"}}));
    ASSERT_NE(p.rates.GetClassSettingsByPlane("P1", "C"), nullptr);
    EXPECT_EQ(p.rates.GetClassSettingsByPlane("P1", "C")->m_minVolume, 3);
    // An empty array drops the plan's groups but leaves its scales in the other cache.
    const MDL_Array<MDL_ClassGroupWithScale> none{0, nullptr};
    p.plans.SetTariffPlaneCache("P1", &none, p.rates);
    EXPECT_EQ(p.plans.GetPlaneGroups("P1"), nullptr);
    EXPECT_NE(p.rates.GetClassSettingsByPlane("P1", "C"), nullptr);
}
