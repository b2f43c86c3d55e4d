/*
 * Feeds short settings sections to the reader and compares the dealer model it fills, and the rows
 * it tells about bad lines, with fixed text. In the table-driven tests a case holds the file's
 * lines, a getter that flattens one list of the model to a string, the string expected and the
 * rows expected, where an empty string means that no row was told. The getters print records in
 * the order the model holds them, so the expected strings pin the sorting as well as the values.
 * The last two tests read no file and call the key tables and the sorting helper directly.
 */
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ReaderFixture.h"
#include "model/ListOrderings.h"
#include "model/SecuritySections.h"
#include "reader/SectionReaders.h"
#include "text/DealerEditorUtils.h"

namespace scrivel::testing
{
namespace
{

// Turns a time kept as a fraction of a day into minutes since midnight, so that 10:00 prints as
// 600 and 23:59 as 1439.
std::string Minutes(double time)
{
    return N(time * 1440);
}

class SectionReadersTest : public ReaderTest
{
};

// Prints the four fields of a row after its code. A field left empty in the file shows as -1, so
// "BA=,,," gives "BA:-1,-1,-1,-1;".
std::string OptionOrders(const TOptDealer& d)
{
    std::string text;
    for (const auto& row : d.RestrictOptionOrders)
    {
        text += row->code.str() + ":" + N(row->limitDate) + "," + N(row->strikeDeviation) + "," +
                std::to_string(row->firstTerm) + "," + std::to_string(row->secondTerm) + ";";
    }
    return text;
}

TEST_F(SectionReadersTest, RestrictOptionOrdersAndQuantitiesInASetTime)
{
    const Getter quantities = [](const TOptDealer& d)
    {
        std::string text;
        for (const auto& row : d.MinOrderQuantityInSetTime)
        {
            text += row->classCode.str() + "/" + row->security + ":" + std::to_string(row->quantity) + "," +
                    std::to_string(row->interval) + "," + std::to_string(row->count) + ";";
        }
        return text;
    };
    // A bad line is not always told. "BA=5" lacks its commas and gives a row, while "BB=x,,," and
    // "TQBR=1", which names no security, vanish without one. A quantity of -1 refuses the line
    // with a row, but an interval of -7 only falls back to -1 and the record stays. The date is
    // read day first: 01.02.2030 is the first of February.
    Check({
        {{"[RestrictOptionOrders]", "BA=,,,"}, OptionOrders, "BA:-1,-1,-1,-1;", ""},
        {{"[RestrictOptionOrders]", "BA=01.02.2030,5.5,3,4"}, OptionOrders,
         "BA:" + N(vcl::EncodeDate(2030, 2, 1)) + ",5.5,3,4;", ""},
        {{"[RestrictOptionOrders]", "BA=5", "BB=x,,,", "BC=,,,"}, OptionOrders, "BC:-1,-1,-1,-1;",
         LineRow("RestrictOptionOrders", "BA=5")},
        {{"[MinOrderQuantityInSetTime]", "TQBR,SBER=10,60,3", "TQBR=1", "TQBR,GAZP=-1", "TQBR,LKOH=5,-7"},
         quantities, "TQBR/LKOH:5,-1,-1;TQBR/SBER:10,60,3;", LineRow("MinOrderQuantityInSetTime", "TQBR,GAZP=-1")},
    });
}

TEST_F(SectionReadersTest, TagsPercentsDiscountTypesAndGroups)
{
    const Getter tranout = [](const TOptDealer& d)
    {
        std::string text;
        for (const auto& row : d.TranoutTag)
        {
            text += row->code.str() + ":" + row->tag.str() + "," + row->currency.str() + ";";
        }
        return text;
    };
    // Keys that are numbers come first and by value, the others after them as text: 1, 2, 10, x,
    // y. A plain text sort would put 10 before 2.
    const Getter discountTypes = [](const TOptDealer& d)
    {
        std::string text;
        for (const auto& row : d.DiscountsTypeByClasses)
        {
            text += row->key + "=" + row->value + ";";
        }
        return text;
    };
    const Getter groups = [](const TOptDealer& d)
    {
        std::string text;
        for (const auto& row : d.ComplexInstruments)
        {
            // The flag stands right before its list with no separator. "G2:0SPBFUT|TQBR/1" is a
            // group of two named classes and all instruments; where the flag is 1 the list is
            // empty.
            text += row->code + ":" + std::to_string(row->allClasses) + Lines(row->classes) + "/" +
                    std::to_string(row->allInstruments) + Lines(row->instruments) + ";";
        }
        return text;
    };
    const Getter percents = [](const TOptDealer& d)
    {
        std::string text;
        for (const auto& row : d.MarketToLimitOrderPricePercent)
        {
            text += row->instrument + ":" + N(row->percent1) + "," + N(row->percent2) + ";";
        }
        return text;
    };
    // A missing currency becomes SUR, and a tag is cut to four characters, ABCDEF to ABCD, without
    // a row. Group codes and classes are raised to capitals, but the currency "usd" keeps its
    // case. An unreadable or empty percent becomes -1 and its line is still kept.
    Check({
        {{"[TranoutTag]", "K=AB"}, tranout, "K:AB,SUR;", ""},
        {{"[TranoutTag]", "Z=ABCDEF, usd", "K=", "A=T1,EUR"}, tranout, "A:T1,EUR;Z:ABCD,usd;", ""},
        {{"[DiscountsTypeByClasses]", "10=a", "x=b", "2=c", "y=d", "1=e"}, discountTypes,
         "1=e;2=c;10=a;x=b;y=d;", ""},
        {{"[ComplexInstruments]", "grp_Classes_<ALL>=X", "g2_CLASSES_tqbr,spbfut=<all>", "nomarker=1"}, groups,
         "G2:0SPBFUT|TQBR/1;GRP:1/0X;", LineRow("ComplexInstruments", "nomarker=1")},
        {{"[MarketToLimitOrderPricePercent]", "SBER=1.5,", "GAZP=x,2"}, percents, "GAZP:-1,2;SBER:1.5,-1;", ""},
    });
}

TEST_F(SectionReadersTest, LimitsCounterpartiesAndRestrictions)
{
    const Getter orderMax = [](const TOptDealer& d)
    {
        std::string text;
        for (const auto& row : d.OrderMaxValueSection)
        {
            text += Lines(row->classes) + "/" + Lines(row->instruments) + " " + Minutes(row->start) + "-" +
                    Minutes(row->end) + " " + N(row->value) + "," + row->currency.str() + ";";
        }
        return text;
    };
    const Getter counterparty = [](const TOptDealer& d)
    {
        std::string text;
        // The getter is handed a const dealer, so the cast is what lets it call Ref.
        for (const auto& row : *const_cast<TOptDealer&>(d).ProhibitedCPAndSettlementCurrency.Ref(0, nullptr))
        {
            text += row->first + "," + row->second + "," + Lines(row->list) + "," + Lines(row->values) + ";";
        }
        return text;
    };
    const Getter repoTerms = [](const TOptDealer& d)
    { return std::to_string(const_cast<TOptDealer&>(d).RestrictREPOWithCPBasedOnTerm.Ref(0, nullptr)->size()); };
    const Getter maxValues = [](const TOptDealer& d)
    {
        std::string text;
        for (const auto& row : *const_cast<TOptDealer&>(d).RestrictMaxValueForSettlementCurrency.Ref(0, nullptr))
        {
            text += std::to_string(row->side) + ";";
        }
        return text;
    };
    const Getter restricted = [](const TOptDealer& d)
    {
        std::string text;
        for (const auto& row : *const_cast<TOptDealer&>(d).SecurityRestricted.Ref(0, nullptr))
        {
            // The side is stored as a character code; without the cast it would print as a number
            // instead of S.
            text += row->security + "," + static_cast<char>(row->side) + "," + std::to_string(row->term) + "," +
                    row->classes + ";";
        }
        return text;
    };
    // The markers in a key may be in any case but must keep their order: a ClassList before CP, or
    // a Side before AssetType, refuses the line. A row does not always mean a lost record: the
    // security of sixteen letters is cut to twelve, kept and told. For
    // AllowedPartnersAndSettleCodes the row of ",01=P2" is expected before that of "TQBR=", the
    // reverse of the file's order.
    Check({
        {{"[OrderMaxValue]", "TQBR=100", "TQBR_Time_25:00=5", "TQTF_Instr_SBER_Time_10:00=7,USD"}, orderMax,
         "TQBR/<ALL> 0-1439 100,;TQTF/SBER 600-1439 7,USD;", LineRow("OrderMaxValue", "TQBR_Time_25:00=5")},
        {{"[ProhibitedCPAndSettlementCurrency]", "cp_X_settlementcurrency_USD_classlist_B, A=V2,V1"}, counterparty,
         "X,USD,A|B,V1|V2;", ""},
        {{"[ProhibitedCPAndSettlementCurrency]", "ClassList_A_CP_X_SettlementCurrency_USD=V"}, counterparty, "",
         LineRow("ProhibitedCPAndSettlementCurrency", "ClassList_A_CP_X_SettlementCurrency_USD=V")},
        {{"[RestrictREPOWithCPBasedOnTerm]", "CP_X_SettlementCurrency_USD_FaceValueCurrency_RUB_ClassList_A="},
         repoTerms, "1", ""},
        {{"[RestrictREPOWithCPBasedOnTerm]", "CP_X_SettlementCurrency_USD_FaceValueCurrency_RUB_ClassList_A=x"},
         repoTerms, "0",
         LineRow("RestrictREPOWithCPBasedOnTerm", "CP_X_SettlementCurrency_USD_FaceValueCurrency_RUB_ClassList_A=x")},
        {{"[RestrictMaxValueForSettlementCurrency]", "SettlementCurrency_USD_ClassList_A_Side_b=100",
          "SettlementCurrency_USD_ClassList_A_Side_<ALL>=100"},
         maxValues, "2;",
         LineRow("RestrictMaxValueForSettlementCurrency", "SettlementCurrency_USD_ClassList_A_Side_b=100")},
        {{"[SecurityRestricted]", "ABCDEFGHIJKLMNOP,S,5=TQBR"}, restricted, "ABCDEFGHIJKL,S,5,TQBR;",
         LineRow("SecurityRestricted", "ABCDEFGHIJKLMNOP,S,5=TQBR")},
        {{"[AllowedPartnersAndSettleCodes]", "TQBR,01_SIDE_B=P1", "TQBR=", ",01=P2"},
         [](const TOptDealer& d) { return std::to_string(d.AllowedPartnersAndSettleCodes.size()); }, "1",
         LineRow("AllowedPartnersAndSettleCodes", ",01=P2") + " | " +
             LineRow("AllowedPartnersAndSettleCodes", "TQBR=")},
        {{"[MaxSettleDateByAssetType]", "ClassList_TQBR, TQTF_AssetType_SPOT_Side_S=3"},
         [](const TOptDealer& d)
         {
             const auto& row = *d.MaxSettleDateByAssetType.at(0);
             // Here SPOT reads as 1 and side S as 2. In RestrictMaxValueForSettlementCurrency the
             // same 2 is what the side <ALL> gives, so side numbers can't be compared between
             // sections.
             return Lines(row.classes) + "," + std::to_string(row.assetType) + "," + std::to_string(row.side) + "," +
                    std::to_string(row.days);
         },
         "TQBR|TQTF,1,2,3", ""},
        {{"[MaxSettleDateByAssetType]", "ClassList_TQBR_AssetType_SPOT_Side_X=3"},
         [](const TOptDealer& d) { return std::to_string(d.MaxSettleDateByAssetType.size()); }, "0",
         LineRow("MaxSettleDateByAssetType", "ClassList_TQBR_AssetType_SPOT_Side_X=3")},
        {{"[MaxSettleDateByAssetType]", "ClassList_TQBR_Side_S_AssetType_SPOT=3"},
         [](const TOptDealer& d) { return std::to_string(d.MaxSettleDateByAssetType.size()); }, "0",
         LineRow("MaxSettleDateByAssetType", "ClassList_TQBR_Side_S_AssetType_SPOT=3")},
        {{"[RestOrdVolumeByAvgTurnover]", "BasePeriod=20", "TQBR=1,2,CODE", "TQBR_Instr_SBER=x"},
         [](const TOptDealer& d)
         {
             const auto& list = *const_cast<TOptDealer&>(d).RestOrdVolumeByAvgTurnover.Ref(0, nullptr);
             // BasePeriod is read as a setting and does not count as a record. With the line of
             // value x refused, one record is left, hence "20:1".
             return std::to_string(d.GetBasePeriod(0, -1)) + ":" + std::to_string(list.size());
         },
         "20:1", LineRow("RestOrdVolumeByAvgTurnover", "TQBR_Instr_SBER=x")},
    });
}

TEST_F(SectionReadersTest, AUsersFloodControlByInstrumentLinesAreRead)
{
    const TOptDealer& d = Read({"[u7]", "FloodControlByInstrument_TQBR_Instr_SBER_Interval_10=5",
                                "FloodControlByInstrument_TQTF=3", "FloodControl,20=1"});
    // ASSERT rather than EXPECT, since the lines below index the vector and must not run if it is
    // empty.
    ASSERT_EQ(d.Users.size(), 1u);
    const TUserDE& user = d.Users[0];
    ASSERT_EQ(user.FloodControlByInstrument.size(), 2u);
    EXPECT_EQ(Lines(user.FloodControlByInstrument[0]->classes), "TQBR");
    EXPECT_EQ(Lines(user.FloodControlByInstrument[0]->instruments), "SBER");
    EXPECT_EQ(user.FloodControlByInstrument[0]->interval, 10);
    EXPECT_EQ(user.FloodControlByInstrument[0]->quantity, 5);
    EXPECT_EQ(Lines(user.FloodControlByInstrument[1]->instruments), "<ALL>");
    // The second line names neither an instrument nor an interval, so it gets <ALL> and an
    // interval of 1.
    EXPECT_EQ(user.FloodControlByInstrument[1]->interval, 1);
    // The 20 comes from the key, after its comma, not from the value 1.
    EXPECT_EQ(user.FloodControl, 20);
    EXPECT_EQ(Rows(), "");
}

TEST_F(SectionReadersTest, TheKnownKeyTablesAreBuiltOnceInCapitals)
{
    // The counts are exact, so adding or removing a key in either table means changing the number
    // here too.
    EXPECT_EQ(TemplateGeneralKeys().Count(), 60);
    EXPECT_EQ(KnownSingleKeys().Count(), 37);
    // Equal addresses show that both calls return the same table and not a fresh copy.
    EXPECT_EQ(&TemplateGeneralKeys(), &TemplateGeneralKeys());
    int at = 0;
    EXPECT_TRUE(TemplateGeneralKeys().Find("USEPGO", at));
    // The lookup minds case, so a caller has to raise a key to capitals before it asks.
    EXPECT_FALSE(TemplateGeneralKeys().Find("UsePgo", at));
    EXPECT_TRUE(KnownSingleKeys().Find("TRADEOBLCOMMISSION", at));
    EXPECT_TRUE(KnownSingleKeys().Find("IGNORELIMITSECURITY", at));
}

TEST_F(SectionReadersTest, IndexOfSortedKeepsTheOrderOfEqualCodes)
{
    TOwnedList<TSecurityTrdAcc> list;
    for (const char* code : {"B", "A", "B", "a"})
    {
        list.push_back(std::make_unique<TSecurityTrdAcc>());
        list.back()->code = code;
    }
    // The list owns its records through pointers, so sorting moves the pointers and this address
    // still names the same record afterwards.
    const TSecurityTrdAcc* secondB = list[2].get();
    const auto code = [](const TSecurityTrdAcc& row) { return AnsiString(row.code); };
    // The call itself sorts the list, to A, B, B, a. The second B stays behind the first and is
    // found at 2; a sort that swapped equal codes would give 1.
    EXPECT_EQ(IndexOfSorted(list, secondB, code), 2);
    EXPECT_EQ(list[0]->code, "A");
    // Codes are compared with case, which puts the small "a" after the capitals and not beside
    // "A".
    EXPECT_EQ(list[3]->code, "a");
    // A null record is a valid question and is answered with -1, as not found.
    EXPECT_EQ(IndexOfSorted(list, static_cast<const TSecurityTrdAcc*>(nullptr), code), -1);
}

} // namespace
} // namespace scrivel::testing
