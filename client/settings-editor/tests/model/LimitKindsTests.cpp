/*
 * Checks the routines that turn limit-kind lists from typed text such as T0, T2 into stored text
 * such as 0,2 and back, and those that read and write the sections mapping kinds to classes and
 * settle codes. The list tests call plain functions on text. The map test goes from an in-memory
 * ini through record lists into a second ini, while Reports() gathers what the readers refuse.
 */
#include "SectionFixture.h"
#include "model/LimitKinds.h"
#include "model/ListOrderings.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class LimitKindsTest : public SectionRoutineTest
{
};

TEST_F(LimitKindsTest, ListsAreCheckedAndConvertedBetweenTheirForms)
{
    struct Case
    {
        const char* text; // UTF-8
        int maximum;
        bool valid;
        AnsiString normalized;
    };
    // The maximum bounds how many kinds a list holds, not their size: т7 passes with 1, but T1,T2
    // does not. The letter may be small, Latin or Cyrillic; a bare 1,2 fails, and so does a
    // repeated kind.
    for (const Case& c : {Case{"T10, T2, T0", 1000, true, "0,2,10"}, Case{"T1, t2, Т3", 1000, true, "1,2,3"},
                          Case{"т7", 1, true, "7"}, Case{"1,2", 1000, false, ""}, Case{"T1, T1", 1000, false, ""},
                          Case{"T-1", 1000, false, ""}, Case{"T", 1000, false, ""}, Case{"", 1000, true, ""},
                          Case{"T1,T2", 1, false, ""}, Case{"T1\r\nT2,,", 2, true, "1,2"}})
    {
        EXPECT_EQ(IsValidLimitKindList(Cp1251(c.text), c.maximum), c.valid) << c.text;
        if (c.maximum == 1000)
        {
            EXPECT_EQ(NormalizeLimitKindList(Cp1251(c.text)), c.normalized) << c.text;
        }
    }
    EXPECT_EQ(FormatLimitKindList("0,2,10"), "T0, T2, T10");
    EXPECT_EQ(FormatLimitKindList("0, x, -1, 3"), "T0, T3");
    EXPECT_TRUE(IsInCommaList("b", "a, B"));
    // Starts as true so that the first call has to write false into it.
    bool other = true;
    EXPECT_TRUE(HasOtherLimitKinds(0, "0", other));
    EXPECT_FALSE(other);
    EXPECT_TRUE(HasOtherLimitKinds(0, "0,2", other));
    EXPECT_TRUE(other);
    EXPECT_FALSE(HasOtherLimitKinds(0, "", other));
}

TEST_F(LimitKindsTest, TheKindSetHoldsTheBaseKindsAndEveryRecordsKinds)
{
    EXPECT_EQ(CollectLimitKindTexts("5", {}), "0, 1, 2, 5");
    // Kinds merge as text, so 10 sorts before 2, the repeated 2,1 adds nothing, and x in the next
    // check is kept.
    EXPECT_EQ(CollectLimitKindTexts("5", {"", "10", "2,1"}), "0, 1, 10, 2, 5");
    EXPECT_EQ(CollectLimitKindTexts("", {"x"}), "0, 1, 2, x");
}

TEST_F(LimitKindsTest, MapSectionsReadCheckAndWriteBack)
{
    auto ini = IniOf({"[ClassToLimitKind]", "1=TQBR, XXXX", "2=XXXX", "x=TQBR", "3=", "[SettleCodeToLimitKind]",
                      "1,TQBR,TQBS=Y0, T0", "2,=Y0", "3,XXXX=T0", "4,TQBR=", "[clA_Margin]", "ClassToLimitKind_5=TQBS",
                      "SecurityToLimitKind_1=SBER"});
    const TClassCheck check = [](const AnsiString& code) { return code != "XXXX"; };
    TOwnedList<TLimitKindClasses> classes;
    ReadLimitKindClassMap(*ini, "ClassToLimitKind", "", classes, &check);
    EXPECT_EQ(Reports(), Cp1251("Неверное значение: 1 Недопустимый класс: XXXX|"
                                "Неверное значение: 2 Недопустимый класс: XXXX"));
    // Key 1 keeps its good class; key 2 has none left and gives no record. Keys x and 3 are
    // dropped without a report.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0]->limitKind, 1);
    EXPECT_EQ(JoinedList(classes[0]->classes, ","), "TQBR");

    TOwnedList<TLimitKindSettleCodes> settle;
    ReadSettleCodeLimitKinds(*ini, "SettleCodeToLimitKind", "", settle, &check);
    // Holds just the new message, since the call above has already taken the earlier two.
    EXPECT_EQ(Reports(), Cp1251("Неверное значение: 3,XXXX Недопустимый класс: XXXX"));
    ASSERT_EQ(settle.size(), 1u);

    TOwnedList<TLimitKindClasses> margin;
    ReadLimitKindClassMap(*ini, "clA_Margin", "ClassToLimitKind_", margin, &check);
    TOwnedList<TLimitKindClasses> securities;
    // The prefix is in small letters to show that key names match in either case; the null check
    // lets the value through as it stands.
    ReadLimitKindClassMap(*ini, "clA_Margin", "securitytolimitkind_", securities, nullptr);

    auto out = IniOf({});
    WriteLimitKindClassMap("ClassToLimitKind", "", classes, *out);
    WriteSettleCodeLimitKinds("SettleCodeToLimitKind", "", settle, *out);
    WriteLimitKindClassMap("clA_Margin", "ClassToLimitKind_", margin, *out);
    WriteLimitKindClassMap("clA_Margin", "SecurityToLimitKind_", securities, *out);
    EXPECT_EQ(FileText(*out), "[clA_Margin]|ClassToLimitKind_5=TQBS|SecurityToLimitKind_1=SBER|"
                              "[ClassToLimitKind]|1=TQBR|[SettleCodeToLimitKind]|1,TQBR,TQBS=Y0, T0");
}

} // namespace
} // namespace scrivel::testing
