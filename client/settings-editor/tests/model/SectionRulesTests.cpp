/*
 * Pins down the small rules that the section readers share: how lists and numbers are normalised,
 * how an error report is worded and where it goes, and how long messages are wrapped. Reports
 * depend on a global loading mode. Between BeginLoadingMode and EndLoadingMode they become
 * numbered rows, and otherwise they open a message box. The tests therefore switch the mode
 * themselves, and the fixture's TearDown ends it.
 */
#include <memory>

#include "ScrivelFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "model/SectionRules.h"
#include "win32ui/Presenter.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class SectionRulesTest : public EditorTest
{
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test body early, so the mode is ended here as well. This also
        // runs after tests that never began a load.
        EndLoadingMode();
        EditorTest::TearDown();
    }
};

TEST_F(SectionRulesTest, NormalizeList)
{
    struct Case
    {
        AnsiString text;
        bool spaced;
        AnsiString expected;
    };
    // Spaces, commas and line breaks all separate items and empty items vanish, so "a b,,c\n"
    // gives "a,b,c", but a tab stays inside its item. The word <all> is capitalised behind one
    // space and not behind 96.
    for (const Case& c :
         {Case{" <All> ", false, "<ALL>"}, Case{"x,, y\r\nz,", true, "x, y, z"}, Case{"a b,,c\n", false, "a,b,c"},
          Case{"  ", true, ""}, Case{"a\tb", false, "a\tb"}, Case{AnsiString(96, ' ') + "<all>", false, "<all>"}})
    {
        EXPECT_EQ(NormalizeList(c.text, c.spaced), c.expected) << c.text;
    }
    // Items differing only in case collapse to the first spelling, so "B" is dropped after "b".
    EXPECT_EQ(NormalizeSortedList("b, a, B", false), "a,b");
    EXPECT_EQ(NormalizeSortedList("b, a, B", true), "a, b");
    // Here both spellings stay: three letters and two commas make 5. Only the length is checked,
    // so the order of "b" and "B" is left open.
    EXPECT_EQ(NormalizeSortedListCase("b, a, B", false, true).size(), 5u);
}

TEST_F(SectionRulesTest, NumbersReadBackToTheSameValue)
{
    // With a comma as the regional decimal sign, a point in the text shows that the setting is not
    // used.
    win32ui::SetRegionalSetting("sDecimal", ",");
    for (const double value : {0.1, 1e-5, 123456789.125, -2.5, 1.0 / 3})
    {
        const AnsiString text = SettingsFloatText(value);
        EXPECT_EQ(text.find(','), AnsiString::npos) << text;
        EXPECT_DOUBLE_EQ(StrToFloat(text, TFormatSettings::Create(1033)), value) << text;
    }
    EXPECT_EQ(SettingsFloatText(1e-5), "1E-5");
}

TEST_F(SectionRulesTest, ReportsDuringALoadBecomeNumberedRowsInBothLanguages)
{
    auto window = std::make_unique<TformErrorsOnLoading>(Application);
    for (const LANGID language : {kRussian, kEnglish})
    {
        SetBuildLanguage(language);
        BeginLoadingMode();
        ReportSectionError("GENERAL", "3,x");
        ReportSectionError("S", "K=yes", "detail");
        ShowMessage("a\rb\nc");
        // On the second pass, three rows rather than six show that BeginLoadingMode drops the
        // earlier ones.
        ASSERT_EQ(LoadErrorRows().size(), 3u);
        EXPECT_EQ(LoadErrorRows()[0].number, "1");
        EXPECT_EQ(LoadErrorRows()[1].number, "2");
        EXPECT_EQ(LoadErrorRows()[2].text, "a b\nc");
        if (language == kRussian)
        {
            EXPECT_EQ(LoadErrorRows()[0].text, Cp1251("Ошибка при чтении секции GENERAL в строке: 3,x"));
        }
        else
        {
            EXPECT_EQ(LoadErrorRows()[0].text, "Error when reading section GENERAL in line: 3,x");
        }
        EXPECT_EQ(LoadErrorRows()[1].text.substr(LoadErrorRows()[1].text.size() - 7), " detail");
        EndLoadingMode();
    }
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(SectionRulesTest, OutsideALoadTheReportIsAMessageBox)
{
    // The count is compared with itself, since rows may remain from an earlier load.
    const std::size_t rows = LoadErrorRows().size();
    win32ui::testing::ExpectMessageBox(IDOK, "", "S\r");
    ReportSectionError("S", "KEY=yes");
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Cp1251("Ошибка при чтении секции S\rв строке: KEY=yes"));
    EXPECT_EQ(LoadErrorRows().size(), rows);
}

TEST_F(SectionRulesTest, ANewLoadStartsItsRowsAtOne)
{
    auto window = std::make_unique<TformErrorsOnLoading>(Application);
    BeginLoadingMode();
    ShowMessage("first");
    EndLoadingMode();
    BeginLoadingMode();
    ShowMessage("second");
    ASSERT_EQ(LoadErrorRows().size(), 1u);
    EXPECT_EQ(LoadErrorRows()[0].number, "1");
}

TEST_F(SectionRulesTest, InvalidClassesMessage)
{
    // This first check relies on Russian being the language in force when a test starts.
    EXPECT_EQ(InvalidClassesMessage("TQBR,XX=1", "XX"),
              Cp1251("Неверное значение: TQBR,XX=1\rНедопустимый класс: XX"));
    SetBuildLanguage(kEnglish);
    EXPECT_EQ(InvalidClassesMessage("L", "XX"), "Invalid value: L\rInvalid security class: XX");
}

TEST_F(SectionRulesTest, WrapMessageText)
{
    EXPECT_EQ(WrapMessageText("short text"), "short text");
    EXPECT_EQ(WrapMessageText("a\r\nb"), "a\r\nb");
    const AnsiString word(200, 'w');
    const AnsiString wrapped = WrapMessageText(word + " " + word);
    EXPECT_EQ(wrapped, word + " \r\n" + word);
    // A line the width ends right before the text's own break gets no second one.
    EXPECT_EQ(WrapMessageText(AnsiString(257, 'w') + " \r\nz"), AnsiString(257, 'w') + " \r\nz");
    // After a cut the next line counts the characters already walked past
    // the break: a second line of 256 columns stays whole.
    const AnsiString second = AnsiString(99, 'b') + " " + AnsiString(156, 'c');
    EXPECT_EQ(WrapMessageText(word + " " + second), word + " \r\n" + second);
    // One more character makes 257 columns, so the line is now cut after the space in column 100.
    const AnsiString longer = second + "c";
    EXPECT_EQ(WrapMessageText(word + " " + longer), word + " \r\n" + AnsiString(99, 'b') + " \r\n" + AnsiString(157, 'c'));
    const AnsiString unbroken(600, 'u');
    EXPECT_EQ(WrapMessageText(unbroken), unbroken);
    // Only the length is checked: added breaks may lengthen the text, but nothing may shorten it.
    for (const AnsiString& text : {AnsiString(300, ' '), AnsiString(257, '-') + "x", AnsiString("\r\n\r\n")})
    {
        const AnsiString result = WrapMessageText(text);
        AnsiString without = result;
        EXPECT_GE(result.size(), text.size());
    }
}

} // namespace
} // namespace scrivel::testing
