// The firms catalog on the real server under the presenter, as a person
// reorders firms with the mouse: a QTest press on the fourth firm's peer, a
// move and a release over the second reach the list as WM_LBUTTONDOWN,
// WM_MOUSEMOVE and WM_LBUTTONUP, the drag label follows the mouse, and the
// drop sends the move, which the server applies to the port's firm list.
// firmscat_server_test.sh runs it with FIRMSCAT_SERVER_PHASE=drag after its
// own phases (the list then reads C,D,A,B,E,F); elsewhere it is skipped. A
// screenshot of the window is taken during the drag.
#include "tests/PanelServerSupport.h"
#include "PresenterFixture.h"

#include "firms/CatalogFirms.h"
#include "firms/tests/FirmPortList.h"
#include "kit/RowvaneControl.h"

#include <rowvane.h>

#include <QTableView>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The mouse messages the list window heard, before the list itself.
struct Heard
{
    std::vector<std::pair<UINT, WPARAM>> mouse;
    WNDPROC next = nullptr;
};
Heard* g_heard = nullptr;

LRESULT CALLBACK ListenToList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP)
        g_heard->mouse.emplace_back(msg, wParam);
    return CallWindowProcA(g_heard->next, hwnd, msg, wParam, lParam);
}

class FirmsDragServer : public korrin_test::ServerFixture<qtpresenter::testing::PresenterTest>
{
protected:
    void SetUp() override
    {
        if (!Started("FIRMSCAT_SERVER_PHASE", "firmscat_server_test.sh"))
            return;
        if (phase != "drag")
            GTEST_SKIP() << "only the drag phase runs under the presenter";
        ASSERT_NO_FATAL_FAILURE(firms_test::OpenFirms(plugin, host, catalog, list));
        g_heard = &heard;
        heard.next = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListenToList)));
        MoveWindow(host, 40, 40, 560, 400, TRUE);
        LayOut();
        ShowWindow(host, SW_SHOW);
        UpdateWindow(host);
        Pump();
    }

    void TearDown() override
    {
        if (heard.next != nullptr && IsWindow(list))
            SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(heard.next));
        g_heard = nullptr;
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        ServerFixture::TearDown();
    }

    // As the program lays a catalog out: its filter bar along the top of the
    // window, its edit panel along the bottom, the table between.
    void LayOut()
    {
        RECT area{};
        GetClientRect(host, &area);
        int top = 0;
        if (CDlgFilters* filters = catalog->GetDlgFilters(); filters != nullptr && IsWindow(filters->GetHwnd()))
        {
            const HWND bar = filters->GetHwnd();
            if (GetParent(bar) != host)
                SetParent(bar, host);
            RECT rc{};
            GetWindowRect(bar, &rc);
            top = rc.bottom - rc.top;
            MoveWindow(bar, 0, 0, area.right, top, TRUE);
        }
        int bottom = 0;
        if (CDlgCatalog* panel = catalog->GetDlgEdit(); panel != nullptr && IsWindow(panel->GetHwnd()))
        {
            const HWND edit = panel->GetHwnd();
            if (GetParent(edit) != host)
                SetParent(edit, host);
            RECT rc{};
            GetWindowRect(edit, &rc);
            bottom = std::min<int>(rc.bottom - rc.top, area.bottom);
            MoveWindow(edit, 0, area.bottom - bottom, area.right, bottom, TRUE);
            ShowWindow(edit, SW_SHOW);
        }
        MoveWindow(catalog->GetTable()->GetHwnd(), 0, top, area.right, area.bottom - top - bottom, TRUE);
    }
    // The codes in the list's order.
    std::string Shown() const
    {
        std::string codes;
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            const auto* firm = reinterpret_cast<const Mivo::CInfoFirm*>(GetUserDataByCurrentRow(list, row));
            codes += firm == nullptr ? std::string("?") : std::string(firm->FirmName);
        }
        return codes;
    }
    // What the server keeps: the port's list in its settings file.
    static std::string PortList() { return firms_test::PortList(); }
    static QPoint RowCentre(QTableView* view, int dataRow)
    {
        const QRect cell = view->visualRect(view->model()->index(dataRow, 0));
        EXPECT_TRUE(cell.isValid()) << dataRow;
        return cell.center();
    }

    Heard heard;
    HWND list = nullptr;
    CCatalogFirms* catalog = nullptr;
};

TEST_F(FirmsDragServer, DraggingTheFourthFirmOntoTheSecondMovesItOnTheServer)
{
    ASSERT_EQ(Shown(), "CDABEF");
    ASSERT_EQ(PortList(), "C,D,A,B,E,F");
    auto* view = PeerAs<QTableView>(list);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 6);
    const QPoint from = RowCentre(view, 3); // B, the fourth firm
    const QPoint to = RowCentre(view, 1);   // D, the second

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    Pump();
    EXPECT_FALSE(catalog->ListControl().IsDragging()) << "a press alone starts nothing";
    // The drag starts with a small move inside the pressed firm's cell.
    QTest::mouseMove(view->viewport(), from + QPoint(12, 0));
    Pump();
    ASSERT_TRUE(catalog->ListControl().IsDragging());
    QTest::mouseMove(view->viewport(), to);
    Pump();
    HWND label = catalog->ListControl().GetLabelWnd();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(IsWindowVisible(label));
    QWidget* labelPeer = qtpresenter::PeerOf(label);
    ASSERT_NE(labelPeer, nullptr);
    EXPECT_TRUE(labelPeer->isVisible());
    char text[64] = {};
    GetWindowTextA(label, text, sizeof text);
    EXPECT_NE(std::string(text).find('B'), std::string::npos) << text;
    Shot(host, "firms-drag-server");

    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    Pump();
    EXPECT_FALSE(catalog->ListControl().IsDragging());
    // The move went out with the drop and came back applied: the server
    // moved B up two places in the port's list, and the window shows it.
    EXPECT_EQ(PortList(), "C,B,D,A,E,F");
    EXPECT_EQ(Shown(), "CBDAEF");

    auto down = std::find_if(heard.mouse.begin(), heard.mouse.end(),
                             [](const auto& m) { return m.first == WM_LBUTTONDOWN; });
    ASSERT_NE(down, heard.mouse.end());
    auto move = std::find_if(down, heard.mouse.end(),
                             [](const auto& m) { return m.first == WM_MOUSEMOVE && (m.second & MK_LBUTTON); });
    ASSERT_NE(move, heard.mouse.end());
    EXPECT_NE(std::find_if(move, heard.mouse.end(), [](const auto& m) { return m.first == WM_LBUTTONUP; }),
              heard.mouse.end());
}
} // namespace
