// The firms catalog against the real server: firmscat_server_test.sh starts
// hestor with the firms A,B,C,D,E in the port's list and runs this with
// FIRMSCAT_SERVER_PHASE=moves (the administrator edits firms) and then
// =readonly (he only reads them); elsewhere it is skipped. The moves go
// through the list as a person makes them: a right click and a menu item, a
// drag with the mouse. After each, the catalog and the port's list
// (FIRMSCAT_INSTANCE, the settings file the server writes) must agree. The
// script then reads what the server logged of each move.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/ListMouseSupport.h"
#include "tests/MenuDialogsSupport.h"
#include "tests/PanelServerSupport.h"

#include "firms/CatalogFirms.h"
#include "firms/tests/FirmPortList.h"

#include "ServerTestSupport.h"
#include "velcore/rights/MyRolePerms.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace korrin_test;
using server_test::Env;
namespace kit = win32ui::testing;

namespace
{
constexpr int MOVES[] = {CCatalogFirms::COMMAND_MOVE_TOP, CCatalogFirms::COMMAND_MOVE_UP,
                         CCatalogFirms::COMMAND_MOVE_DOWN, CCatalogFirms::COMMAND_MOVE_BOTTOM};

// The person at the popup menu: records whether a menu opened and the
// state of each move item, and chooses the command the test queued.
class MenuChooser : public korrin_test::MenuOnlyDialogs
{
public:
    UINT ChooseMenuCommand(HWND, HMENU menu, POINT, UINT) override
    {
        ++opened;
        enabled.clear();
        for (int command : MOVES)
            enabled[command] = (GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED) == 0;
        texts.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return choice;
    }

    UINT choice = 0;
    int opened = 0;
    std::map<int, bool> enabled;
    std::vector<std::string> texts;
};

class FirmsCatalogServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("FIRMSCAT_SERVER_PHASE", "firmscat_server_test.sh"))
            return;
        ASSERT_NO_FATAL_FAILURE(firms_test::OpenFirms(plugin, host, catalog, list));
    }

    void TearDown() override
    {
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        PanelServerTest::TearDown();
    }

    // The list's rows after the header: identifier and code of each firm.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> rows;
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            const auto* firm = reinterpret_cast<const Mivo::CInfoFirm*>(GetUserDataByCurrentRow(list, row));
            rows.push_back(firm == nullptr ? "<none>" : std::to_string(firm->FirmId) + firm->FirmName);
        }
        return rows;
    }
    // What the server keeps: the port's list in its settings file.
    static std::string PortList() { return firms_test::PortList(); }
    POINT CellPoint(int row) const { return korrin_test::CellPoint(list, row); }
    // A mouse message as a person makes it.
    void Mouse(UINT message, WPARAM keys, POINT client) { korrin_test::Mouse(list, message, keys, client); }
    void RightClick(int row)
    {
        Mouse(WM_RBUTTONDOWN, MK_RBUTTON, CellPoint(row));
        Mouse(WM_RBUTTONUP, 0, CellPoint(row));
    }
    void Select(int row) { catalog->GetTable()->SetSelectedRow(row, 1); }
    std::map<int, bool> MovesEnabled()
    {
        std::map<int, bool> enabled;
        for (int command : MOVES)
            enabled[command] = catalog->IsEnableMenuItem(command);
        return enabled;
    }

    HWND list = nullptr;
    CCatalogFirms* catalog = nullptr;
};

const std::map<int, bool> ALL_GREY = {{2400, false}, {2401, false}, {2402, false}, {2403, false}};

TEST_F(FirmsCatalogServer, MovesByMenuAndDragReachThePortsList)
{
    if (Env("FIRMSCAT_SERVER_PHASE") != "moves")
        GTEST_SKIP() << "the moves phase";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1A", "2B", "3C", "4D", "5E"}));
    EXPECT_TRUE(catalog->IsDragAndDropWired());

    // The enabling, on the menu a right click opens, for the first, a
    // middle and the last firm.
    struct EnablingCase
    {
        int row;
        std::map<int, bool> enabled;
    };
    const EnablingCase enabling[] = {
        {1, {{2400, false}, {2401, false}, {2402, true}, {2403, true}}},
        {3, {{2400, true}, {2401, true}, {2402, true}, {2403, true}}},
        {5, {{2400, true}, {2401, true}, {2402, false}, {2403, false}}},
    };
    for (const EnablingCase& c : enabling)
    {
        MenuChooser chooser;
        RightClick(c.row);
        ASSERT_EQ(chooser.opened, 1) << "row " << c.row;
        EXPECT_EQ(chooser.enabled, c.enabled) << "row " << c.row;
        EXPECT_EQ(chooser.texts, (std::vector<std::string>{"Add", "Remove", "", "Move to top", "Move up", "Move down",
                                                           "Move to bottom", "", "Export table"}));
    }

    // "Move to top" on C, with another firm held by the request object
    // (as after the panel showed A): the firm under the menu moves.
    const Mivo::CInfoFirm held = catalog->GetObjectsMap().at(1);
    catalog->GetCatalogReqInfo()->SetData(static_cast<const IDomain*>(&held));
    {
        MenuChooser chooser;
        chooser.choice = CCatalogFirms::COMMAND_MOVE_TOP;
        RightClick(3);
        ASSERT_EQ(chooser.opened, 1);
    }
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1C", "2A", "3B", "4D", "5E"}));
    EXPECT_EQ(PortList(), "C,A,B,D,E");
    EXPECT_EQ(catalog->GetMoveDelta(), 0);
    EXPECT_EQ(catalog->GetTable()->GetSelectedRow(), 1) << "the moved firm stays selected";

    // The 4th row dragged onto the 2nd: D goes up two places.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(4));
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{CellPoint(4).x + 4, CellPoint(4).y});
    ASSERT_TRUE(catalog->ListControl().IsDragging());
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, CellPoint(2));
    Mouse(WM_LBUTTONUP, 0, CellPoint(2));
    EXPECT_FALSE(catalog->ListControl().IsDragging());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1C", "2D", "3A", "4B", "5E"}));
    EXPECT_EQ(PortList(), "C,D,A,B,E");
    EXPECT_EQ(catalog->GetMoveDelta(), 0);

    // A drop on its own row moves nothing.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(5));
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{CellPoint(5).x + 4, CellPoint(5).y});
    Mouse(WM_LBUTTONUP, 0, CellPoint(5));
    EXPECT_EQ(PortList(), "C,D,A,B,E");

    // A save of a stored firm after the moves carries 0 and leaves the
    // order.
    const Mivo::CInfoFirm b = catalog->GetObjectsMap().at(4);
    catalog->DlgOnSave(&b, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1C", "2D", "3A", "4B", "5E"}));
    EXPECT_EQ(PortList(), "C,D,A,B,E");

    // No context menu while the unsaved new row is listed (the add-row
    // command lists it once the panel took the new firm).
    catalog->AddEmptyRow();
    {
        MenuChooser chooser;
        RightClick(2);
        EXPECT_EQ(chooser.opened, 0);
    }
    // A firm added to the five gets identifier 6: saved as the panel's Save
    // hands a new firm to the catalog.
    catalog->GetCatalogReqInfo()->SetFunction("InsertIntoTable");
    Mivo::CInfoFirm fresh;
    fresh.FirmName = "F";
    catalog->DlgOnSave(&fresh, true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1C", "2D", "3A", "4B", "5E", "6F"}));
    EXPECT_EQ(PortList(), "C,D,A,B,E,F");
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());

    // Disconnected: every move is grey, and a move that gets no reply
    // changes nothing and leaves the delta at 0.
    Select(3);
    catalog->GetCatalogReqInfo()->SetData(static_cast<const IDomain*>(&catalog->GetObjectsMap().at(3)));
    MA_Destroy(); // at once: a disconnect only asks the connection thread to stop
    // The program relays the library's connection event to the plug-in.
    plugin.OnConnectionEvent(0);
    EXPECT_EQ(MovesEnabled(), ALL_GREY);
    catalog->MoveFirm(1);
    EXPECT_EQ(catalog->GetMoveDelta(), 0);
    EXPECT_EQ(PortList(), "C,D,A,B,E,F");
}

TEST_F(FirmsCatalogServer, WithoutTheEditRightNothingMoves)
{
    if (Env("FIRMSCAT_SERVER_PHASE") != "readonly")
        GTEST_SKIP() << "the read-only phase";
    ASSERT_FALSE(MyRolePerms::Instance().CanEdit(CCatalogFirms::PERM_ID, false));
    EXPECT_FALSE(catalog->IsDragAndDropWired());
    ASSERT_GE(Shown().size(), 3u);
    for (int row : {1, 2, 3})
    {
        MenuChooser chooser;
        RightClick(row);
        ASSERT_EQ(chooser.opened, 1) << "row " << row;
        EXPECT_EQ(chooser.enabled, ALL_GREY) << "row " << row;
    }
    // A drag does not start.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(3));
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{CellPoint(3).x + 4, CellPoint(3).y});
    EXPECT_FALSE(catalog->ListControl().IsDragging());
    Mouse(WM_LBUTTONUP, 0, CellPoint(3));
}
} // namespace
