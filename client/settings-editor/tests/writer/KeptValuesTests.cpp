// What a file holds at the edges of its values survives a save: read as a
// load reads it, written, read again to the same model and written again to
// the same bytes. Each family of sections the writer writes has its table;
// a case names the lines the save must keep.
#include <string>
#include <vector>

#include "RoundTripFixture.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// Sends small library texts through a read, a write, a second read and a second write, and checks
// that nothing moves on the way. Each test hands a table of cases to ExpectKept, which compares
// the two models by their dumps and the two written texts byte for byte, then looks up the lines a
// case names through SectionOf. A case with an empty list of lines rests on the round trip alone.
// Cases share no state, and the checks don't stop at a failure, so one run reports every case that
// breaks.
struct TKeptCase
{
    const char* name;
    const char* file; // "\n" between the lines
    // "section|line": a line the written section must hold; "section|!key":
    // a key it must not hold.
    std::vector<const char*> kept;
};

class KeptValuesTest : public RoundTripTest
{
protected:
    // Gives the section's lines joined by "|" with a bar at each end, so that a search for
    // "|line|" matches a whole line only: "|MinMargin=0|" is not found in "|MinMargin=0.5|". A
    // section that is absent gives just the two bars.
    static std::string SectionOf(const std::string& text, const std::string& section)
    {
        TMemIniFileEx file("");
        TStringList lines;
        lines.SetText(text);
        file.ParseLines(lines);
        TStringList values;
        file.ReadSectionValues(section, values);
        return "|" + Lines(values) + "|";
    }

    // The round trip alone can't show a value the first read already lost, since both dumps would
    // lack it alike; the named lines catch that, being compared with literals. The written text is
    // not compared with the case's own text, because the writer may spell a value its own way:
    // SBER=-1,-1,,, comes back as SBER=1,1,,, and is still a pass.
    static void ExpectKept(const std::vector<TKeptCase>& cases)
    {
        for (const TKeptCase& c : cases)
        {
            // Puts the case's name on each failure below, which otherwise would point at the same
            // few lines for the whole table.
            SCOPED_TRACE(c.name);
            const TReadBack first = ReadText(c.file);
            const std::string written = WrittenText(*first.dealer);
            const TReadBack second = ReadText(written);
            // Equal dumps mean the save lost or altered nothing the dump shows. The written text
            // is printed on failure, as it is what the second read was given.
            EXPECT_EQ(second.dump, first.dump) << written;
            // The second save must repeat the first, so a library doesn't drift with each save
            // even where the first one respelt a line.
            EXPECT_EQ(WrittenText(*second.dealer), written);
            for (const std::string kept : c.kept)
            {
                // Each entry needs its bar: the section stands before the first one and the line
                // after it. "clC1|OrderMaxValue=0, USD" gives section clC1 and line
                // "OrderMaxValue=0, USD".
                const std::size_t bar = kept.find('|');
                const std::string section = kept.substr(0, bar);
                // For "clC1_Margin|!MinDiscRateShort" the bar is at 11 and the mark at 12, so the
                // key starts at 13 and "|MinDiscRateShort=" is searched for. The bar and the "="
                // keep longer keys from matching. An absent section passes this check too, so name
                // a kept line of the same section beside it, as the tables below do.
                if (kept[bar + 1] == '!')
                {
                    EXPECT_EQ(SectionOf(written, section).find("|" + kept.substr(bar + 2) + "="), std::string::npos)
                        << kept << " in\n"
                        << written;
                    continue;
                }
                // The closing bar makes the value exact: a line that goes on after the expected
                // text doesn't count.
                EXPECT_NE(SectionOf(written, section).find("|" + kept.substr(bar + 1) + "|"), std::string::npos)
                    << kept << " in\n"
                    << written;
            }
        }
    }
};

// Zero, a negative number and an empty text are values here and not the lack of one.
// OrderMaxValue=0 is written as such, with its currency if it had one, and an empty BaseCurrency
// keeps its line.
TEST_F(KeptValuesTest, General)
{
    // Where reading changes a value, the named line is the changed one: CurrPricePercent=-199.5
    // must be written as -1 and OrderMaxValue=x as 0, while -200, -1 and 0 come back as they were.
    // PrevPricePercent isn't mapped the same way, its -5 stays -5. The case of letters in a
    // currency is kept as well, as "rub" shows.
    ExpectKept({
        {"zeros", "[GENERAL]\nMinMargin=0\nCreditLag=0\nUseDiscountsType=0\nThresMarginCoeff=0",
         {"GENERAL|MinMargin=0", "GENERAL|UseDiscountsType=0", "GENERAL|ThresMarginCoeff=0"}},
        {"negatives and the not-set neighbours",
         "[GENERAL]\nMinMargin=-0.5\nCreditLag=-2\nMDPlusMinMarginCalcRate=0\nLossLimit=0, RUB",
         {}},
        {"lists at their edges", "[GENERAL]\nLimitKinds=0\nMultiCurrInstrClasses=\nAllowedISINPrefix=RU",
         {"GENERAL|AllowedISINPrefix=RU"}},
        {"the library's deviations at their edges",
         "[ShortCheck]\nPrevPricePercent=0\nCurrPricePercent=-200\nLastPricePercent=-1",
         {"ShortCheck|PrevPricePercent=0", "ShortCheck|CurrPricePercent=-200", "ShortCheck|LastPricePercent=-1"}},
        {"the deviations' other edges",
         "[ShortCheck]\nPrevPricePercent=100\nCurrPricePercent=-1\nLastPricePercent=-200",
         {"ShortCheck|PrevPricePercent=100", "ShortCheck|CurrPricePercent=-1", "ShortCheck|LastPricePercent=-200"}},
        {"deviations the reader maps",
         "[ShortCheck]\nPrevPricePercent=-5\nCurrPricePercent=-199.5\nLastPricePercent=-200.5",
         {"ShortCheck|PrevPricePercent=-5", "ShortCheck|CurrPricePercent=-1"}},
        {"zero deviations", "[ShortCheck]\nPrevPricePercent=0.000001\nCurrPricePercent=0\nLastPricePercent=0",
         {"ShortCheck|CurrPricePercent=0", "ShortCheck|LastPricePercent=0"}},
        {"an empty base currency", "[GENERAL]\nBaseCurrency=", {"GENERAL|BaseCurrency="}},
        {"a base currency of its own", "[GENERAL]\nBaseCurrency=rub", {"GENERAL|BaseCurrency=rub"}},
        {"a zero order maximum with its currency", "[GENERAL]\nOrderMaxValue=0, USD", {"GENERAL|OrderMaxValue=0, USD"}},
        {"the smallest order maximum", "[GENERAL]\nOrderMaxValue=0.01", {"GENERAL|OrderMaxValue=0.01"}},
        {"a zero order maximum alone", "[GENERAL]\nOrderMaxValue=0", {"GENERAL|OrderMaxValue=0"}},
        {"an order maximum below 0", "[GENERAL]\nOrderMaxValue=-5, USD", {"GENERAL|OrderMaxValue=-5, USD"}},
        {"an order maximum of no number, 0 as the dealer library reads it",
         "[GENERAL]\nOrderMaxValue=x",
         {"GENERAL|OrderMaxValue=0"}},
    });
}

// Commission amounts stay in the file whatever CommissionType says, zeros and negatives included,
// so a change of type and back doesn't cost the user the figures. The same holds for TPName and
// CommissionScaleJump, for a client and for a template.
TEST_F(KeptValuesTest, ClientsAndTemplates)
{
    // A client whose settings are all defaults must still get a line, or its section would be left
    // with nothing to show the client exists. That line is its type: CommissionType=1 in a plain
    // library, but 2 under UseCommissionScale=1, though the file there names no type. The longest
    // codes have 12 characters, not counting the "cl" before them or the suffix after.
    ExpectKept({
        {"a client's numbers at 0",
         "[clC1]\nCommissionType=1\nOrderMaxValue=0\nBrokerCommission=0",
         {"clC1|OrderMaxValue=0", "clC1|BrokerCommission=0"}},
        {"a client's negatives", "[clC1]\nTransferBoard=TQBR\nBrokerCommission=-1\nOrderMaxValue=-1", {}},
        {"a client of defaults only", "[clC1]\nCommissionType=1\nBrokerCommission=-1", {"clC1|CommissionType=1"}},
        {"a client of defaults only in a library of scales",
         "[GENERAL]\nUseCommissionScale=1\n[clC1]\nOrderMaxValue=-1",
         {"clC1|CommissionType=2"}},
        {"a client's REPO commission of 0", "[clC1]\nTransferBoard=TQBR\nRepoBroker=0", {"clC1|RepoBroker=0"}},
        {"a template's REPO commission of 0",
         "[clT1_Client_Template]\nClients=C1\nRepoBroker=0",
         {"clT1_Client_Template|RepoBroker=0"}},
        {"a client's negative trade commission",
         "[clC1]\nCommissionType=3\nTradeCommission=-0.5",
         {"clC1|TradeCommission=-0.5"}},
        {"amounts a fixed commission does not charge",
         "[clC1]\nTradeCommission=5\n1SecCommission=2",
         {"clC1|TradeCommission=5", "clC1|1SecCommission=2"}},
        {"amounts a scale does not charge",
         "[clC1]\nCommissionType=2\nBrokerCommission=0\nTradeCommission=-0.5\nTradeLotCommission=3\nMinValueDay=7",
         {"clC1|BrokerCommission=0", "clC1|TradeCommission=-0.5", "clC1|TradeLotCommission=3", "clC1|MinValueDay=7"}},
        {"zero amounts of the type",
         "[clC1]\nCommissionType=7\nTradeCommission=0\n1SecCommission=0",
         {"clC1|TradeCommission=0", "clC1|1SecCommission=0"}},
        {"zero amounts a type does not charge",
         "[clC1]\nCommissionType=5\nTradeLotCommission=0\nMinValueDay=0",
         {"clC1|TradeLotCommission=0", "clC1|MinValueDay=0"}},
        {"a template's amounts its type does not charge",
         "[clT1_Client_Template]\nClients=C1\nCommissionType=6\nTradeLotCommission=0\nBrokerCommission=0.3",
         {"clT1_Client_Template|TradeLotCommission=0", "clT1_Client_Template|BrokerCommission=0.3"}},
        {"a tariff plan and a jump under a fixed commission",
         "[clC1]\nCommissionType=1\nTPName=TP1\nCommissionScaleJump=0",
         {"clC1|TPName=TP1", "clC1|CommissionScaleJump=0"}},
        {"a template's tariff plan and jump under a trade commission",
         "[clT1_Client_Template]\nClients=C1\nCommissionType=3\nTPName=TP1\nCommissionScaleJump=1",
         {"clT1_Client_Template|TPName=TP1", "clT1_Client_Template|CommissionScaleJump=1"}},
        {"a client's order maximum of 0 with its currency",
         "[clC1]\nOrderMaxValue=0, USD",
         {"clC1|OrderMaxValue=0, USD"}},
        {"the longest client code",
         "[clABCDEFGHIJKL]\nCommissionType=2\nTransferBoard=TQBR",
         {"clABCDEFGHIJKL|CommissionType=2"}},
        {"a template with empty texts", "[clT1_Client_Template]\nClients=\nTemplateDescription=\nCommissionType=0", {}},
        {"the longest template code",
         "[clTEMPLATE0001_Client_Template]\nClients=C1, C2\nCommissionType=1",
         {"clTEMPLATE0001_Client_Template|Clients=C1, C2"}},
    });
}

// The deviations -1, -200 and 0 must stay apart at every level: a client, a template and the
// limit-kind section of either. A limit kind's own value is written even when its base has
// another, as -200 over a base of 5.
TEST_F(KeptValuesTest, MarginsAndLimitKinds)
{
    // For the minimum discount rates 0 and no rate are different things, so these cases check both
    // that a 0 is written and that a rate the file left out gets no line. With a base of 0.5, a
    // line added to the limit-kind section would turn an inherited rate into one of its own. Each
    // case with a limit-kind section also lists that kind in LimitKinds, as 0,3 for _LimitKind_3.
    ExpectKept({
        {"a client's deviations of -1",
         "[clC1_Margin]\nCurrPricePercent=-1\nLastPricePercent=-1\nPrevPricePercent=0",
         {"clC1_Margin|CurrPricePercent=-1", "clC1_Margin|LastPricePercent=-1", "clC1_Margin|PrevPricePercent=0"}},
        {"a client's deviations of -200", "[clC1_Margin]\nCurrPricePercent=-200\nLastPricePercent=-200",
         {"clC1_Margin|CurrPricePercent=-200", "clC1_Margin|LastPricePercent=-200"}},
        {"a template's deviations of -1 and 0",
         "[clT1_Margin_Template]\nClients=C2\nCurrPricePercent=-1\nLastPricePercent=0",
         {"clT1_Margin_Template|CurrPricePercent=-1", "clT1_Margin_Template|LastPricePercent=0"}},
        {"a template limit kind's deviation of -200",
         "[GENERAL]\nLimitKinds=0,1\n[clT1_Margin_Template]\nClients=C2\n"
         "[clT1_Margin_Template_LimitKind_1]\nClients=C2\nLastPricePercent=-200\nCurrPricePercent=-1",
         {"clT1_Margin_Template_LimitKind_1|LastPricePercent=-200",
          "clT1_Margin_Template_LimitKind_1|CurrPricePercent=-1"}},
        {"a client limit kind's deviations against its base",
         "[GENERAL]\nLimitKinds=0,3\n[clC1_Margin]\nLastPricePercent=5\nCurrPricePercent=-200\n"
         "[clC1_Margin_LimitKind_3]\nLastPricePercent=-200\nCurrPricePercent=-1",
         {"clC1_Margin_LimitKind_3|LastPricePercent=-200", "clC1_Margin_LimitKind_3|CurrPricePercent=-1"}},
        {"margin numbers at 0",
         "[clC1_Margin]\nMinMargin=0\nMinDiscRateLong=0\nMDPlusMinMarginCalcRate=0",
         {"clC1_Margin|MinDiscRateLong=0", "clC1_Margin|!MinDiscRateShort"}},
        {"a template's minimum discount rate of 0",
         "[clT1_Margin_Template]\nClients=C2\nMinDiscRateShort=0",
         {"clT1_Margin_Template|MinDiscRateShort=0", "clT1_Margin_Template|!MinDiscRateLong"}},
        // A limit-kind section without the rate takes its base's, of -1 the
        // global rate; a written -2 is read as no rate, here as by the dealer
        // library.
        {"a limit kind's minimum discount rates of 0 and none beside a base of 0.5",
         "[GENERAL]\nLimitKinds=0,1\n[clC1_Margin]\nMinDiscRateLong=0.5\nMinDiscRateShort=0.5\n"
         "[clC1_Margin_LimitKind_1]\nMinDiscRateLong=0\n"
         "[clT1_Margin_Template]\nClients=C2\nMinDiscRateLong=0.5\n"
         "[clT1_Margin_Template_LimitKind_1]\nClients=C2\nMinDiscRateShort=0",
         {"clC1_Margin_LimitKind_1|MinDiscRateLong=0", "clC1_Margin_LimitKind_1|!MinDiscRateShort",
          "clT1_Margin_Template_LimitKind_1|MinDiscRateShort=0", "clT1_Margin_Template_LimitKind_1|!MinDiscRateLong"}},
        {"minimum discount rates of -1 and -2",
         "[GENERAL]\nLimitKinds=0,1\n[clC1_Margin]\nMinDiscRateLong=-1\nMinDiscRateShort=-2\n"
         "[clC1_Margin_LimitKind_1]\nMinDiscRateLong=-2\nMinDiscRateShort=-1",
         {"clC1_Margin|MinDiscRateLong=-1", "clC1_Margin|!MinDiscRateShort", "clC1_Margin_LimitKind_1|!MinDiscRateLong",
          "clC1_Margin_LimitKind_1|MinDiscRateShort=-1"}},
        {"a loss limit of 0", "[clC1_Margin]\nLossLimit=0, RUB", {}},
    });
}

// In a scale section the numeric keys are rows and the named keys are settings. A row from 0 with
// a rate of 0 is a real row and must be written, and a template's scale with settings but no rows
// must keep them.
TEST_F(KeptValuesTest, CommissionsAndScales)
{
    // A class commission of -1 or -2 is written back as it stands, for a class with a side in its
    // key as for one without. Of the library's own commissions only TS=0 is named; the others,
    // such as Broker=0.4999999, are held by the comparison of the dumps.
    ExpectKept({
        {"library commissions at 0 and the defaults' neighbours",
         "[COMMISSION]\nTS=0\nBroker=0.4999999\nOrg=0\nVAT=0.2\nRepoBroker_0=0",
         {"COMMISSION|TS=0"}},
        {"a scale from 0", "[CommissionScale]\n0=0\n1000=0.1\nMinValue=0", {"CommissionScale|0=0"}},
        {"a client's scale", "[clC1]\nCommissionType=2\n[clC1_CommissionScale]\n0=0.5\n100=0", {}},
        {"class commissions", "[BoardCommission]\nTQBR=0", {}},
        {"a class commission without its value",
         "[BoardCommission]\nTQBR=0\nTQTF_SIDE_B=-1\n[OrgCommission]\nTQBR=-2",
         {"BoardCommission|TQTF_SIDE_B=-1", "OrgCommission|TQBR=-2"}},
        {"futures commissions", "[FuturesComission]\nSPBFUT=0", {}},
        {"a template's scale of settings alone",
         "[clT1_Client_Template]\nClients=C1\nCommissionType=2\n"
         "[clT1_CommissionScale_Template]\nClients=C1\nMinValue=5\nTradeCommission=0.5",
         {"clT1_CommissionScale_Template|MinValue=5", "clT1_CommissionScale_Template|TradeCommission=0.5"}},
    });
}

// Minimum client assets are kept whether CheckMinClientAssets is on or not, so switching the check
// off doesn't lose the list, and -1 stays beside 0.
TEST_F(KeptValuesTest, RestrictionsSecuritiesAndPriceLimits)
{
    // Security weights are written in full, with all four commas, and their defaults are respelt:
    // GAZP=1,1 becomes 1,1,,, and LKOH=-1,2,-1,0, becomes 1,2,,0,. So -1 in the first two places
    // turns into 1, in the third into an empty field, and a 0 stays a 0.
    ExpectKept({
        {"limits at 0", "[MaxPositionLimit]\nSBER=0\n[MinOrderQuantity]\nTQBR=0", {}},
        {"price limits at 0", "[PriceLimit]\nTQBR=0\n[SecPriceLimit]\nSBER=0", {}},
        {"market-to-limit percents at their edges", "[MarketToLimitOrderPricePercent]\nSBER=0,-1\nGAZP=,5", {}},
        {"security weights", "[SecurityWeight]\nSBER=0,0,,,", {}},
        {"security weights of the defaults",
         "[SecurityWeight]\nSBER=-1,-1,,,\nGAZP=1,1\nLKOH=-1,2,-1,0,",
         {"SecurityWeight|SBER=1,1,,,", "SecurityWeight|GAZP=1,1,,,", "SecurityWeight|LKOH=1,2,,0,"}},
        {"minimum client assets while their check is off",
         "[MinClientAssets]\nC1=0\nC2=-1",
         {"MinClientAssets|C1=0", "MinClientAssets|C2=-1"}},
        {"minimum client assets checked",
         "[GENERAL]\nCheckMinClientAssets=1\n[MinClientAssets]\nC1=0",
         {"MinClientAssets|C1=0"}},
        {"the longest security code", "[SecLotBoard]\nABCDEFGHIJKL=TQBR", {"SecLotBoard|ABCDEFGHIJKL=TQBR"}},
        {"a restriction template at its edges",
         "[clR1_Restriction_Template]\nClients=\nMaxPositionLimit_SBER=0,0\nOrderMaxValue_TQBR=0, RUB",
         {}},
    });
}

// The section u-1 is the default user's and follows the same rules as a numbered user: an order
// maximum of 0 is written, with its currency if it had one.
TEST_F(KeptValuesTest, UsersRepoAndCurrencies)
{
    // A user with defaults only keeps IgnoreNegDealCheck=0, so the section doesn't come out empty.
    // An order maximum below 0 stays as it is, -2.5 here, and one that is no number is written as
    // 0.
    ExpectKept({
        {"a user's flood control of 0", "[u7]\nFloodControl,0=1", {}},
        {"a user of defaults only", "[u7]\nIgnoreNegDealCheck=0\nLimitPrefix=", {"u7|IgnoreNegDealCheck=0"}},
        {"the default user", "[u-1]\nCommission=0.5\nOblCommission=0", {"u-1|Commission=0.5"}},
        {"a user's order maximum of 0", "[u7]\nOrderMaxValue=0", {"u7|OrderMaxValue=0"}},
        {"the default user's order maximum of 0", "[u-1]\nOrderMaxValue=0, USD", {"u-1|OrderMaxValue=0, USD"}},
        {"a user's order maximum below 0", "[u7]\nOrderMaxValue=-2.5", {"u7|OrderMaxValue=-2.5"}},
        {"a user's order maximum of no number, 0 as the dealer library reads it",
         "[u7]\nOrderMaxValue=x",
         {"u7|OrderMaxValue=0"}},
        {"REPO commissions at 0", "[COMMISSION]\nRepoBroker_0=0\nRepoBroker_7=0.25", {}},
        {"currency rates", "[Currency_USD]\nEUR=0\nGBP=1", {}},
        {"commission currencies", "[CommissionCurrency]\nC1=\nC2=RUB, USD", {}},
    });
}

// In these sections the key may be a list itself, with commas and blanks, as "C1, TAG, 0, RUB",
// and a key may come twice, as C1 does under ClientLag.
TEST_F(KeptValuesTest, WholeLineSections)
{
    // None of the cases names a line, so they fix no spelling, only that the model and the text
    // are the same after a second pass.
    ExpectKept({
        {"client code changes", "[ChangeClientCodes]\nK1,A1=V1,B1\nK2=", {}},
        {"sub-brokers", "[SubBrokers]\nSB1=\nSB2=C1, C2", {}},
        {"lags", "[ClientLag]\nC1=0\nC1=4.5", {}},
        {"pre-trade limits", "[PreTrade_7]\nC1, TAG, 0, RUB=1", {}},
    });
}

} // namespace
} // namespace scrivel::testing
