// The order price limits page's deletions: a row of the four price-limit
// grids or of the two class-correspondence grids deleted by the Delete
// button or key after its question, the list taken over when the grid's
// frame or panel is left; what the settings file keeps.
#include <gtest/gtest.h>

#include "../PricePagesFixture.h"
#include "frames/EnumeratedColumnFrames.h"
#include "pages/limits/PriceLimitPage.h"
#include "win32ui/Input.h"

using vcl::TStringGrid;

namespace scrivel::testing
{
namespace
{

// Deletes rows from the price-limit and correspondence grids and follows the deletion from the
// grid to the model and on to the settings read back. A test fills a list in the model, mounts the
// page, enters the grid and queues the answer to the question before pressing the key or button
// that raises it. The grid changes at once, the model when FocusOther leaves the grid, so both are
// checked at both moments.
class PriceLimitDelete : public PriceLimitTest
{
protected:
    PriceLimitDelete() { limitsSheetShown = true; }
    // Pumps the messages after the key, so the question has been answered and the row is gone or
    // kept when this returns. The answer must therefore be queued beforehand.
    static void Press(TStringGrid& grid, WORD key)
    {
        win32ui::input::PressKey(grid.Handle(), key, false, false);
        win32ui::testing::PumpMessages();
    }
};

// The controls are held as pointers to members because the table outlives the page: each Mount is
// followed by a fresh lookup through page.
struct BoardGrid
{
    const char* name;
    TStringGrid* TPriceLimitPage::*grid;
    vcl::TBitBtn* TPriceLimitPage::*del;
    const char* section;
};

const BoardGrid kBoardGrids[] = {
    {"price check correspondences", &TPriceLimitPage::strGrdCheckPriceBoard, &TPriceLimitPage::bBtnCheckPriceBoardDel,
     "CheckPriceBoard"},
    {"main trading modes", &TPriceLimitPage::strGrdSecLotBoard, &TPriceLimitPage::bBtnSecLotBoardDel, "SecLotBoard"},
};

// Both lists are cleared but just the one behind the case's grid is filled, so the other section
// stays empty for the final checks. The price check list takes "importer=exporters" lines, the
// trading modes take owned items with a key and a value.
void Store(TOptDealer& dealer, const BoardGrid& c, const std::vector<std::pair<std::string, std::string>>& rows)
{
    dealer.CheckPriceBoard.Clear();
    dealer.SecLotBoard.clear();
    for (const auto& [importer, exporters] : rows)
    {
        if (c.grid == &TPriceLimitPage::strGrdCheckPriceBoard)
        {
            dealer.CheckPriceBoard.Add(importer + "=" + exporters);
            continue;
        }
        auto item = std::make_unique<TSecLotBoardItem>();
        item->key = importer;
        item->value = exporters;
        dealer.SecLotBoard.push_back(std::move(item));
    }
}

// One of the four price-limit grids: its frame, its sheet, its list and
// whether its rows are classes.
struct LimitGrid
{
    const char* name;
    TfrmMiddlePrice* TPriceLimitPage::*frame;
    vcl::TTabSheet* TPriceLimitPage::*sheet;
    // A function rather than a member pointer, because two of the lists are reached through a
    // getter with the variant 0 and the other two are plain members of the dealer.
    TPriceLimitList* (*list)(TOptDealer&);
    // Decides which sample codes are used and whether the question speaks of a class or of an
    // instrument.
    bool classes;
};

const LimitGrid kLimitGrids[] = {
    {"classes", &TPriceLimitPage::frmMiddlePricePriceLimit, &TPriceLimitPage::tsPriceLimit,
     [](TOptDealer& d) { return d.GetPriceLimit(0); }, true},
    {"securities", &TPriceLimitPage::frmMiddlePriceSecPriceLimit, &TPriceLimitPage::tsPriceLimit,
     [](TOptDealer& d) { return d.GetSecPriceLimit(0); }, false},
    {"classes using credit", &TPriceLimitPage::frmMiddlePriceCreditPriceLimit, &TPriceLimitPage::tsCreditPriceLimit,
     [](TOptDealer& d) { return &d.CreditPriceLimit; }, true},
    {"securities using credit", &TPriceLimitPage::frmMiddlePriceCreditSecPriceLimit,
     &TPriceLimitPage::tsCreditPriceLimit, [](TOptDealer& d) { return &d.CreditSecPriceLimit; }, false},
};

std::vector<std::string> Codes(const TPriceLimitList& list)
{
    std::vector<std::string> codes;
    for (const TPriceLimitRow& row : list)
        codes.push_back(row.code.str());
    return codes;
}

// Covers both ways of deleting for each grid: the button is answered with No, the Delete key with
// Yes.
TEST_F(PriceLimitDelete, APriceLimitRowGoesAfterItsQuestionAndTheListWhenTheFrameIsLeft)
{
    for (const LimitGrid& c : kLimitGrids)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> codes = c.classes ? std::vector<std::string>{"EQBR", "SMAL", "TQBR"}
                                                         : std::vector<std::string>{"GAZP", "LKOH", "SBER"};
        TPriceLimitList& list = *c.list(*model);
        list.clear();
        for (const std::string& code : codes)
        {
            TPriceLimitRow row;
            row.code = code.c_str();
            row.value = 5;
            row.middle = -1;
            list.push_back(row);
        }
        Mount();
        page->pcPriceLimit->SetActivePage(page->*c.sheet);
        TfrmMiddlePrice& frame = *(page->*c.frame);
        TStringGrid& grid = *frame.strGrid;
        const std::string question = Cp1251(c.classes ? "Вы действительно хотите удалить данный класс инструментов?"
                                                      : "Вы действительно хотите удалить данный инструмент?");
        Enter(grid);
        // Row 0 holds the titles, so row 2 is codes[1]. Deleting from the middle shows that the
        // neighbours on both sides survive.
        grid.FocusCell(0, 2);
        ExpectMessageBox(IDNO, "", question);
        frame.bBtnDel->Click();
        win32ui::testing::PumpMessages();
        // The title row and the three codes are still there after the No.
        EXPECT_EQ(grid.RowCount(), 4);
        Enter(grid);
        ExpectMessageBox(IDYES, "", question);
        Press(grid, VK_DELETE);
        ASSERT_EQ(grid.RowCount(), 3);
        EXPECT_EQ(Codes(*c.list(*model)), codes) << "the list changes when the frame is left";
        FocusOther();
        EXPECT_EQ(Codes(*c.list(*model)), (std::vector<std::string>{codes[0], codes[2]}));
        const auto back = ReadBack(*model);
        EXPECT_EQ(Codes(*c.list(*back)), (std::vector<std::string>{codes[0], codes[2]}));
        // Empties the list so that its rows are not on the page while the next grid is tested.
        c.list(*model)->clear();
    }
}

TEST_F(PriceLimitDelete, ARowGoesAfterAYesAndTheListWhenThePanelIsLeft)
{
    const std::string question = Cp1251("Вы действительно хотите удалить данное соответствие?");
    for (const BoardGrid& c : kBoardGrids)
    {
        SCOPED_TRACE(c.name);
        // SMAL is an importer in the second row and an exporter in the third. Deleting its row
        // must leave "TQBR=SMAL" untouched, since rows are deleted, not codes.
        Store(*model, c, {{"EQBR", "TQBR"}, {"SMAL", "TQBR,EQBR"}, {"TQBR", "SMAL"}});
        Mount();
        TStringGrid& grid = *(page->*c.grid);
        Enter(grid);
        grid.FocusCell(0, 2);
        // No keeps the row.
        ExpectMessageBox(IDNO, "", question);
        Press(grid, VK_DELETE);
        EXPECT_EQ(grid.RowCount(), 4);
        // Yes takes it from the grid; the model follows when the panel is left.
        ExpectMessageBox(IDYES, "", question);
        (page->*c.del)->Click();
        win32ui::testing::PumpMessages();
        ASSERT_EQ(grid.RowCount(), 3);
        // The row below has moved up into the place of the deleted one.
        EXPECT_EQ(grid.Cells(0, 2), "TQBR");
        EXPECT_NE(SectionOf(*model, c.section).find("SMAL"), std::string::npos);
        FocusOther();
        EXPECT_EQ(SectionOf(*model, c.section), "EQBR=TQBR|TQBR=SMAL");
        // Every row deleted: the title row alone, nothing written.
        Enter(grid);
        // Two data rows remain, so the row count goes from 3 to 2 and then to 1, the title row.
        for (int left = 2; left > 0; --left)
        {
            ExpectMessageBox(IDYES, "", question);
            Press(grid, VK_DELETE);
            EXPECT_EQ(grid.RowCount(), left);
        }
        // A grid cannot have as many fixed rows as rows, so the title row is no longer fixed once
        // it is the only one.
        EXPECT_EQ(grid.FixedRows(), 0);
        // Without a data row Delete asks nothing.
        (page->*c.del)->Click();
        // No answer is queued for either the button or the key, so a question here would be an
        // unexpected one.
        Press(grid, VK_DELETE);
        FocusOther();
        EXPECT_EQ(SectionOf(*model, c.section), "");
        const auto back = ReadBack(*model);
        EXPECT_EQ(back->CheckPriceBoard.Count(), 0);
        EXPECT_TRUE(back->SecLotBoard.empty());
    }
}

TEST_F(PriceLimitDelete, TheDeleteKeyIsTheEditorsWhileAnExporterIsTyped)
{
    Store(*model, kBoardGrids[0], {{"EQBR", "TQBR"}, {"SMAL", "TQBR"}});
    Mount();
    TStringGrid& grid = *page->strGrdCheckPriceBoard;
    Enter(grid);
    grid.FocusCell(1, 1);
    grid.SetEditorMode(true);
    ASSERT_TRUE(grid.EditorMode());
    grid.InplaceEditor()->SetText("TQBR,SMAL");
    // With the cell editor open the key belongs to the text, so no question is queued and both
    // data rows stay beneath the title.
    Press(grid, VK_DELETE);
    EXPECT_EQ(grid.RowCount(), 3);
    grid.SetEditorMode(false);
    // Sets the cell after the editor has closed, so the result does not depend on what the key did
    // to the text being edited.
    grid.SetCells(1, 1, "TQBR,SMAL");
    FocusOther();
    EXPECT_EQ(SectionOf(*model, "CheckPriceBoard"), "EQBR=TQBR,SMAL|SMAL=TQBR");
}

} // namespace
} // namespace scrivel::testing
