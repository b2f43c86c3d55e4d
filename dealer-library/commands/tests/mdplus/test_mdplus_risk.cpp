/*
 * Checks the margin-risk arithmetic of TRisk, TRiskEx, TAssetGroup and TAssetGroupRisk with
 * hand-computed numbers, and then the log text built from the same types. The totals tests fill
 * the value arrays directly, while the cost tests put assets into a group and read settings
 * through a firm's storage view. The log tests compare whole strings, so field order, separators
 * and number formatting are all part of what is fixed here. Each test builds its own objects, so
 * the tests can run in any order. Within a test the steps often build on one another, and a moved
 * line can change the expected numbers below it.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <string>
#include <vector>

#include "MDPlusFirm.h"
#include "MDPlusRisk.h"

using namespace DL;
using namespace DL::MDPLUS;
using namespace mdplus_test;

TEST(MDPlusRisk, Totals)
{
    // One row of the table: the values to set by index, and the total expected from each of the
    // two risk types. The text in what is printed on failure, since the loop gives no other hint
    // of which row broke.
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, double>> values;
        double risk;
        double riskEx;
    };
    // Directional values count by the larger side: 100 against 30 gives 100, and the full-netting
    // short of -50 adds 50, so 150. Inverse values cross over: long is 10 + 5 = 15, short is 4 +
    // 12 = 16, so 16 wins. Full-netting 7 and -3 give 7, not their sum of 4.
    const Case cases[] = {
        {"directional and full netting", {{rvDLongV, 100}, {rvDShortV, 30}, {rvFullRiskShort, -50}}, 150, 150},
        {"inverse positions join the other direction",
         {{rvDLongV, 10}, {rvDShortVInv, 5}, {rvDLongVInv, 12}, {rvDShortV, 4}},
         16,
         16},
        {"the ninth value counts for the initial margin only", {{rvNinth, 10}}, 10, 0},
        {"full netting parts cancel at zero", {{rvFullRiskLong, -20}, {rvFullRiskShort, 20}}, 0, 0},
        {"a long full-netting risk", {{rvFullRiskLong, 7}, {rvFullRiskShort, -3}}, 7, 7},
        {"the tail values", {{rvNMRisk, 1}, {rvRelRisk, 2}, {rvOptRisk, 4}}, 7, 7},
    };
    for (const Case& c : cases)
    {
        // Fresh objects for each row: the rows name just a few indexes and rely on the others
        // being zero, so values carried over from the row before would spoil the totals.
        TRisk r;
        TRiskEx x;
        for (const auto& [index, value] : c.values)
        {
            r.v[index] = value;
            x.v[index] = value;
        }
        EXPECT_DOUBLE_EQ(r.CalcTotalRisk(), c.risk) << c.what;
        EXPECT_DOUBLE_EQ(x.CalcTotalRisk(), c.riskEx) << c.what;
    }

    // The four values are distinct powers of two, so a total tells exactly which of them went in:
    // 1 + 2 + 4 + 8 = 15, and 7 is the same sum without rvOptPremChange.
    TRiskEx x;
    x.v[rvLockedOutVal] = 1;
    x.v[rvLockedMForNM] = 2;
    x.v[rvLockedNegVal] = 4;
    x.v[rvOptPremChange] = 8;
    EXPECT_EQ(x.CalcTotalRisk(), 15);
    EXPECT_EQ(x.CalcPortfolioDecreaseRisk(), 7);

    // Sums add the values; the target's flag and log parameters stay.
    TRiskEx sum;
    // The target and the addend get opposite flags and different class codes, so a sum that copied
    // either one across would show.
    sum.marginal = true;
    sum.params.classCode = "TQBR";
    x.marginal = false;
    x.params.classCode = "OTHER";
    // Added twice on purpose: 8 + 8 = 16 proves accumulation, where a plain assignment would leave
    // 8.
    sum += x;
    sum += x;
    EXPECT_EQ(sum.v[rvOptPremChange], 16);
    EXPECT_TRUE(sum.marginal);
    EXPECT_EQ(sum.params.classCode, "TQBR");
}

TEST(MDPlusRisk, NettoParamsByAssetType)
{
    TInitMargNettoParamsEx n;
    // Powers of two again show where each amount lands: options collect 8 + 16 = 24 and other
    // collects 32 + 64 = 96. The unknown type 99 goes nowhere, so its 128 is absent from the sum
    // of 127.
    const std::pair<int, double> adds[] = {{atMoney, 1},           {atDepo, 2},      {atFutures, 4}, {atOption, 8},
                                           {atOptionOnShares, 16}, {atReserved, 32}, {atUndef, 64},  {99, 128}};
    for (const auto& [type, amount] : adds)
    {
        SumInitMargByTypeOfAsset(&n, static_cast<EAssetType>(type), amount);
    }
    // A null target has to be accepted and ignored; the checks below also confirm that the 1000
    // did not reach n.
    SumInitMargByTypeOfAsset(nullptr, atMoney, 1000);
    EXPECT_EQ(n.money, 1);
    EXPECT_EQ(n.securities, 2);
    EXPECT_EQ(n.futures, 4);
    EXPECT_EQ(n.options, 24);
    EXPECT_EQ(n.other, 96);
    EXPECT_EQ(n.GetSumOfAllGroups(), 127);

    TInitMargNettoParamsEx r;
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3. 2.4999999 also becomes 3, so a value a
    // hair below the half is treated as the half, while 2.4 still goes down to 2.
    r.securities = 2.5;
    r.money = -2.5;
    r.futures = 2.4999999;
    r.options = 2.4;
    r.other = -0.2;
    r.RoundAllGroups();
    EXPECT_EQ(r.securities, 3);
    EXPECT_EQ(r.money, -3);
    EXPECT_EQ(r.futures, 3);
    EXPECT_EQ(r.options, 2);
    EXPECT_EQ(r.other, 0);
}

TEST(MDPlusRisk, OrderedAssetMapKeepsInsertionOrderAndAddresses)
{
    TAssetGroup group("SBER", "SUR");
    EXPECT_EQ(group.keyPart, "");
    EXPECT_EQ(group.discounts.DShort, 1e50);
    EXPECT_EQ(group.nettingType, 1);
    // The reference is kept across all the inserts that follow. It stays usable only if the
    // container never moves its elements, which the pointer comparison below checks.
    TAsset& first = group.AddAsset("K0", Asset(atDepo, 1, 1));
    std::vector<std::string> keys{"K0"};
    for (int i = 1; i < 200; ++i)
    {
        // 37 and 200 share no factor, so i from 1 to 199 yields each number from 1 to 199 once, in
        // scrambled order: K37, K74, and at i = 6 K22. Neither sorting by key nor by number could
        // reproduce that walk.
        keys.push_back("K" + std::to_string((i * 37) % 200));
        group.AddAsset(keys.back(), Asset(atDepo, i, 1));
    }
    // A second K0 is kept beside the first, not merged into it. The quantity of 1000 tells the two
    // apart later.
    group.AddAsset("K0", Asset(atDepo, 1000, 1));
    keys.push_back("K0");
    // Many inserts later the first asset is where it was.
    EXPECT_EQ(group.GetAssetPointer("K0"), &first);
    std::vector<std::string> walked;
    for (const auto& [key, asset] : group.GetAssets())
    {
        walked.push_back(key);
    }
    // The walk has to match the insert order in full, including the repeated K0 at the very end.
    EXPECT_EQ(walked, keys);
    EXPECT_EQ(group.GetAssets().count("K0"), 2u);

    // Erasing the first of a key leaves the later one to be found.
    group.DeleteAsset(group.GetAssetsEx().find("K0"));
    ASSERT_NE(group.GetAssetPointer("K0"), nullptr);
    EXPECT_EQ(group.GetAssetPointer("K0")->qty.asDouble(), 1000);
    EXPECT_EQ(group.GetAssetPointer("missing"), nullptr);

    // A copy walks the same order and finds its own assets.
    const TAssetGroup copy = group;
    EXPECT_EQ(copy.GetAssets().size(), group.GetAssets().size());
    EXPECT_EQ(copy.GetAssetPointer("K0")->qty.asDouble(), 1000);
    // Different addresses show that the copy owns its assets; a lookup index copied as it stands
    // would still point into the source group.
    EXPECT_NE(copy.GetAssetPointer("K0"), group.GetAssetPointer("K0"));

    // This group has other discounts, another flag and no assets, yet it compares equal: security
    // and currency decide, as the USD comparison shows for the currency.
    TAssetGroup other("SBER", "SUR", Discs(0.1, 0.1));
    other.opGroupMember = true;
    EXPECT_TRUE(other == group);
    EXPECT_TRUE(other != TAssetGroup("SBER", "USD"));
    other.AddAsset("X", Asset(atMoney, 5, 1));
    // The erase left 200 assets and this adds one, giving 201. The opGroupMember flag is taken
    // over as well.
    group << other;
    EXPECT_TRUE(group.opGroupMember);
    EXPECT_EQ(group.GetAssets().size(), 201u);
    // Adding a group to itself has to double it, 201 to 402. The source grows while it is being
    // read, so the copying must stop at the assets present at the start.
    group.AddAssets(group);
    EXPECT_EQ(group.GetAssets().size(), 402u);
}

TEST(MDPlusRisk, GroupCostAndTurnover)
{
    // Two firms differ in one setting: with it, the sign passed as the third argument of Discs
    // decides whether an asset is marginal; without it, the discount values do.
    MDPlusFirm bySigns("[General]\nUseMarginalSignsFromDiscSettings=1\n");
    MDPlusFirm byValues;
    const IMDPlusStorage& storage = bySigns.view;
    TAssetGroup group("SBER", "SUR");
    // The asset amounts are chosen so that leaving one out or adding one wrongly changes the total
    // visibly. Quantity times price gives 1000 for SUR, 1000 for SBER, -200 for USD and 500 for
    // GAZP.
    group.AddAsset("SUR", Asset(atMoney, 1000, 1));
    group.AddAsset("SBER", Asset(atDepo, 10, 100, Discs(0.2, 0.3, true)));
    group.AddAsset("USD", Asset(atMoney, -100, 2)); // not marginal, a debt
    group.AddAsset("GAZP", Asset(atDepo, 10, 50));  // not marginal, not a debt
    TAsset fut = Asset(atFutures, -3, 100);
    fut.varMargin = 50;
    group.AddAsset("SiH6", fut);
    // Its price is 0, so the cost of 10 can come only from the theoretical price, 2 * 5.
    TAsset premium = Asset(atOption, 2, 0);
    premium.theorPrice = 5;
    group.AddAsset("C1", premium);
    TAsset margined = Asset(atOption, 2, 0);
    margined.theorPrice = 5;
    margined.varMargin = 7;
    margined.optParams = TOptParams();
    // The contract type makes this option count in the cost by its variation margin of 7, not by
    // its 2 * 5 = 10; the turnover still takes the 10.
    margined.optParams->contractType = ctPut_M;
    group.AddAsset("P1", margined);
    // Worth 100 * 100 = 10000 by price, yet it appears in none of the totals below.
    group.AddAsset("OS", Asset(atOptionOnShares, 100, 100));

    // A non-marginal money balance that is not a debt drops the variation
    // margin: 1000 - 200 + 10.
    EXPECT_DOUBLE_EQ(group.CalcTotalCost(storage), 810);
    // A marginal one takes it: 810 + 1000 + 57.
    group.GetAssetPointer("SUR")->discounts = Discs(1, 1, true);
    EXPECT_DOUBLE_EQ(group.CalcTotalCost(storage), 1867);
    // Without marginal signs the money adds its cost, which for money that
    // is not marginal counts only as a debt.
    group.GetAssetPointer("SUR")->discounts = NM_Discs;
    EXPECT_DOUBLE_EQ(group.CalcTotalCost(byValues.view), 810);
    group.GetAssetPointer("SUR")->discounts = Discs(0.5, 0.5);
    EXPECT_DOUBLE_EQ(group.CalcTotalCost(byValues.view), 1867);

    // |1000| + 1000 + |-200| + 500 + |-300| + 10 + 10.
    EXPECT_DOUBLE_EQ(group.CalcTotalTurnover(byValues.view), 3020);
}

TEST(MDPlusRisk, GroupRiskTotalAndClear)
{
    TAssetGroupRisk gr;
    TRiskEx a;
    a.v[rvDLongV] = 100;
    TRiskEx b;
    b.v[rvDShortV] = 30;
    b.v[rvNMRisk] = 5;
    gr.assetRisks.insert("A", a);
    // The same key twice is kept as two entries, and both count in the total.
    gr.assetRisks.insert("A", a);
    gr.assetRisks.insert("B", b);
    // Values are summed over the assets before the sides are compared: long 200 against short 30
    // gives 200, plus 5 is 205. Adding up the separate totals would give 100 + 100 + 35 = 235.
    EXPECT_EQ(gr.CalcTotalRisk(), 205);
    gr.nettingType = 2;
    gr.bi = "X";
    gr.relRiskShown = true;
    gr.thresMarg = 3;
    gr.biDiscounts = Discs(0.1, 0.1);
    gr.Clear();
    EXPECT_TRUE(gr.assetRisks.empty());
    EXPECT_EQ(gr.bi, "");
    EXPECT_FALSE(gr.relRiskShown);
    EXPECT_EQ(gr.thresMarg, 0);
    EXPECT_EQ(gr.biDiscounts.DShort, 1e50);
    // Clear leaves nettingType alone, so a group that is reused keeps its netting until someone
    // sets it anew.
    EXPECT_EQ(gr.nettingType, 2);
    EXPECT_EQ(gr.CalcTotalRisk(), 0);
}

TEST(MDPlusLog, MarginResults)
{
    TMargParams p;
    EXPECT_EQ(p.version, 20250718);
    EXPECT_EQ(p.ToLog(), "minMarg:0; minMargNetto:0; initMarg:0; initMargNetto:0; corrMarg:0; portfolio:0; "
                         "NPR1_corr:0; NPR2:0; NPR1_corrNetto:0; NPR2Netto:0; NM_Short:F");
    // The amounts cover the number formats: 1000.5 loses its trailing zero, -12.346 rounds to
    // -12.35, and very large values turn to exponent form, 1.2E+17 and 1E+50.
    p.minMarg = 1000.5;
    p.initMarg = -12.346;
    p.portfolio = 123456789012345678.0;
    p.corrMarg = 1e50;
    // nmShort has not been touched yet, but the text already ends in T: the amounts set above,
    // with corrMarg at 1e50, are enough.
    EXPECT_EQ(p.ToLog(), "minMarg:1000.5; minMargNetto:0; initMarg:-12.35; initMargNetto:0; corrMarg:1E+50; "
                         "portfolio:1.2E+17; NPR1_corr:0; NPR2:0; NPR1_corrNetto:0; NPR2Netto:0; NM_Short:T");
    // With corrMarg back at zero, the flag is set by hand to show that it brings the T as well.
    p.corrMarg = 0;
    p.nmShort = true;
    EXPECT_TRUE(p.ToLog().ends_with("; NM_Short:T"));
}

TEST(MDPlusLog, TypeNames)
{
    // Values without a name, 5 and 7 here, must give an empty string and not null, which
    // EXPECT_STREQ would tell apart.
    const std::pair<int, const char*> types[] = {{0, "money"},   {1, "depo"}, {2, "fut"},   {3, "opt"},
                                                 {4, "opt_shr"}, {5, ""},     {6, "undef"}, {7, ""}};
    for (const auto& [type, text] : types)
    {
        EXPECT_STREQ(EAssetTypeToStr(static_cast<EAssetType>(type)), text) << type;
    }
    const char* const contracts[] = {"Spot", "Fut", "Call_P", "Put_P", "Call_M", "Put_M"};
    // The array index is cast to the enum, so the order of the texts also pins the numeric values
    // 0 to 5. Just outside, 6 and -1 give an empty string.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(ContractTypeToStr(static_cast<TContractType>(i)), contracts[i]);
    }
    EXPECT_STREQ(ContractTypeToStr(static_cast<TContractType>(6)), "");
    EXPECT_STREQ(ContractTypeToStr(static_cast<TContractType>(-1)), "");
}

TEST(MDPlusLog, LogParametersCopyTheirOptions)
{
    TAsset option = Asset(atOption, -2, 0, Discs(0.1, 0.2));
    option.optParams = TOptParams();
    option.optParams->strike = 100;
    option.valReduction3 = 4;
    TAdditionalParamsToLog p;
    EXPECT_EQ(p.type, atUndef);
    EXPECT_EQ(p.discounts.DShort, 1e50);
    p.FillFromAsset(option, true);
    EXPECT_EQ(p.posValRed, 4);
    // The source changes after the fill; a strike still at 100 shows that the parameters hold
    // their own copy.
    option.optParams->strike = 200;
    EXPECT_EQ(p.optParams->strike, 100);
    TAdditionalParamsToLog moved = std::move(p);
    EXPECT_EQ(moved.optParams->strike, 100);
    TAdditionalParamsToLog assigned;
    assigned.optParams = TOptParams();
    // Assigning an object without option parameters has to drop those already held, not just skip
    // the copy.
    assigned = TAdditionalParamsToLog();
    EXPECT_FALSE(assigned.optParams.has_value());
    // Refilling a used object must not leave traces of the option: its parameters go and posValRed
    // falls from 4 back to 0.
    moved.FillFromAsset(Asset(atMoney, 1, 1), false);
    EXPECT_FALSE(moved.optParams.has_value());
    EXPECT_EQ(moved.posValRed, 0);

    // The arguments are positional and mostly distinct numbers, so a constructor that mixed up two
    // neighbours would fail a check below.
    const TAdditionalParamsToLog full("TQBR", "L01", "SUR", "EQTV", 10, 1, 2, 3, 4, 5, 6, 7, atDepo, TCUR{8, 9},
                                      Discs(0.1, 0.2), 10, 11, 12);
    EXPECT_EQ(full.tradeAccount, "L01");
    EXPECT_EQ(full.lotSize, 6);
    EXPECT_EQ(full.cur.CURmin, 9);
    EXPECT_EQ(full.theorPrice, 12);
    EXPECT_FALSE(full.optParams.has_value());
}

TEST(MDPlusLog, GroupRecords)
{
    TAssetGroupRisk gr;
    gr.bi = "SBER";
    gr.biCurr = "SUR";
    gr.biDiscounts = Discs(0.2, 0.3, true);

    TAsset sec = Asset(atDepo, 10, 250.5, Discs(0.2, 0.3, true));
    sec.lotSize = 10;
    sec.SetClassCode("TQBR");
    sec.SetTradeAccount("L01");
    TRiskEx secRisk;
    secRisk.params.FillFromAsset(sec, true);
    secRisk.marginal = true;
    secRisk.v[rvDLongV] = 501;
    secRisk.v[rvLockedMForNM] = 5;
    secRisk.v[rvDLongVInv] = 0.05; // within 0.1: left out
    gr.assetRisks.insert("SBER", secRisk);

    TAsset money = Asset(atMoney, -1000, 90);
    money.SetCurrCode(nullptr, "USD");
    TRiskEx moneyRisk;
    moneyRisk.params.FillFromAsset(money, false);
    moneyRisk.params.cur = TCUR{1.5, -2};
    moneyRisk.v[rvNMRisk] = 90000;
    moneyRisk.v[rvLockedNegVal] = 3;
    gr.assetRisks.insert("USD", moneyRisk);

    TAsset fut = Asset(atFutures, -3, 100);
    fut.lotSize = 1;
    fut.varMargin = 12.5;
    fut.SetClassCode("SPBFUT");
    TRiskEx futRisk;
    futRisk.params.FillFromAsset(fut, true);
    futRisk.v[rvDShortVInv] = 7;
    gr.assetRisks.insert("SRH6", futRisk);

    const std::string secRecord = "(SBER:TQBR:L01; type:depo; marg:T; curr:; qty:10; pr:250.5; lotsz:10; val:25050; "
                                  "DLong:0.2; DShort:0.3; RCur:SUR; bC:T; bS:F; DLongV:501; DShortV:0; "
                                  "l_MForNMVal:5; l_b:0; l_bv:0; l_s:0; l_sv:0; posValRed:0; l_OutVal:0) ";
    const std::string moneyRecord =
        "(USD; type:money; marg:F; curr:USD; qty:-1000; pr:90; val:-90000; DLong:1; DShort:1E+50; RCur:; bC:F; "
        "bS:F; DLongV:0; DShortV:0; NMRisk:90000; l_b:0; l_bv:0; l_s:0; l_sv:0; posValRed:0; l_OutVal:0; "
        "l_NegVal:3; CURmax:1.5; CURmin:-2; optPrem:0; Comm:0) ";
    const std::string futRecord = "(SRH6:SPBFUT; type:fut; marg:F; curr:; qty:-3; pr:100; val:-300; DLong:1; "
                                  "DShort:1E+50; RCur:; bC:F; bS:F; DLongV:0; DShortV:0; DShortV_inv:7; l_b:0; "
                                  "l_bv:0; l_s:0; l_sv:0; VM:12.5) ";

    std::ostringstream log;
    // Text and number format are left in the stream on purpose: the record must start clean, and
    // the 250.5 in it must not turn into 250.50.
    log << std::fixed << std::setprecision(2) << "left over";
    // GRisk takes in the value that is too small to be printed: long 501 + 7 = 508 beats short
    // 0.05, then 90000 + 5 + 3 are added, giving 90516.
    EXPECT_EQ(GroupRiskRecordToLog(log, "CL1", "!SBER!", gr),
              "[CL1] CalcMarg: Set:!SBER! " + secRecord + moneyRecord + futRecord + "GRisk:90516");

    // With these settings the header gains the base instrument, its discounts and the relative
    // risks, and the asset shows its full-netting values in place of DLongV and DShortV.
    gr.nettingType = 2;
    gr.relRiskShown = true;
    gr.optionsGroup = true;
    gr.thresMarg = 100;
    gr.instrRelRisk = 2.5;
    gr.assetRisks.clear();
    TRiskEx full;
    full.params.FillFromAsset(Asset(atMoney, 1, 1), false);
    full.v[rvFullRiskLong] = 1.25;
    full.v[rvFullRiskShort] = -0.5;
    full.v[rvRelRisk] = 0.125;
    gr.assetRisks.insert("SUR", full);
    // GRisk is 1.25, the larger full-netting side, plus 0.125, which is 1.375 and prints as 1.38.
    EXPECT_EQ(GroupRiskRecordToLog(log, "CL1", "!SBER!", gr),
              "[CL1] CalcMarg: Set:!SBER!; BI:SBER; BICurr:SUR; DLong:0.2; DShort:0.3; RCur:SUR; bC:T; bS:F; "
              "thresMarg:100.00; optRelRisk:0.00; instrRelRisk:2.50 (SUR; type:money; marg:F; curr:; qty:1; pr:1; "
              "val:1; DLong:1; DShort:1E+50; RCur:; bC:F; bS:F; DFullRisk_Long:1.25; DFullRisk_Short:-0.5; "
              "RelRisk:0.125; l_b:0; l_bv:0; l_s:0; l_sv:0; posValRed:0; l_OutVal:0; l_NegVal:0; CURmax:0; "
              "CURmin:0; optPrem:0; Comm:0) GRisk:1.38");
}

TEST(MDPlusLog, OptionRecords)
{
    TAsset option = Asset(atOption, -2, 3, Discs(0.1, 0.2));
    option.theorPrice = 7.25;
    option.varMargin = 1;
    TOptParams o;
    o.optionKey = "SBER-C100";
    o.optionLot = 100;
    o.strike = 100;
    o.underlyingPrice = 105.5;
    o.timeToExpiry = 0.5;
    o.volatility = 0.25;
    o.volatilityUp = 0.1;
    o.volatilityDown = 0.2;
    o.riskFreeRate = 0.05;
    option.optParams = o;

    TGroupRiskLogMap logged;
    TAssetGroupRisk gr;
    // With the last argument false nothing may be recorded, neither in the group nor in the map.
    FillAssetParamsForLog(option, logged, gr, 40, -1.5, false);
    EXPECT_TRUE(gr.assetRisks.empty());
    EXPECT_TRUE(logged.empty());
    FillAssetParamsForLog(option, logged, gr, 40, -1.5, true);
    ASSERT_EQ(gr.assetRisks.size(), 1u);
    ASSERT_EQ(logged.count("SBER-C100"), 1u);
    // A key logged already keeps its first copy.
    FillAssetParamsForLog(option, logged, gr, 40, -1.5, true);
    EXPECT_EQ(gr.assetRisks.size(), 2u);
    // The group collects an entry per call, two by now, while the map entry for the option key is
    // written once and stays at one.
    EXPECT_EQ(logged.at("SBER-C100").assetRisks.size(), 1u);

    std::ostringstream text;
    logged.at("SBER-C100").ToLog(text);
    // No contract type was set, so Call_P is the default, and val is -2 * 3 = -6: the lot of 100
    // does not multiply it.
    EXPECT_EQ(text.str(), "(SBER-C100; type:opt; marg:F; curr:; qty:-2; pr:3; val:-6; DLong:0.1; DShort:0.2; RCur:SUR; "
                          "bC:F; bS:F; DLongV:0; DShortV:0; l_b:0; l_bv:0; l_s:0; l_sv:0; lot:100; sType:Call_P; "
                          "strike:100; stock:105.5; theor:7.25; ytm:0.5; vlt:0.25; vltUp:0.1; vltDwn:0.2; dThr:1; "
                          "riskFR:0.05; div:0; premDelta:-1.5; VM:1) ");

    // Without option parameters only the variation margin is shown.
    TRiskEx bare;
    bare.params.FillFromAsset(Asset(atOption, 1, 0), false);
    TAssetGroupRisk plain;
    plain.assetRisks.insert("O", bare);
    std::ostringstream bareText;
    plain.ToLog(bareText);
    EXPECT_NE(bareText.str().find("l_sv:0; VM:0) "), std::string::npos);
    EXPECT_EQ(bareText.str().find("sType"), std::string::npos);
}
