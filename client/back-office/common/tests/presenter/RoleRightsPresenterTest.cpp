// The trade-role panel as an administrator sees it under the presenter: a
// stored role with its users' count, a QTest click on the tab peer of
// "Classes permissions " reaching the model's tab control as the same click
// (the page is switched by the panel's tab notices), the rights by classes
// in their list with each cell's peer showing the model's text, and a
// screenshot for people to look at. No server runs here: the role's rights
// are handed to the panel as the trade-roles catalog hands copied rights.
#include "PresenterFixture.h"
#include "tests/RoleRightsTestSupport.h"
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/presenter/PluginFrameSupport.h"

#include <commctrl.h>
#include <rowvane.h>

#include <QLabel>
#include <QTableView>
#include <QWidget>

#include <memory>
#include <string>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinRoleRightsFrame";
constexpr const char* FRAME_TITLE = "Trade roles";

class RoleRightsPresenter : public korrin_presenter::PluginFramePresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        previousFactory_ = korrin::rights::SetPermsEditorFactory(
            [this](CGlobalInfo* globalInfo, int)
            {
                auto made = std::make_unique<korrin_test::RecordingEditor>(globalInfo);
                editor_ = made.get();
                return made;
            });
        template_test::RegisterWindowClasses();
        StartInFrame(FRAME_CLASS, FRAME_TITLE, 740, 560);
        if (HasFatalFailure())
            return;
        catalog_ = std::make_unique<korrin_test::RoleCatalogForTest>(plugin_->GetPluginGlobalInfo());
        plugin_->AddCatalog(catalog_.get());
        ASSERT_TRUE(template_test::ShowInHost(*catalog_, frame_));
        panel_ = catalog_->Panel();
        ASSERT_NE(panel_, nullptr);
        ASSERT_NE(editor_, nullptr);
        // The program lays the panel beside the list; here it has the frame.
        SetParent(panel_->GetHwnd(), frame_);
        ShowWindow(catalog_->GetTable()->GetHwnd(), SW_HIDE);
        RECT area{};
        GetWindowRect(panel_->GetHwnd(), &area);
        MoveWindow(panel_->GetHwnd(), 0, 0, area.right - area.left, area.bottom - area.top, TRUE);
        ShowWindow(panel_->GetHwnd(), SW_SHOW);
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        if (catalog_ != nullptr)
            plugin_->RemoveCatalog(catalog_.get());
        catalog_.reset();
        PluginFramePresenter::TearDown();
        korrin::rights::SetPermsEditorFactory(previousFactory_);
    }

    // Role 7 with three classes, two agencies and twelve users.
    void ShowDesk()
    {
        Mivo::CInfoRolePerm role(7);
        role.RoleId = 1;
        role.Name = "Desk";
        role.Value = "Equities and futures desk of the Moscow office";
        role.Mode = true;
        catalog_->GetObjectsMap()[7] = role;
        ASSERT_TRUE(panel_->SetInfo(&catalog_->GetObjectsMap()[7], false));
        editor_->codes = {{3, "TQBR"}, {4, "SPBFUT"}, {7, "EQOB"}};
        editor_->names = {{3, "Shares T+: main board"}, {4, "Futures"}, {7, "Bonds T0"}};
        editor_->markets = {{3, "MOEX"}, {4, "MOEX"}, {7, "MOEX"}};
        RolesPermsInfo rights;
        rights.newsView = true;
        rights.news.m_agencies = {"AK", "BL"};
        rights.perm.AddInfoSecPerm(3, "st");
        rights.perm.AddInfoSecPerm(4, "C");
        rights.perm.AddInfoSecPerm(7, "S");
        rights.firm.AddInfoFirmIdClientCode(3, "MC0001", "C1");
        rights.firm.AddInfoFirmIdClientCode(4, "SPBF01", "");
        panel_->SetRolesPermsInfo(rights, false);
        CRequestInfo count(korrin::rights::CATALOG_TYPE_USERS_IN_ROLE, "", "", "", panel_);
        count.SetKey("USER_ID", 7);
        CAlert row;
        row << 12;
        CAlert rows;
        rows << row;
        // Read from its start, as a reply arrives.
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(catalog_->OnGetTableReply(&count, reply, 1));
        Pump();
    }

    korrin::rights::PermsEditorFactory previousFactory_;
    korrin_test::RecordingEditor* editor_ = nullptr;
    std::unique_ptr<korrin_test::RoleCatalogForTest> catalog_;
    CDlgRolePerm* panel_ = nullptr;
};

TEST_F(RoleRightsPresenter, TheClassesPageOfARoleAfterAClickOnItsTab)
{
    ShowDesk();
    HWND tabs = GetDlgItem(panel_->GetHwnd(), CDlgRolePerm::IDC_TABS);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_TRUE(IsWindowVisible(panel_->CommonPage()->GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(panel_->ClassesPage()));

    // A person clicks the second tab on its peer.
    RECT second{};
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    auto* tabPeer = PeerAs<QWidget>(tabs);
    ASSERT_NE(tabPeer, nullptr);
    QTest::mouseClick(tabPeer, Qt::LeftButton, {},
                      QPoint((second.left + second.right) / 2, (second.top + second.bottom) / 2));
    Pump();
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(IsWindowVisible(panel_->ClassesPage()));
    EXPECT_FALSE(IsWindowVisible(panel_->CommonPage()->GetHwnd()));

    // The users label's peer reads what the model holds.
    HWND users = GetDlgItem(panel_->GetHwnd(), CDlgRolePerm::IDC_USERS_LABEL);
    EXPECT_EQ(korrin::edit::WindowText(users), "Role users: 12");
    auto* usersPeer = PeerAs<QLabel>(users);
    ASSERT_NE(usersPeer, nullptr);
    EXPECT_EQ(usersPeer->text(), QString::fromStdString(korrin::edit::WindowText(users)));

    // The rights by classes: three rows, each cell's peer as the model's.
    HWND list = GetDlgItem(panel_->ClassesPage(), korrin::rights::IDC_CLASS_LIST);
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(PeerAs<QTableView>(list), list, 3));
    Shot(frame_, "trade-role-classes");

    // Back on "Common rights" for the second picture.
    RECT first{};
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
    QTest::mouseClick(tabPeer, Qt::LeftButton, {},
                      QPoint((first.left + first.right) / 2, (first.top + first.bottom) / 2));
    Pump();
    EXPECT_TRUE(IsWindowVisible(panel_->CommonPage()->GetHwnd()));
    EXPECT_EQ(
        korrin::edit::WindowText(GetDlgItem(panel_->CommonPage()->GetHwnd(), CDlgCommonPerms::IDC_AGENCIES_LABEL)),
        "AK, BL");
    Shot(frame_, "trade-role-common");
}
} // namespace
