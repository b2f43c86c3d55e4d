// The two password dialogs as an administrator sees them under the
// presenter: the peers show the model's texts, typed text reaches the
// model, a click on the OK peer ends the dialog as the model's own click,
// and a screenshot of each for people to look at.
#include "common/panels/DlgChangePassword.h"
#include "users/DlgEnterChangePassword.h"
#include "tests/presenter/OfflinePluginSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;

using PasswordDialogsPresenter = korrin_presenter::OfflinePluginPresenter<>;

TEST_F(PasswordDialogsPresenter, ChangePasswordTakesTheTypedPassword)
{
    using namespace korrin::changepassword;
    CDlgChangePassword dialog(info_, false);
    // The steps run in order while DoModal blocks. The first only writes to the model's fields and
    // the second reads the peers, so the peers have to pick up the change by themselves.
    const INT_PTR result =
        RunWithSteps([&dialog] { return dialog.DoModal(nullptr); },
                     {[](HWND modal)
                      {
                          SetDlgItemTextA(modal, kNewPassword, "Secret1");
                          // The same text goes into both fields, and the next step expects OK to
                          // be enabled with them filled so.
                          SetDlgItemTextA(modal, kConfirmPassword, "Secret1");
                      },
                      [this](HWND modal)
                      {
                          auto* field = PeerAs<QLineEdit>(GetDlgItem(modal, kNewPassword));
                          ASSERT_NE(field, nullptr);
                          // Password mode masks only what is drawn. text() still returns the real
                          // characters, so the comparison with the model holds.
                          EXPECT_EQ(field->echoMode(), QLineEdit::Password);
                          EXPECT_EQ(field->text().toStdString(), ModelText(GetDlgItem(modal, kNewPassword)));
                          auto* ok = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
                          ASSERT_NE(ok, nullptr);
                          EXPECT_EQ(ok->text(), QString("OK"));
                          // Checked before the click, because a disabled button would ignore it
                          // and the dialog would stay open.
                          EXPECT_TRUE(ok->isEnabled());
                          Shot(modal, "change-password-dialog");
                          QTest::mouseClick(ok, Qt::LeftButton);
                      }});
    EXPECT_EQ(result, IDOK);
    // Read from the dialog object after its window has closed, so the password must have been kept
    // when OK was pressed.
    EXPECT_EQ(dialog.GetPassword(), "Secret1");
}

TEST_F(PasswordDialogsPresenter, LoginDialogShowsItsRequirementsAndWarning)
{
    using namespace korrin::enterpassword;
    CInfoRsaSecurName login(42);
    login.m_rsaUserName = "jdoe";
    login.m_validityTerm = 90;
    login.m_setTime = "05.03.2026 14:07:00";
    CDlgEnterChangePassword dialog(info_, login);
    // With a minimum of 8, "abc" (3 characters) brings up the warning, while "Abcdefg1" (exactly
    // 8) is accepted at the limit.
    dialog.SetMinPasswordLength(8);
    // Accepts every login, so only the password can decide whether the dialog saves. It is in
    // place before DoModal starts.
    dialog.SetLoginCheck([](int, const std::string&) { return true; });
    const INT_PTR result = RunWithSteps(
        [&dialog] { return dialog.DoModal(nullptr); },
        {[](HWND modal)
         {
             SetDlgItemTextA(modal, kPassword, "abc");
             // Leaving the field runs the password check.
             SetFocus(GetDlgItem(modal, kPassword));
             // The password field had to hold the focus first: an edit control reports losing the
             // focus only when it had it.
             SetFocus(GetDlgItem(modal, kDays));
         },
         [this](HWND modal)
         {
             auto* requirements = PeerAs<QLabel>(GetDlgItem(modal, kRequirements));
             ASSERT_NE(requirements, nullptr);
             EXPECT_EQ(requirements->text().toStdString(), ModelText(GetDlgItem(modal, kRequirements)));
             auto* warning = PeerAs<QLabel>(GetDlgItem(modal, kWarning));
             ASSERT_NE(warning, nullptr);
             // The label's text alone would not prove that the administrator sees it, so the
             // window's visibility is checked too.
             EXPECT_TRUE(IsWindowVisible(GetDlgItem(modal, kWarning)));
             EXPECT_EQ(warning->text().toStdString(), "The password does not meet the password requirements");
             auto* name = PeerAs<QLineEdit>(GetDlgItem(modal, kLogin));
             ASSERT_NE(name, nullptr);
             EXPECT_EQ(name->text(), QString("jdoe"));
             Shot(modal, "login-password-dialog");
             // Set after the screenshot, so the picture still shows the warning. The next step
             // then saves with a password that meets the minimum.
             SetDlgItemTextA(modal, kPassword, "Abcdefg1");
         },
         [this](HWND modal)
         {
             auto* save = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
             ASSERT_NE(save, nullptr);
             // This dialog's IDOK button reads "Save", yet it still ends the dialog with IDOK.
             EXPECT_EQ(save->text(), QString("Save"));
             QTest::mouseClick(save, Qt::LeftButton);
         }});
    EXPECT_EQ(result, IDOK);
    // The login record given back carries the second password, not the rejected "abc".
    EXPECT_EQ(dialog.GetLogin().m_password, "Abcdefg1");
}
} // namespace
