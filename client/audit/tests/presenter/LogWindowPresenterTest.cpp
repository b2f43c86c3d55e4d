// The log window as an administrator sees it under the presenter, laid out
// as the program lays it out: the filter pane on the left, three events in
// the list beside it, the details panel of the selected class change under
// the list; at the program's first size and the smallest screen it is made
// for too, with the pane's Request brought into view by the focus; a click
// on a button's peer reaches the pane as the model's own command; and
// screenshots.
#include "LogShownSupport.h"
#include "PresenterFixture.h"

#include <rowvane.h>
#include <rowvane/ListView.h>

#include <QAbstractButton>
#include <QTableView>

using namespace auditor_test;
using namespace Maudit;

namespace
{
class LogWindowPresenter : public qtpresenter::testing::PresenterTest, public LogScene
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        CInfoAuditLogFilter start = JanuaryFilter();
        start.Actions = {36};
        start.DbUser = "sa";
        Build(1500, 780, start);
        ReplyCount(3);
        ReplyPage({ClassEvent(1, 11), PlainEvent(2, 12), PlainEvent(3, 13)});
        log->OnRowEdit(false);
        UpdateWindow(host);
        Pump();
    }
    // The window laid out as a tab of the program of that size.
    void ShowAsTabOf(SIZE size)
    {
        RECT frame{0, 0, size.cx, size.cy};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        MoveWindow(host, 0, 0, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        Layout();
        Pump();
    }
    void TearDown() override
    {
        Teardown();
        Pump();
        PresenterTest::TearDown();
    }
};
} // namespace

TEST_F(LogWindowPresenter, TheWindowShowsPaneListAndDetails)
{
    HWND list = log->GetTable()->GetListWnd();
    auto* view = PeerAs<QTableView>(list);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 3);
    const int fixed = GetNFixedRows(list);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
        {
            char text[256] = {};
            GetCellText(list, fixed + row, column, text, sizeof text);
            EXPECT_EQ(view->model()->index(row, column).data(Qt::DisplayRole).toString(), QString::fromLocal8Bit(text))
                << row << "/" << column;
        }
    HWND parameters = GetDlgItem(log->Details()->GetHwnd(), CDlgLogDetails::ID_LIST);
    auto* details = PeerAs<QTableView>(parameters);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->model()->rowCount(), GetNRows(parameters) - GetNFixedRows(parameters));
    Shot(host, "audit-log-window");
}

TEST_F(LogWindowPresenter, AtTheProgramsSmallSizesTheRowsShowAndEveryButtonIsReached)
{
    HWND pane = log->FilterPane()->GetHwnd();
    HWND request = GetDlgItem(pane, CDlgLogFilter::ID_REQUEST);
    // The room a tab of the program has in a frame of 1024x700 and in one
    // of its first size, 992x647: the frame's menu, tabs and status line
    // take the rest.
    for (const SIZE size : {SIZE{1020, 579}, SIZE{988, 526}})
    {
        const std::string name = "audit-log-window-" + std::to_string(size.cx) + "x" + std::to_string(size.cy);
        SCOPED_TRACE(name);
        ShowAsTabOf(size);
        EXPECT_GE(rowvane::ListReader(log->GetTable()->GetListWnd()).PageRows(), velcore::kCatalogListRows);
        // The Request at the pane's foot, taken by the focus as Tab takes
        // it, is scrolled into the pane's view.
        SetFocus(request);
        Pump();
        HWND column = GetParent(pane);
        RECT view{};
        GetClientRect(column, &view);
        RECT at{};
        GetWindowRect(request, &at);
        MapWindowPoints(nullptr, column, reinterpret_cast<POINT*>(&at), 2);
        EXPECT_GE(at.top, 0);
        EXPECT_LE(at.bottom, view.bottom);
        Shot(host, name);
        SetFocus(GetDlgItem(pane, CDlgLogFilter::ID_BEGIN));
        Pump();
    }
}

TEST_F(LogWindowPresenter, OnAPersonsScreenTheListHasRoomForRowsAboveTheDetails)
{
    std::vector<CInfoAuditLogShort> events;
    for (int row = 1; row <= 58; ++row)
        events.push_back(row == 1 ? ClassEvent(row, row) : PlainEvent(row, row));
    ReplyCount(58);
    ReplyPage(events);
    log->OnRowEdit(false);
    // The tab of the program maximised on a screen of 1366x768, and of
    // 1600x1000: the frame's menu, tabs and status line take the rest.
    for (const auto& [size, name] : {std::pair{SIZE{1362, 647}, "1366x768"}, std::pair{SIZE{1596, 879}, "1600x1000"}})
    {
        SCOPED_TRACE(name);
        ShowAsTabOf(size);
        HWND list = log->GetTable()->GetListWnd();
        const int pageRows = rowvane::ListReader(list).PageRows();
        EXPECT_GE(pageRows, velcore::kCatalogRoomyRows);
        // The rows the peer shows are the model's: as many rows drawn whole
        // as the list counts on its page, so that the row a key selects or
        // Page Down brings is one a person sees.
        auto* view = PeerAs<QTableView>(list);
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->model()->rowCount(), pageRows);
        int drawnWhole = 0;
        while (drawnWhole < view->model()->rowCount() &&
               view->rowViewportPosition(drawnWhole) + view->rowHeight(drawnWhole) <= view->viewport()->height())
            ++drawnWhole;
        EXPECT_EQ(drawnWhole, pageRows);
        HWND details = log->Details()->GetHwnd();
        EXPECT_EQ(GetParent(details), host) << "the panel fits under the list without a pane to scroll it";
        Shot(host, std::string("audit-log-window-") + name);
    }
}

TEST_F(LogWindowPresenter, AClickOnSelectVisibleTicksEveryListedType)
{
    HWND pane = log->FilterPane()->GetHwnd();
    HWND button = GetDlgItem(pane, CDlgLogFilter::ID_SELECT_VISIBLE);
    auto* peer = PeerAs<QAbstractButton>(button);
    ASSERT_NE(peer, nullptr);
    char text[64] = {};
    GetWindowTextA(button, text, sizeof text);
    EXPECT_EQ(peer->text().remove('&'), QString::fromLocal8Bit(text));
    QTest::mouseClick(peer, Qt::LeftButton);
    Pump();
    EXPECT_EQ(log->FilterPane()->State().filter.Actions, (std::set<int>{36, 112, 200}))
        << "one type was ticked when the pane opened";
    GetDlgItemTextA(pane, CDlgLogFilter::ID_COUNTER, text, sizeof text);
    EXPECT_STREQ(text, "Selected: 3");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(pane, CDlgLogFilter::ID_ONE_TYPE_NOTE)));
}
