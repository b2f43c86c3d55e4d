// The mouse wheel over the grids of the sets and operation-restriction
// frames while a check's message is up, and scrolling the restriction grid
// with a combo open.
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "../FrameSetFixture.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "grids/OptionControls.h"
#include "win32ui/Presenter.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

// A wheel turn down over the grid, as the mouse sends it.
void TurnWheelDown(vcl::TStringGrid& grid)
{
    SendMessageA(grid.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
}

// While a message box is being shown, the wheel turns over the grid, and
// the grid's row then is kept.
HHOOK wheelHook = nullptr;
vcl::TStringGrid* wheelGrid = nullptr;
int rowUnderMessage = -1;
LRESULT CALLBACK TurnWheelUnderMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && wheelGrid != nullptr && win32ui::IsMessageBoxWindow(reinterpret_cast<HWND>(wParam)))
    {
        TurnWheelDown(*wheelGrid);
        rowUnderMessage = wheelGrid->Row();
    }
    return CallNextHookEx(wheelHook, code, wParam, lParam);
}

// The row the grid is on after a wheel turn while show() has its message
// up.
int RowAfterWheelUnderMessage(vcl::TStringGrid& grid, const std::function<void()>& show)
{
    wheelGrid = &grid;
    rowUnderMessage = -1;
    wheelHook = SetWindowsHookExA(WH_CBT, &TurnWheelUnderMessage, nullptr, GetCurrentThreadId());
    show();
    UnhookWindowsHookEx(wheelHook);
    wheelGrid = nullptr;
    return rowUnderMessage;
}

using WheelTest = FrameSetTest;

TEST_F(WheelTest, TheSetsGridsKeepTheirRowWhileAMessageIsUpAndMoveOtherwise)
{
    TSetsOfInstrumentsList list;
    list.push_back(SetOfInstruments("A", "IDX", {"X1", "X2", "X3"}));
    list.push_back(SetOfInstruments("B", "IDX", {"Y1", "Y2"}));
    list.push_back(SetOfInstruments("C", "IDX", {"Z1"}));
    TfrmSetsOfInstruments& frame = *frames->frmGlobalSetsOfInstruments;
    frame.SetDataAndRefill(&testOwner, &list, false, Node(1));
    for (vcl::TStringGrid* grid : {frame.strGrdSets, frame.strGrdInstruments})
    {
        SCOPED_TRACE(grid->Name());
        grid->SetFocus();
        grid->FocusCell(0, 1);
        win32ui::testing::PumpMessages();
        ASSERT_EQ(grid->Row(), 1);
        ExpectMessageBox(IDOK, "", "check");
        EXPECT_EQ(RowAfterWheelUnderMessage(*grid, [] { ShowMessageOnce("check"); }), 1);
        EXPECT_EQ(grid->Row(), 1);
        // With no message up the turn moves the row as usual.
        TurnWheelDown(*grid);
        EXPECT_EQ(grid->Row(), 2);
    }
}

class SettleDateScrollTest : public GridFrameTest<FrameSetTest, &TFrameSetTestForm::frmMaxSettleDateByAssetTypeGlobal,
                                                  &TfrmMaxSettleDateByAssetType::strGrdData>
{
protected:
    void SetUp() override
    {
        GridFrameTest::SetUp();
        for (const char* classes : {"C1", "C2", "EQBR", "C1,C2"})
            list.push_back(SettleDateRestriction(classes, 1, 1, 5));
        frame->SetDataAndRefill(&testOwner, &list, false, Node(1));
        grid->SetFocus();
        win32ui::testing::PumpMessages();
    }
    TMaxSettleDateList list;
};

TEST_F(SettleDateScrollTest, TheWheelIsDroppedWhileTheFramesMessageIsUp)
{
    grid->FocusCell(0, 1);
    ExpectMessageBox(IDOK, "", "check");
    EXPECT_EQ(RowAfterWheelUnderMessage(*grid, [&] { frame->ShowUserMessage("check"); }), 1);
    EXPECT_EQ(grid->Row(), 1);
    TurnWheelDown(*grid);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(SettleDateScrollTest, ScrollingTakesAnOpenComboAwayAndPressingTheCellAgainBringsItBack)
{
    for (int col : {1, 2})
    {
        SCOPED_TRACE(col);
        vcl::TComboBox& combo = col == 1 ? *frame->cBoxInstrType : *frame->cBoxSide;
        grid->FocusCell(0, 1);
        grid->FocusCell(col, 2);
        ASSERT_TRUE(combo.Visible());
        grid->SetTopRow(2);
        EXPECT_FALSE(combo.Visible());
        EXPECT_EQ(grid->Col(), col);
        EXPECT_EQ(grid->Row(), 2);
        // The record keeps its value; the combo comes back over the cell
        // it was on when the cell is pressed again.
        EXPECT_EQ(list[1]->assetType, 1);
        EXPECT_EQ(list[1]->side, 1);
        frame->strGrdDataMouseDown(grid, vcl::mbLeft, {}, 0, 0);
        ASSERT_TRUE(combo.Visible());
        EXPECT_EQ(combo.ItemIndex(), 1);
        grid->SetTopRow(1);
        EXPECT_FALSE(combo.Visible());
    }
    // Pressing a class cell places no combo.
    grid->FocusCell(0, 3);
    frame->strGrdDataMouseDown(grid, vcl::mbLeft, {}, 0, 0);
    EXPECT_FALSE(frame->cBoxInstrType->Visible());
    EXPECT_FALSE(frame->cBoxSide->Visible());
}

} // namespace
} // namespace scrivel::testing
