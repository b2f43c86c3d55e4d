/*
 * Drives small input dialogs and the search dialog through their own controls. A test hands
 * RunModal the call that opens a dialog and the steps to run while it is open, then checks what
 * the call returned and wrote to its outputs. Message boxes are queued with ExpectMessageBox
 * before the action that raises them. The search tests keep one dialog object for a whole test,
 * because it remembers the last match, direction and text from one search to the next.
 */
#include <memory>

#include "DialogFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/Searching.h"
#include "dialogs/SmallDialogs.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class SmallDialogsTest : public DialogTest
{
};

// Empties the code box between two attempts within one dialog run, so that the next TypeInto
// starts from an empty box and not from the refused code.
Step ClearTemplateCode()
{
    return Inspect<TFormAddingTemplate>([](TFormAddingTemplate& f) { f.edtCode->SetText(""); });
}

TEST_F(SmallDialogsTest, ANumericTemplateCodeWithADescriptionIsAWholeNumberFrom1To65535)
{
    for (const LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        const std::string message = language == kRussian
                                        ? Cp1251("Код шаблона может быть только целым числом в диапазоне [1; 65535]")
                                        : "The template code can only be an integer in the range [1; 65535]";
        // Two answers for the two codes refused below, "0" just under the range and "65536" just
        // over it. They are queued now because RunModal does not come back until the dialog has
        // closed.
        ExpectMessageBox(IDOK, "", message);
        ExpectMessageBox(IDOK, "", message);
        AnsiString code;
        AnsiString description;
        int result = 0;
        // The dialog stays open after each refusal, which is why one run can try three codes in a
        // row. The description is typed once, after the first code, and survives the refusals.
        RunModal([&] { return INT_PTR(result = InputNewTemplate(true, code, description)); },
                 {Inspect<TFormAddingTemplate>(
                      [](TFormAddingTemplate& f)
                      {
                          // Nothing to add before a code is typed.
                          EXPECT_FALSE(f.bAdd->Enabled());
                          // The description box is shut until there is a code, so the steps must
                          // type the code first.
                          EXPECT_FALSE(f.edtDescription->Enabled());
                      }),
                  TypeInto("edtCode", "0"), TypeInto("edtDescription", " Margin clients "), Click("bAdd"),
                  ClearTemplateCode(), TypeInto("edtCode", "65536"), Click("bAdd"), ClearTemplateCode(),
                  TypeInto("edtCode", "00042"), Click("bAdd")});
        EXPECT_EQ(result, mrOk);
        // "00042" is taken as the number 42 and comes back without its leading zeros; the
        // description comes back without its outer spaces.
        EXPECT_EQ(code, "42");
        EXPECT_EQ(description, "Margin clients");
    }
}

TEST_F(SmallDialogsTest, WithoutADescriptionOrOutsideTheNumericModeAnyCodeIsTaken)
{
    struct Case
    {
        bool numeric;
        const char* description;
    };
    // Each case lacks one of the two conditions for the range check: the first is in numeric mode
    // but has no description, the second has a description but is not in numeric mode.
    for (const Case& c : {Case{true, ""}, Case{false, "Text"}})
    {
        AnsiString code;
        AnsiString description;
        RunModal([&] { return INT_PTR(InputNewTemplate(c.numeric, code, description)); },
                 {TypeInto("edtCode", "ABCDEFGHIJKLMN"), TypeInto("edtDescription", c.description), Click("bAdd")});
        // Fourteen letters are typed and twelve arrive: the final "MN" is cut off by the length
        // limit of the code.
        EXPECT_EQ(code, "ABCDEFGHIJKL");
        EXPECT_EQ(description, c.description);
    }
    // Cancel answers its modal result and leaves the outputs.
    AnsiString code = "KEEP";
    AnsiString description;
    // "X" is typed before Cancel so that a dialog copying its box out regardless would turn "KEEP"
    // into "X" and be noticed.
    EXPECT_EQ(RunModal([&] { return INT_PTR(InputNewTemplate(false, code, description)); },
                       {TypeInto("edtCode", "X"), Click("bCancel")}),
              mrCancel);
    EXPECT_EQ(code, "KEEP");
}

TEST_F(SmallDialogsTest, ASessionPeriodMustBeChosen)
{
    for (const LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        // One box, for the first OK with no period chosen. The dialog stays open after it, so the
        // second OK, with an item selected, can close it.
        ExpectMessageBox(IDOK, "", language == kRussian ? Cp1251("Выберите период!") : "Select period!");
        TStringList periods;
        periods.Add("TRADING");
        periods.Add("CLOSING");
        AnsiString result;
        bool ok = false;
        RunModal([&] { return INT_PTR(ok = InputSessionPeriod(result, periods)); },
                 {Click("btnOk"),
                  Inspect<TformInputSessionPeriod>([](TformInputSessionPeriod& f) { f.cBoxPeriod->SetItemIndex(1); }),
                  Click("btnOk")});
        EXPECT_TRUE(ok);
        // Item 1 counts from zero, so it is the second period added.
        EXPECT_EQ(result, "CLOSING");
    }
}

TEST_F(SmallDialogsTest, AClientCodeOrTheGlobalSetting)
{
    AnsiString result;
    bool ok = false;
    // The last argument is a character the code may not hold: " Ж;1" loses its semicolon, and its
    // leading space too, and comes back as "Ж1".
    RunModal([&] { return INT_PTR(ok = InputClientCodeWithGlobalOption(result, true, ';')); },
             {Inspect<TformInputClientCodeWithGlobalOption>(
                  [](TformInputClientCodeWithGlobalOption& f)
                  {
                      EXPECT_TRUE(f.rGrpClientCode->Checked());
                      EXPECT_TRUE(f.pnlClientType->Enabled());
                  }),
              TypeInto("edtClientCode", Cp1251(" Ж;1")), Click("btnOk")});
    EXPECT_TRUE(ok);
    EXPECT_EQ(result, Cp1251("Ж1"));

    // Switching to the global setting empties and disables the code box, so the "C1" typed before
    // it is lost and the answer is a fixed marker text.
    RunModal([&] { return INT_PTR(ok = InputClientCodeWithGlobalOption(result, true, ';')); },
             {TypeInto("edtClientCode", "C1"), Click("rGrpGlobal"),
              Inspect<TformInputClientCodeWithGlobalOption>(
                  [](TformInputClientCodeWithGlobalOption& f)
                  {
                      EXPECT_EQ(f.edtClientCode->Text(), "");
                      EXPECT_FALSE(f.edtClientCode->Enabled());
                  }),
              Click("btnOk")});
    EXPECT_EQ(result, "<GENERAL>");

    // With the second argument false the global choice is disabled, and Cancel turns ok back from
    // the true of the earlier runs.
    RunModal([&] { return INT_PTR(ok = InputClientCodeWithGlobalOption(result, false, ';')); },
             {Inspect<TformInputClientCodeWithGlobalOption>(
                  [](TformInputClientCodeWithGlobalOption& f) { EXPECT_FALSE(f.rGrpGlobal->Enabled()); }),
              Click("btnCancel")});
    EXPECT_FALSE(ok);
}

// ------------------------------------------------------------------ search

struct Record
{
    AnsiString code;
};

// Holds one search dialog and a list of five records for each test. The dialog is a member, not a
// local of each search, because a repeated search goes on from the state the previous one left in
// it.
class SearchTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = std::make_unique<TformSearching>(nullptr);
        // The order fixes the indices the tests expect: ALPHA 0, BETA 1, ALPHABET 2, "0" 3 and "5"
        // 4. A new code belongs at the end.
        for (const char* code : {"ALPHA", "BETA", "ALPHABET", "0", "5"})
        {
            // The list gets bare pointers while records owns the objects. Holding each record by
            // unique_ptr keeps its address the same when the vector grows.
            records.push_back(std::make_unique<Record>(Record{code}));
            list.Add(records.back().get());
        }
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture is torn down; left to the member destructor, it
        // would outlive that teardown.
        dialog.reset();
        DialogTest::TearDown();
    }
    int Search(const std::function<int()>& run, std::vector<Step> steps)
    {
        // Starts at -2 because the searches answer -1 for no result, so a run that never stored
        // its answer cannot pass for one.
        int found = -2;
        RunModal([&] { return INT_PTR(found = run()); }, std::move(steps));
        return found;
    }
    // Picks item 1 of the direction group. The choice stays on the dialog for a following
    // SearchList, which then needs no such step.
    static Step Backward()
    {
        return Inspect<TformSearching>([](TformSearching& f) { f.rGrpDirection->SetItemIndex(1); });
    }

    std::unique_ptr<TformSearching> dialog;
    std::vector<std::unique_ptr<Record>> records;
    TList list;
    // The list knows its items as void*, so the cast must name the same type that SetUp adds.
    TRecordField field = [](void* r) { return static_cast<Record*>(r)->code; };
};

TEST_F(SearchTest, AListSearchGoesOnFromTheLastMatchInEitherDirection)
{
    // "alp" finds ALPHA at 0, so case does not matter.
    EXPECT_EQ(Search([&] { return dialog->SetupListSearch(list, field, AnsiString("alp"), "Code"); },
                     {Inspect<TformSearching>(
                          [](TformSearching& f)
                          {
                              EXPECT_EQ(f.Caption(), Cp1251("Поиск по \"Code\""));
                              EXPECT_EQ(f.rGrpSearchType->ItemIndex(), stSubstring);
                              EXPECT_TRUE(f.rGrpSearchType->Enabled());
                          }),
                      Click("bBtnSearch")}),
              0);
    EXPECT_EQ(dialog->bBtnSearch->Caption(), Cp1251("Ищем дальше"));
    // Going on from 0, it passes BETA and stops at ALPHABET, index 2; the backward search below
    // returns from there to 0.
    EXPECT_EQ(Search([&] { return dialog->SearchList(); }, {Click("bBtnSearch")}), 2);
    EXPECT_EQ(Search([&] { return dialog->SearchList(); }, {Backward(), Click("bBtnSearch")}), 0);
    // Nothing further back: the message, and the dialog again until closed.
    ExpectMessageBox(IDOK, "", Cp1251("Совпадений не найдено!"));
    // The direction is still backward and the last match is 0, so no record is left to try.
    EXPECT_EQ(Search([&] { return dialog->SearchList(); }, {Click("bBtnSearch"), Click("bBtnClose")}), -1);
}

TEST_F(SearchTest, TheSearchTypesAndAnIntegerSearchThatIsNoNumber)
{
    // "From" the beginning: BETA does not begin with ET.
    ExpectMessageBox(IDOK);
    // As a substring "ET" would match BETA at 1, so the answer -1 proves that the type set in the
    // step is the one used.
    EXPECT_EQ(Search([&] { return dialog->SetupListSearch(list, field, AnsiString("ET"), ""); },
                     {Inspect<TformSearching>(
                          [](TformSearching& f)
                          {
                              EXPECT_EQ(f.Caption(), Cp1251("Поиск значения"));
                              f.rGrpSearchType->SetItemIndex(stBeginning);
                          }),
                      Click("bBtnSearch"), Click("bBtnClose")}),
              -1);
    // An integer value is searched exactly; a text that is no number is 0.
    EXPECT_EQ(Search([&] { return dialog->SetupListSearch(list, field, 5, ""); },
                     {Inspect<TformSearching>(
                          [](TformSearching& f)
                          {
                              EXPECT_FALSE(f.rGrpSearchType->Enabled());
                              EXPECT_EQ(f.edtValue->Text(), "");
                          }),
                      TypeInto("edtValue", "x"), Click("bBtnSearch")}),
              3);
    // The text start value falls back to the last text searched.
    EXPECT_EQ(Search([&] { return dialog->SetupListSearch(list, field, AnsiString(), ""); },
                     {Inspect<TformSearching>([](TformSearching& f) { EXPECT_EQ(f.edtValue->Text(), "ET"); }),
                      Click("bBtnClose")}),
              -1);
}

TEST_F(SearchTest, WithoutAFieldOrAGridTheSearchReports)
{
    for (const LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        ExpectMessageBox(IDOK, "", language == kRussian ? Cp1251("Ошибка в процедуре поиска!")
                                                        : "Error in search procedure!");
        // Called without RunModal, since both calls report the missing argument in a message box
        // and return -1 without waiting for dialog steps.
        EXPECT_EQ(dialog->SetupListSearch(list, nullptr, AnsiString("a"), ""), -1);
        ExpectMessageBox(IDOK, "", Cp1251("Не указана таблица для поиска!"));
        EXPECT_EQ(dialog->SetupGridSearch(nullptr, 0, "a", ""), -1);
    }
}

TEST_F(SearchTest, ABackwardGridSearchCanMatchTheTitleRow)
{
    TForm form(nullptr);
    // The form is the grid's owner and destroys it, so the bare new needs no matching delete.
    auto* grid = new TStringGrid(&form);
    grid->SetParent(&form);
    grid->SetColCount(2);
    grid->SetRowCount(4);
    grid->SetCells(0, 0, Cp1251("Код"));
    grid->SetCells(0, 1, "A1");
    grid->SetCells(0, 2, Cp1251("код 2"));
    grid->SetCells(0, 3, "B");
    // Forward, the title "Код" in row 0 is passed over although it matches too, and row 2 is
    // found, again without regard to case.
    EXPECT_EQ(Search([&] { return dialog->SetupGridSearch(grid, 0, Cp1251("КОД"), "Code"); },
                     {Inspect<TformSearching>([](TformSearching& f) { EXPECT_FALSE(f.rGrpSearchType->Enabled()); }),
                      Click("bBtnSearch")}),
              2);
    // Backward from row 2 there is "A1" in row 1, which does not match, and then the title row,
    // which this direction does not leave out.
    EXPECT_EQ(Search([&] { return dialog->SearchList(); }, {Backward(), Click("bBtnSearch")}), 0);
    // A first search backward starts from the last row, not above the
    // fixed title row.
    EXPECT_EQ(Search([&] { return dialog->SetupGridSearch(grid, 0, "a", ""); }, {Backward(), Click("bBtnSearch")}),
              1);
    // "B" stands in the very last row, so this shows that the backward search tries that row
    // itself and does not begin one above it.
    EXPECT_EQ(Search([&] { return dialog->SetupGridSearch(grid, 0, "b", ""); }, {Backward(), Click("bBtnSearch")}),
              3);
}

} // namespace
} // namespace scrivel::testing
