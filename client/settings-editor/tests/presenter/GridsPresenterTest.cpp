// The grid layer's windows under the presenter: the question whether a
// class or a group is added, the picker of the groups, and a board-tag
// panel after its check refused a class list.
#include <memory>

#include "BuildLanguagePresenter.h"
#include "PresenterFixture.h"
#include "VclFixture.h"
#include "dialogs/ChoiceDialogs.h"
#include "frames/GroupPicker.h"
#include "frames/PanelChecks.h"
#include "resources/Texts.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

namespace
{

using vcl::testing::Cp1251;

class GridsPresenterTest : public scrivel::testing::BuildLanguagePresenterTest
{
};

TEST_F(GridsPresenterTest, TheClassOrGroupQuestion)
{
    auto form = std::make_unique<scrivel::TformAskChoice>(vcl::Application);
    form->SetCaption(scrivel::Text(scrivel::TextId::GridsAddElementCaption));
    // The choices travel as one string with a carriage return between them, and the lookup of
    // btnChoice1 below relies on the second caption getting that name.
    form->Arrange(scrivel::Text(scrivel::TextId::GridsAddElementPrompt),
                  scrivel::Text(scrivel::TextId::GridsChoiceClass) + "\r" +
                      scrivel::Text(scrivel::TextId::GridsChoiceGroup));
    form->Show();
    Pump();
    auto* last = form->FindComponent("btnChoice1");
    // The lookup by name gives null when no such component exists, so the case stops here before
    // the unchecked cast and the reads through it.
    ASSERT_NE(last, nullptr);
    const auto* button = static_cast<vcl::TControl*>(last);
    // The right and bottom edges of the second button must not pass the client area, or part of it
    // would be cut off.
    EXPECT_LE(button->Left() + button->Width(), form->ClientWidth());
    EXPECT_LE(button->Top() + button->Height(), form->ClientHeight());
    Shot(form->Handle(), "class-or-group-question");
}

TEST_F(GridsPresenterTest, TheGroupPicker)
{
    // Declared before the form, the list is destroyed after it, so the records outlive the window
    // filled from them.
    scrivel::TOwnedList<scrivel::TDEGroupsOfInstrumentsItem> groups;
    for (const char* code : {"BLUECHIPS", "BONDS_OFZ", "SECOND_TIER"})
    {
        groups.push_back(std::make_unique<scrivel::TDEGroupsOfInstrumentsItem>());
        groups.back()->code = code;
    }
    auto form = std::make_unique<scrivel::TformInputClassOrGroup>(vcl::Application);
    form->Fill(groups);
    form->Show();
    Pump();
    EXPECT_EQ(form->strGrdGroups->Row(), 1);
    Shot(form->Handle(), "group-picker");
}

TEST_F(GridsPresenterTest, ABoardTagPanelOnItsRefusedClassList)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetCaption(Cp1251("Теги площадок"));
    form->SetBounds(100, 100, 420, 220);
    // The form owns the grid and frees it, so the case never deletes it; the parent set next is
    // what places it in the window.
    auto* grid = new vcl::TStringGrid(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(8, 8, 396, 170);
    grid->SetColCount(2);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(150);
    grid->SetLeftCol(0);
    grid->SetRowCount(3);
    // VCL wants fewer fixed rows than rows in all, so the row count is set first. Row 0 is then
    // the heading and the data starts at row 1.
    grid->SetFixedRows(1);
    grid->SetCells(0, 0, Cp1251("Площадка"));
    grid->SetCells(1, 0, Cp1251("Классы"));
    grid->SetCells(0, 1, "B1");
    grid->SetCells(1, 1, "TQBR,XX");
    grid->SetCells(0, 2, "B2");
    grid->SetCells(1, 2, "TQBR");
    form->Show();
    Pump();
    scrivel::TOwnedList<scrivel::TBoardTag> tags;
    // The answer is arranged before the check runs, since a message box would otherwise hold up
    // the call.
    win32ui::testing::ExpectMessageBox(IDOK);
    EXPECT_FALSE(scrivel::CheckBoardTagPanel(*grid, nullptr, tags));
    Pump();
    // The refusal leaves the grid editing column 1 of row 1, the cell holding "TQBR,XX", and not
    // the "TQBR" below it.
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    Shot(form->Handle(), "board-tags-refused");
}

} // namespace
