/*
 * Runs the two class-choice dialogs modally and checks the answer flag and the class code they
 * hand back. A case passes RunModal the call that opens the dialog and the steps to play on it;
 * the results come back through locals captured by reference. What the class picker answers is set
 * beforehand in host->classChoice, where an empty value stands for a cancelled picker. Expected
 * message boxes are queued before the dialog that raises them.
 */
#include <memory>

#include "DialogFixture.h"
#include "HostFixture.h"
#include "dialogs/ClassDialogs.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class ClassDialogsTest : public HostTest
{
protected:
    void SetUp() override
    {
        // The host is resolved after the base set-up. A fatal failure here makes gtest skip the
        // test body, so no case runs against an unresolved host.
        HostTest::SetUp();
        ASSERT_TRUE(ResolveHost());
    }
    template <class Form>
    static Step Choose(int item)
    {
        // The item is captured by value, as the step runs later, when Choose has already returned.
        // An item of -1 clears the choice.
        return Inspect<Form>([item](Form& f) { f.rGrpClassType->SetItemIndex(item); });
    }
};

TEST_F(ClassDialogsTest, TheKindsOfRepoClassesGiveTheirMarkers)
{
    const char* markers[] = {"<ALL_REPO>", "<ALL_NDM>", "<ALL_REPO_CCP>", "<ALL_NDM_CCP>"};
    for (int item = 0; item < 4; ++item)
    {
        AnsiString code;
        bool ok = false;
        RunModal([&] { return INT_PTR(ok = InputClassTypeOrClassCode(code)); },
                 {Choose<TformInputClassTypeOrClassCode>(item), Click("btnOk")});
        EXPECT_TRUE(ok);
        EXPECT_EQ(code, markers[item]);
    }
    // Checked after the loop, so it covers all four markers: none of them may go through the
    // picker.
    EXPECT_EQ(host->CallCount("SelectClass"), 0);
}

TEST_F(ClassDialogsTest, SelectClassFromListWithACancelledPickerAnswersTrueAndEmpty)
{
    AnsiString code = "OLD";
    bool ok = false;
    host->classChoice.reset();
    RunModal([&] { return INT_PTR(ok = InputClassTypeOrClassCode(code)); },
             {Choose<TformInputClassTypeOrClassCode>(4), Click("btnOk")});
    EXPECT_TRUE(ok);
    // A true answer does not prove that a class was given: the former OLD is gone and the code is
    // empty.
    EXPECT_EQ(code, "");
    host->classChoice = "TQBR";
    RunModal([&] { return INT_PTR(ok = InputClassTypeOrClassCode(code)); },
             {Choose<TformInputClassTypeOrClassCode>(4), Click("btnOk")});
    EXPECT_EQ(code, "TQBR");
}

TEST_F(ClassDialogsTest, NoChoiceKeepsTheDialogOpenWithItsMessage)
{
    struct Case
    {
        LANGID language;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{kRussian, "Выберите тип класса!", "Выберите тип класса!"},
                          Case{kEnglish, "Need to select class type!", "Select the type of the class!"}})
    {
        UseLanguage(c.language);
        ExpectMessageBox(IDOK, "", Cp1251(c.first));
        AnsiString code = "OLD";
        // Starts as true, so the false below can only come from the call.
        bool ok = true;
        RunModal([&] { return INT_PTR(ok = InputClassTypeOrClassCode(code)); },
                 {Inspect<TformInputClassTypeOrClassCode>(
                      [&c](TformInputClassTypeOrClassCode& f)
                      {
                          EXPECT_EQ(f.rGrpClassType->ItemIndex(), -1);
                          EXPECT_EQ(f.rGrpClassType->Items().Count(), 5);
                          EXPECT_EQ(f.rGrpClassType->Items().Strings(4),
                                    Cp1251(c.language == kRussian ? "Выбор класса из списка" : "Select class from list"));
                      }),
                  Click("btnOk"), Click("btnCancel")});
        EXPECT_FALSE(ok);
        EXPECT_EQ(code, "OLD");

        ExpectMessageBox(IDOK, "", Cp1251(c.second));
        // This dialog opens with item 1 chosen, so the choice has to be cleared first to get the
        // refusal.
        RunModal([&] { return INT_PTR(ok = InputNewClassCodeOrAll(code)); },
                 {Choose<TformInputNewClassCodeOrAll>(-1), Click("btnOk"), Click("btnCancel")});
        EXPECT_FALSE(ok);
    }
}

TEST_F(ClassDialogsTest, AllClassesOrOneFromTheList)
{
    AnsiString code;
    bool ok = false;
    host->classChoice = "SPBFUT";
    RunModal([&] { return INT_PTR(ok = InputNewClassCodeOrAll(code)); },
             {Inspect<TformInputNewClassCodeOrAll>(
                  [](TformInputNewClassCodeOrAll& f) { EXPECT_EQ(f.rGrpClassType->ItemIndex(), 1); }),
              Click("btnOk")});
    EXPECT_TRUE(ok);
    EXPECT_EQ(code, "SPBFUT");
    // The picker would still answer SPBFUT here, so the marker shows that item 0 does not take its
    // code from there.
    RunModal([&] { return INT_PTR(ok = InputNewClassCodeOrAll(code)); },
             {Choose<TformInputNewClassCodeOrAll>(0), Click("btnOk")});
    EXPECT_EQ(code, "<ALL>");
}

} // namespace
} // namespace scrivel::testing
