// Cancel, Esc and the window's close end the session whatever a control
// holds: no check of the control being left stands between the person and
// the way out, nothing is written, the hold is given back, and the library
// opens again. A grid's Esc first takes back its cell's edit; the next Esc
// is the window's.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../pages/limits/VolumePagesFixture.h"
#include "pages/limits/MinClientAssetsPage.h"

namespace scrivel::testing
{
namespace
{

class LeavingByCancel : public VolumePagesTest
{
protected:
    static vcl::TStringGrid& AssetsGrid(TformDealerEditor& w)
    {
        return *PageOn<TMinClientAssetsPage>(w.tabMinValueClientAssets).strGrdMinClientAssets;
    }

    // The value cell of the first client opened, as a person does it, and its
    // text replaced by the typed one.
    std::vector<win32ui::testing::Step> TypedIntoTheFirstValue(std::string typed)
    {
        return {Look(
                    [](TformDealerEditor& w)
                    {
                        w.SelectNode(TMinClientAssetsPage::kNode);
                        const vcl::TRect cell = AssetsGrid(w).CellRect(1, 1);
                        const POINT middle{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
                        win32ui::input::ClickAt(AssetsGrid(w).Handle(), middle);
                        win32ui::input::DoubleClickAt(AssetsGrid(w).Handle(), middle);
                    }),
                Look(
                    [typed](TformDealerEditor& w)
                    {
                        ASSERT_TRUE(AssetsGrid(w).EditorMode());
                        SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
                        win32ui::input::PressKey(GetFocus(), VK_BACK);
                        win32ui::input::Type(GetFocus(), typed);
                    }),
                Look([typed](TformDealerEditor& w) { EXPECT_EQ(AssetsGrid(w).Cells(1, 1), typed); })};
    }
};

constexpr char kAssetsFile[] = "[GENERAL]\r\nCheckMinClientAssets=1\r\n[MinClientAssets]\r\nC100=5000\r\n";

// The keys a person presses on the control that has the focus.
win32ui::testing::Step KeyOnFocus(UINT vk)
{
    return [vk](HWND) { win32ui::input::PressKey(GetFocus(), vk); };
}

TEST_F(LeavingByCancel, AnEmptiedCellHoldsNoWayOut)
{
    const std::pair<const char*, std::vector<win32ui::testing::Step>> ends[] = {
        {"Cancel clicked", {vcl::testing::Click("bBtnCancel")}},
        {"Esc twice", {KeyOnFocus(VK_ESCAPE), KeyOnFocus(VK_ESCAPE)}},
        {"the window's close", {[](HWND modal) { PostMessageA(modal, WM_CLOSE, 0, 0); }}},
    };
    for (const auto& [name, end] : ends)
    {
        SCOPED_TRACE(name);
        host->libraryFiles["W1"] = kAssetsFile;
        host->calls.clear();
        win32ui::ClearMessageBoxLog();
        // The value cell of C100 opened and its text deleted, as a person
        // does it: any box of the page's checks fails the test.
        std::vector<win32ui::testing::Step> steps = TypedIntoTheFirstValue("");
        steps.insert(steps.end(), end.begin(), end.end());
        EXPECT_FALSE(Open("W1", false, std::move(steps)));
        EXPECT_EQ(Calls("UnlockDL(W1)"), 1);
        EXPECT_EQ(host->CallCount("SaveDL"), 0);
        EXPECT_EQ(TCheckedDealerEditor::Checks(), 0);
        EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "no check runs on the way out";
        EXPECT_EQ(ReadWhole(path), kAssetsFile) << "nothing is written over a cancelled session";
        // The chooser frees the window and opens the library again, as it
        // was stored.
        DropWindow();
        EXPECT_FALSE(Open("W1", false,
                          {Look(
                               [](TformDealerEditor& w)
                               {
                                   EXPECT_TRUE(IsWindowVisible(w.Handle()));
                                   ASSERT_EQ(w.OptDealer()->MinClientAssets.size(), 1u);
                                   EXPECT_EQ(w.OptDealer()->MinClientAssets[0]->value, 5000);
                               }),
                           vcl::testing::Click("bBtnCancel")}));
        EXPECT_EQ(Calls("UnlockDL(W1)"), 2);
        DropWindow();
    }
}

TEST_F(LeavingByCancel, FromTheCancelButtonTheFocusGoingOnRunsTheChecksLeftBehind)
{
    // Tab from Cancel back into the window: the emptied cell is checked as
    // it would have been before, once.
    host->libraryFiles["W1"] = kAssetsFile;
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение ограничения: "));
    EXPECT_FALSE(Open("W1", false,
                      {Look(
                           [](TformDealerEditor& w)
                           {
                               w.SelectNode(TMinClientAssetsPage::kNode);
                               vcl::TStringGrid& grid =
                                   *PageOn<TMinClientAssetsPage>(w.tabMinValueClientAssets).strGrdMinClientAssets;
                               Focus(grid);
                               grid.FocusCell(1, 1);
                               grid.SetCells(1, 1, "");
                               w.bBtnCancel->SetFocus();
                               EXPECT_TRUE(w.bBtnCancel->Focused()) << "no check holds the focus off Cancel";
                               EXPECT_TRUE(win32ui::MessageBoxLog().empty());
                               w.treeOptions->SetFocus();
                               EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
                               EXPECT_TRUE(grid.Focused() || grid.EditorMode()) << "the check took the focus back";
                           }),
                       vcl::testing::Click("bBtnCancel")}));
    EXPECT_EQ(host->CallCount("SaveDL"), 0);
}

TEST_F(LeavingByCancel, EscInACellGivesItBackWhatItHeldAndTheWindowTakesIt)
{
    // The value cell of C100 given what the check would refuse, then Esc:
    // the cell holds its value again, and OK stores it as it was.
    for (const char* text : {"", "."})
    {
        SCOPED_TRACE(std::string("typed \"") + text + "\"");
        host->libraryFiles["W1"] = "[GENERAL]\r\nCheckMinClientAssets=1\r\n[MinClientAssets]\r\nC100=1500.5\r\n";
        host->saved.clear();
        win32ui::ClearMessageBoxLog();
        std::vector<win32ui::testing::Step> steps = TypedIntoTheFirstValue(text);
        steps.push_back(KeyOnFocus(VK_ESCAPE));
        steps.push_back(Look(
            [](TformDealerEditor& w)
            {
                EXPECT_FALSE(AssetsGrid(w).EditorMode());
                EXPECT_EQ(AssetsGrid(w).Cells(1, 1), "1500.5");
                EXPECT_TRUE(IsWindowVisible(w.Handle())) << "the first Esc is the cell's";
            }));
        steps.push_back(vcl::testing::Click("bBtnOK"));
        EXPECT_TRUE(Open("W1", false, std::move(steps)));
        EXPECT_TRUE(win32ui::MessageBoxLog().empty());
        EXPECT_NE(host->saved["W1"].find("C100=1500.5\r\n"), std::string::npos) << host->saved["W1"];
        DropWindow();
    }
}

} // namespace
} // namespace scrivel::testing
