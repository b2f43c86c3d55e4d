// The additional client limits page on the editing window: deleting the
// keys of its panels by the Delete button and key (the question, the row
// selected after, the values shown, what the file keeps).
#include "VolumePagesFixture.h"
#include "frames/lists/TagFrames.h"
#include "pages/limits/AdditionalLimitsPage.h"

namespace scrivel::testing
{
namespace
{

class AdditionalLimitsDelete : public VolumePagesTest
{
protected:
    static TAdditionalLimitsPage& Page(TformDealerEditor& w)
    {
        return PageOn<TAdditionalLimitsPage>(w.tabClientAddLimit);
    }
    static std::vector<std::string> Keys(const TOwnedList<TCodeList>& list) { return KeysOf(list, &TCodeList::code); }
};

// One key panel: its controls by name (a frame's own inside the frame),
// its section, its list and its question in each build.
struct DeletePanel
{
    const char* name;
    const char* frame; // "" for the page's own controls
    const char* grid;
    const char* del;
    const char* values;
    const char* section;
    TOwnedList<TCodeList> TOptDealer::*list;
    const char* russian;
    const char* english;
};

const DeletePanel kDeletePanels[] = {
    {"settlement tags", "", "strGrdAddLimitBoards", "bBtnAddLimitBoardsDel", "memAddLimitBoards", "AddLimitBoards",
     &TOptDealer::AddLimitBoards, "Вы действительно хотите удалить данный тег расчётов?",
     "Do you really want to delete this tag?"},
    {"ignored trading accounts", "", "strGrdIgnoreTrdAcc", "bBtnIgnoreTrdAccDel", "memIgnoreTrdAcc", "IgnoreTrdAcc",
     &TOptDealer::IgnoreTrdAcc, "Вы действительно хотите удалить данный тег расчётов?", "Do you want to delete tag?"},
    {"liabilities accounts (merged)", "", "strGrdLiabilitiesAccounts", "bBtnLiabilitiesAccountsDel",
     "memLiabilitiesAccounts", "AddLockedTrdAcc", &TOptDealer::AddLockedTrdAcc,
     "Вы действительно хотите удалить данный тег расчётов?", "Do you really want to delete this tag?"},
    {"additional currencies (a frame)", "frmTagWithMemoAddMiltiCurrency", "strGrdTagBoards", "bBtnTagBoardsDel",
     "memParam", "AddMultiCurrency", &TOptDealer::AddMultiCurrency,
     "Вы действительно хотите удалить данный тег расчётов?", "Do you really want to delete this tag?"},
};

TEST_F(AdditionalLimitsDelete, EveryPanelDeletesTheSelectedKeyAfterAYes)
{
    for (const int language : {kRussian, kEnglish})
    {
        SetBuildLanguage(language);
        vcl::SetTextLanguage(language);
        for (const DeletePanel& c : kDeletePanels)
        {
            SCOPED_TRACE(std::string(c.name) + (language == kEnglish ? " (1033)" : ""));
            win32ui::ClearMessageBoxLog();
            Library({"[" + std::string(c.section) + "]", "A1=X1", "B2=X2,Y2", "C3=X3"});
            const std::string question = language == kEnglish ? c.english : Cp1251(c.russian);
            ASSERT_TRUE(Session(
                [&](TformDealerEditor& w)
                {
                    w.SelectNode(TAdditionalLimitsPage::kNode);
                    TAdditionalLimitsPage& page = Page(w);
                    vcl::TComponent* owner = &page;
                    if (*c.frame)
                        owner = page.FindComponent(c.frame);
                    ASSERT_NE(owner, nullptr);
                    auto* grid = dynamic_cast<vcl::TStringGrid*>(owner->FindComponent(c.grid));
                    auto* del = dynamic_cast<vcl::TButton*>(owner->FindComponent(c.del));
                    auto* values = dynamic_cast<vcl::TCustomEdit*>(owner->FindComponent(c.values));
                    ASSERT_NE(grid, nullptr);
                    ASSERT_NE(del, nullptr);
                    ASSERT_NE(values, nullptr);
                    // The sheets above the grid to the front.
                    for (vcl::TWinControl* parent = grid->Parent(); parent != nullptr; parent = parent->Parent())
                        if (auto* sheet = dynamic_cast<vcl::TTabSheet*>(parent))
                            sheet->PageControl()->SetActivePage(sheet);
                    TOwnedList<TCodeList>& list = w.OptDealer()->*c.list;
                    Focus(*grid);
                    grid->FocusCell(0, 3);
                    win32ui::testing::PumpMessages();
                    EXPECT_EQ(values->Text(), "X3");

                    // No keeps the key.
                    ExpectMessageBox(IDNO, "", question);
                    del->Click();
                    win32ui::testing::PumpMessages();
                    EXPECT_EQ(Keys(list), (std::vector<std::string>{"A1", "B2", "C3"}));
                    EXPECT_EQ(grid->RowCount(), 4);

                    // Yes by the Delete key: the row above is selected and
                    // shows its values.
                    Focus(*grid);
                    ExpectMessageBox(IDYES, "", question);
                    Press(*grid, VK_DELETE);
                    EXPECT_EQ(Keys(list), (std::vector<std::string>{"A1", "B2"}));
                    EXPECT_EQ(grid->RowCount(), 3);
                    EXPECT_EQ(grid->Row(), 2);
                    EXPECT_EQ(grid->Cells(0, 2), "B2");
                    EXPECT_EQ(values->Text(), "X2, Y2");
                    EXPECT_TRUE(grid->Focused());

                    // Row 2 deleted: row 1 is selected.
                    ExpectMessageBox(IDYES, "", question);
                    del->Click();
                    win32ui::testing::PumpMessages();
                    EXPECT_EQ(Keys(list), (std::vector<std::string>{"A1"}));
                    EXPECT_EQ(grid->Row(), 1);
                    EXPECT_EQ(values->Text(), "X1");

                    // The last key: the grid's placeholder title, the values
                    // cleared and disabled.
                    ExpectMessageBox(IDYES, "", question);
                    del->Click();
                    win32ui::testing::PumpMessages();
                    EXPECT_TRUE(list.empty());
                    EXPECT_EQ(grid->RowCount(), 1);
                    EXPECT_EQ(grid->Cells(0, 0), language == kEnglish ? "<no tags>" : Cp1251("<нет тегов>"));
                    EXPECT_EQ(values->Text(), "");
                    EXPECT_FALSE(values->Enabled());

                    // Nothing selected: no question, nothing changes.
                    del->Click();
                    Focus(*grid);
                    Press(*grid, VK_DELETE);
                    EXPECT_TRUE(list.empty());
                    Away(w);
                }));
            EXPECT_EQ(Messages(), (std::vector<std::string>(4, question)));
            EXPECT_EQ(host->saved["W1"].find("[" + std::string(c.section) + "]"), std::string::npos)
                << host->saved["W1"];
            EXPECT_TRUE((ReadBack().get()->*c.list).empty());
        }
    }
}

TEST_F(AdditionalLimitsDelete, TheDeleteKeyFirstEmptiesAKeyBeingTypedThenDeletesItsRow)
{
    Library({"[AddLimitBoards]", "A1=X1", "B2=X2"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TAdditionalLimitsPage::kNode);
            TAdditionalLimitsPage& page = Page(w);
            vcl::TStringGrid& grid = *page.strGrdAddLimitBoards;
            ASSERT_TRUE(OpenEditorOn(grid, 0, 2));
            // The editor holds the key: Delete is the editor's, it takes
            // the selected text and no row.
            Press(grid, VK_DELETE);
            EXPECT_EQ(grid.RowCount(), 3);
            ASSERT_TRUE(grid.EditorMode());
            EXPECT_EQ(grid.InplaceEditor()->Text(), "");
            // With the key emptied Delete asks for the row.
            ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный тег расчётов?"));
            Press(grid, VK_DELETE);
            EXPECT_EQ(Keys(w.OptDealer()->AddLimitBoards), (std::vector<std::string>{"A1"}));
            EXPECT_EQ(grid.RowCount(), 2);
            Away(w);
        }));
    const auto back = ReadBack();
    EXPECT_EQ(Keys(back->AddLimitBoards), (std::vector<std::string>{"A1"}));
}

} // namespace
} // namespace scrivel::testing
