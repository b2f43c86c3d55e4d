/*
 * Checks how commission scales are read from settings text, chosen for a client, edited, written
 * back and grouped by boards. Each test builds a reader from literal text and hands it to a parser
 * or cache, which is then queried with item identifiers made of client, board and similar parts.
 * The hub matters only for client settings profiles, so tests that do not need them pass null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeHub.h"
#include "IniText.h"
#include "TCommScaleParser.h"

using DL::TCacheOfCommScales;
using DL::TCommScale;

namespace
{
// A hub that may use client settings profiles.
class ProfilesHub : public FakeHub
{
public:
    // Reads the field on every call, so a test can switch the mode after a cache has been built on
    // this hub.
    bool IsUseClientSettingsProfiles() const override { return profiles; }
    bool profiles = false;
};
} // namespace

TEST(CommScales, SectionReadIntoAScale)
{
    auto reader = fromText("[CommissionScale]\n0=0.1\n1000000=0.05\nMaxValue=500\nClients=A\n"
                           "[CLX_COMMISSIONSCALE]\nConsiderRepoTerm=1\n"
                           "[CLY_COMMISSIONSCALE]\nConsiderRepoTerm=01\n[CLZ_COMMISSIONSCALE]\n");
    const TCommScaleParser parser(*reader);
    const auto global = parser.GlobalCommScale();
    ASSERT_NE(global, nullptr);
    // Thresholds and the maximum are held multiplied by 100, so 1000000 becomes 100000000 and 500
    // becomes 50000; rates stay as written.
    EXPECT_EQ(global->scale, (std::map<double, double>{{0, 0.1}, {100000000, 0.05}}));
    EXPECT_EQ(global->maxValue, 50000);
    EXPECT_TRUE(parser.PersonalCommScale("X")->considerRepoTerm);
    // Only the exact text "1" switches the flag on; "01" does not.
    EXPECT_FALSE(parser.PersonalCommScale("Y")->considerRepoTerm);
    // A section that exists but is empty gives null, just like the absent one for "W".
    EXPECT_EQ(parser.PersonalCommScale("Z"), nullptr);
    EXPECT_EQ(parser.PersonalCommScale("W"), nullptr);
}

TEST(CommScales, ScaleOfAClient)
{
    // Every section has its own rate at threshold 0, so the rate alone tells which section
    // answered.
    auto reader = fromText("[CommissionScale]\n0=1\n"
                           "[CLA*_COMMISSIONSCALE]\n0=2\n[CLAB*_COMMISSIONSCALE]\n0=3\n"
                           "[clT_CommissionScale_Template]\nClients=K1, K2\n0=4\n"
                           "[CLP_COMMISSIONSCALE]\n0=5\n"
                           "[TPPLAN_BDB1_COMMISSIONSCALE]\n0=6\n[BDB2_COMMISSIONSCALE]\n0=7\n"
                           "[cl9_Client_Template]\nTemplateDescription=d\n[CL9_COMMISSIONSCALE_TEMPLATE]\n0=8\n");
    ProfilesHub hub;
    TCacheOfCommScales cache(reader.get(), &hub);
    // Returns -1 for an empty scale, a rate that no section uses.
    const auto rateOf = [&cache](const DL::TIniCacheItemID& request)
    {
        const TCommScale* scale = cache.GetIniSetting(request);
        return scale->scale.empty() ? -1.0 : scale->scale.begin()->second;
    };
    // "AB12" fits both masks, and the longer CLAB* beats CLA*.
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("AB12", -1.0)), 3);
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("AX", -1.0)), 2);
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("K2", -1.0)), 4);
    // "K" is only the beginning of the listed K1 and K2. Listed codes must match whole, so the
    // global scale answers.
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("K", -1.0)), 1);
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("P", -1.0)), 5);
    // A section naming both plan and board needs both: the same board without "PLAN" falls back to
    // the global rate 1 below.
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("Q", "B1", "PLAN", -1.0)), 6);
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("Q", "B2", "", -1.0)), 7);
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("Q", "B1", "", -1.0)), 1);
    // The template identifier counts only with client settings profiles.
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("Q", uint16_t{9})), 1);
    // The next query uses another client code, so its result cannot come from anything the cache
    // kept for "Q".
    hub.profiles = true;
    EXPECT_EQ(rateOf(DL::TIniCacheItemID("Q2", uint16_t{9})), 8);
}

TEST(CommScales, GlobalScaleEditsAndText)
{
    auto reader = fromText("[CommissionScale]\nTradeCommission=0.5\n");
    TCacheOfCommScales cache(reader.get(), nullptr);
    std::string text;
    cache.MakeSettingsString(&text);
    EXPECT_EQ(text, "TradeCommission=0.5\n");

    // The -1 leaves the trade commission alone: 0.5 is still in the text written below.
    MDL_ScaleCommExParams params{10, 500, -1};
    cache.SetMinMaxTurnover(&params);
    // For a repeated threshold the first rate is kept, so 0.07 never reaches the output.
    MDL_ScaleRate rates[] = {{0, 0.1}, {1000000, 0.05}, {1000000, 0.07}};
    MDL_ArrayOfScaleRates array{3, rates};
    cache.SetScaleRates(&array);
    // The record is live: a direct change shows up in the next text without any further call.
    cache.GetGlobalRecord()->considerRepoTerm = true;
    text.clear();
    cache.MakeSettingsString(&text);
    EXPECT_EQ(text, "MinValue=10\nMaxValue=500\nTradeCommission=0.5\nConsiderRepoTerm=1\n0=0.1\n1000000=0.05\n");

    // What is written reads back to the same scale.
    auto again = fromText("[CommissionScale]\n" + text);
    // A factor applied only when reading or only when writing would make the two records differ.
    TCacheOfCommScales back(again.get(), nullptr);
    const TCommScale& a = *cache.GetGlobalRecord();
    const TCommScale& b = *back.GetGlobalRecord();
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.minValue, b.minValue);
    EXPECT_EQ(a.maxValue, b.maxValue);
    EXPECT_EQ(a.tradeCommission, b.tradeCommission);
    EXPECT_EQ(a.considerRepoTerm, b.considerRepoTerm);
}

TEST(CommScales, BoardGroups)
{
    auto reader = fromText("[CommissionScaleBoards]\nTQBR, TQTF=1\nTQBR,EQBR=2\n"
                           "[COMMISSIONSCALEBOARDS_P1]\nX1=1\n");
    DL::TCacheOfCommScalesBoards boards(*reader);
    DL::TBoardListForIteration answer;
    EXPECT_EQ(boards.GetIniSetting(DL::TIniCacheItemID("C", "TQBR", "", -1.0), answer), 1);
    EXPECT_EQ(answer.m_kind, 1);
    // "TQBR, TQTF" comes first in the section's order.
    EXPECT_EQ(answer.m_boards, (std::unordered_set<std::string>{"TQBR", "TQTF"}));
    // A board found in no group gets kind 2 and the union of all boards listed in the section.
    boards.GetIniSetting(DL::TIniCacheItemID("C", "SPB", "", -1.0), answer);
    EXPECT_EQ(answer.m_kind, 2);
    EXPECT_EQ(answer.m_boards, (std::unordered_set<std::string>{"EQBR", "TQBR", "TQTF"}));
    boards.GetIniSetting(DL::TIniCacheItemID("C", "X1", "P1", -1.0), answer);
    EXPECT_EQ(answer.m_boards, (std::unordered_set<std::string>{"X1"}));
    // With no section for "P2" the general one is not consulted. The answer is a set holding one
    // empty string, not an empty set, so a check with empty() would miss this case.
    boards.GetIniSetting(DL::TIniCacheItemID("C", "X1", "P2", -1.0), answer);
    EXPECT_EQ(answer.m_kind, 2);
    EXPECT_EQ(answer.m_boards, (std::unordered_set<std::string>{""}));
}
