/*
 * Feeds short ini lines to the margin-list readers and compares the records and the text the
 * writers put out again. Most tests parse into an owned list, write that list to an empty
 * in-memory ini and compare a section as one string with a bar between its lines. One expectation
 * thus pins both directions: what reading drops or normalizes, and how writing spells the rest.
 * Single values such as the loss limit and the sorting of keys into classes are checked directly.
 */
#include "SectionFixture.h"
#include "model/margin/MarginLists.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class MarginListsTest : public SectionRoutineTest
{
};

// Appends to the caller's list and returns that same list, so it can be filled inside the parse
// call while the caller still owns it.
TStringList& LinesOf(TStringList& lines, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
    {
        lines.Add(text);
    }
    return lines;
}

TEST_F(MarginListsTest, CoefficientsReadNormalizedAndWrittenAtTheirDefaultsToo)
{
    TStringList lines;
    TOwnedList<TSecurityWeight> weights;
    ParseSecurityWeights(LinesOf(lines, {"SBER_COEF=1,1", "GAZP_coef=-1, 2, 100, , 150", "LKOH_Coef=x,0.5,,7,5",
                                         "VTBR_COEF_X=2,2", "MTSS=1,1"}),
                         weights);
    // Two of the five lines are dropped: VTBR_COEF_X does not end in the suffix and MTSS has no
    // suffix at all.
    ASSERT_EQ(weights.size(), 3u);
    auto out = IniOf({});
    WriteSecurityWeights(*out, "clA_Margin", "_COEF", true, nullptr, weights);
    // GAZP's -1 and LKOH's x both fall back to 1, and GAZP's 150 is left blank while 100 stays.
    // SBER gives two values and is padded with commas to five fields.
    EXPECT_EQ(SectionText(*out, "clA_Margin"), "GAZP_COEF=1,2,100,,|LKOH_COEF=1,0.5,,7,5|SBER_COEF=1,1,,,");
}

TEST_F(MarginListsTest, DiscountsKeepBothFlagsAndTheirText)
{
    struct Case
    {
        const char* line;
        const char* written;
    };
    // Values above 1 come down to 1 and -5 becomes blank. A flag of 0 is written as an empty
    // field, and the bars are left out altogether when text and flags are all unset.
    for (const Case& c :
         {Case{"SBER_DISC=0.1,0.2,1.5,0.3,2,0.4|note|1|1", "SBER_DISC=0.1,0.2,1,0.3,1,0.4|note|1|1"},
          Case{"SBER_disc=-5,,,,,", "SBER_DISC=,,,,,"}, Case{"SBER_DISC=,,,,,||0|1", "SBER_DISC=,,,,,|||1"},
          Case{"SBER_DISC=1,1,1,1,1,1|x", "SBER_DISC=1,1,1,1,1,1|x||"}})
    {
        TStringList lines;
        lines.Add(c.line);
        TOwnedList<TSecurityDiscounts> discounts;
        ParseSecurityDiscounts(lines, discounts);
        ASSERT_EQ(discounts.size(), 1u) << c.line;
        auto out = IniOf({});
        WriteSecurityDiscounts(*out, "S", "_DISC", true, nullptr, discounts);
        EXPECT_EQ(SectionText(*out, "S"), c.written) << c.line;
    }
}

TEST_F(MarginListsTest, TheDifferenceFormRewritesAWholeListOrNothing)
{
    // Builds S9 down to S0, where the argument reaches only S4, so two lists differ in at most one
    // record.
    const auto ten = [](double changed)
    {
        TOwnedList<TSecurityDiscounts> list;
        for (int i = 9; i >= 0; --i)
        {
            list.push_back(std::make_unique<TSecurityDiscounts>());
            list.back()->code = "S" + std::to_string(i);
            list.back()->DLong = i == 4 ? changed : 0.5;
        }
        return list;
    };
    const auto base = ten(0.5);
    auto reordered = ten(0.5);
    // The same records in the opposite order must still count as equal, so the section "same"
    // stays empty.
    std::reverse(reordered.begin(), reordered.end());
    const auto changed = ten(0.7);
    auto out = IniOf({});
    WriteSecurityDiscounts(*out, "same", "_DISC", false, &base, reordered);
    WriteSecurityDiscounts(*out, "changed", "_DISC", false, &base, changed);
    TStringList lines;
    out->ReadSectionValues("same", lines);
    EXPECT_EQ(lines.Count(), 0);
    out->ReadSectionValues("changed", lines);
    // Only S4 differs, yet all ten lines are written.
    EXPECT_EQ(lines.Count(), 10);
}

TEST_F(MarginListsTest, CorrelationsReadInAnyCaseAndWriteTheirValueForm)
{
    auto ini = IniOf({"[clA_Margin]", "SBER_CORRELATION=GAZP,0.5,RUB,-1,1", "gazp_correlation=LKOH,x,USD,0.2,2.6",
                      "VTBR_CORRELATION=ABCDEFGHIJKLM,1,RUB,1,1", "MTSS_CORRELATION=,1", "[AddCorrelation]",
                      "SBER=GAZP,1,RUB,1,0"});
    TOwnedList<TCorrelationItem> margin;
    ReadCorrelations("clA_Margin", "_CORRELATION", margin, *ini);
    // VTBR is dropped for its thirteen-letter second code and MTSS for its empty one.
    ASSERT_EQ(margin.size(), 2u);
    TOwnedList<TCorrelationItem> library;
    ReadCorrelations("AddCorrelation", "", library, *ini);
    ASSERT_EQ(library.size(), 1u);
    auto out = IniOf({});
    WriteCorrelations("clA_Margin", "_CORRELATION", margin, true, *out, nullptr);
    WriteCorrelations("AddCorrelation", "", library, true, *out, nullptr);
    // The key keeps its own case (gazp) and only the suffix is normalized. The unreadable x
    // becomes 0, 2.6 becomes 3 and -1 becomes 0.
    EXPECT_EQ(FileText(*out), "[AddCorrelation]|SBER=GAZP,1,RUB,1,0|[clA_Margin]|gazp_CORRELATION=LKOH,0,USD,0.2,3|"
                              "SBER_CORRELATION=GAZP,0.5,RUB,0,1");
}

TEST_F(MarginListsTest, LossLimitNegativeMoneyAndKeyClasses)
{
    double value = 0;
    AnsiString unit;
    ParseLossLimit("5, ABCDEFGHIJKLMN", value, unit);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(unit, "ABCDEFGHIJKL");
    ParseLossLimit("x, %", value, unit);
    // A number that can't be read gives -1 and empties the unit too, so nothing from the call
    // before survives.
    EXPECT_EQ(value, -1);
    EXPECT_EQ(unit, "");
    auto out = IniOf({});
    WriteLossLimit("clA_Margin", "%", *out, 2.5);
    WriteLossLimit("clB_Margin", "", *out, 2.5);
    AnsiString rest;
    EXPECT_EQ(ParseNegativeMoneyToShort(" 3 , TQBR ", rest), 3);
    EXPECT_EQ(rest, "TQBR");
    EXPECT_EQ(ParseNegativeMoneyToShort("x", rest), -2);
    EXPECT_EQ(ParseNegativeMoneyToShort("", rest), -2);
    WriteNegativeMoneyToShort("clA_Margin", 3, " TQBR ", *out);
    WriteNegativeMoneyToShort("clB_Margin", -2, "TQBR", *out);
    // Nothing of clB_Margin appears: its loss limit has no unit, and -2 is the value for a rule
    // that is not set.
    EXPECT_EQ(FileText(*out), "[clA_Margin]|LossLimit=2.5, %|NegativeMoneyToShort=3,TQBR");

    const auto known = [](const AnsiString& key) { return key == "GrossLimit"; };
    struct Case
    {
        const char* key;
        int kind;
    };
    // Kind 1 comes from the caller's predicate and kind 3 from a list prefix or suffix in any
    // case. What matches nothing, such as Other, is 2.
    for (const Case& c : {Case{"clients", 0}, Case{"LIMITKINDS", 0}, Case{"GrossLimit", 1}, Case{"SBER_coef", 3},
                          Case{"x_DISC", 3}, Case{"t_Tag", 3}, Case{"a_correlation", 3}, Case{"SecToBoard_X", 3},
                          Case{"classtolimitkind_1", 3}, Case{"DiscountsTypeByClasses_A", 3}, Case{"Other", 2}})
    {
        EXPECT_EQ(ClassifyMarginKey(c.key, known), c.kind) << c.key;
    }
}

} // namespace
} // namespace scrivel::testing
