// The user card's "Common rights" page of user 42 and the user and
// organisation dialog under the presenter: a click on the "Beta tester"
// peer reaches the card as the box's own click and adds its letter once, a
// peer's text equals the model's, the news label counts its agencies, and
// screenshots for people to look at.
#include "tests/presenter/CardPresenterSupport.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "users/CommonPage.h"
#include "users/DlgEditUserAndOrganization.h"
#include "users/DlgUser.h"
#include "tests/KorrinTestSupport.h"
#include "tests/presenter/PeerTextSupport.h"

#include "velcore/requests/RequestInfo.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;

using namespace korrin::card;

using card_test::Row;

// Opens the card on user 42 with mode "rs" and organisation code 17, and feeds it the sub-tables
// the tests read back. The expected texts below, such as "A,B,C", "17" and "rsz", follow from
// these values, so a change here must be carried into the tests.
class CommonPagePresenter : public card_test::CardPresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        Mivo::CInfoUser user = card_test::Petrov("Acme", "rs");
        user.Person.OrgCode = 17;
        OpenCard(user);
        // An ASSERT that fails inside OpenCard leaves only that function, so without this check
        // the feeds would go on with a card that may not exist.
        if (HasFatalFailure())
            return;
        // The number after the type is the count of rows the function writes and has to be kept in
        // step with it: two groups here, three agencies further down.
        Feed(TYPE_MSG_GROUPS, 2,
             [](CAlert& rows) { rows << Row(0, std::string("Dealers")) << Row(0, std::string("Brokers")); });
        Feed(TYPE_USER_EI, 1,
             [](CAlert& rows)
             {
                 // The third value holds two numbers in one text, comma included; it is what the
                 // SMS box must show unchanged.
                 rows << Row(42, std::string("+7 (495) 123-45-67"), std::string("+7 495, 8 800"),
                             std::string("petrov@north.example"));
             });
        Feed(TYPE_USER_NA, 3,
             [](CAlert& rows)
             { rows << Row(42, std::string("A")) << Row(42, std::string("B")) << Row(42, std::string("C")); });
        Feed(TYPE_MSG_GROUP, 1, [](CAlert& rows) { rows << Row(0, std::string("Dealers")); });
        ShowFrame();
    }
};

TEST_F(CommonPagePresenter, TheBetaTesterPeerAddsItsLetterOnceAndThePeersShowTheModel)
{
    HWND page = card->PageWindow(PAGE_COMMON);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ModelText(GetDlgItem(page, IDC_NEWS_CODES)), "A,B,C");
    // The suffix counts the codes in the joined text: "A,B,C" gives " (3)".
    EXPECT_EQ(korrin::common::NewsCountSuffix(ModelText(GetDlgItem(page, IDC_NEWS_CODES))), " (3)");
    auto* sms = PeerAs<QLineEdit>(GetDlgItem(page, IDC_SMS));
    ASSERT_NE(sms, nullptr);
    // The peer is compared with the model first and with the fixed text next: two empty boxes
    // would agree with each other, but not with the text that was fed.
    EXPECT_EQ(sms->text().toStdString(), ModelText(GetDlgItem(page, IDC_SMS)));
    EXPECT_EQ(sms->text(), QString("+7 495, 8 800"));

    auto* beta = PeerAs<QAbstractButton>(GetDlgItem(page, 3090));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->text(), QString("Beta tester"));
    // A disabled button ignores mouse clicks, so the steps below could not pass.
    if (!beta->isEnabled())
        GTEST_SKIP() << "offline the page is disabled for this administrator";
    QTest::mouseClick(beta, Qt::LeftButton);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(page, 3090), static_cast<UINT>(BST_CHECKED));
    // The letter z joins "rs" once. If one click ran the card's handler twice, the letter would be
    // doubled or taken away again, and the second click below would not lead back to "rs".
    EXPECT_STREQ(card->EditedRecord()->Mode, "rsz");
    QTest::mouseClick(beta, Qt::LeftButton);
    Pump();
    EXPECT_STREQ(card->EditedRecord()->Mode, "rs");
}

// The name is built from the identifier, so module 11 is "module11", while the description is
// given separately. The kind is 0 for all of them.
CInfoMivoModule Module(int id, int type, const char* desc, int value)
{
    CInfoMivoModule module;
    module.m_moduleId = id;
    module.m_moduleType = type;
    module.m_kind = 0;
    module.m_name = "module" + std::to_string(id);
    module.m_desc = desc;
    module.m_value = value;
    return module;
}

TEST_F(CommonPagePresenter, ScreenshotOfTheCommonRightsPage)
{
    EXPECT_EQ(card->ShownPage(), PAGE_COMMON);
    // The client modules list with rows of both kinds and states.
    card->WorkingClientModules() = {Module(11, 1905, "Trading terminal", 1), Module(12, 3001, "Charts", 0),
                                    Module(13, 3001, "Order book", 1)};
    // The rows were assigned straight to the card's working list, replacing what it held, so the
    // list on the page has to be filled again and the messages pumped before the picture is taken.
    card->ShowClientModules();
    Pump();
    Shot(frame, "common-rights-page");
}

TEST_F(CommonPagePresenter, TheUserDialogShowsTheRecordAndItsAcceptPeerEndsIt)
{
    // A copy of the card's record: the dialog gets its address and writes the accepted changes
    // into it, which leaves the card's own record alone.
    Mivo::CInfoUser user = *card->EditedRecord();
    std::snprintf(user.Person.Name.MiddleName, sizeof user.Person.Name.MiddleName, "%s", "Sergeevich");
    std::snprintf(user.Info, sizeof user.Info, "%s", "branch office");
    CDlgEditUserAndOrganization dialog(Info(), false, &user);
    // DoModal returns only when the dialog ends, so the checks and the click run as a step while
    // it is open, and the result is looked at afterwards.
    const INT_PTR result =
        RunWithSteps([&dialog] { return dialog.DoModal(nullptr); },
                     {[this](HWND modal)
                      {
                          namespace edit = korrin::useredit;
                          auto* last = PeerAs<QLineEdit>(GetDlgItem(modal, edit::IDC_LAST_NAME));
                          ASSERT_NE(last, nullptr);
                          EXPECT_EQ(last->text().toStdString(), ModelText(GetDlgItem(modal, edit::IDC_LAST_NAME)));
                          EXPECT_EQ(last->text(), QString("Petrov"));
                          EXPECT_EQ(ModelText(GetDlgItem(modal, edit::IDC_UID)), "42");
                          EXPECT_EQ(ModelText(GetDlgItem(modal, edit::IDC_ORG_CODE)), "17");
                          Shot(modal, "edit-user-dialog");
                          // Only the comment changes: no check, the dialog ends.
                          SetDlgItemTextA(modal, edit::IDC_COMMENT, "head office");
                          auto* accept = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
                          ASSERT_NE(accept, nullptr);
                          EXPECT_EQ(accept->text(), QString("Accept"));
                          // The click on the Qt button has to end the native dialog with IDOK; the
                          // new comment must then be found in the record that was passed in.
                          QTest::mouseClick(accept, Qt::LeftButton);
                      }});
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(user.Info, "head office");
}
} // namespace
