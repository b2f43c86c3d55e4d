// The expiring-authorizations window and the two-factor report dialog as an
// administrator sees them under the presenter: the peers show the model's
// texts, a click on a peer reaches the model as the same command, and a
// screenshot of each for people to look at.
#include "reports/AuthorityReport.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "tests/presenter/OfflinePluginSupport.h"
#include "reports/ReportDialogs.h"
#include "reports/tests/ReportDialogSteps.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;
using report_steps::ClipboardText;

using ReportsPresenter = korrin_presenter::OfflinePluginPresenter<>;

// DoModal does not return until the window closes, so the checks are steps run while it is open.
// The first step compares the texts and clicks Copy; the second looks at the clipboard and closes
// the window.
TEST_F(ReportsPresenter, ExpiringAuthorizationsWindowCopiesAGroup)
{
    Mivo::CInfoExpiredUsers record(10, 3);
    // The numbers are given out of order on purpose. The window shows "3, 7, 12", which is numeric
    // order; sorted as text, 12 would come first.
    record.RightsUsers = {7, 3, 12};
    record.PasswordsServiceUsers = {101, 102};
    record.CertificatesUsers = {44};
    record.HasOpenCertificates = true;
    // The window is given the record's address, so the record has to outlive it.
    CDlgAuthorityAndCertificate window(info_, &record);
    const INT_PTR result =
        RunWithSteps([&] { return window.DoModal(nullptr); },
                     {[&](HWND modal)
                      {
                          // Each label is compared with the text of its own model control, so a
                          // peer that is missing or out of date is reported with the control's id.
                          for (int id : {40235, 40331, 40236, 40313, 40310, 40319, 40249, 3402})
                          {
                              auto* label = PeerAs<QLabel>(GetDlgItem(modal, id));
                              // A failed ASSERT leaves just this step's lambda, not the whole
                              // test, so the rest of the step is skipped.
                              ASSERT_NE(label, nullptr) << id;
                              EXPECT_EQ(label->text().toStdString(), ModelText(GetDlgItem(modal, id))) << id;
                          }
                          EXPECT_EQ(ModelText(GetDlgItem(modal, 40236)), "3, 7, 12");
                          Shot(modal, "expiring-authorizations");
                          auto* copy = PeerAs<QAbstractButton>(GetDlgItem(modal, 40237));
                          ASSERT_NE(copy, nullptr);
                          EXPECT_EQ(copy->text().toStdString(), "Copy UID");
                          QTest::mouseClick(copy, Qt::LeftButton);
                          // Lets the click travel from the peer to the model before the step ends,
                          // so the next step finds the clipboard filled.
                          Pump();
                      },
                      [&](HWND modal)
                      {
                          EXPECT_EQ(ClipboardText(), "3, 7, 12");
                          auto* close = PeerAs<QPushButton>(GetDlgItem(modal, 40250));
                          ASSERT_NE(close, nullptr);
                          QTest::mouseClick(close, Qt::LeftButton);
                      }});
    // Closing by this button gives the window's own result, not IDOK or IDCANCEL.
    EXPECT_EQ(result, 207);
}

// The holder carries the choice both ways: the dialog opens on the user stored in it, and OK
// writes the new choice back.
TEST_F(ReportsPresenter, TwoFactorDialogShowsTheRememberedUser)
{
    CCatalogMivoUsers* users = plugin_->GetUsersCatalog(1);
    ASSERT_NE(users, nullptr);
    Mivo::CInfoUser user(1005);
    std::strcpy(user.Person.Name.LastName, "Kuznetsov");
    std::strcpy(user.Person.Name.FirstName, "Pavel");
    users->Store().Put(user.UserId, 0, user);
    // The user was put in by hand and no server fills the catalog here, so it has to be marked as
    // loaded before the dialog looks the name up.
    users->SetDataLoaded(true);

    CZntReportUser2AuthData holder;
    // A user number, here one the catalog knows, opens the dialog with the single-user button
    // checked and the name filled in, last name first.
    holder.user = 1005;
    CDlgReportSelectUser2Auth dialog(info_, &holder);
    const INT_PTR result = RunWithSteps([&] { return dialog.DoModal(nullptr); },
                                        {[&](HWND modal)
                                         {
                                             EXPECT_EQ(ModelText(GetDlgItem(modal, 3140)), "Kuznetsov Pavel");
                                             auto* one = PeerAs<QAbstractButton>(GetDlgItem(modal, 3536));
                                             ASSERT_NE(one, nullptr);
                                             EXPECT_TRUE(one->isChecked());
                                             Shot(modal, "two-factor-report-dialog");
                                             auto* all = PeerAs<QAbstractButton>(GetDlgItem(modal, 3535));
                                             ASSERT_NE(all, nullptr);
                                             // Goes from one user to all of them through the Qt
                                             // peer; the next step checks that the model followed.
                                             QTest::mouseClick(all, Qt::LeftButton);
                                             Pump();
                                         },
                                         [&](HWND modal)
                                         {
                                             // Read from the Win32 control and not from the peer,
                                             // which proves that the click arrived there. The
                                             // remembered name must be cleared as well.
                                             EXPECT_EQ(IsDlgButtonChecked(modal, 3535), BST_CHECKED);
                                             EXPECT_EQ(ModelText(GetDlgItem(modal, 3140)), "");
                                             auto* ok = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
                                             ASSERT_NE(ok, nullptr);
                                             QTest::mouseClick(ok, Qt::LeftButton);
                                         }});
    EXPECT_EQ(result, IDOK);
    // All users are stored as -1, which replaces the 1005 the dialog was opened with.
    EXPECT_EQ(holder.user, -1);
}
} // namespace
