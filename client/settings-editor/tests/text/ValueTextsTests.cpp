/*
 * Checks the helpers that turn section names, settings values, comma lists and table names into
 * values and back, by fixed inputs and wanted results. Many calls write through reference
 * arguments, which some tests preset to see whether a call set them or left them. The regional
 * decimal sign and the build language are not passed to the helpers but switched halfway through a
 * test, so the checks after such a switch depend on it.
 */
#include "ScrivelFixture.h"
#include "text/DealerEditorDefs.h"
#include "text/MemIniFile.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class ValueTextsTest : public EditorTest
{
};

TEST_F(ValueTextsTest, ClientSectionNames)
{
    struct Case
    {
        const char* name;
        const char* code;
        int kind;
    };
    // The prefix matches in either case, and the code keeps its own: "clAb_Margin" gives "Ab".
    // Just the two prefix letters are cut, as "clearingcommission" shows. A limit kind that is no
    // number gives -1.
    for (const Case& c : {Case{"CL123", "123", 0}, Case{"cl123_MARGIN_LIMITKIND_2", "123", 2},
                          Case{"cl123_margin_template_limitkind_x", "123", -1}, Case{"cl123_template", "keep", 9},
                          Case{"ab1", "", 0}, Case{"c", "", 0}, Case{"clAb_CommissionScale", "Ab", 0},
                          Case{"clAb_Margin", "Ab", 0}, Case{"clAb_Client_Template", "Ab", 0},
                          Case{"clAb_CommissionScale_Template", "Ab", 0}, Case{"clAb_Margin_Template", "Ab", 0},
                          Case{"clAb_Margin_Template_LimitKind_3", "Ab", 3}, Case{"cl7_limitkind_1", "keep", 9},
                          Case{"clearingcommission", "earingcommission", 0}, Case{"cx12", "keep", 9}})
    {
        // In the table, "keep" and 9 mean that the call left both outputs alone, as for
        // "cl7_limitkind_1". "ab1" and "c" are different: they reset the outputs to an empty code
        // and 0.
        AnsiString code = "keep";
        int kind = 9;
        ParseClientSectionName(c.name, code, kind);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    EXPECT_EQ(LimitKindFromKey("X_LimitKind_12"), 12);
    EXPECT_EQ(LimitKindFromKey("X_LimitKind_"), -1);
    EXPECT_EQ(LimitKindFromKey("X"), -1);
}

TEST_F(ValueTextsTest, FlagsAndNumbers)
{
    EXPECT_FALSE(StrToBoolDef("-2", false));
    // -2 gives the default back, as "x" does, while 0 and 7 decide by themselves. In
    // StrToBoolDefMinusOne -2 is true even with false as the default.
    EXPECT_TRUE(StrToBoolDef("-2", true));
    EXPECT_FALSE(StrToBoolDef("0", true));
    EXPECT_TRUE(StrToBoolDef("7", false));
    EXPECT_TRUE(StrToBoolDef("x", true));
    EXPECT_TRUE(StrToBoolDefMinusOne("-1", true));
    EXPECT_TRUE(StrToBoolDefMinusOne("-2", false));
    // With a comma as the regional sign the helpers must still use the dot: "1.5" parses, "1,5"
    // falls back to -1, and 0.25 is written with a dot.
    win32ui::SetRegionalSetting("sDecimal", ",");
    EXPECT_DOUBLE_EQ(StrToFloatDef("1.5", -1), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef("1,5", -1), -1);
    EXPECT_TRUE(IsValidFloatText("-1.5", true));
    EXPECT_FALSE(IsValidFloatText("-1.5", false));
    AnsiString text = "x";
    // A difference of 1e-14 counts as no change, and then the text is emptied, not left as "x".
    FloatToStrIfChanged(text, 1.0 + 1e-14, 1.0);
    EXPECT_EQ(text, "");
    FloatToStrIfChanged(text, 0.25, 1.0);
    EXPECT_EQ(text, "0.25");
    int variable = 5;
    SetIfNotBelowMinusOne(variable, -2);
    EXPECT_EQ(variable, 5);
    SetIfNotBelowMinusOne(variable, -1);
    EXPECT_EQ(variable, -1);
}

TEST_F(ValueTextsTest, PricePercents)
{
    struct Case
    {
        bool user;
        double value;
        double expected;
    };
    // The flag matters for -300: with it the result is -1, without it -500. Without the flag -200
    // stays as it is and -50 becomes -1.
    for (const Case& c : {Case{false, -300, -500}, Case{true, -300, -1}, Case{false, -50, -1}, Case{false, -200, -200},
                          Case{false, 0, 0}, Case{true, 5, 5}})
    {
        EXPECT_DOUBLE_EQ(NormalizePricePercent(c.user, c.value), c.expected) << c.value;
    }
}

TEST_F(ValueTextsTest, WriteIntegerIfSet)
{
    TMemIniFileEx ini("");
    // With false, a value is written if it differs from the third argument, and -7 goes out as -1.
    // With true, a value equal to that argument is still written, but -7 is not. So A and D
    // remain.
    WriteIntegerIfSet(false, -7, 0, "S", "A", ini);
    WriteIntegerIfSet(false, 3, 3, "S", "B", ini);
    WriteIntegerIfSet(true, -7, 0, "S", "C", ini);
    WriteIntegerIfSet(true, 3, 3, "S", "D", ini);
    TStringList lines;
    ini.ReadSectionValues("S", lines);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Strings(0), "A=-1");
    EXPECT_EQ(lines.Strings(1), "D=3");
}

TEST_F(ValueTextsTest, Lists)
{
    TIntegerList numbers;
    // The x is skipped and the second 3 dropped, which leaves 3, 1, 2 in the order of the text.
    CommaTextToIntegerList("3, x,1 ,3,\r\n2", numbers, true);
    ASSERT_EQ(numbers.Count(), 3);
    EXPECT_EQ(numbers.Get(0), 3);
    EXPECT_EQ(numbers.Get(2), 2);

    AnsiString text = " a , b,c";
    AnsiString item;
    CutFirstCommaItem(text, item);
    EXPECT_EQ(item, "a");
    EXPECT_EQ(text, " b,c");
    text = " z ";
    CutFirstCommaItem(text, item);
    EXPECT_EQ(item, "z");
    EXPECT_EQ(text, "");

    AnsiString first;
    AnsiString second;
    SplitAtChar(" a | b | c", first, second, '|');
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "b | c");
    SplitAtChar(" a ", first, second, '|');
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "");

    TStringList sorted;
    SplitToSortedStrings(sorted, "b;; a;;B;;", true, ";;");
    ASSERT_EQ(sorted.Count(), 2);
    EXPECT_EQ(sorted.Strings(0), "A");
    EXPECT_EQ(sorted.Strings(1), "B");
    AnsiString line;
    StringsToCommaLine(sorted, line);
    EXPECT_EQ(line, "A,B");

    EXPECT_TRUE(HasCommonItems("a, b", "c,b"));
    EXPECT_FALSE(HasCommonItems("a, b", "A,B"));
    EXPECT_EQ(IntersectCommaTexts("c, a, b", "b, c", false)->CommaText(), "c,b");
    EXPECT_EQ(FirstCharOrBlank("  xy"), 'x');
    EXPECT_EQ(FirstCharOrBlank("  "), ' ');

    const auto folded = CommaTextToSortedList("b, A, a", false);
    EXPECT_EQ(folded->Count(), 2);
    const auto exact = CommaTextToSortedList("b, A, a", true);
    EXPECT_EQ(exact->Count(), 3);
}

TEST_F(ValueTextsTest, NamedTablesInBothLanguages)
{
    int index = 0;
    AnsiString display;
    CommissionTypeIndex("TRADELOT", index, 2, display);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(display, "?");
    CommissionTypeIndex("TRADE_MAX", index, 2, display);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(display, Cp1251("Max(%;за поручение)"));
    CommissionTypeIndex("FIXED", index, 3, display);
    EXPECT_EQ(index, -1);
    AnsiString name;
    CommissionTypeName(5, 1, name);
    EXPECT_EQ(name, "TRADE_MAX_1SEC");
    CommissionTypeName(3, 2, name);
    EXPECT_EQ(name, "");

    SessionNameToCode("closing", display);
    EXPECT_EQ(display, Cp1251("Период закрытия"));
    SessionCodeToName(Cp1251("ПЕРИОД ЗАКРЫТИЯ"), name);
    EXPECT_EQ(name, "CLOSING");
    SessionNameToCode("nothing", display);
    EXPECT_EQ(display, "");

    // From here on the display texts are English, while a name such as "closing" is found as
    // before. The checks for Russian texts must therefore come first.
    SetBuildLanguage(kEnglish);
    SessionNameToCode("closing", display);
    EXPECT_EQ(display, "Closing period");
    CommissionTypeIndex("FIXED_DAY", index, 1, display);
    EXPECT_EQ(display, "Fix. with min. val.");
    SessionCodeToName("orders by price of ca", name);
    EXPECT_EQ(name, "AUCTIONPRICE");
}

} // namespace
} // namespace scrivel::testing
