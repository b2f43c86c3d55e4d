// The user card's Security page of user 42 under the presenter: the
// addresses, the CryptoPro key, the product keys and the two-factor
// applications as their replies filled them; a peer's text equal to the
// model's, a click on the "webMIVO" box's peer reaching the page as the
// box's own click, and a screenshot for people to look at.
#include "PresenterFixture.h"
#include "tests/SecurityPageTestSupport.h"
#include "tests/presenter/CardPresenterSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <string>

namespace
{
using namespace korrin::card;

class SecurityPagePresenter : public security_test::OfflineCard<qtpresenter::testing::PresenterTest>
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        OpenCard(Petrov());
        if (HasFatalFailure())
            return;
        FeedSecurityTables();
        // An access record the server left to the default, so the box has
        // something to change.
        CInfoMivoModule web;
        web.m_moduleId = ACCESS_WEB_MODULE.first;
        web.m_moduleType = ACCESS_WEB_MODULE.second;
        web.m_userId = -1;
        card->WorkingAccessModules().insert(web);
        card->SecurityPage().FillApplicationAccess();
        // Offline the page is disabled: the list takes the selection once
        // enabled, as a connected card's would.
        EnableWindow(GetDlgItem(Page(), IDC_2FA_APPS), TRUE);
        SetSelectionWithData(GetDlgItem(Page(), IDC_2FA_APPS), 1, FALSE);
        card->SelectPage(PAGE_SECURITY);
        card_test::LayOutCardFrame(frame, card->GetHwnd());
        Pump();
    }
    void TearDown() override
    {
        CloseCard();
        Pump();
        PresenterTest::TearDown();
    }
};

TEST_F(SecurityPagePresenter, TheSecurityPageOfUser42ShowsWhatTheModelHolds)
{
    ASSERT_EQ(card->ShownPage(), PAGE_SECURITY);
    auto* login = PeerAs<QWidget>(GetDlgItem(Page(), IDC_LOGIN_NAME));
    ASSERT_NE(login, nullptr);
    auto* label = qobject_cast<QLabel*>(login);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromLocal8Bit(ItemText(IDC_LOGIN_NAME).c_str()));
    EXPECT_EQ(label->text(), QString("not specified"));
    Shot(frame, "user-card-security");
}

TEST_F(SecurityPagePresenter, AClickOnTheWebAccessPeerGivesTheUserAccess)
{
    // Offline the page is disabled; a connected card's box takes the click.
    EnableWindow(GetDlgItem(Page(), IDC_ACCESS_WEB), TRUE);
    Pump();
    auto* box = PeerAs<QAbstractButton>(GetDlgItem(Page(), IDC_ACCESS_WEB));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(IsDlgButtonChecked(Page(), IDC_ACCESS_WEB), static_cast<UINT>(BST_INDETERMINATE));
    QTest::mouseClick(box, Qt::LeftButton);
    Pump();
    const UINT state = IsDlgButtonChecked(Page(), IDC_ACCESS_WEB);
    ASSERT_NE(state, static_cast<UINT>(BST_INDETERMINATE));
    for (const CInfoMivoModule& module : card->WorkingAccessModules())
        if (module.m_moduleId == ACCESS_WEB_MODULE.first)
        {
            EXPECT_EQ(module.m_userId, 42);
            EXPECT_EQ(module.m_value, state == BST_CHECKED ? 1 : 0);
        }
}
} // namespace
