// A catalog window as a person sees and uses it under the presenter: the
// news agencies in the table's "MultiList", the filter bar above it, the
// edit form below it, and the find dialog; clicks and keys on the peers
// reach the catalog as the model's own notices.
#include "CatalogHost.h"

#include "velcore/dialogs/DlgFind.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace news_test
{
namespace
{

const std::vector<std::pair<std::string, std::string>> kAgencies = {
    {"IFX", "Interfax"},   {"RTRS", "Reuters"},           {"PRM", "Prime"},       {"TASS", "TASS"},
    {"BLMB", "Bloomberg"}, {"DJ", "Dow Jones Newswires"}, {"RIA", "RIA Novosti"}, {"AFP", "Agence France-Presse"}};

// What a window procedure in front of the table heard of its list.
struct Notices
{
    std::vector<ROWVANE_NOTIFY> heard;
    WNDPROC next = nullptr;
};
Notices* g_notices = nullptr;

LRESULT CALLBACK ListenToList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == ROWVANE_NOTIFY_MESSAGE && g_notices != nullptr && lParam != 0)
        g_notices->heard.push_back(*reinterpret_cast<const ROWVANE_NOTIFY*>(lParam));
    return CallWindowProcA(g_notices->next, hwnd, msg, wParam, lParam);
}

class CatalogPresenter : public CatalogHostTest
{
protected:
    HWND List() const { return catalog_->GetTable()->GetListWnd(); }
    QTableView* ListPeer() { return PeerAs<QTableView>(List()); }
    // The text of the control's peer.
    QString PeerText(HWND dialog, int id)
    {
        QWidget* peer = PeerAs<QWidget>(GetDlgItem(dialog, id));
        if (auto* edit = qobject_cast<QLineEdit*>(peer))
            return edit->text();
        if (auto* label = qobject_cast<QLabel*>(peer))
            return label->text();
        if (auto* button = qobject_cast<QPushButton*>(peer))
            return button->text();
        return {};
    }
    // A left click on the cell's peer.
    void ClickCell(int viewRow, int column)
    {
        QTableView* view = ListPeer();
        ASSERT_NE(view, nullptr);
        const QRect cell = view->visualRect(view->model()->index(viewRow, column));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        HostPump(catalog_);
    }

    NewsCatalog* catalog_ = nullptr;
};

TEST_F(CatalogPresenter, TheWindowShowsItsRowsTheFilterBarAndTheEditForm)
{
    catalog_ = ShowCatalog(kAgencies);
    ASSERT_EQ(side_->created, 1);
    ASSERT_NE(side_->shown.filters, nullptr);
    ASSERT_NE(side_->shown.editDialog, nullptr);
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->rowCount(), static_cast<int>(kAgencies.size()));
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));

    // A person types into the filter bar's edit; after the pause the
    // catalog filters once, with the text upper-cased.
    QWidget* filterEdit = PeerAs<QWidget>(GetDlgItem(side_->shown.filters, IDC_FILTER_TEXT));
    ASSERT_NE(filterEdit, nullptr);
    QTest::mouseClick(filterEdit, Qt::LeftButton);
    QTest::keyClicks(filterEdit, QStringLiteral("re"));
    HostPump(catalog_);
    EXPECT_TRUE(catalog_->filters.empty()) << "the filter waits for the pause";
    win32ui::testing::AdvanceClock(FILTER_TIMER_MS);
    HostPump(catalog_);
    ASSERT_EQ(catalog_->filters, std::vector<std::string>{"RE"});
    // Reuters, Dow Jones Newswires and Agence France-Presse stay.
    EXPECT_EQ(view->model()->rowCount(), GetNRows(List()) - 1);
    EXPECT_EQ(GetNRows(List()) - 1, 3);

    // A click on a row fills the edit form with it, 100 ms later.
    ClickCell(0, 1);
    win32ui::testing::AdvanceClock(TABLE_SELCHANGE_DELAY);
    HostPump(catalog_);
    const auto* selected = static_cast<const CInfoNews*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(PeerText(side_->shown.editDialog, kCodeEdit), QString::fromStdString(selected->m_code));
    EXPECT_EQ(PeerText(side_->shown.editDialog, kNameEdit), QString::fromStdString(selected->m_name));
    auto* save = PeerAs<QPushButton>(GetDlgItem(side_->shown.editDialog, IDC_CATALOG_SAVE));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(side_->titles[side_->shown.editDialog], "Edit (News agencies)");
    Shot(side_->frame, "catalog-window");
}

TEST_F(CatalogPresenter, AClickOnARowPeerReachesTheCatalogAsSelectionNotice5)
{
    catalog_ = ShowCatalog(kAgencies);
    Notices notices;
    g_notices = &notices;
    HWND table = catalog_->GetTable()->GetHwnd();
    notices.next =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(table, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListenToList)));
    ASSERT_NE(notices.next, nullptr);

    ClickCell(2, 0);
    SetWindowLongPtrA(table, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(notices.next));
    g_notices = nullptr;
    auto five = std::find_if(notices.heard.begin(), notices.heard.end(),
                             [](const ROWVANE_NOTIFY& n) { return n.code == ROWVANE_N_SELCHANGE; });
    ASSERT_NE(five, notices.heard.end()) << "no selection notice reached the table";
    EXPECT_EQ(five->row, 1 + 2);
    EXPECT_EQ(RowvaneNotifyList(&*five), List());
    // The table hands the change on after its 100 ms, once, as a selection
    // (not an edit).
    EXPECT_TRUE(catalog_->rowEdits.empty());
    win32ui::testing::AdvanceClock(TABLE_SELCHANGE_DELAY);
    HostPump(catalog_);
    EXPECT_EQ(catalog_->rowEdits, std::vector<bool>{false});
    const auto* selected = static_cast<const CInfoNews*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    char code[32] = {};
    GetCellText(List(), 1 + 2, 0, code, sizeof code);
    EXPECT_EQ(selected->m_code, code);
}

TEST_F(CatalogPresenter, ControlFOpensTheFindDialogWhichShowsTheMatches)
{
    catalog_ = ShowCatalog(kAgencies);
    // Ctrl+F on the list's peer goes through the program's filter to the
    // catalog, which opens the one find dialog of the process.
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    HostPump(catalog_);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    HostPump(catalog_);
    std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance();
    ASSERT_NE(find, nullptr);
    HWND dialog = find->GetHwnd();
    ASSERT_TRUE(IsWindow(dialog));
    ASSERT_TRUE(IsWindowVisible(dialog));

    // "ss" is in three cells (TASS twice, Agence France-Presse); the search
    // runs on Enter in the dialog.
    QWidget* text = PeerAs<QWidget>(GetDlgItem(dialog, IDC_FIND_TEXT));
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClicks(text, QStringLiteral("ss"));
    HostPump(catalog_);
    QTest::keyClick(text, Qt::Key_Return);
    HostPump(catalog_);
    win32ui::testing::AdvanceClock(TABLE_SELCHANGE_DELAY);
    HostPump(catalog_);
    EXPECT_EQ(PeerText(dialog, IDC_FIND_RESULT), QStringLiteral("Matches found: 1 of 3"));
    auto* result = PeerAs<QWidget>(GetDlgItem(dialog, IDC_FIND_RESULT));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
    Shot(dialog, "find-dialog");
    Shot(side_->frame, "catalog-window-found");
}

} // namespace
} // namespace news_test
