// The administrative-role panel as an administrator sees it under the
// presenter: a role with two users on the page "Users", then a QTest click
// on the tab strip's peer bringing the page "Modules" with the module
// check boxes and the selected module's rights; the peers' texts are the
// model's, and a screenshot of each page for people to look at.
#include "common/catalogs/CatalogMivoUsers.h"
#include "rights/DlgUsersRoles.h"
#include "tests/KorrinTestSupport.h"
#include "tests/presenter/PeerTextSupport.h"
#include "tests/presenter/PluginFrameSupport.h"
#include "PresenterFixture.h"
#include "kit/RowvaneControl.h"

#include "velcore/requests/RequestInfo.h"

#include <commctrl.h>
#include <rowvane.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;

// Puts the role panel in a frame over a started plug-in, fills the user store and one role by
// hand, and drives the panel through its Qt peers. Set-up completes the users and the role before
// SetInfo hands the role to the panel; tear-down releases the panel ahead of the frame fixture.
// The test compares peers with the window model, then clicks at a place taken from the model and
// reads the effect back from the model.
constexpr const char* FRAME_CLASS = "AfxKorrinAdminRoleFrame";

class AdminRolePresenter : public korrin_presenter::PluginFramePresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        StartInFrame(FRAME_CLASS, "Administrative roles", 700, 560);
        // A fatal assertion inside StartInFrame ends that function alone, so set-up has to stop
        // here itself before it uses plugin_.
        if (HasFatalFailure())
            return;
        CCatalogMivoUsers* users = plugin_->GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        const char* const names[][2] = {{"Ivanov", "Ivan"}, {"Petrova", "Anna"}};
        for (int i = 0; i < 2; ++i)
        {
            // Gives ids 600 and 601, the two that role_.m_users lists below.
            Mivo::CInfoUser user(600 + i);
            std::strcpy(user.Person.Name.LastName, names[i][0]);
            std::strcpy(user.Person.Name.FirstName, names[i][1]);
            users->Store().Put(user.UserId, i, user);
        }
        users->SetDataLoaded(true);

        role_.m_roleName = "Operators";
        role_.m_users = {600, 601};
        role_.m_perms[1] = UserPermData(5, 1, 3);
        role_.m_perms[2] = UserPermData(5, 2, 1);
        role_.m_perms[101] = UserPermData(5, 101, 3);
        role_.m_perms[102] = UserPermData(5, 102, 1);
        // Lives to the end of SetUp, so creating the panel and filling it both happen inside the
        // scope.
        korrin::wnd::ResourceHandleScope scope;
        panel_ = std::make_unique<CDlgUsersRoles>(nullptr, &request_, plugin_->GetPluginGlobalInfo());
        ASSERT_NE(panel_->CreateDlg(frame_, SW_SHOW), nullptr);
        ASSERT_TRUE(panel_->SetInfo(&role_, false));
        FitFrameTo(panel_->GetHwnd());
    }

    void TearDown() override
    {
        panel_.reset();
        PluginFramePresenter::TearDown();
    }

    // The panel is given the addresses of request_ and role_; both are declared before panel_ and
    // so are destroyed after it.
    CRequestInfo request_{33, "MIVO", "GetTable", "ROLES", nullptr};
    CInfoUsersRole role_{5};
    std::unique_ptr<CDlgUsersRoles> panel_;
};

TEST_F(AdminRolePresenter, TheRoleWithItsUsersThenItsModulesAfterAClickOnTheTab)
{
    HWND name = panel_->Control(CDlgUsersRoles::IDC_NAME);
    auto* namePeer = PeerAs<QLineEdit>(name);
    ASSERT_NE(namePeer, nullptr);
    EXPECT_EQ(namePeer->text().toStdString(), ModelText(name));
    EXPECT_EQ(ModelText(name), "Operators");
    HWND add = panel_->Control(CDlgUsersRoles::IDC_ADD);
    auto* addPeer = PeerAs<QAbstractButton>(add);
    ASSERT_NE(addPeer, nullptr);
    EXPECT_EQ(addPeer->text().toStdString(), ModelText(add));
    HWND users = panel_->Control(CDlgUsersRoles::IDC_USERS);
    // The row count includes the fixed heading rows; what is left are the holders 600 and 601.
    EXPECT_EQ(GetNRows(users) - GetNFixedRows(users), 2);
    Shot(frame_, "admin_role_users");

    HWND tabs = panel_->Control(CDlgUsersRoles::IDC_TABS);
    auto* tabPeer = PeerAs<QWidget>(tabs);
    ASSERT_NE(tabPeer, nullptr);
    ASSERT_EQ(TabCtrl_GetItemCount(tabs), 3);
    char tabText[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = tabText;
    item.cchTextMax = sizeof tabText;
    TabCtrl_GetItem(tabs, 1, &item);
    EXPECT_STREQ(tabText, "Modules");
    RECT tab{};
    ASSERT_TRUE(TabCtrl_GetItemRect(tabs, 1, &tab));
    // The tab's rectangle is in the tab control's client coordinates and is used unchanged on the
    // peer, so the two must share origin and scale.
    QTest::mouseClick(tabPeer, Qt::LeftButton, {}, QPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    Pump();
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1) << "the click reached the model";
    EXPECT_TRUE(IsWindowVisible(panel_->PageWindow(1)));
    EXPECT_FALSE(IsWindowVisible(panel_->PageWindow(0)));
    EXPECT_EQ(panel_->SelectedModule(), 1);
    HWND rights = panel_->Control(CDlgUsersRoles::IDC_RIGHTS);
    // The role has four entries in m_perms, so more than ten rows mean the table lists rights
    // beyond those the role holds.
    EXPECT_GT(GetNRows(rights) - GetNFixedRows(rights), 10);
    Shot(frame_, "admin_role_modules");
}
} // namespace
