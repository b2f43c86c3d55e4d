// The user card of user 42 as an administrator sees it under the presenter:
// the header, the "Common rights" page with the user's contacts, groups and
// news agencies as the sub-table replies filled them, a peer's text equal to
// the model's, a click on the "Blocked" box's peer reaching the card as the
// box's own click, and a screenshot for people to look at.
#include "tests/presenter/CardPresenterSupport.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "users/DlgUser.h"
#include "tests/KorrinTestSupport.h"

#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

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

using card_test::Row;

class UserCardPresenter : public card_test::CardPresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        // Offline: the store holds the user as the server's reply would
        // have put it there; the card's reads find no server and its
        // replies are handed to it below as they would arrive.
        Mivo::CInfoUser user = card_test::Petrov("North Broker", "rsnz");
        std::snprintf(user.Person.Name.MiddleName, sizeof user.Person.Name.MiddleName, "%s", "Sergeevich");
        user.Person.OrgCode = 101;
        std::snprintf(user.Info, sizeof user.Info, "%s", "branch office");
        OpenCard(user);
        if (HasFatalFailure())
            return;
        Feed(TYPE_MSG_GROUPS, 2,
             [](CAlert& rows) { rows << Row(0, std::string("Dealers")) << Row(0, std::string("Brokers")); });
        Feed(TYPE_PARENTS, 1, card_test::WriteParentsOf42);
        Feed(TYPE_USER_EI, 1,
             [](CAlert& rows)
             {
                 rows << Row(42, std::string("+7 (495) 123-45-67"), std::string("+7 900 111-22-33"),
                             std::string("petrov@north.example"));
             });
        Feed(TYPE_USER_NA, 2, [](CAlert& rows) { rows << Row(42, std::string("AK")) << Row(42, std::string("IF")); });
        Feed(TYPE_MSG_GROUP, 1, [](CAlert& rows) { rows << Row(0, std::string("Dealers")); });
        Feed(TYPE_USER_IP, 1, [](CAlert& rows) { rows << Row(42, std::string("10.0.0.1,10.0.0.2")); });
        card->ShowMasterUser(TNullableValue<int>(7));
        ShowFrame();
    }
};

TEST_F(UserCardPresenter, TheCardOfUser42ShowsItsCommonRightsPageAsTheModelDoes)
{
    EXPECT_EQ(card->ShownPage(), PAGE_COMMON);
    // Offline the rights are whatever the plug-in holds: "Operations" only
    // with the right to edit users (101).
    EXPECT_EQ(card->TabCount(), MyRolePerms::Instance().CanEdit(101, false) ? 5 : 4);
    auto* name = PeerAs<QLineEdit>(GetDlgItem(card->GetHwnd(), IDC_FULL_NAME));
    ASSERT_NE(name, nullptr);
    char text[256] = {};
    GetWindowTextA(GetDlgItem(card->GetHwnd(), IDC_FULL_NAME), text, sizeof text);
    EXPECT_EQ(name->text(), QString::fromLocal8Bit(text));
    EXPECT_NE(std::string(text).find("Petrov"), std::string::npos);
    auto* email = PeerAs<QLineEdit>(GetDlgItem(card->PageWindow(PAGE_COMMON), IDC_EMAIL));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->text(), QString("petrov@north.example"));
    Shot(frame, "user-card");
}

TEST_F(UserCardPresenter, AClickOnTheBlockedPeerBlocksTheUserInTheModel)
{
    auto* blocked = PeerAs<QAbstractButton>(GetDlgItem(card->GetHwnd(), IDC_BLOCKED));
    ASSERT_NE(blocked, nullptr);
    ASSERT_EQ(std::strchr(card->EditedRecord()->Mode, 'l'), nullptr);
    QTest::mouseClick(blocked, Qt::LeftButton);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(card->GetHwnd(), IDC_BLOCKED), static_cast<UINT>(BST_CHECKED));
    EXPECT_NE(std::strchr(card->EditedRecord()->Mode, 'l'), nullptr);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(card->GetHwnd(), IDC_BLOCKED_ON)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(card->GetHwnd(), IDC_BLOCKED_OFF)));
    EXPECT_TRUE(card->IsChanged(nullptr, nullptr));
}
} // namespace
