/*
 * Checks how single settings lines of the restriction families are parsed, by running tables of
 * lines through the parsers and comparing the result, flattened to one string with "/" between
 * fields, with the expected text. The parsers of one line return a bool and fill an entry. The
 * readers of several lines append rows to an owned list and turn bad lines into load-error rows,
 * which the tests read through Reports(). Those rows pile up, so a test that checks reports case
 * by case calls BeginLoadingMode() after each case to start the next with none.
 */
#include <string>
#include <vector>

#include "SectionFixture.h"
#include "model/RestrictionLines.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class RestrictionLinesTest : public SectionTest
{
};

struct TCPCase
{
    const char* line;
    bool parsed;
    const char* fields; // counterparty/currency/classes/instruments when parsed
};

TEST_F(RestrictionLinesTest, CounterpartyAndCurrencyLines)
{
    // The key words match in any letter case, but their order is fixed: ClassList before
    // SettlementCurrency is refused, as are a missing "CP_" and a missing "=". Codes are trimmed,
    // sorted and freed of duplicates and empty items, so "B, A" gives A|B and "TQBR,TQBR, " gives
    // one TQBR. The currency keeps its case (usd stays usd), and nothing after "=" is a valid,
    // empty list.
    const TCPCase cases[] = {
        {"cp_X_settlementcurrency_USD_classlist_B, A=V2,V1", true, "X/USD/A|B/V1|V2"},
        {"CP_ Ab _SettlementCurrency_ usd _ClassList_TQBR,TQBR, =", true, "Ab/usd/TQBR/"},
        {"CP_X_ClassList_A_SettlementCurrency_USD=V", false, ""},
        {"CP_X_SettlementCurrency_USD_ClassList_A", false, ""},
        {"X_SettlementCurrency_USD_ClassList_A=V", false, ""},
    };
    for (const TCPCase& c : cases)
    {
        TProhibitedCPAndSettlementCurrency entry;
        // The lists start with an old code, so the comparison fails if the parser adds to the
        // entry instead of replacing its contents.
        entry.list.Add("OLD");
        entry.values.Add("OLD");
        EXPECT_EQ(ParseCPAndSettlementCurrency(c.line, entry), c.parsed) << c.line;
        // A refused line must leave an emptied entry: four empty fields with three separators give
        // "///", and a surviving OLD would show between them.
        EXPECT_EQ(entry.first + "/" + entry.second + "/" + Lines(entry.list) + "/" + Lines(entry.values),
                  c.parsed ? c.fields : "///")
            << c.line;
    }
}

struct TRepoCase
{
    const char* line;
    bool parsed;
    const char* texts; // counterparty, currency, face-value currency, classes
    int term;
};

TEST_F(RestrictionLinesTest, RepoTermLines)
{
    // An empty term is stored as -1, which keeps it apart from a written 0. A written negative
    // number such as -2 is therefore refused, and so is text that is not a number. The two
    // currencies must stand in the order settlement, then face value.
    const TRepoCase cases[] = {
        {"CP_F1_SettlementCurrency_SUR_FaceValueCurrency_USD_ClassList_EQRP, EQRB=30", true, "F1/SUR/USD/EQRB|EQRP",
         30},
        {"cp_F1_settlementcurrency_SUR_facevaluecurrency_USD_classlist_EQRP=", true, "F1/SUR/USD/EQRP", -1},
        {"CP_F1_SettlementCurrency_SUR_FaceValueCurrency_USD_ClassList_EQRP=0", true, "F1/SUR/USD/EQRP", 0},
        {"CP_F1_SettlementCurrency_SUR_FaceValueCurrency_USD_ClassList_EQRP=x", false, "", -1},
        {"CP_F1_SettlementCurrency_SUR_FaceValueCurrency_USD_ClassList_EQRP=-2", false, "", -1},
        {"CP_F1_FaceValueCurrency_USD_SettlementCurrency_SUR_ClassList_EQRP=1", false, "", -1},
    };
    for (const TRepoCase& c : cases)
    {
        TRestrictREPOOperationsBasedOnTerm entry;
        EXPECT_EQ(ParseREPOWithCPBasedOnTerm(c.line, entry), c.parsed) << c.line;
        // The entry is compared for accepted lines only, so the texts and term of the refused rows
        // take no part in the test.
        if (c.parsed)
        {
            EXPECT_EQ(entry.first + "/" + entry.second + "/" + entry.third + "/" + Lines(entry.list), c.texts)
                << c.line;
            EXPECT_EQ(entry.term, c.term) << c.line;
        }
    }
}

struct TMaxValueCase
{
    const char* line;
    bool parsed;
    const char* texts; // currency, classes, value
    int side;
};

TEST_F(RestrictionLinesTest, MaxValueLines)
{
    // The side is coded 0 for B, 1 for S and 2 for <ALL>. Unlike the key words, the side is
    // case-sensitive: "b" and "<all>" are refused, and so is an empty side. The value stays text,
    // trimmed and possibly empty, so " 1.5 " gives "1.5".
    const TMaxValueCase cases[] = {
        {"SettlementCurrency_USD_ClassList_CETS_Side_B=100", true, "USD/CETS/100", 0},
        {"settlementcurrency_USD_classlist_CETS, TQBR_side_ S = 1.5 ", true, "USD/CETS|TQBR/1.5", 1},
        {"SettlementCurrency_USD_ClassList_CETS_Side_<ALL>=", true, "USD/CETS/", 2},
        {"SettlementCurrency_USD_ClassList_CETS_Side_b=100", false, "", 0},
        {"SettlementCurrency_USD_ClassList_CETS_Side_<all>=100", false, "", 0},
        {"SettlementCurrency_USD_ClassList_CETS_Side_=100", false, "", 0},
        {"ClassList_CETS_SettlementCurrency_USD_Side_B=100", false, "", 0},
    };
    for (const TMaxValueCase& c : cases)
    {
        TRestrictMaxValueForSettlementCurrency entry;
        EXPECT_EQ(ParseMaxValueForSettlementCurrency(c.line, entry), c.parsed) << c.line;
        if (c.parsed)
        {
            EXPECT_EQ(entry.text + "/" + Lines(entry.list) + "/" + entry.value, c.texts) << c.line;
            EXPECT_EQ(entry.side, c.side) << c.line;
        }
    }
}

struct TSecurityCase
{
    const char* line;
    const char* entry; // code/side/term/classes, "" for no entry
    bool reported;
};

TEST_F(RestrictionLinesTest, SecurityRestrictionLines)
{
    // The key is a code, then an optional side and an optional term. A side left out is a blank
    // and a term left out is -1. Some faults are reported but keep the entry: a 16-character code
    // is cut to 12, and the terms x and 99999 become -1. A wrong side, an empty code, an empty
    // class list or a missing "=" drops the line.
    const TSecurityCase cases[] = {
        {"SBER=TQBR", "SBER/ /-1/TQBR", false},
        {" SBER , B = TQBR, TQTF", "SBER/B/-1/TQBR, TQTF", false},
        {"SBER,S,5=<ALL>", "SBER/S/5/<ALL>", false},
        {"SBER,,=TQBR", "SBER/ /-1/TQBR", false},
        {"SBER,B,-1=TQBR", "SBER/B/-1/TQBR", false},
        {"ABCDEFGHIJKLMNOP,S,5=TQBR", "ABCDEFGHIJKL/S/5/TQBR", true},
        {"SBER,B,x=TQBR", "SBER/B/-1/TQBR", true},
        {"SBER,B,99999=TQBR", "SBER/B/-1/TQBR", true},
        {"SBER,b=TQBR", "", true},
        {"SBER,X,1=TQBR", "", true},
        {"SBER=", "", true},
        {" =TQBR", "", true},
        {"noequals", "", true},
    };
    for (const TSecurityCase& c : cases)
    {
        TStringList lines;
        lines.Add(c.line);
        TOwnedList<TSecuritySideTermAndClassCodes> entries;
        ParseSecurityRestrictions(entries, lines, "SecurityRestricted");
        std::string got;
        if (!entries.empty())
        {
            const TSecuritySideTermAndClassCodes& e = *entries[0];
            // The side holds a character rather than the 0 to 2 code of the max-value lines, so it
            // is cast to show as a letter or a blank.
            got = e.security + "/" + static_cast<char>(e.side) + "/" + std::to_string(e.term) + "/" + e.classes;
        }
        EXPECT_EQ(got, c.entry) << c.line;
        const std::string reports = Reports();
        EXPECT_EQ(reports, c.reported ? LineReport("SecurityRestricted", c.line) : "") << c.line;
        // Forgets this case's rows. Otherwise the report of a bad line would be joined to that of
        // the next case.
        BeginLoadingMode();
    }
}

TEST_F(RestrictionLinesTest, SecurityRestrictionsWithoutSectionReportNothingAndKeepOrder)
{
    TStringList lines;
    lines.Add("B1,S=X");
    lines.Add("bad");
    lines.Add("A1=Y");
    TOwnedList<TSecuritySideTermAndClassCodes> entries;
    // This entry stands in the list before the call and must still be at index 0 afterwards, since
    // the parser appends. The two good lines then follow in the order written, B1 before A1, and
    // "bad" is dropped without a report because no section name is given.
    entries.push_back(std::make_unique<TSecuritySideTermAndClassCodes>());
    ParseSecurityRestrictions(entries, lines);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1]->security, "B1");
    EXPECT_EQ(entries[2]->security, "A1");
    EXPECT_EQ(Reports(), "");
}

TEST_F(RestrictionLinesTest, SideAndAssetTypeTables)
{
    const std::vector<std::pair<int, const char*>> sides = {{0, "B"}, {1, "S"}, {2, "<ALL>"}, {3, ""}, {-1, ""}};
    for (const auto& [side, text] : sides)
    {
        EXPECT_EQ(SideText(side, "<ALL>"), text) << side;
    }
    // A name's index in this array is its type number, so the loop checks the conversion both
    // ways, for example 3 to "SWAP" and "SWAP" to 3.
    const char* names[] = {"NOTSPECIFIED",           "SPOT",   "FORWARD", "SWAP",       "TIME_DEPOSIT",
                           "CERTIFICATE_OF_DEPOSIT", "PMSPOT", "NDF",     "FLEXFORWARD"};
    for (int type = 0; type < 9; ++type)
    {
        EXPECT_EQ(AssetTypeName(type), names[type]);
        EXPECT_EQ(AssetTypeFromName(names[type]), type);
    }
    // Numbers outside 0 to 8 give "UNDEFINED", which does not convert back: it yields -1 like any
    // unknown name. The lookup is case-sensitive, so "spot" is unknown too.
    EXPECT_EQ(AssetTypeName(9), "UNDEFINED");
    EXPECT_EQ(AssetTypeName(-1), "UNDEFINED");
    EXPECT_EQ(AssetTypeFromName("spot"), -1);
    EXPECT_EQ(AssetTypeFromName("UNDEFINED"), -1);
    EXPECT_EQ(AssetTypeFromName(""), -1);
}

struct TSettleDateCase
{
    const char* line;
    const char* row; // classes/asset type/side/days, "" when reported
};

TEST_F(RestrictionLinesTest, SettleDateByAssetTypeLines)
{
    // The side is coded differently here from the max-value lines: 0 when it is left out, 1 for B
    // and 2 for S. Empty days are read as 0, while -1 and x are refused. The asset type comes
    // after the classes and before the side, in capitals.
    const TSettleDateCase cases[] = {
        {"MaxSettleDateByAssetType_ClassList_CETS, TQBR, CETS_AssetType_SPOT=5", "CETS|TQBR/1/0/5"},
        {"maxsettledatebyassettype_classlist_CETS_assettype_SWAP_side_S=", "CETS/3/2/0"},
        {"MaxSettleDateByAssetType_ClassList_CETS_AssetType_NDF_Side_B=7", "CETS/7/1/7"},
        {"MaxSettleDateByAssetType_ClassList_CETS_Side_S_AssetType_SPOT=5", ""},
        {"MaxSettleDateByAssetType_ClassList_CETS_AssetType_spot=5", ""},
        {"MaxSettleDateByAssetType_ClassList_CETS_AssetType_SPOT_Side_X=5", ""},
        {"MaxSettleDateByAssetType_ClassList_CETS_AssetType_SPOT=-1", ""},
        {"MaxSettleDateByAssetType_ClassList_CETS_AssetType_SPOT=x", ""},
        {"MaxSettleDateByAssetType_AssetType_SPOT_ClassList_CETS=1", ""},
    };
    for (const TSettleDateCase& c : cases)
    {
        TStringList lines;
        lines.Add(c.line);
        TOwnedList<TMaxSettleDateByAssetType> list;
        // The reader must clear the list first. If this row stayed, a bad line would leave a row
        // to print, and a good line's own row would not be at index 0.
        list.push_back(std::make_unique<TMaxSettleDateByAssetType>());
        ReadMaxSettleDateByAssetType("S", lines, list);
        std::string got;
        if (!list.empty())
        {
            const TMaxSettleDateByAssetType& row = *list[0];
            got = Lines(row.classes) + "/" + std::to_string(row.assetType) + "/" + std::to_string(row.side) + "/" +
                  std::to_string(row.days);
        }
        EXPECT_EQ(got, c.row) << c.line;
        EXPECT_EQ(Reports(), *c.row ? "" : LineReport("S", c.line)) << c.line;
        BeginLoadingMode();
    }
}

TEST_F(RestrictionLinesTest, LineFamiliesReportEachBadLineAndSortTheRows)
{
    TStringList lines;
    lines.Add("Soft_ProhibitedCPAndSettlementCurrency_CP_Z_SettlementCurrency_USD_ClassList_A=");
    lines.Add("Soft_ProhibitedCPAndSettlementCurrency_bad=1");
    lines.Add("Soft_ProhibitedCPAndSettlementCurrency_CP_B_SettlementCurrency_USD_ClassList_A=S1");
    lines.Add("Soft_ProhibitedCPAndSettlementCurrency_worse=2");
    TOwnedList<TProhibitedCPAndSettlementCurrency> list;
    // The prefix is passed in capitals and still matches the mixed-case lines. The rows come out
    // sorted, B before Z, although Z is written first, while the reports keep the order of the
    // lines.
    ReadCPAndSettlementCurrencyLines("T", "SOFT_PROHIBITEDCPANDSETTLEMENTCURRENCY_", lines, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->first, "B");
    EXPECT_EQ(Lines(list[0]->values), "S1");
    EXPECT_EQ(list[1]->first, "Z");
    EXPECT_EQ(Reports(), LineReport("T", "Soft_ProhibitedCPAndSettlementCurrency_bad=1") + " | " +
                             LineReport("T", "Soft_ProhibitedCPAndSettlementCurrency_worse=2"));
    BeginLoadingMode();

    // Without a prefix the whole line is the key form: a firm-wide section.
    TStringList firmLines;
    firmLines.Add("SettlementCurrency_EUR_ClassList_CETS_Side_S=10");
    firmLines.Add("SettlementCurrency_EUR_ClassList_CETS_Side_x=10");
    TOwnedList<TRestrictMaxValueForSettlementCurrency> values;
    ReadMaxValueForSettlementCurrencyLines("RestrictMaxValueForSettlementCurrency", "", firmLines, values);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]->value, "10");
    EXPECT_EQ(Reports(),
              LineReport("RestrictMaxValueForSettlementCurrency", "SettlementCurrency_EUR_ClassList_CETS_Side_x=10"));
    BeginLoadingMode();
}

} // namespace
} // namespace scrivel::testing
