// The log window as an administrator sees it under the presenter: the
// filter pane on the left, three events in the list, the details panel of
// the selected class change on the right; a click on a button's peer
// reaches the pane as the model's own command; and a screenshot.
#include "LogShownSupport.h"
#include "PresenterFixture.h"

#include <rowvane.h>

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
        CInfoAuditLogFilter start;
        SYSTEMTIME st{};
        st.wYear = 2024;
        st.wMonth = 1;
        st.wDay = 1;
        start.BeginTime = FileTime(st);
        st.wDay = 31;
        start.EndTime = FileTime(st);
        start.Actions = {36};
        start.DbUser = "sa";
        Build(1500, 780, start);
        ReplyCount(3);
        ReplyPage({ClassEvent(1, 11), PlainEvent(2, 12), PlainEvent(3, 13)});
        log->OnRowEdit(false);
        UpdateWindow(host);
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
