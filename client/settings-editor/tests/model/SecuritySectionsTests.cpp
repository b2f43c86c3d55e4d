/*
 * Runs settings lines through the readers of the security sections and compares the records they
 * build, and for some sections also the text written back. SectionTest keeps a load open around
 * each case, so complaints arrive as rows that Reports() joins and then forgets. Several readers
 * sort their records, so the expected order is often not that of the file.
 */
#include "RecordLists.h"
#include "SectionFixture.h"
#include "model/SecuritySections.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class SecuritySectionsTest : public SectionTest
{
};

// Flattens each record to class:side:list, for example "TQBR:2:SBER", so that a whole list
// compares as one string. An empty list gives "", which the tables use for "no records".
std::string Records(const TOwnedList<TAllowedSecurity>& list)
{
    return ListedText(
        list,
        [](const TAllowedSecurity& record) -> std::string
        { return record.classCode + ":" + std::to_string(record.side) + ":" + record.list; },
        " | ");
}

TEST_F(SecuritySectionsTest, AllowedSecurityLinesAsATable)
{
    struct Case
    {
        const char* line;
        bool allWhenEmpty;
        bool withSide;
        const char* byClass;
        const char* bySecurity;
        bool reported;
    };
    // The key decides the target: "security_SBER" files a record under the security, while a class
    // key goes to the other list. With withSide on, the part after the comma is a side: b gives 1,
    // and s or S_ACC gives 2. An unknown side such as X is reported, yet the record is kept with
    // side 1. With it off, the comma simply belongs to the class list. Keys of other settings,
    // such as MinMargin, are passed over without a report.
    for (const Case& c :
         {Case{"TQBR,TQTF=SBER GAZP", false, false, "TQBR,TQTF:0:SBER, GAZP", "", false},
          Case{"TQBR=", true, false, "TQBR:0:<ALL>", "", false}, Case{"TQBR=", false, false, "TQBR:0:", "", false},
          Case{"security_SBER=TQBR", false, false, "", "SBER:0:TQBR", false},
          Case{"TQBR,X=SBER", false, true, "TQBR:1:SBER", "", true},
          Case{"TQBR, s=SBER", false, true, "TQBR:2:SBER", "", false},
          Case{"TQBR,b=SBER", false, true, "TQBR:1:SBER", "", false},
          Case{"TQBR,S_ACC=SBER", false, true, "TQBR:2:SBER", "", false},
          Case{"MinMargin=5", false, false, "", "", false},
          Case{"allowedpartnersandsettlecodes_X=1", false, false, "", "", false}})
    {
        // Each line gets a load of its own, so a row left by one case cannot be counted in the
        // next.
        EndLoadingMode();
        BeginLoadingMode();
        TStringList lines;
        lines.Add(c.line);
        TOwnedList<TAllowedSecurity> byClass;
        TOwnedList<TAllowedSecurity> bySecurity;
        ReadAllowedSecurityLines(&byClass, &bySecurity, lines, c.allWhenEmpty, c.withSide, false, "S", false);
        EXPECT_EQ(Records(byClass), c.byClass) << c.line;
        EXPECT_EQ(Records(bySecurity), c.bySecurity) << c.line;
        EXPECT_EQ(Reports(), c.reported ? LineReport("S", c.line) : "") << c.line;
    }
}

// The tag lists and the security restrictions read their sections' class
// lines; only a restriction that asks for it reads an empty list as every
// security.
TEST_F(SecuritySectionsTest, TagListsAndSecurityRestrictionsReadTheirSections)
{
    struct Case
    {
        const char* section;
        bool restriction;
        bool emptyMeansAll;
        const char* expected;
    };
    const auto ini = IniOf({"[CrossTradeRetry]", "TQBR=SBER, GAZP", "SPBFUT=", "[AllowMarketSellBoardShort]",
                            "TQBR=", "TQTF=FXUS", "[InstrumentsWithoutCurrencyRisk]", "TQBR=SBER"});
    // The same section is read twice with only emptyMeansAll changed: "TQBR=" becomes <ALL> or
    // stays empty, while "TQTF=FXUS" is unaffected. Records come back ordered by class, so SPBFUT
    // precedes TQBR. A section absent from the file gives an empty list and no report.
    for (const Case& c : {Case{"CrossTradeRetry", false, false, "SPBFUT:0: | TQBR:0:SBER, GAZP"},
                          Case{"AllowMarketSellBoardShort", true, true, "TQBR:0:<ALL> | TQTF:0:FXUS"},
                          Case{"AllowMarketSellBoardShort", true, false, "TQBR:0: | TQTF:0:FXUS"},
                          Case{"InstrumentsWithoutCurrencyRisk", true, false, "TQBR:0:SBER"},
                          Case{"ClientBuyMarketOrderInstruments", true, true, ""}})
    {
        TOwnedList<TAllowedSecurity> list;
        if (c.restriction)
        {
            ReadSecurityRestrictionSection(list, c.section, c.emptyMeansAll, *ini);
        }
        else
        {
            ReadTagListSection(list, c.section, *ini);
        }
        EXPECT_EQ(Records(list), c.expected) << c.section << " " << c.emptyMeansAll;
    }
    EXPECT_EQ(Reports(), "");
}

TEST_F(SecuritySectionsTest, PartnersAndSettleCodesAsATable)
{
    struct Case
    {
        const char* line;
        const char* classCode;
        const char* settleCodes;
        const char* side;
        std::int64_t term;
        const char* partners;
    };
    // A key is the class, then settle codes after commas, then _SIDE_ and _TERM_ in that order.
    // "TQBR,01,02_SIDE_B_TERM_7" gives codes 01 and 02, side B and term 7. With the term first,
    // the side S is still found but the term stays -1. A side other than a known one reads as
    // empty, and a term that is no number as -1. The class is cut to 16 characters, partners are
    // sorted, and <all> replaces any partners named beside it.
    for (const Case& c :
         {Case{"TQBR,01,02_SIDE_B_TERM_7=P1, <all>", "TQBR", "01|02", "B", 7, "<ALL>"},
          Case{"TQBR_SIDE_X=P2,P1", "TQBR", "", "", -1, "P1|P2"}, Case{"TQBR_TERM_x=P1", "TQBR", "", "", -1, "P1"},
          Case{"TQBR_TERM_5_SIDE_S=P1", "TQBR", "", "S", -1, "P1"},
          Case{"ABCDEFGHIJKLMNOPQ=P1", "ABCDEFGHIJKLMNOP", "", "", -1, "P1"}})
    {
        TStringList lines;
        lines.Add(c.line);
        TOwnedList<TPartnersAndSettleCodes> list;
        ReadPartnersAndSettleCodes(list, lines);
        ASSERT_EQ(RecordCount(list), 1) << c.line;
        EXPECT_EQ(list[0]->classCode, c.classCode) << c.line;
        EXPECT_EQ(Lines(list[0]->settleCodes), c.settleCodes) << c.line;
        EXPECT_EQ(list[0]->side, c.side) << c.line;
        EXPECT_EQ(list[0]->term, c.term) << c.line;
        EXPECT_EQ(Lines(list[0]->partners), c.partners) << c.line;
    }
    TStringList skipped;
    // A line without a class, or whose partners are only blanks and commas, makes no record and no
    // report.
    for (const char* line : {",TQBR=P1", "TQBR=", "TQBR= , ,", "=P1"})
    {
        skipped.Add(line);
    }
    TOwnedList<TPartnersAndSettleCodes> list;
    ReadPartnersAndSettleCodes(list, skipped);
    EXPECT_EQ(RecordCount(list), 0);
    EXPECT_EQ(Reports(), "");
}

TEST_F(SecuritySectionsTest, CounterpartyLimitsKeepTheirComma)
{
    auto ini = IniOf({"[CounterpartyLimits]", "K=A", "B=x,y, z", "a=2"});
    TOwnedList<TThreeStringsStruct> list;
    ReadCounterpartyLimits(*ini, "CounterpartyLimits", list);
    ASSERT_EQ(RecordCount(list), 3);
    // The order ignores case: a, B, K. A plain byte comparison would put both capitals before "a".
    EXPECT_EQ(list[0]->first, "a");
    EXPECT_EQ(list[1]->first, "B");
    EXPECT_EQ(list[1]->second, "x");
    // Only the first comma splits the value, so "x,y, z" becomes "x" and "y, z".
    EXPECT_EQ(list[1]->third, "y, z");
    EXPECT_EQ(list[2]->third, "");
    TMemIniFileEx out("");
    WriteCounterpartyLimits("CounterpartyLimits", list, false, out);
    TStringList lines;
    out.ReadSectionValues("CounterpartyLimits", lines);
    EXPECT_EQ(Lines(lines), "a=2,|B=x,y, z|K=A,");
    // With the flag set, an empty third part takes its comma with it: "A" here, against "A,"
    // above.
    TMemIniFileEx set("");
    WriteCounterpartyLimits("C", list, true, set);
    EXPECT_EQ(set.ReadString("C", "K", "-"), "A");
}

TEST_F(SecuritySectionsTest, NonCompetitiveBidSharesAndTheirExcludedAccounts)
{
    auto ini = IniOf({"[NonCompBidShareRestriction]", "excludedtrdaccs=B2, A1, B2", "tqbr,c, a,c=10"});
    TOwnedList<TThreeStringsStruct> list;
    // The preset text shows that the reader replaces the variable's content rather than adding to
    // it.
    AnsiString excluded = "old";
    ReadNonCompBidShares(*ini, "NonCompBidShareRestriction", list, excluded);
    EXPECT_EQ(excluded, "A1, B2");
    ASSERT_EQ(RecordCount(list), 1);
    EXPECT_EQ(list[0]->first, "TQBR");
    // The key's first part is the class, put in capitals. The rest is sorted and freed of repeats,
    // so "c, a,c" becomes "a,c".
    EXPECT_EQ(list[0]->second, "a,c");
    EXPECT_EQ(list[0]->third, "10");
    TMemIniFileEx out("");
    WriteNonCompBidShares(list, excluded, "N", out);
    TStringList lines;
    out.ReadSectionValues("N", lines);
    EXPECT_EQ(Lines(lines), "ExcludedTrdAccs=A1,B2|TQBR,a,c=10");
}

TEST_F(SecuritySectionsTest, SettleCodesWithoutLimitingAndTradingAccounts)
{
    auto ini = IniOf({"[SettleCodesWithoutLimiting]", "K=b, A, a", "[SecurityAllowedTrdAcc]", "SBER=A1, B2",
                      "GAZP=", "ABCDEFGHIJKLMNOP=X"});
    TOwnedList<TDEStringToStringList> codes;
    ReadSettleCodesWithoutLimiting(*ini, "SettleCodesWithoutLimiting", codes);
    ASSERT_EQ(RecordCount(codes), 1);
    // "a" repeats "A" when case is ignored, so the first spelling stays and two codes remain.
    EXPECT_EQ(Lines(codes[0]->values), "A|b");
    TMemIniFileEx out("");
    WriteSettleCodesWithoutLimiting("S", codes, out);
    EXPECT_EQ(out.ReadString("S", "K", "-"), "A,b");
    TOwnedList<TSecurityTrdAcc> accounts;
    ReadSecurityTrdAccSection("SecurityAllowedTrdAcc", accounts, *ini);
    ASSERT_EQ(RecordCount(accounts), 3);
    // Codes are cut to 12 characters here. An empty value still makes a record, as GAZP shows,
    // unlike the partner lines, which are dropped.
    EXPECT_EQ(accounts[0]->code, "ABCDEFGHIJKL");
    EXPECT_EQ(accounts[1]->code, "GAZP");
    EXPECT_EQ(accounts[1]->accounts.Count(), 0);
    EXPECT_EQ(Lines(accounts[2]->accounts), "A1|B2");
}

} // namespace
} // namespace scrivel::testing
