// The user card's "Common rights" page of user 42 and the user and
// organisation dialog under the presenter: a click on the "Beta tester"
// peer reaches the card as the box's own click and adds its letter once, a
// peer's text equals the model's, the news label counts its agencies, and
// screenshots for people to look at.
#include "CatalogMivoUsers.h"
#include "CatalogTemplateTestSupport.h"
#include "CommonPage.h"
#include "DlgEditUserAndOrganization.h"
#include "DlgUser.h"
#include "KorrinTestSupport.h"
#include "PresenterFixture.h"

#include "velcore/RequestInfo.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using namespace korrin::card;

constexpr const char* FRAME_CLASS = "AfxKorrinCommonPageFrame";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The fold streams the arguments left to right, so their order and types are the row's layout:
// Row(0, std::string("Dealers")) does (row << 0) << "Dealers". Text is wrapped in std::string so
// that a literal is not streamed as a char array.
template <class... Fields>
CAlert Row(const Fields&... fields)
{
    CAlert row;
    (row << ... << fields);
    return row;
}

// The buffer starts zeroed, so a window without text gives an empty string; text beyond 511
// characters is cut.
std::string Text(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Holds one live card for user 42, fed by hand-made replies instead of a server. The tests share
// its setup values: mode "rs", organisation code 17 and three news rows.
class CommonPagePresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        // Set before any window is made, because the tests compare English captions such as "Beta
        // tester" and "Accept".
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        template_test::RegisterWindowClasses();
        frame_ = CreateWindowExA(0, FRAME_CLASS, "User card", WS_OVERLAPPEDWINDOW, 20, 20, 700, 1250, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        plugin_ = std::make_unique<korrin_test::TestMivo>();
        korrin_test::TestMivo::Launch launch;
        // The frame has to exist by now, since the plug-in is started with it as its window.
        launch.window = frame_;
        plugin_->StartAs(launch);
        // This registers a raw pointer while plugin_ keeps ownership, so TearDown must clear it
        // before the plug-in is destroyed.
        SetThePlugin(plugin_.get());
        info_ = plugin_->GetPluginGlobalInfo();

        users_ = std::make_unique<CCatalogMivoUsers>(info_, 1);
        Mivo::CInfoUser user(42);
        std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", "Petrov");
        std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", "Ivan");
        std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s", "Acme");
        user.Person.OrgCode = 17;
        // The starting mode has no "z", which lets the click test see that letter come and go.
        std::snprintf(user.Mode, sizeof user.Mode, "%s", "rs");
        users_->Store().Put(42, 0, user);
        users_->SetUserIds({42}, 1);

        request_.reset(info_->CreateRequest(TYPE_USERS));
        card_ = std::make_unique<CDlgUser>(users_.get(), request_.get(), info_);
        ASSERT_NE(card_->CreateDlg(frame_, 1), nullptr);
        MoveWindow(card_->GetHwnd(), 0, 0, 690, 1210, TRUE);
        // The key itself travels in the pointer argument: 42 is cast to a pointer, it is not the
        // address of a record.
        ASSERT_TRUE(card_->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
        // The second argument is the row count handed to the card. Feed does not count the rows,
        // so it must match what the lambda streams, here two.
        Feed(TYPE_MSG_GROUPS, 2,
             [](CAlert& rows) { rows << Row(0, std::string("Dealers")) << Row(0, std::string("Brokers")); });
        Feed(TYPE_USER_EI, 1,
             [](CAlert& rows)
             {
                 rows << Row(42, std::string("+7 (495) 123-45-67"), std::string("+7 495, 8 800"),
                             std::string("petrov@north.example"));
             });
        // Three rows for the same user become the "A,B,C" that the first test reads back from the
        // page.
        Feed(TYPE_USER_NA, 3,
             [](CAlert& rows)
             { rows << Row(42, std::string("A")) << Row(42, std::string("B")) << Row(42, std::string("C")); });
        Feed(TYPE_MSG_GROUP, 1, [](CAlert& rows) { rows << Row(0, std::string("Dealers")); });
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    // A fatal assertion in SetUp still leads here, hence the null checks. The card goes first
    // because it was built on the request and the catalog; the catalog is removed from the plug-in
    // while both still exist, and the plug-in goes last.
    void TearDown() override
    {
        if (card_ != nullptr && card_->GetHwnd() != nullptr)
            card_->DestroyWindow();
        card_.reset();
        request_.reset();
        if (users_ != nullptr)
            plugin_->RemoveCatalog(users_.get());
        users_.reset();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        // Handles messages left by the destroyed windows while the plug-in is still registered.
        Pump();
        SetThePlugin(nullptr);
        plugin_.reset();
        PresenterTest::TearDown();
    }

    // Delivers one table reply straight to the card, under a request keyed to user 42. A refused
    // reply is reported with its type, and setup carries on.
    template <class Fill>
    void Feed(int type, int count, Fill fill)
    {
        CRequestInfo request(type, std::string(), "GetTable", std::string(), card_.get());
        request.SetKey("USER_ID", 42);
        CAlert rows;
        fill(rows);
        // A second CAlert is built over the written bytes so that the card reads from the first
        // row, not from where writing stopped.
        CAlert reply(rows.get_data(), rows.get_size());
        EXPECT_TRUE(card_->DispatchReply(&request, count, reply)) << type;
    }

    // Members are destroyed in reverse order, so this declaration order also drops the card before
    // the request, catalog and plug-in. info_ comes from the plug-in and is not owned here.
    HWND frame_ = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin_;
    CGlobalInfo* info_ = nullptr;
    std::unique_ptr<CCatalogMivoUsers> users_;
    std::unique_ptr<IRequestInfo> request_;
    std::unique_ptr<CDlgUser> card_;
};

TEST_F(CommonPagePresenter, TheBetaTesterPeerAddsItsLetterOnceAndThePeersShowTheModel)
{
    HWND page = card_->PageWindow(PAGE_COMMON);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(GetDlgItem(page, IDC_NEWS_CODES)), "A,B,C");
    EXPECT_EQ(korrin::common::NewsCountSuffix(Text(GetDlgItem(page, IDC_NEWS_CODES))), " (3)");
    auto* sms = PeerAs<QLineEdit>(GetDlgItem(page, IDC_SMS));
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->text().toStdString(), Text(GetDlgItem(page, IDC_SMS)));
    // The fixed value matters: two empty texts would also pass the comparison above.
    EXPECT_EQ(sms->text(), QString("+7 495, 8 800"));

    auto* beta = PeerAs<QAbstractButton>(GetDlgItem(page, 3090));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->text(), QString("Beta tester"));
    // The text checks above have already run; just the click part is skipped.
    if (!beta->isEnabled())
        GTEST_SKIP() << "offline the page is disabled for this administrator";
    QTest::mouseClick(beta, Qt::LeftButton);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(page, 3090), static_cast<UINT>(BST_CHECKED));
    // The first click turns "rs" into "rsz"; the second must take the letter off again and restore
    // "rs".
    EXPECT_STREQ(card_->EditedRecord()->Mode, "rsz");
    QTest::mouseClick(beta, Qt::LeftButton);
    Pump();
    EXPECT_STREQ(card_->EditedRecord()->Mode, "rs");
}

TEST_F(CommonPagePresenter, ScreenshotOfTheCommonRightsPage)
{
    EXPECT_EQ(card_->ShownPage(), PAGE_COMMON);
    Shot(frame_, "common-rights-page");
}

TEST_F(CommonPagePresenter, TheUserDialogShowsTheRecordAndItsAcceptPeerEndsIt)
{
    // A copy, so the dialog edits this local record and the card's own stays as it was.
    Mivo::CInfoUser user = *card_->EditedRecord();
    std::snprintf(user.Person.Name.MiddleName, sizeof user.Person.Name.MiddleName, "%s", "Sergeevich");
    std::snprintf(user.Info, sizeof user.Info, "%s", "branch office");
    CDlgEditUserAndOrganization dialog(info_, false, &user);
    // DoModal does not return until the dialog ends, so the checks run as a step that receives the
    // open dialog's window. The step must finish by pressing Accept.
    const INT_PTR result =
        RunWithSteps([&dialog] { return dialog.DoModal(nullptr); },
                     {[this](HWND modal)
                      {
                          namespace edit = korrin::useredit;
                          auto* last = PeerAs<QLineEdit>(GetDlgItem(modal, edit::IDC_LAST_NAME));
                          ASSERT_NE(last, nullptr);
                          EXPECT_EQ(last->text().toStdString(), Text(GetDlgItem(modal, edit::IDC_LAST_NAME)));
                          EXPECT_EQ(last->text(), QString("Petrov"));
                          EXPECT_EQ(Text(GetDlgItem(modal, edit::IDC_UID)), "42");
                          EXPECT_EQ(Text(GetDlgItem(modal, edit::IDC_ORG_CODE)), "17");
                          Shot(modal, "edit-user-dialog");
                          // Only the comment changes: no check, the dialog ends.
                          SetDlgItemTextA(modal, edit::IDC_COMMENT, "head office");
                          auto* accept = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
                          ASSERT_NE(accept, nullptr);
                          EXPECT_EQ(accept->text(), QString("Accept"));
                          QTest::mouseClick(accept, Qt::LeftButton);
                      }});
    EXPECT_EQ(result, IDOK);
    // The comment began as "branch office", so this value shows that Accept wrote the edited text
    // back into the caller's record.
    EXPECT_STREQ(user.Info, "head office");
}
} // namespace
