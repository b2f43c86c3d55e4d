// The administrative-role panel as an administrator sees it under the
// presenter: a role with two users on the page "Users", then a QTest click
// on the tab strip's peer bringing the page "Modules" with the module
// check boxes and the selected module's rights; the peers' texts are the
// model's, and a screenshot of each page for people to look at.
#include "CatalogMivoUsers.h"
#include "DlgUsersRoles.h"
#include "KorrinTestSupport.h"
#include "PresenterFixture.h"
#include "RowvaneControl.h"

#include "velcore/RequestInfo.h"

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
constexpr const char* FRAME_CLASS = "AfxKorrinAdminRoleFrame";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each test gets its own frame, plug-in, users catalog and role panel, wired to one another by raw
// pointers. SetUp therefore builds from the frame inwards, and TearDown takes the panel down
// before the frame and the plug-in.
class AdminRolePresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        // Locale 1033 is US English; fixing it keeps the run from depending on the machine's own
        // setting.
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        frame_ = CreateWindowExA(0, FRAME_CLASS, "Administrative roles", WS_OVERLAPPEDWINDOW, 40, 40, 700, 560, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        plugin_ = std::make_unique<korrin_test::TestMivo>();
        korrin_test::TestMivo::Launch launch;
        launch.window = frame_;
        plugin_->StartAs(launch);
        // Only a raw pointer is handed over here, so TearDown clears it before plugin_ is freed.
        SetThePlugin(plugin_.get());
        CCatalogMivoUsers* users = plugin_->GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        const char* const names[][2] = {{"Ivanov", "Ivan"}, {"Petrova", "Anna"}};
        for (int i = 0; i < 2; ++i)
        {
            // The ids come out as 600 and 601, the same two that role_.m_users names below.
            Mivo::CInfoUser user(600 + i);
            std::strcpy(user.Person.Name.LastName, names[i][0]);
            std::strcpy(user.Person.Name.FirstName, names[i][1]);
            users->Store().Put(user.UserId, i, user);
        }
        users->SetDataLoaded(true);

        role_.m_roleName = "Operators";
        role_.m_users = {600, 601};
        // Each key repeats the entry's second argument, and the first argument is the id role_ was
        // made with, 5.
        role_.m_perms[1] = UserPermData(5, 1, 3);
        role_.m_perms[2] = UserPermData(5, 2, 1);
        role_.m_perms[101] = UserPermData(5, 101, 3);
        role_.m_perms[102] = UserPermData(5, 102, 1);
        korrin::wnd::ResourceHandleScope scope;
        panel_ = std::make_unique<CDlgUsersRoles>(nullptr, &request_, plugin_->GetPluginGlobalInfo());
        ASSERT_NE(panel_->CreateDlg(frame_, SW_SHOW), nullptr);
        ASSERT_TRUE(panel_->SetInfo(&role_, false));
        RECT panel{};
        GetWindowRect(panel_->GetHwnd(), &panel);
        RECT frame{};
        GetWindowRect(frame_, &frame);
        RECT client{};
        GetClientRect(frame_, &client);
        // The outer size is the panel's size plus whatever the frame adds around its client area.
        // With a panel 500 wide, a frame 700 wide and a client area of 684, the new width is 500 +
        // 700 - 684 = 516.
        MoveWindow(frame_, 40, 40, (panel.right - panel.left) + (frame.right - frame.left) - client.right,
                   (panel.bottom - panel.top) + (frame.bottom - frame.top) - client.bottom, TRUE);
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        // A failed ASSERT in SetUp still leads here, so any of these may be null: reset() accepts
        // that, and IsWindow guards the frame.
        panel_.reset();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        Pump();
        SetThePlugin(nullptr);
        plugin_.reset();
        PresenterTest::TearDown();
    }

    // Reads the text from the Win32 window, the side the Qt peer is compared with; anything past
    // 255 characters is cut.
    static std::string ModelText(HWND window)
    {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    HWND frame_ = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin_;
    CRequestInfo request_{33, "MIVO", "GetTable", "ROLES", nullptr};
    CInfoUsersRole role_{5};
    // Declared last and so destroyed first, while the request and the role it was given by address
    // still exist.
    std::unique_ptr<CDlgUsersRoles> panel_;
};

TEST_F(AdminRolePresenter, TheRoleWithItsUsersThenItsModulesAfterAClickOnTheTab)
{
    HWND name = panel_->Control(CDlgUsersRoles::IDC_NAME);
    auto* namePeer = PeerAs<QLineEdit>(name);
    ASSERT_NE(namePeer, nullptr);
    EXPECT_EQ(namePeer->text().toStdString(), ModelText(name));
    // Comparing with the literal as well keeps two empty texts from passing as equal.
    EXPECT_EQ(ModelText(name), "Operators");
    HWND add = panel_->Control(CDlgUsersRoles::IDC_ADD);
    auto* addPeer = PeerAs<QAbstractButton>(add);
    ASSERT_NE(addPeer, nullptr);
    EXPECT_EQ(addPeer->text().toStdString(), ModelText(add));
    HWND users = panel_->Control(CDlgUsersRoles::IDC_USERS);
    // Fixed rows are the list's headings, so only the role's two users are counted.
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
    // The tab's rectangle is in the strip's client coordinates and is used unchanged on the peer.
    // A tab from 60 to 120 is clicked at x = 90.
    QTest::mouseClick(tabPeer, Qt::LeftButton, {}, QPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    Pump();
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1) << "the click reached the model";
    EXPECT_TRUE(IsWindowVisible(panel_->PageWindow(1)));
    EXPECT_FALSE(IsWindowVisible(panel_->PageWindow(0)));
    // The test selects no module itself, so this is the panel's own first choice.
    EXPECT_EQ(panel_->SelectedModule(), 1);
    HWND rights = panel_->Control(CDlgUsersRoles::IDC_RIGHTS);
    // The role holds just four permission entries, so more than ten rows means that rights without
    // an entry are listed too.
    EXPECT_GT(GetNRows(rights) - GetNFixedRows(rights), 10);
    Shot(frame_, "admin_role_modules");
}
} // namespace
