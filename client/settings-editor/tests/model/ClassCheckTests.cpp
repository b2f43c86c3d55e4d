#include "RecordingEditorWindow.h"
#include "SectionFixture.h"
#include "model/ClassDirectory.h"
#include "model/SectionRules.h"
#include "model/SecuritySections.h"
#include "text/TextUtils.h"
#include "grids/EditorWindow.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class ClassCheckTest : public SectionTest
{
};

TEST_F(ClassCheckTest, ClassListsAgainstTheHostsClasses)
{
    struct Case
    {
        const char* list;
        const char* known;
        const char* invalid;
    };
    for (const Case& c : {Case{"TQBR,XXXX", "TQBR", "XXXX"}, Case{"tqbr, TQTF", "tqbr,TQTF", ""},
                          Case{"A1,\r\nB2", "", "A1,B2"}, Case{"", "", ""}})
    {
        AnsiString classes = c.list;
        AnsiString invalid = "old";
        EXPECT_EQ(SplitKnownClasses(classes, invalid), AnsiString(c.invalid).empty()) << c.list;
        EXPECT_EQ(classes, c.known) << c.list;
        EXPECT_EQ(invalid, c.invalid) << c.list;
    }
    EXPECT_EQ(FindUnknownClass("TQBR, G1, X", false), "G1");
    TRecordingEditorWindow::Groups() = {"G1"};
    // Groups count only where they are allowed, and only with a window open.
    EXPECT_EQ(FindUnknownClass("TQBR, G1, X", true), TformDealerEdit::Instance() ? "X" : "G1");
    EXPECT_TRUE(AllClassesKnown("TQBR,SPBFUT", false));
    EXPECT_FALSE(AllClassesKnown("TQBR,SPB", false));
}

// A line keeps its known classes with one message naming the others; a
// line of unknown classes only is dropped after its message.
TEST_F(ClassCheckTest, ReadersKeepTheKnownClassesOfALine)
{
    TStringList lines;
    lines.Add("TQBR,XXXX=SBER");
    lines.Add("YYYY=GAZP");
    TOwnedList<TAllowedSecurity> byClass;
    ReadAllowedSecurityLines(&byClass, nullptr, lines, false, false, true, "ALLOWEDSECURITY", false);
    ASSERT_EQ(byClass.size(), 1u);
    EXPECT_EQ(byClass[0]->classCode, "TQBR");
    EXPECT_EQ(byClass[0]->list, "SBER");
    EXPECT_EQ(Reports(), ClassReport("TQBR,XXXX=SBER", "XXXX") + " | " + ClassReport("YYYY=GAZP", "YYYY"));
}

// Client codes typed refuse the host's delimiter (the recording host's "/").
TEST_F(ClassCheckTest, ClientCodeKeysRefuseTheHostsDelimiter)
{
    EXPECT_EQ(FilterClientCodeKey('/'), '\0');
    EXPECT_EQ(FilterClientCodeKey(' '), '\0');
    EXPECT_EQ(FilterClientCodeKey('A'), 'A');
    EXPECT_EQ(FilterClientCodeKey('\b'), '\b');
}

TEST_F(ClassCheckTest, OutsideALoadTheMessageIsABox)
{
    EndLoadingMode();
    win32ui::testing::ExpectMessageBox(IDOK, {}, Cp1251("Недопустимый класс: X"));
    AnsiString classes = "X";
    EXPECT_FALSE(KeepKnownClasses("X=1", classes));
}

} // namespace
} // namespace scrivel::testing
