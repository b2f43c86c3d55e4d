/*
 * Checks the two commission storages and the value parser against settings lines written as text.
 * The table test calls the parser alone. The storage tests first feed key and value lines to
 * ParseSettingString, then ask for rates by class, so what a lookup returns depends on the lines
 * taken before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "TIniSettingCacheRepo.h"

using DL::TRepoCommRates;

// One call of the value parser: accepted is the expected return, first and second what the two
// output rates must hold afterwards.
struct RepoValueCase
{
    const char* value;
    int32_t type;
    bool accepted;
    double first;
    double second;
};

TEST(RepoCommissions, ValueByType)
{
    // Rates start at 9 so that the ones a type does not name show through.
    const RepoValueCase cases[] = {
        {"0.5", DL::erctRepoFixed, false, 9, 9},     {"0.5,", DL::erctRepoFixed, true, 0.5, 9},
        {",0.3", DL::erctRepoFixed, false, 9, 9},    {",0.3", DL::erctRepoTrade, true, 9, 0.3},
        {",0.3", DL::erctRepoTradeMax, false, 9, 9}, {"1,2", DL::erctRepoTradeSum, true, 1, 2},
        {"1,2", DL::erctOther, false, 9, 9},         {"x,2", DL::erctRepoTradeMax, true, 0, 2},
    };
    for (const RepoValueCase& c : cases)
    {
        // Set again for each case, because the parser writes through these references and a rate
        // from one case would show in the next.
        double first = 9;
        double second = 9;
        EXPECT_EQ(ParseSettingRepoPerDayAndScaleCommission(c.value, c.type, first, second), c.accepted)
            << c.value << " " << c.type;
        EXPECT_EQ(first, c.first) << c.value;
        EXPECT_EQ(second, c.second) << c.value;
    }
}

TEST(RepoCommissions, PerDayRates)
{
    DL::TRepoPerDayCommissionStorage storage;
    TRepoCommRates rates;
    EXPECT_EQ(storage.GetCommissionRates("R2", &rates), 0);
    EXPECT_TRUE(storage.ParseSettingString("RepoPerDayCommission_Classes_<ALL>_RateType_RepoTrade", ",0.2"));
    // One line serves both R1 and R3; blanks around the codes and the case of the rate type do not
    // matter.
    EXPECT_TRUE(storage.ParseSettingString("RepoPerDayCommission_Classes_ R1 , R3 _RateType_ repofixed ", "0.5,"));
    EXPECT_FALSE(storage.ParseSettingString("RepoPerDayCommission_Classes_R4_RateType_Other", "1,1"));
    EXPECT_FALSE(storage.ParseSettingString("RepoPerDayCommission_Classes__RateType_RepoFixed", "1,"));
    EXPECT_FALSE(storage.ParseSettingString("RepoPerDayCommission_R5_RateType_RepoFixed", "1,"));
    EXPECT_FALSE(storage.ParseSettingString("RepoPerDayCommission_Classes_R6_RateType_RepoFixed", "1"));
    ASSERT_EQ(storage.GetCommissionRates("r1", &rates), 1);
    EXPECT_EQ(rates.m_type.code, DL::erctRepoFixed);
    EXPECT_EQ(rates.m_first, 0.5);
    ASSERT_EQ(storage.GetCommissionRates("R2", &rates), 1);
    EXPECT_EQ(rates.m_type.code, DL::erctRepoTrade);
    EXPECT_EQ(rates.m_second, 0.2);
    // The R6 line was refused for want of a comma, so R6 gets the rate of <ALL>.
    ASSERT_EQ(storage.GetCommissionRates("R6", &rates), 1);
    EXPECT_EQ(rates.m_type.code, DL::erctRepoTrade);
}

TEST(RepoCommissions, ScaleByTerm)
{
    DL::TRepoScaleCommissionStorage storage;
    for (const char* term : {"1", "7", "30"})
    {
        EXPECT_TRUE(storage.ParseSettingString(
            std::string("RepoScale_Classes_R1_RepoTerm_") + term + "_RateType_RepoFixed", std::string(term) + ","));
    }
    // A repeated term is accepted but changes nothing: asking for 7 below still gives 7, not 99.
    EXPECT_TRUE(storage.ParseSettingString("RepoScale_Classes_R1_RepoTerm_7_RateType_RepoFixed", "99,"));
    EXPECT_FALSE(storage.ParseSettingString("RepoScale_Classes_R1_RateType_RepoFixed", "1,"));
    EXPECT_FALSE(storage.ParseSettingString("Classes_R1_RepoTerm_7_RateType_RepoFixed", "1,"));
    // The greatest term not above the asked one answers, so 10 gives the rate of 7. Below the
    // smallest term, the smallest answers: 0 gives 1.
    struct
    {
        int16_t asked;
        double rate;
    } const answers[] = {{10, 7}, {0, 1}, {100, 30}, {7, 7}, {1, 1}};
    for (const auto& a : answers)
    {
        TRepoCommRates rates;
        ASSERT_EQ(storage.GetCommissionScaleRates("r1", a.asked, &rates), 1) << a.asked;
        EXPECT_EQ(rates.m_first, a.rate) << a.asked;
    }
    TRepoCommRates rates;
    EXPECT_EQ(storage.GetCommissionScaleRates("R2", 7, &rates), 0);
    EXPECT_TRUE(storage.ParseSettingString("RepoScale_Classes_<ALL>_RepoTerm_0_RateType_RepoTrade_Max", "1,2"));
    ASSERT_EQ(storage.GetCommissionScaleRates("R2", 7, &rates), 1);
    EXPECT_EQ(rates.m_type.code, DL::erctRepoTradeMax);
    EXPECT_EQ(rates.m_second, 2);
}
