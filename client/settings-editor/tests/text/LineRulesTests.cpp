/*
 * Checks how a "key=value" line is cut, matched to a rule by its name, prefix or suffix, and
 * stored, and how sections of two-part codes are read and written back. TParseSingleLineByRule
 * converts each value straight into the variable bound to its name, while TPreParsedIniSection
 * gathers lines and hands them to callbacks on Flush. A value that does not convert is reported as
 * a row while a load is on and in a message box otherwise, so a test picks the path by calling
 * BeginLoadingMode or not.
 */
#include <memory>

#include "ScrivelFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "text/MemIniFile.h"
#include "text/LineRules.h"
#include "win32ui/Presenter.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class LineRulesTest : public EditorTest
{
protected:
    void TearDown() override
    {
        // Loading mode outlasts the test body that began it. Ending it here also covers a body
        // left early by a failed ASSERT, so the next test starts outside a load.
        EndLoadingMode();
        EditorTest::TearDown();
    }
};

TEST_F(LineRulesTest, SplitKeyValue)
{
    struct Case
    {
        const char* line;
        bool result;
        const char* key;
        const char* value;
    };
    // The cut is at the first "=", so "A=X=Y" gives "X=Y". With no "=" or a leading one the
    // outputs stay as they were, but "   = v" fails after both were written: the key becomes ""
    // and the value "v". A false result therefore does not promise untouched outputs.
    for (const Case& c :
         {Case{"A = 5", true, "A", "5"}, Case{"=x", false, "old", "old"}, Case{"A=X=Y", true, "A", "X=Y"},
          Case{"A=", true, "A", ""}, Case{"noequals", false, "old", "old"}, Case{"   = v", false, "", "v"}})
    {
        AnsiString key = "old";
        AnsiString value = "old";
        EXPECT_EQ(SplitKeyValue(c.line, key, value), c.result) << c.line;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST_F(LineRulesTest, PrefixesSuffixesAndCollectedKeys)
{
    AnsiString rest;
    // The upper-case spelling is compared and the rest is cut from the original one, hence "tqbr"
    // and not "TQBR". The prefix itself is compared as given, so a lower-case one does not match.
    EXPECT_TRUE(MatchKeyPrefix("PRICELIMIT_TQBR", "PriceLimit_tqbr", "PRICELIMIT_", rest));
    EXPECT_EQ(rest, "tqbr");
    EXPECT_FALSE(MatchKeyPrefix("PRICELIMIT_TQBR", "PriceLimit_tqbr", "pricelimit_", rest));
    EXPECT_TRUE(MatchKeySuffix("TQBR_SECURITY", "tqbr_Security", "_SECURITY", rest));
    EXPECT_EQ(rest, "tqbr");
    TStringList rests;
    TStringList values;
    EXPECT_TRUE(ParseKnownKeyLine("TsCommission_Ab = 5", "TSCOMMISSION_", rests, values));
    // A refused line adds to neither list, which keeps rests and values in step by index.
    EXPECT_FALSE(ParseKnownKeyLine("Other_Ab=5", "TSCOMMISSION_", rests, values));
    EXPECT_FALSE(ParseKnownKeyLine("=5", "TSCOMMISSION_", rests, values));
    ASSERT_EQ(rests.Count(), 1);
    EXPECT_EQ(rests.Strings(0), "Ab");
    EXPECT_EQ(values.Strings(0), "5");
}

TEST_F(LineRulesTest, KnownKeysStoreByKindAndReportWhatDoesNotConvert)
{
    AnsiString text = "keep";
    TStringList list;
    bool flag = false;
    double number = -1;
    std::int32_t whole = 0;
    TRecordText recordText;
    recordText = "old";
    TRecordText emptied;
    emptied = "old";
    TParseSingleLineByRule rules;
    rules.AddRule("TEMPLATEDESCRIPTION", &text);
    rules.AddRule("TPNAME", &recordText);
    rules.AddRule("LINKEDUSERTEMPLATE", &emptied);
    rules.AddRule("CLIENTS", static_cast<TStrings*>(&list));
    rules.AddRule("USERTEMPLATE", &flag);
    rules.AddRule("BROKERCOMMISSION", &number);
    rules.AddRule("COMMISSIONSCALEJUMP", &whole);
    rules.AddRule("NOTARGET", TRuleTarget{});
    rules.SetSectionName("S");

    auto window = std::make_unique<TformErrorsOnLoading>(Application);
    // Must come before the first bad value, or the failures below would open message boxes instead
    // of adding rows.
    BeginLoadingMode();
    EXPECT_TRUE(rules.ParseLine("TEMPLATEDESCRIPTION", "a b"));
    EXPECT_TRUE(rules.ParseLine("TPNAME", "plan 1"));
    EXPECT_TRUE(rules.ParseLine("LINKEDUSERTEMPLATE", ""));
    // The blank inside "C 2" goes and the empty piece between the commas is dropped, leaving three
    // items with "C2" second.
    EXPECT_TRUE(rules.ParseLine("CLIENTS", "C1, C 2,,C3"));
    EXPECT_TRUE(rules.ParseLine("USERTEMPLATE", "1"));
    // True means that the name has a rule with a target, not that the value converted: "yes" adds
    // a row and leaves the flag as "1" set it. Likewise "1,5" leaves 1.5 in place.
    EXPECT_TRUE(rules.ParseLine("USERTEMPLATE", "yes"));
    EXPECT_TRUE(rules.ParseLine("BROKERCOMMISSION", "1.5"));
    EXPECT_TRUE(rules.ParseLine("BROKERCOMMISSION", "1,5"));
    EXPECT_TRUE(rules.ParseLine("COMMISSIONSCALEJUMP", "x"));
    EXPECT_TRUE(rules.ParseLine("COMMISSIONSCALEJUMP", "12"));
    EXPECT_FALSE(rules.ParseLine("NOTARGET", "1"));
    EXPECT_FALSE(rules.ParseLine("UNKNOWN", "1"));
    EXPECT_FALSE(rules.ParseLine("clients", "x")); // names are upper case

    EXPECT_EQ(text, "a b");
    EXPECT_EQ(recordText.str(), "plan 1");
    EXPECT_TRUE(emptied.empty());
    EXPECT_EQ(emptied.str(), "");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(1), "C2");
    EXPECT_TRUE(flag);
    EXPECT_DOUBLE_EQ(number, 1.5);
    EXPECT_EQ(whole, 12);
    const auto& rows = LoadErrorRows();
    // One row for each value that did not convert; the three lines answered with false add none.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, Cp1251("Ошибка при чтении секции S в строке: USERTEMPLATE=yes"));
    EXPECT_EQ(rows[1].text, Cp1251("Ошибка при чтении секции S в строке: BROKERCOMMISSION=1,5"));
    EXPECT_EQ(rows[2].text, Cp1251("Ошибка при чтении секции S в строке: COMMISSIONSCALEJUMP=x"));
}

TEST_F(LineRulesTest, AKindTwoReportOutsideALoadInEnglish)
{
    SetBuildLanguage(kEnglish);
    bool flag = true;
    TParseSingleLineByRule rules;
    rules.AddRule("KEY", &flag);
    rules.SetSectionName("S");
    // The answer has to be set up before ParseLine, which shows the box.
    win32ui::testing::ExpectMessageBox(IDOK);
    EXPECT_TRUE(rules.ParseLine("KEY", "yes"));
    // The flag starts as true, so a failed conversion that stored false would show here.
    EXPECT_TRUE(flag);
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error when reading section S\rin line: KEY=yes");
}

TEST_F(LineRulesTest, TheSameNameTwiceKeepsTheSecondTarget)
{
    AnsiString first = "1";
    AnsiString second = "2";
    TParseSingleLineByRule rules;
    rules.AddRule("K", &first);
    rules.AddRule("K", &second);
    // The second AddRule replaces the target under the name instead of adding a rule beside it.
    EXPECT_EQ(rules.Count(), 1);
    rules.ParseLine("K", "v");
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "v");
}

TEST_F(LineRulesTest, PreParserHandsEachRuleItsLinesOnFlush)
{
    TPreParsedIniSection pre;
    pre.Reset("cl1");
    std::vector<AnsiString> calls;
    // Makes a callback that logs its rule's name, the section and each rest with its value, so one
    // string shows both the grouping and the order of lines.
    const auto record = [&calls](const char* name)
    {
        return [&calls, name](TStrings& rests, TStrings& values, const AnsiString& section)
        {
            AnsiString call = AnsiString(name) + "@" + section;
            for (int i = 0; i < rests.Count(); ++i)
            {
                call += " " + rests.Strings(i) + "=" + values.Strings(i);
            }
            calls.push_back(call);
        };
    };
    pre.AddRule("A_", pmPrefix, record("prefix"));
    pre.AddRule("_B", pmSuffix, record("suffix"));
    pre.AddRule("Z", 7, record("never"));
    // This key fits both the prefix and the suffix rule, but only the prefix rule, added first,
    // receives it: the rest is "X_b", and the suffix call holds just "q=2".
    EXPECT_TRUE(pre.AddLine("a_X_b", "A_X_B", "1"));
    EXPECT_TRUE(pre.AddLine("q_b", "Q_B", "2"));
    EXPECT_TRUE(pre.AddLine("A_y", "A_Y", "3"));
    // A rule of kind 7 takes no line, not even a key equal to its own name.
    EXPECT_FALSE(pre.AddLine("Z", "Z", "4"));
    EXPECT_TRUE(calls.empty());
    pre.Flush();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "prefix@cl1 X_b=1 y=3");
    EXPECT_EQ(calls[1], "suffix@cl1 q=2");
    pre.Reset("cl2");
    // With no line gathered since the reset, Flush calls no rule and the count stays at 2.
    pre.Flush();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LineRulesTest, TwoPartSectionsReadAndWriteBack)
{
    const AnsiString path = win32ui::testing::TestFolder() + "/quad.ini";
    TMemIniFileEx ini(path);
    ini.AddValue("ChangeClientCodes", "C1,ACC1", "C2");
    // Blanks around each part are trimmed and a third part is ignored, so the value reads as "C4"
    // and "ACC4".
    ini.AddValue("ChangeClientCodes", "C3 , ACC3", "C4, ACC4,extra");
    TQuadList list;
    ReadQuadSection(ini, "changeclientcodes", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].key1, "C1");
    EXPECT_EQ(list[0].key2, "ACC1");
    EXPECT_EQ(list[0].value1, "C2");
    EXPECT_EQ(list[0].value2, "");
    EXPECT_EQ(list[1].key2, "ACC3");
    EXPECT_EQ(list[1].value2, "ACC4");

    TMemIniFileEx out(path);
    WriteQuadSection(out, "ChangeClientCodes", list);
    TStringList lines;
    out.ReadSectionValues("ChangeClientCodes", lines);
    ASSERT_EQ(lines.Count(), 2);
    // The first entry has an empty value2 and is written with its first parts alone, without ACC1;
    // the second has both second parts and keeps them.
    EXPECT_EQ(lines.Strings(0), "C1=C2");
    EXPECT_EQ(lines.Strings(1), "C3,ACC3=C4,ACC4");
    FreeQuadList(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace scrivel::testing
