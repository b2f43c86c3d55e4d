// The trade-roles catalog window under the presenter: five roles in the
// list, each cell's peer showing the model's text; a right click on a row's
// peer reaches the list as the model's right button, selects that role and
// opens the catalog's context menu (Add, Copy, Edit, Remove, Export table),
// which is shown beside the window in the screenshot for people to look at.
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/RoleRightsTestSupport.h"
#include "tests/TradeRolesCatalogTestSupport.h"

#include "common/catalogs/CatalogRolePerm.h"
#include "common/panels/DlgRolePerm.h"

#include "velcore/catalog/CatalogLayout.h"

#include <commctrl.h>
#include <rowvane.h>
#include <rowvane/ListView.h>

#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinTradeRolesFrame";
constexpr const char* FRAME_TITLE = "Trade roles";

Mivo::CInfoRolePerm Role(int id, const std::string& name, const std::string& description)
{
    Mivo::CInfoRolePerm role(id);
    role.RoleId = 1;
    role.Name = name;
    role.Value = description;
    return role;
}

class TradeRolesCatalogPresenter
    : public korrin_presenter::CatalogFramePresenter<korrin_test::TestMivo, korrin_test::RoleCatalogForTest>
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        previousFactory_ = korrin::rights::SetPermsEditorFactory(
            [](CGlobalInfo* globalInfo, int) { return std::make_unique<korrin_test::RecordingEditor>(globalInfo); });
        ASSERT_NO_FATAL_FAILURE(OpenFrame(FRAME_CLASS, FRAME_TITLE));
        StartPlugin();
        catalog_ = std::make_unique<korrin_test::RoleCatalogForTest>(plugin_->GetPluginGlobalInfo());
        plugin_->AddCatalog(catalog_.get());
        const std::vector<Mivo::CInfoRolePerm> roles = {
            Role(5, "Broker", "Brokerage desk: client orders on the main board"),
            Role(6, "Broker1", "Brokerage desk, second shift"),
            Role(12, "Dealers", "Own-account trading of the dealing desk"),
            Role(17, "Night desk", "Evening session orders"),
            Role(21, "Auditors", "Read-only access for the internal audit"),
        };
        CAlert rows = rolescat_test::Rows(roles);
        ASSERT_NO_FATAL_FAILURE(LoadRows(rows, static_cast<int>(roles.size())));
        ASSERT_TRUE(template_test::ShowInHost(*catalog_, frame_));
        catalog_->Fill();
        LayListUnderFilters(true);
        ShowFrame();
    }

    void TearDown() override
    {
        CatalogFramePresenter::TearDown();
        korrin::rights::SetPermsEditorFactory(previousFactory_);
    }

    TradeRolesCatalogPresenter() { width_ = 900; }

    korrin::rights::PermsEditorFactory previousFactory_;
};

TEST_F(TradeRolesCatalogPresenter, ARightClickOnARowPeerOpensTheContextMenu)
{
    QTableView* view = ListPeer();
    // Every cell's peer shows the model's text.
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, List(), 5));

    // The name column of the third row.
    const int nameColumn = korrin_presenter::ColumnCaptioned(view, "Name");
    ASSERT_GE(nameColumn, 0);
    const QRect cell = view->visualRect(view->model()->index(2, nameColumn));
    ASSERT_TRUE(cell.isValid());
    const QString clickedName = view->model()->index(2, nameColumn).data(Qt::DisplayRole).toString();

    korrin_presenter::MenuShot shot(frame_, "trade-roles-context-menu");
    shot.RightClick(view, cell);
    Pump();

    ASSERT_EQ(shot.owners.size(), 1u) << "no context menu opened";
    EXPECT_EQ(shot.owners[0], List());
    std::vector<std::string> texts;
    for (const auto& item : shot.items)
        texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Add", "Copy", "Edit", "Remove", "", "Export table"}));
    EXPECT_TRUE(shot.saved) << shot.path;
    // The role under the click is the one the model selected.
    const auto* selected = static_cast<const Mivo::CInfoRolePerm*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(QString::fromStdString(selected->Name), clickedName);
}

// The window with its edit form under the list, in either language at the
// sizes a person starts with: every text fits and the list keeps its rows.
class TradeRolesCatalogLayout : public korrin_presenter::LayoutCases<TradeRolesCatalogPresenter>
{
};

TEST_P(TradeRolesCatalogLayout, EveryTextFitsAndTheListShowsItsRows)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithFormUnderList("trade-roles"));
    EXPECT_EQ(ListPeer()->model()->rowCount(), 5);
}

// The panel is as tall as the page it shows: on the short common rights
// page the list takes the room the page leaves, on the classes page the
// panel grows and the list keeps its rows; the window is laid out again by
// itself each time, as a click on a tab's peer changes the page.
TEST_P(TradeRolesCatalogLayout, TheListTakesTheRoomTheShownPageLeaves)
{
    LayPanelUnderList();
    Pump();
    CDlgRolePerm* panel = catalog_->Panel();
    ASSERT_NE(panel, nullptr);
    // A role chosen, as a person chooses one before turning its pages.
    ASSERT_TRUE(panel->SetInfo(&catalog_->GetObjectsMap()[5], false));
    Pump();
    HWND tabs = GetDlgItem(panel->GetHwnd(), CDlgRolePerm::IDC_TABS);
    auto* tabPeer = PeerAs<QWidget>(tabs);
    ASSERT_NE(tabPeer, nullptr);
    auto heightOf = [](HWND window)
    {
        RECT r{};
        GetWindowRect(window, &r);
        return static_cast<int>(r.bottom - r.top);
    };
    auto clickTab = [&](int index)
    {
        RECT item{};
        ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)));
        QTest::mouseClick(tabPeer, Qt::LeftButton, {},
                          QPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2));
        Pump();
    };
    HWND table = catalog_->GetTable()->GetHwnd();
    const int commonPanel = heightOf(panel->GetHwnd());
    const int commonTable = heightOf(table);
    ASSERT_NO_FATAL_FAILURE(clickTab(1));
    ASSERT_TRUE(IsWindowVisible(panel->ClassesPage()));
    EXPECT_GT(heightOf(panel->GetHwnd()), commonPanel) << "the classes page is the taller";
    EXPECT_LT(heightOf(table), commonTable) << "the list gave the panel room";
    EXPECT_GE(rowvane::ListReader(List()).PageRows(), velcore::kCatalogListRows);
    ASSERT_NO_FATAL_FAILURE(clickTab(0));
    EXPECT_EQ(heightOf(panel->GetHwnd()), commonPanel);
    EXPECT_EQ(heightOf(table), commonTable) << "the list takes the room back";
    Shot(frame_, "trade-roles-common-page-" + korrin_presenter::CaseName(GetParam(), "-"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, TradeRolesCatalogLayout, korrin_presenter::kWindowCases,
                         korrin_presenter::CaseTestName);
} // namespace
