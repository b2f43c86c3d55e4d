// The user card of user 42 as an administrator sees it under the presenter:
// the header, the "Common rights" page with the user's contacts, groups and
// news agencies as the sub-table replies filled them, a peer's text equal to
// the model's, a click on the "Blocked" box's peer reaching the card as the
// box's own click, and a screenshot for people to look at.
#include "CatalogMivoUsers.h"
#include "CatalogTemplateTestSupport.h"
#include "DlgUser.h"
#include "KorrinTestSupport.h"
#include "PresenterFixture.h"

#include "velcore/MyRolePerms.h"
#include "velcore/RequestInfo.h"

#include "Domain/AlertForm.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using namespace korrin::card;

constexpr const char* FRAME_CLASS = "AfxKorrinUserCardFrame";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

template <class... Fields>
CAlert Row(const Fields&... fields)
{
    CAlert row;
    (row << ... << fields);
    return row;
}

class UserCardPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        template_test::RegisterWindowClasses();
        frame_ = CreateWindowExA(0, FRAME_CLASS, "User card", WS_OVERLAPPEDWINDOW, 20, 20, 700, 1250, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        plugin_ = std::make_unique<korrin_test::TestMivo>();
        korrin_test::TestMivo::Launch launch;
        launch.window = frame_;
        plugin_->StartAs(launch);
        SetThePlugin(plugin_.get());
        CGlobalInfo* info = plugin_->GetPluginGlobalInfo();

        // Offline: the store holds the user as the server's reply would
        // have put it there; the card's reads find no server and its
        // replies are handed to it below as they would arrive.
        users_ = std::make_unique<CCatalogMivoUsers>(info, 1);
        Mivo::CInfoUser user(42);
        std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", "Petrov");
        std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", "Ivan");
        std::snprintf(user.Person.Name.MiddleName, sizeof user.Person.Name.MiddleName, "%s", "Sergeevich");
        std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s", "North Broker");
        user.Person.OrgCode = 101;
        std::snprintf(user.Info, sizeof user.Info, "%s", "branch office");
        std::snprintf(user.Mode, sizeof user.Mode, "%s", "rsnz");
        users_->Store().Put(42, 0, user);
        users_->SetUserIds({42}, 1);

        request_.reset(info->CreateRequest(TYPE_USERS));
        card_ = std::make_unique<CDlgUser>(users_.get(), request_.get(), info);
        ASSERT_NE(card_->CreateDlg(frame_, 1), nullptr);
        MoveWindow(card_->GetHwnd(), 0, 0, 690, 1210, TRUE);
        ASSERT_TRUE(card_->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
        Feed(TYPE_MSG_GROUPS, 2, [](CAlert& rows)
             { rows << Row(0, std::string("Dealers")) << Row(0, std::string("Brokers")); });
        Feed(TYPE_PARENTS, 1,
             [](CAlert& rows)
             {
                 const unsigned pairs = 1;
                 rows.set_field(&pairs);
                 for (int value : {42, 7})
                     rows.set_field(&value);
                 rows.set_fields_count(rows.get_fields_count() + 1);
                 DomainForm::WriteIntSet(rows, {7});
             });
        Feed(TYPE_USER_EI, 1,
             [](CAlert& rows)
             {
                 rows << Row(42, std::string("+7 (495) 123-45-67"), std::string("+7 900 111-22-33"),
                             std::string("petrov@north.example"));
             });
        Feed(TYPE_USER_NA, 2, [](CAlert& rows) { rows << Row(42, std::string("AK")) << Row(42, std::string("IF")); });
        Feed(TYPE_MSG_GROUP, 1, [](CAlert& rows) { rows << Row(0, std::string("Dealers")); });
        Feed(TYPE_USER_IP, 1, [](CAlert& rows) { rows << Row(42, std::string("10.0.0.1,10.0.0.2")); });
        card_->ShowMasterUser(TNullableValue<int>(7));
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        if (card_ != nullptr && card_->GetHwnd() != nullptr)
            card_->DestroyWindow();
        card_.reset();
        request_.reset();
        // The catalog took its place in the plug-in's list: out of it first,
        // or the plug-in deletes it a second time.
        if (users_ != nullptr)
            plugin_->RemoveCatalog(users_.get());
        users_.reset();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        Pump();
        SetThePlugin(nullptr);
        plugin_.reset();
        PresenterTest::TearDown();
    }

    template <class Fill>
    void Feed(int type, int count, Fill fill)
    {
        CRequestInfo request(type, std::string(), "GetTable", std::string(), card_.get());
        request.SetKey("USER_ID", 42);
        CAlert rows;
        fill(rows);
        CAlert reply(rows.get_data(), rows.get_size());
        EXPECT_TRUE(card_->DispatchReply(&request, count, reply)) << type;
    }

    HWND frame_ = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin_;
    std::unique_ptr<CCatalogMivoUsers> users_;
    std::unique_ptr<IRequestInfo> request_;
    std::unique_ptr<CDlgUser> card_;
};

TEST_F(UserCardPresenter, TheCardOfUser42ShowsItsCommonRightsPageAsTheModelDoes)
{
    EXPECT_EQ(card_->ShownPage(), PAGE_COMMON);
    // Offline the rights are whatever the plug-in holds: "Operations" only
    // with the right to edit users (101).
    EXPECT_EQ(card_->TabCount(), MyRolePerms::Instance().CanEdit(101, false) ? 5 : 4);
    auto* name = PeerAs<QLineEdit>(GetDlgItem(card_->GetHwnd(), IDC_FULL_NAME));
    ASSERT_NE(name, nullptr);
    char text[256] = {};
    GetWindowTextA(GetDlgItem(card_->GetHwnd(), IDC_FULL_NAME), text, sizeof text);
    EXPECT_EQ(name->text(), QString::fromLocal8Bit(text));
    EXPECT_NE(std::string(text).find("Petrov"), std::string::npos);
    auto* email = PeerAs<QLineEdit>(GetDlgItem(card_->PageWindow(PAGE_COMMON), IDC_EMAIL));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->text(), QString("petrov@north.example"));
    Shot(frame_, "user-card");
}

TEST_F(UserCardPresenter, AClickOnTheBlockedPeerBlocksTheUserInTheModel)
{
    auto* blocked = PeerAs<QAbstractButton>(GetDlgItem(card_->GetHwnd(), IDC_BLOCKED));
    ASSERT_NE(blocked, nullptr);
    ASSERT_EQ(std::strchr(card_->EditedRecord()->Mode, 'l'), nullptr);
    QTest::mouseClick(blocked, Qt::LeftButton);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(card_->GetHwnd(), IDC_BLOCKED), static_cast<UINT>(BST_CHECKED));
    EXPECT_NE(std::strchr(card_->EditedRecord()->Mode, 'l'), nullptr);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(card_->GetHwnd(), IDC_BLOCKED_ON)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(card_->GetHwnd(), IDC_BLOCKED_OFF)));
    EXPECT_TRUE(card_->IsChanged(nullptr, nullptr));
}
} // namespace
