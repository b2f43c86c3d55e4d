/*
 * Checks the commission fees of the board tariffs in two ways: on tariff objects built by hand,
 * and on a table filled from settings text. Library pairs a reader with such a table and fills it
 * at once, so the tests can look boards up by code and cast the result to see which class serves
 * them. A fee result has three components, in the order TS, ORG and CLEARING, and expectFees
 * compares all three. The currency tariff also keeps the deal's details between calls, so Init has
 * to set them before a term or fee is asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardTariffs.h"
#include "TIniParser.h"

using namespace DL;

namespace
{
std::unique_ptr<TIniParser> readerOf(const std::string& text)
{
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(text, ';');
    return reader;
}

struct Library
{
    explicit Library(const std::string& text) : reader(readerOf(text)), table(*reader, nullptr)
    {
        table.FillBoardTariffs();
    }
    // Declared before the table because members are built in this order and the table's
    // constructor is given the dereferenced reader. Destruction runs the other way, so the table
    // goes first.
    std::unique_ptr<TIniParser> reader;
    TBoardTariffTable table;
};

const TIndividualCommRates noRates;
const std::vector<std::string> noKeys;

// The tolerance is absolute. Near 8.6e7 neighbouring doubles are about 1.5e-8 apart, so for fees
// of that size the comparison amounts to equality, and an expected value has to be computed in a
// way that rounds the same.
void expectFees(const TExchCommValue& got, double ts, double org, double clearing, const std::string& what)
{
    EXPECT_NEAR(got.values[0], ts, 1e-9) << what;
    EXPECT_NEAR(got.values[1], org, 1e-9) << what;
    EXPECT_NEAR(got.values[2], clearing, 1e-9) << what;
}
} // namespace

TEST(BoardTariffs, FeesOfTheTariffClasses)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<ABoardTariff> tariff;
        double value;
        unsigned repoTerm;
        unsigned days;
        double ts, org, clearing;
    };
    // Rates are percents of the deal value: for the normal tariff 1e6 at 0.01725 gives 172.5,
    // while 1000 gives 0.1725 and is raised to 1. The exchange REPO rates count per day: 1e6 at
    // 0.00015 for 30 days gives 45, and term 0 counts as one day, so 100 gives 0.00015.
    const Case cases[] = {
        {"normal 1e6", std::make_shared<TNormalTariff>(0.01725, 0.01275, true), 1e6, 0, 0, 0, 172.5, 127.5},
        {"normal 1000 raised to the minimum", std::make_shared<TNormalTariff>(0.01725, 0.01275, true), 1000, 0, 0, 0, 1,
         1},
        {"bonds 1 day", std::make_shared<TBondsTariff>(true, false), 1e6, 0, 1, 1, 1, 1},
        {"bonds 100 days", std::make_shared<TBondsTariff>(true, false), 1e6, 0, 100, 15, 42.5, 42.5},
        {"bonds 101 days (flat)", std::make_shared<TBondsTariff>(true, false), 1e6, 0, 101, 15, 42.5, 42.5},
        {"bonds 0 days", std::make_shared<TBondsTariff>(false, false), 1e6, 0, 0, 0, 0, 0},
        {"negotiated bonds capped", std::make_shared<TBondsAtNegot>(false), 2e9, 0, 365, 27000, 76500, 76500},
        {"modified REPO term 10", std::make_shared<TModifiedREPO>(0.1, 0.1, 0.1), 1e6, 10, 0, 500, 500, 500},
        {"exchange REPO term 30", std::make_shared<TMoexREPO>(0.00015, 0.00038, 1.0, 1.0, false), 1e6, 30, 0, 0, 45,
         114},
        {"exchange REPO without minimum", std::make_shared<TMoexREPO>(0.00015, 0.00038, 1.0, 1.0, true), 100, 0, 0, 0,
         0.00015, 0.00038},
        {"shares REPO term 0", std::make_shared<TSharesEuroBondsAtREPO>(0, 0, 0.5), 1, 0, 0, 1500, 1500, 1500},
        {"shares REPO term 8", std::make_shared<TSharesEuroBondsAtREPO>(0, 0, 0.5), 1e6, 8, 0, 45, 45, 110},
        {"shares REPO term 91", std::make_shared<TSharesEuroBondsAtREPO>(0, 0, 0.5), 1e6, 91, 0, 45, 45, 5000},
        {"dark pool", std::make_shared<TDarkPool>(false, true), 1e6, 0, 0, 0, 28.75, 21.25},
        {"GZB REPO uses the term", std::make_shared<TGZBBondsAtREPO>(), 1e6, 10, 500, 3, 3.5, 3.5},
    };
    for (const Case& c : cases)
    {
        expectFees(c.tariff->CalcCommValue(c.value, MDepoCount(1.0), c.repoTerm, c.days, 'B', noKeys, noRates), c.ts,
                   c.org, c.clearing, c.what);
        // A clone computes the same fees.
        std::unique_ptr<ABoardTariff> clone(c.tariff->Clone());
        expectFees(clone->CalcCommValue(c.value, MDepoCount(1.0), c.repoTerm, c.days, 'B', noKeys, noRates), c.ts,
                   c.org, c.clearing, std::string(c.what) + " (clone)");
    }
}

TEST(BoardTariffs, IndividualRatesReplaceComponentsByKeyPrecedence)
{
    TIndividualCommRates rates;
    rates["K1"].rates[1].SetRate('B', 0.5);  // ORG buy only
    rates["K1"].rates[0].SetRate('\0', 0);   // TS both sides: zero
    rates["K2"].rates[1].SetRate('\0', 0.2); // ORG both sides
    rates["K2"].rates[2].SetRate('S', 0.1);  // CLEARING sell
    const TNormalTariff tariff(0.01, 0.01, 0.01, true);
    const std::vector<std::string> keys = {"K1", "K2"};
    // Sell: K1 gives TS 0 (raised to the minimum), K1's ORG is buy-only so K2 decides.
    expectFees(tariff.CalcCommValue(1000, MDepoCount(1.0), 0, 0, 'S', keys, rates), 1, 2, 1, "sell");
    // K1's ORG of 0.5 percent of 1000 gives 5, ahead of K2's rate. K2's CLEARING is for sells, so
    // the standard 0.01 percent gives 0.1, raised to 1.
    expectFees(tariff.CalcCommValue(1000, MDepoCount(1.0), 0, 0, 'B', keys, rates), 1, 5, 1, "buy");
    // Only both-sides rates count for another side.
    expectFees(tariff.CalcCommValue(1000, MDepoCount(1.0), 0, 0, 'X', keys, rates), 1, 2, 1, "other side");
    // A component whose standard rate is zero gets no minimum.
    const TNormalTariff orgOnly(0.01, 0, 0, true);
    // The standard rate decides, not the rate applied: K1's zero TS above was still raised to 1.
    expectFees(orgOnly.CalcCommValue(1000, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates), 1, 0, 0, "minimum");
}

TEST(BoardTariffs, BondsBoundedAndVolumeScaled)
{
    Library lib("[General]\nMINTSCOMMCLASSES=OCAR,PSBB\n");
    TBoardsWithClearingCommOnly clearingOnly("OCAR", 0.02, 10000, &lib.table);
    expectFees(clearingOnly.CalcCommValue(1e6, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates), 0, 0, 10000,
               "clearing only");
    TRPCBondsTariff rpc("X", &lib.table);
    // The cap totals 350000, split 57.5 to 42.5 between ORG and CLEARING. The floor of 10000 and
    // the unbounded 0.1 below are split the same way.
    expectFees(rpc.CalcCommValue(1e12, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates), 0, 201250, 148750, "capped");
    TNegDealBondsTariff withFloor("PSBB", &lib.table);
    expectFees(withFloor.CalcCommValue(1000, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates), 0, 5750, 4250, "floor");
    TNegDealBondsTariff noFloor("PSBE", &lib.table);
    expectFees(noFloor.CalcCommValue(1000, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates), 0, 0.0575, 0.0425, "no floor");
    TTPlusBondsTariff tplus("X", &lib.table);
    expectFees(tplus.CalcCommValue(1e6, MDepoCount(1.0), 0, 150, 'B', noKeys, noRates), 0, 86.25, 63.75,
               "daily equals flat");

    TVolumeScaledBondsTariff scaled("X", &lib.table);
    expectFees(scaled.CalcCommValue(1e12, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates), 0, 8.625e7, 6.375e7,
               "small band");
    // Volume is charged band by band: the first 1e12 costs 8.625e7 in ORG, and only the 1e12 above
    // it takes the mid rate, adding 7.1875e7.
    expectFees(scaled.CalcCommValue(2e12, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates), 0,
               8.625e7 + 0.0071875 * 1e12 / 100, 6.375e7 + 0.0053125 * 1e12 / 100, "mid band");
    expectFees(scaled.CalcCommValue(1e9, MDepoCount(1.0), 0, 6, 'B', noKeys, noRates), 0, 2.3e-05 * 6 * 1e9 / 100,
               1.7e-05 * 6 * 1e9 / 100, "six days");
    // The volume bands as they stand: more volume past 7.5e12 can cost less.
    const double atBand = scaled.CalcCommValue(7.5e12, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates).values[1];
    const double pastBand = scaled.CalcCommValue(7.6e12, MDepoCount(1.0), 0, 0, 'B', noKeys, noRates).values[1];
    // Traced for ORG: 8.625e7 + 4.671875e8 = 5.534375e8 at the band's end, against 5.390625e8 +
    // 5.75e6 = 5.448125e8 past it. The tolerance is wider than in expectFees, whose 1e-9 would
    // demand equality here.
    EXPECT_NEAR(atBand, 8.625e7 + 0.0071875 * 6.5e12 / 100, 1e-3);
    EXPECT_NEAR(pastBand, 5.390625e8 + 0.00575 * 1e11 / 100, 1e-3);
}

TEST(BoardTariffs, TableOfAnEmptyLibrary)
{
    Library lib("");
    // 360 fixed codes, DEFAULT and the ten minimum-list codes without a row.
    EXPECT_EQ(lib.table.Size(), 371u);
    const auto* defaultTariff = dynamic_cast<TNormalTariff*>(lib.table.BoardTariff("DEFAULT", nullptr));
    ASSERT_NE(defaultTariff, nullptr);
    EXPECT_DOUBLE_EQ(defaultTariff->Rates().rates[0], 0.0105);
    EXPECT_FALSE(defaultTariff->UseMinComm());
    for (const char* code :
         {"EQRY_BND", "PAUS_BND", "PSBE_BND", "PSBU_BND", "PSTN", "PTES", "PTLI", "PTLV", "PTNE", "PTNL"})
    {
        const auto* tariff = dynamic_cast<TNormalTariff*>(lib.table.BoardTariff(code, nullptr));
        ASSERT_NE(tariff, nullptr) << code;
        EXPECT_TRUE(tariff->UseMinComm()) << code;
        EXPECT_DOUBLE_EQ(tariff->Rates().rates[0], 0.0105) << code;
    }
    const auto* pygc = dynamic_cast<TMoexREPO*>(lib.table.BoardTariff("PYGC", nullptr));
    ASSERT_NE(pygc, nullptr);
    EXPECT_DOUBLE_EQ(pygc->Rates().rates[0], 7.5e-05);
    EXPECT_NE(dynamic_cast<TNormalTariff*>(lib.table.BoardTariff("TQBR", nullptr)), nullptr);

    // An unknown code without a second argument gets the DEFAULT object itself. Asking twice and
    // checking the size shows that the lookup adds no row.
    EXPECT_EQ(lib.table.BoardTariff("ABCD", nullptr), lib.table.BoardTariff("DEFAULT", nullptr));
    EXPECT_EQ(lib.table.BoardTariff("ABCD", nullptr), lib.table.BoardTariff("DEFAULT", nullptr));
    EXPECT_EQ(lib.table.Size(), 371u);
    // A second argument names the board to copy: WXYZ gets its own clone of the TQBR row, stored
    // in the table. From then on the stored row answers, so naming EQRP below changes nothing.
    ABoardTariff* clone = lib.table.BoardTariff("WXYZ", "TQBR");
    EXPECT_NE(clone, lib.table.BoardTariff("TQBR", nullptr));
    EXPECT_NE(dynamic_cast<TNormalTariff*>(clone), nullptr);
    EXPECT_DOUBLE_EQ(clone->Rates().rates[1], 0.01725);
    EXPECT_EQ(lib.table.BoardTariff("WXYZ", "EQRP"), clone);
    EXPECT_EQ(lib.table.Size(), 372u);
}

TEST(BoardTariffs, IndividualRatesAndMinimumLists)
{
    Library lib("[COMMISSION]\nTS=0.02\nORG=0.001\n"
                "[General]\nMINTSCOMMCLASSES=ABCD,EFGH,TQBR\nIGNOREMINTSCOMMFORCLASSES=EFGH,RPUA\n"
                "[BoardCommission]\ntqbr_side_b=0.005\nTQBR=0.01\nLONE_SIDE_=0.3\n"
                "[OrgCommission]\nIJKL_Side_X=0.1\n"
                "[ClearingCommission]\nTQBR_Side_S=0.2\n");
    const TIndividualCommRates& rates = lib.table.GetIndividualCommRates();
    // Board codes are matched without regard to case, and the section picks the component:
    // BoardCommission fills TS, OrgCommission ORG and ClearingCommission CLEARING.
    ASSERT_EQ(rates.count("TQBR"), 1u);
    EXPECT_DOUBLE_EQ(rates.at("TQBR").rates[0].buyRate, 0.005);
    EXPECT_DOUBLE_EQ(rates.at("TQBR").rates[0].allRate, 0.01);
    EXPECT_DOUBLE_EQ(rates.at("TQBR").rates[2].sellRate, 0.2);
    // A side mark that is neither B nor S, here X, gives a rate for all sides, and so does the
    // empty one of LONE_SIDE_ below.
    EXPECT_DOUBLE_EQ(rates.at("IJKL").rates[1].allRate, 0.1);
    EXPECT_DOUBLE_EQ(rates.at("LONE").rates[0].allRate, 0.3);
    // TQBR keeps its fixed row; unknown boards with rates get the defaults.
    EXPECT_DOUBLE_EQ(lib.table.BoardTariff("TQBR", nullptr)->Rates().rates[1], 0.01725);
    EXPECT_TRUE(lib.table.BoardTariff("TQBR", nullptr)->UseMinComm());
    const ABoardTariff* ijkl = lib.table.BoardTariff("IJKL", nullptr);
    // A board that has only an individual rate gets a row of its own, with TS taken from
    // [COMMISSION] rather than the built-in 0.0105.
    EXPECT_NE(ijkl, lib.table.BoardTariff("DEFAULT", nullptr));
    EXPECT_DOUBLE_EQ(ijkl->Rates().rates[0], 0.02);
    EXPECT_FALSE(ijkl->UseMinComm());
    EXPECT_TRUE(lib.table.BoardTariff("ABCD", nullptr)->UseMinComm());
    // EFGH is on both lists: the ignore list wins and the board falls back to DEFAULT, unlike
    // ABCD.
    EXPECT_EQ(lib.table.BoardTariff("EFGH", nullptr), lib.table.BoardTariff("DEFAULT", nullptr));
    // RPUA_MOEX follows the listing of RPUA.
    EXPECT_FALSE(lib.table.BoardTariff("RPUA_MOEX", nullptr)->UseMinComm());
    EXPECT_TRUE(lib.table.BoardTariff("RPMA", nullptr)->UseMinComm());
}

TEST(BoardTariffs, CurrencyMarket)
{
    Library lib("");
    TMoexCurrencyCommission* tariff = lib.table.GetMoexCurrencyCommission();
    EXPECT_EQ(tariff, lib.table.GetMoexCurrencyCommission());
    tariff->Init(20250601, -5, "CETS", "USD000UTSTOM", false, false, false, false, 'B');
    const struct
    {
        const char* code;
        int32_t term;
    } terms[] = {{"USD000UTSTOM", 1}, {"USDTOD", -1}, {"CNYRUB_SPT", 2}, {"EUR_RUB_1W", 7}, {"x1w", 7},
                 {"SI0626", 365},     {"SI1326", -1}, {"X", -1},         {"GLDRUB_FWD", -1}};
    // SI0626 is read as June 2026, 365 days from 1 June 2025, while month 13 in SI1326 gives -1,
    // the answer for a code without a usable term.
    for (const auto& t : terms)
    {
        EXPECT_EQ(tariff->GetTermForSecurity(t.code, ""), t.term) << t.code;
    }
    // A _FWD code takes its term from Init's two dates, here 1 June to 11 June; GLDRUB_FWD above
    // had -5 as its second date and got -1.
    tariff->Init(20250601, 20250611, "CETS", "USD_FWD", false, false, false, false, 'B');
    EXPECT_EQ(tariff->GetTermForSecurity("USD_FWD", ""), 10);

    tariff->Init(0, 0, "CETS", "USD000UTSTOM", false, false, false, false, 'B');
    expectFees(tariff->CalcCommValue(0, MDepoCount(100.0), 0, 0, 'B', noKeys, noRates), 0, 57, 43, "CETS value 0");
    expectFees(tariff->CalcCommValue(1000, MDepoCount(10.0), 0, 0, 'B', noKeys, noRates), 0, 10000, 0,
               "small rouble deal");
    tariff->Init(0, 0, "FUTS", "USD000UTSTOM", false, false, false, false, 'B');
    expectFees(tariff->CalcCommValue(1e6, MDepoCount(100.0), 0, 0, 'B', noKeys, noRates), 0, 57.5, 62.5, "FUTS");
    tariff->Init(0, 0, "CETS_SU", "X", false, false, true, false, 'B');
    expectFees(tariff->CalcCommValue(1e9, MDepoCount(100.0), 0, 0, 'B', noKeys, noRates), 0, 57, 43, "fixed");
    // The clone is never initialised itself, so it has to carry over what Init set.
    std::unique_ptr<ABoardTariff> clone(tariff->Clone());
    expectFees(clone->CalcCommValue(1e9, MDepoCount(100.0), 0, 0, 'B', noKeys, noRates), 0, 57, 43, "fixed clone");
}
