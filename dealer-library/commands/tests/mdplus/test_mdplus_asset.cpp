/*
 * Checks the arithmetic of a single asset, without a portfolio around it: codes, costs,
 * reductions, and the initial, corrected, relative risk and non-marginal valuations, then the
 * scenario risks of an option. Most tests fill a table of cases or a few assets by hand and
 * compare the results with values that can be worked out from the inputs. A firm loaded from
 * library text is used just where settings matter, for currency codes, marginality and costs. The
 * valuations take their discounts from the asset itself or from a group passed in, and the tests
 * give the two different values so that a mix-up shows.
 */
#include <gtest/gtest.h>

#include "MDPlusAsset.h"
#include "MDPlusFirm.h"

using namespace DL;
using namespace DL::MDPLUS;
using namespace mdplus_test;

namespace
{
// With a price of 1 the quantity is also the value, so the expected numbers follow from it
// directly.
TAsset Money(double qty, const TDiscountsEx& own)
{
    return Asset(atMoney, qty, 1, own);
}

// A marginal security with orders on both sides and a value reduction.
TAsset SecurityWithOrders()
{
    // The amounts agree with the price of 10: the position is worth 1000, the 20 being bought 200
    // and the 30 being sold 300. The expected values of the corrected and relative risk tests are
    // built from these, so a change here shifts them.
    TAsset a;
    a.type = atDepo;
    a.qty = 100;
    a.price = 10;
    a.isMarginal = true;
    a.discounts = Discs(0.5, 0.5);
    a.lockedBuyVal = 200;
    a.lockedBuyQty = 20;
    a.lockedSellQty = 30;
    a.lockedSellVal = 300;
    a.valReduction1 = 50;
    a.relRiskRate = 0.1;
    return a;
}
} // namespace

TEST(MDPlusAsset, NewAssetAndSetters)
{
    // USD is the main currency of a group that holds EUR, so setting EUR through this storage
    // gives USD.
    MDPlusFirm firm("[General]\nBaseCurrency=SUR\n[SubstitutableCurrencies]\nUSD=EUR\n");
    const IMDPlusStorage& storage = firm.view;
    TAsset a;
    EXPECT_EQ(a.type, atUndef);
    EXPECT_EQ(a.lotSize, 1);
    EXPECT_EQ(a.trend, trendSame);
    EXPECT_EQ(a.discounts.DLong, 1);
    EXPECT_EQ(a.discounts.DShort, 1e50);
    EXPECT_EQ(a.unnamedNumber, -1);
    EXPECT_FALSE(a.optParams.has_value());
    EXPECT_EQ(a.GetDiscInitialPosValuation(Discs(0.1, 0.1), false, 0, 0), 0);
    EXPECT_FALSE(IsSecMarginForMDPlusClient(storage, a.discounts));

    // The trade account is ignored while the type is undefined and accepted once it is atDepo, so
    // the type has to be set first.
    a.SetTradeAccount("L01");
    EXPECT_EQ(a.GetTradeAccount(), "");
    a.type = atDepo;
    a.SetTradeAccount("L01");
    EXPECT_EQ(a.GetTradeAccount(), "L01");

    // RUB becomes the default rouble code SUR, which has no group in this library.
    a.SetCurrCode(&storage, "RUB");
    EXPECT_EQ(a.GetCurrCode(), "SUR");
    a.SetCurrCode(&storage, "EUR");
    EXPECT_EQ(a.GetCurrCode(), "USD");
    // Without a storage there is no group to look in, and EUR stays as given.
    a.SetVarMargCurrCode(nullptr, "EUR");
    EXPECT_EQ(a.GetVarMargCurrCode(), "EUR");

    // Copies own their option parameters.
    a.optParams = TOptParams();
    a.optParams->strike = 5;
    TAsset copy = a;
    copy.optParams->strike = 7;
    EXPECT_EQ(a.optParams->strike, 5);
}

TEST(MDPlusAsset, CurrencyCodesAreTheMainCurrenciesOfTheLibrary)
{
    struct Case
    {
        const char* library;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"[General]\n", "RUB", "SUR"},
        {"[General]\n", "RUR", "SUR"},
        {"[General]\n", "EUR", "EUR"},
        {"[General]\n", "", ""},
        // A substitute takes its group's main currency; the main one stays.
        {"[SubstitutableCurrencies]\nUSD=EUR,CNY\n", "CNY", "USD"},
        {"[SubstitutableCurrencies]\nUSD=EUR,CNY\n", "USD", "USD"},
        // The rouble codes become the default one first, then its main one.
        {"[SubstitutableCurrencies]\nRUB=SUR\n", "RUR", "RUB"},
        {"[SubstitutableCurrencies]\nRUB=SUR\n", "SUR", "RUB"},
    };
    for (const Case& c : cases)
    {
        // Each case has its own library, so the firm is loaded anew. Both setters must convert a
        // code in the same way.
        MDPlusFirm firm(c.library);
        TAsset a;
        a.SetCurrCode(&firm.view, c.code);
        a.SetVarMargCurrCode(&firm.view, c.code);
        EXPECT_EQ(a.GetCurrCode(), c.expected) << c.library << c.code;
        EXPECT_EQ(a.GetVarMargCurrCode(), c.expected) << c.library << c.code;
    }
}

TEST(MDPlusAsset, MarginalSecurity)
{
    // Two firms that differ in one setting: the first judges by the discount values, the second by
    // the two flags of the discounts.
    MDPlusFirm byValues;
    MDPlusFirm bySigns("[General]\nUseMarginalSignsFromDiscSettings=1\n");
    struct Case
    {
        bool signs;
        TDiscountsEx discounts;
        bool marginal;
    };
    // By values, only the pair of 1 and 1e50 is not marginal, and lowering either number makes it
    // so. By flags the values do not matter: 0.1 and 0.1 without a flag is not marginal, while 1
    // and 1e50 with either flag is.
    const Case cases[] = {
        {false, Discs(1, 1e50), false}, {false, Discs(1, 1e20), true},      {false, Discs(0.9, 1e50), true},
        {true, Discs(0.1, 0.1), false}, {true, Discs(1, 1e50, true), true}, {true, Discs(1, 1e50, false, true), true},
    };
    for (const Case& c : cases)
    {
        const IMDPlusStorage& storage = c.signs ? bySigns.view : byValues.view;
        EXPECT_EQ(IsSecMarginForMDPlusClient(storage, c.discounts), c.marginal)
            << c.signs << " " << c.discounts.DLong << " " << c.discounts.DShort;
    }
}

TEST(MDPlusAsset, InitialValuations)
{
    // Worth 50 * 10 = 500, and the opposite trend makes it count as -500.
    TAsset inverse;
    inverse.type = atDepo;
    inverse.qty = 50;
    inverse.price = 10;
    inverse.trend = trendOpposite;
    inverse.isMarginal = true;
    inverse.discounts = Discs(1, 1);

    // A value of 0.05 would give 0.005 if it were discounted; it is expected to be dropped to
    // exactly 0.
    TAsset tiny = Money(0.05, Discs(0.1, 0.3));
    TAsset option;
    option.type = atOption;
    option.qty = 10;
    option.price = 5;

    struct Case
    {
        const char* what;
        TAsset asset;
        TDiscountsEx group;
        bool forceOwn;
        double a, b;
        double expected;
    };
    // Money uses its own discounts and not the group's: 1000 * 0.1 = 100 and -1000 * 0.3 = -300.
    // In the third case the amounts are added before the discount is chosen: -1000 + 400 + 700 =
    // 100 is positive, so the long discount gives 10. The inverse security takes the group's short
    // discount, -500 * 0.4 = -200, or its own discount of 1 when forced.
    const Case cases[] = {
        {"long money, long discount", Money(1000, Discs(0.1, 0.3)), Discs(0.5, 0.5), false, 0, 0, 100},
        {"short money, short discount", Money(-1000, Discs(0.1, 0.3)), Discs(0.5, 0.5), false, 0, 0, -300},
        {"money amounts join the money", Money(-1000, Discs(0.1, 0.3)), Discs(0.5, 0.5), false, 400, 700, 10},
        {"inverse trend takes the short discount and the sign", inverse, Discs(0.2, 0.4), false, 0, 0, -200},
        {"forced own discounts", inverse, Discs(0.2, 0.4), true, 0, 0, -500},
        {"a value within 0.1 is nothing", tiny, Discs(0.1, 0.3), false, 0, 0, 0},
        {"options have no initial valuation", option, Discs(0.1, 0.3), false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.asset.GetDiscInitialPosValuation(c.group, c.forceOwn, c.a, c.b), c.expected, 1e-9) << c.what;
    }
    // The second flag picks the discount for the same -500: the long one gives -500 * 0.2 = -100,
    // the short one -500 * 0.4 = -200.
    EXPECT_NEAR(inverse.GetDiscInitialPosValuationFullNetting(Discs(0.2, 0.4), false, true, 0, 0), -100, 1e-9);
    EXPECT_NEAR(inverse.GetDiscInitialPosValuationFullNetting(Discs(0.2, 0.4), false, false, 0, 0), -200, 1e-9);
    EXPECT_EQ(option.GetDiscInitialPosValuationFullNetting(Discs(0.2, 0.4), false, true, 0, 0), 0);
}

TEST(MDPlusAsset, CostsAndReductions)
{
    MDPlusFirm firm;
    const IMDPlusStorage& storage = firm.view;
    TAsset sec;
    sec.type = atDepo;
    sec.qty = 10;
    sec.price = 100;
    EXPECT_EQ(sec.GetAssetCost(storage, 0), 0); // not marginal: only a debt counts
    sec.qty = -10;
    EXPECT_EQ(sec.GetAssetCost(storage, 0), -1000);
    // These discounts make the security marginal, so a long position now counts with its full
    // value, 10 * 100.
    sec.discounts = Discs(0.2, 0.3);
    sec.qty = 10;
    EXPECT_EQ(sec.GetAssetCost(storage, 50), 1000); // the money amount is for money only
    TAsset money = Money(1000, Discs(0.2, 0.3));
    EXPECT_EQ(money.GetAssetCost(storage, 50), 1050);
    TAsset fut;
    fut.type = atFutures;
    fut.qty = 5;
    fut.price = 100;
    // A futures position has no cost of its own, whatever its quantity and price.
    EXPECT_EQ(fut.GetAssetCost(storage, 0), 0);

    // A price other than 1 tells quantities from values: the reduction by quantity, 1, must enter
    // the sum as 2.
    money.price = 2;
    money.valReduction1 = 5;
    money.valReduction2 = 10;
    money.valReduction3 = 1;
    money.lockedDebitQty = 3;
    money.valReductionQty = 1;
    EXPECT_EQ(money.GetLockedCommVal(), 4);
    EXPECT_EQ(money.GetPosValReduction(), 10 + 5 + 4 + 1 + 2);
    sec.valReduction1 = 5;
    sec.valReduction2 = 10;
    sec.valReduction3 = 1;
    sec.valReductionQty = 1;
    EXPECT_EQ(sec.GetLockedCommVal(), 0);
    // For a security valReduction2 is left out of the sum, and the reduced quantity of 1 counts at
    // the price of 100, which gives 106.
    EXPECT_EQ(sec.GetPosValReduction(), 5 + 1 + 100);

    // Locked values go; what the position itself carries stays.
    sec.lockedBuyVal = 1;
    sec.excludedQty = 2;
    sec.premDelta1 = 3;
    sec.addDebitQty = 4;
    sec.NullifyAllLockeds();
    EXPECT_EQ(sec.lockedBuyVal, 0);
    EXPECT_EQ(sec.premDelta1, 0);
    EXPECT_TRUE(sec.addDebitQty.isZero());
    EXPECT_TRUE(sec.valReductionQty.isZero());
    EXPECT_EQ(sec.excludedQty.asDouble(), 2);
    EXPECT_EQ(sec.valReduction1, 5);
    EXPECT_EQ(sec.valReduction3, 1);
}

TEST(MDPlusAsset, CorrectedValuations)
{
    const TAsset sec = SecurityWithOrders();
    const TDiscountsEx group = Discs(0.2, 0.3);
    TCUR cur;
    bool negative = false;
    // Buy side: (bought 200 + value 1000 - reduction 50) * long discount.
    EXPECT_NEAR(sec.GetDiscCorrPosValuation(group, false, false, 1, true, 0, negative, 0, cur), 230, 1e-9);
    // With the flag off the 200 being bought is left out: (1000 - 50) * 0.2 = 190.
    EXPECT_NEAR(sec.GetDiscCorrPosValuation(group, false, false, 1, false, 0, negative, 0, cur), 190, 1e-9);
    // Sell side: (value 1000 - sold 300) * short discount.
    EXPECT_NEAR(sec.GetDiscCorrPosValuation(group, false, false, 2, true, 0, negative, 0, cur), 210, 1e-9);
    // A shortage limit caps what the orders may take.
    EXPECT_NEAR(sec.GetDiscCorrPosValuation(group, false, false, 2, true, -500, negative, 0, cur), 150, 1e-9);
    // Full netting gives the same 230 as long as the reduction is smaller than what it reduces.
    EXPECT_NEAR(sec.GetDiscCorrPosValuationFullNetting(group, false, false, 1, true, true, 0, negative, 0, cur), 230,
                1e-9);
    // The first of the two flags now selects the short discount for the same 1150: 1150 * 0.3 =
    // 345.
    EXPECT_NEAR(sec.GetDiscCorrPosValuationFullNetting(group, false, false, 1, false, true, 0, negative, 0, cur), 345,
                1e-9);
    // The calls so far ran without the sign check and must have left the flag alone; the oversold
    // case below relies on it still being false.
    EXPECT_FALSE(negative);

    // A reduction beyond what is bought takes the bought value only.
    TAsset reduced = sec;
    reduced.valReduction1 = 5000;
    EXPECT_NEAR(reduced.GetDiscCorrPosValuationFullNetting(group, false, false, 1, true, true, 0, negative, 0, cur), 0,
                1e-9);
    // Without full netting the reduction is not capped: (200 + 1000 - 5000) * 0.2 = -760.
    EXPECT_NEAR(reduced.GetDiscCorrPosValuation(group, false, false, 1, true, 0, negative, 0, cur), -760, 1e-9);

    // Sold out beyond the position: the sign check marks the asset.
    TAsset oversold = sec;
    // Selling 1500 out of 1000 leaves -500, and the short discount makes it -150.
    oversold.lockedSellVal = 1500;
    EXPECT_NEAR(oversold.GetDiscCorrPosValuation(group, false, true, 2, true, 0, negative, 0, cur), -150, 1e-9);
    EXPECT_TRUE(negative);
    EXPECT_TRUE(oversold.negativeFlag);

    // Flips: the flipped side is the money amount, undiscounted.
    TAsset money = Money(1000, Discs(0.2, 0.3));
    money.isMarginal = true;
    money.longFlipped = true;
    EXPECT_EQ(money.GetDiscCorrPosValuation(group, false, false, 1, true, 0, negative, 77, cur), 77);
    money.longFlipped = false;
    money.shortFlipped = true;
    EXPECT_EQ(money.GetDiscCorrPosValuation(group, false, false, 2, true, 0, negative, 77, cur), 77);

    TAsset option;
    option.type = atOption;
    option.qty = 1;
    option.price = 10;
    EXPECT_EQ(option.GetDiscCorrPosValuation(group, false, false, 1, true, 0, negative, 0, cur), 0);
}

TEST(MDPlusAsset, RelativeRiskValuations)
{
    TCUR cur;
    struct Case
    {
        const char* what;
        bool withLocks;
        int side;
        bool fullNetting;
        bool longFlipped, shortFlipped;
        double reduction1;
        double expected;
    };
    // The risk rate is 0.1. Without orders the reduction is not used: 1000 * 0.1 = 100. The buy
    // side is (200 + 1000 - 50) * 0.1 = 115. On the sell side a long flip leaves (1000 - 300) *
    // 0.1 = 70, and a short flip only the orders, 300 * 0.1 = 30. A reduction of 5000 without full
    // netting gives -3800, which counts by its size as 380.
    const Case cases[] = {
        {"without orders", false, 0, false, false, false, 50, 100},
        {"both sides", true, 0, false, false, false, 50, 115},
        {"buy side", true, 1, false, false, false, 50, 115},
        {"sell side", true, 2, false, false, false, 50, 100},
        {"sell side, long flipped", true, 2, false, true, false, 50, 70},
        {"sell side, short flipped", true, 2, false, false, true, 50, 30},
        {"both sides, long flipped", true, 0, false, true, false, 50, 70},
        {"buy side, short flipped", true, 1, false, false, true, 50, 115},
        {"full netting caps the reduction", true, 0, true, false, false, 5000, 70},
        {"without full netting it does not", true, 0, false, false, false, 5000, 380},
    };
    for (const Case& c : cases)
    {
        // A new asset for each case, so that flips and reductions do not carry over.
        TAsset sec = SecurityWithOrders();
        sec.longFlipped = c.longFlipped;
        sec.shortFlipped = c.shortFlipped;
        sec.valReduction1 = c.reduction1;
        EXPECT_NEAR(sec.GetRelativeRiskValuation(c.withLocks, c.side, c.fullNetting, 0, 0, cur), c.expected, 1e-9)
            << c.what;
    }
    // The orders and the rate are unchanged; being not marginal alone brings the risk to 0.
    TAsset notMarginal = SecurityWithOrders();
    notMarginal.isMarginal = false;
    EXPECT_EQ(notMarginal.GetRelativeRiskValuation(true, 0, false, 0, 0, cur), 0);
}

TEST(MDPlusAsset, NonMarginalValuations)
{
    TCUR cur;
    struct Case
    {
        const char* what;
        TAsset asset;
        bool withLocks, signCheck;
        int side;
        double limit;
        double expected;
        bool negative;
    };
    // Orders and debits take 400 + 100 = 500 of the 1000, which leaves 500 * 0.1 = 50.
    TAsset lockedMoney = Money(1000, Discs(0.1, 0.3));
    lockedMoney.lockedSellVal = 400;
    lockedMoney.lockedDebitQty = 100;
    // Selling 15 out of 10 leaves the position uncovered by 5; the copy below sells exactly 10,
    // the border that still counts as covered.
    TAsset shortSec;
    shortSec.type = atDepo;
    shortSec.qty = 10;
    shortSec.lockedSellQty = 15;
    TAsset coveredSec = shortSec;
    coveredSec.lockedSellQty = 10;
    TAsset fut;
    fut.type = atFutures;
    fut.qty = -10;
    fut.price = 5;
    TAsset shortOption;
    shortOption.type = atOption;
    shortOption.qty = -1;
    // A shortage limit matters only when it exceeds the 500 that orders take: -200 changes
    // nothing, while -800 leaves 200 * 0.1 = 20. An uncovered security or option gives -1e50 and
    // not a discounted value. The negative mark is expected only for the short money with the sign
    // check on.
    const Case cases[] = {
        {"short money, sign checked", Money(-500, Discs(0.1, 0.3)), false, true, 2, 0, -150, true},
        {"long money", Money(1000, Discs(0.1, 0.3)), false, true, 2, 0, 100, false},
        {"orders take from the money", lockedMoney, true, true, 2, 0, 50, false},
        {"a shortage limit below what orders take", lockedMoney, true, true, 2, -200, 50, false},
        {"a shortage limit beyond what orders take", lockedMoney, true, true, 2, -800, 20, false},
        {"the buy side leaves the sell orders out", lockedMoney, true, false, 1, 0, 100, false},
        {"uncovered short security", shortSec, true, false, 2, 0, -1e50, false},
        {"covered security", coveredSec, true, false, 2, 0, 0, false},
        {"uncovered short option", shortOption, true, false, 2, 0, -1e50, false},
        {"futures never", fut, true, true, 2, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        // Reset for each case, so that a mark set by one row cannot pass for the result of the
        // next.
        bool negative = false;
        EXPECT_NEAR(c.asset.GetDiscNMPosValuation(c.withLocks, c.signCheck, c.side, c.limit, negative, 0, cur),
                    c.expected, 1e-9)
            << c.what;
        EXPECT_EQ(negative, c.negative) << c.what;
        EXPECT_EQ(c.asset.negativeFlag, c.negative) << c.what;
    }
}

TEST(MDPlusAsset, OptionScenarioRisks)
{
    TAsset option;
    option.type = atOption;
    // Prepared once for a price of 100, the same as the underlying price given to the option
    // below, and used in both calculations.
    const BaseAsset2OptCalcParams grid = PrepOptCalcParams(100, Discs(0.1, 0.2));
    // Without option parameters the calculation must leave the risks empty, and the option is not
    // a premium one.
    option.CalcOptRisks(&grid);
    EXPECT_TRUE(option.scenarioRisks.empty());
    EXPECT_FALSE(option.IsPremOption());

    option.optParams = TOptParams();
    option.optParams->underlyingPrice = 100;
    option.optParams->strike = 100;
    option.optParams->timeToExpiry = 0.5;
    option.optParams->volatility = 0.2;
    option.minScenarioChange = 0.01;
    option.CalcOptRisks(&grid);
    // The expected risks come from a direct call with the same parameters, grid and smallest
    // change, so this checks what the asset passes on and keeps, not the pricing itself.
    EXPECT_EQ(option.scenarioRisks, ScenarioOptRisk(&*option.optParams, grid, 0.01));
    EXPECT_TRUE(option.IsPremOption());
    // Only the contract type changes here, and that alone turns the answer of IsPremOption.
    option.optParams->contractType = ctCall_M;
    EXPECT_FALSE(option.IsPremOption());
}
