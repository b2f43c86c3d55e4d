// The signature check of a transaction file against the real server:
// keys_server_test.sh signs a text with A's key (CMS) and hands this the
// signed file and A's certificate, which is chosen through the scripted
// file dialog. Phase "full" only; elsewhere skipped.
#include "tests/DialogServerSupport.h"
#include "tests/DialogStepsSupport.h"
#include "keys/DlgTransactions.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace korrin_test;
using namespace korrin::transactions;
using namespace korrin_test::dialog_steps;
using server_test::Env;

namespace
{
class SignedTransServer : public DialogServerTest<CDlgVerifyTrans>
{
protected:
    void SetUp() override
    {
        // Replies are opened only when Started reports success; otherwise the test body finds the
        // run stopped and skips.
        if (Started("KEYS_SERVER_PHASE", "keys_server_test.sh"))
            OpenReplies();
    }
};

TEST_F(SignedTransServer, SignedFileVerifiesWithItsSignersCertificate)
{
    // The phase is checked as well, because the script also runs phases in which this test has
    // nothing to do.
    if (Stopped() || phase != "full")
        GTEST_SKIP() << "the editing administrator's phase";
    dialog = std::make_unique<CDlgVerifyTrans>(plugin.GetPluginGlobalInfo());
    ASSERT_NE(dialog->CreateDlg(host, 1), nullptr);
    HWND window = dialog->GetHwnd();
    Click(kByFile);
    ASSERT_EQ(IsDlgButtonChecked(window, kByFile), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kBrowseTransaction)));
    SetDlgItemTextA(window, kTransaction, Env("KEYS_SIGNED_FILE").c_str());
    Click(kOpenSsl);
    ASSERT_EQ(IsDlgButtonChecked(window, kOpenSsl), BST_CHECKED);

    // The click opens the file dialog and returns only after it is answered, so the answer is
    // queued first.
    ExpectFileDialog(Env("KEYS_A_CERT"));
    Click(kBrowseCertificate);
    ASSERT_EQ(dialog->Certificates().size(), 1u);
    EXPECT_EQ(dialog->Certificates()[0].m_subject, "CN=Alice Owner");
    HWND list = GetDlgItem(window, kCertificates);
    // Fixed rows come before the data rows, so their count is also the index of the first data
    // row: with one fixed row, that is row 1.
    EXPECT_EQ(GetSelection(list), GetNFixedRows(list)) << "a lone certificate is selected";

    // Files may be named relative to the plug-in's folder, but sending the request must leave the
    // process's current folder as it was.
    const auto before = std::filesystem::current_path();
    Click(kVerify);
    EXPECT_EQ(std::filesystem::current_path(), before);
    // The verdict comes with the reply, not with the click, so it is early enough to queue the
    // answer just before Deliver.
    ExpectMessageBox(IDOK, "Attention!", "Signature valid. Verifying succeeded.");
    ASSERT_TRUE(Deliver("GetReport"));
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_FALSE(boxes.empty());
    // Only the beginning is compared, because the signer's details may follow the verdict in the
    // same box.
    EXPECT_EQ(boxes.back().text.rfind("Signature valid. Verifying succeeded.", 0), 0u) << boxes.back().text;
}
} // namespace
