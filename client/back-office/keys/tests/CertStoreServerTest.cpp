// The certificate store window against the real server and the server
// tests' stand-in certificate provider: keys_server_test.sh puts the
// certificates of Alice Owner (A) and Bob Owner (B) into the server's store
// and hands this the files of B alone and of Carol Owner (C) with B; the
// files are chosen through the scripted file dialog. Phase "full" runs as
// an administrator who may edit the store (114), phase "reader" as one who
// may only read it. Elsewhere these are skipped.
#include "keys/DlgCryptoProStorage.h"
#include "kit/DlgEditBase.h"
#include "tests/DialogServerSupport.h"
#include "tests/DialogStepsSupport.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace korrin_test;
using namespace korrin::certstore;
using korrin::edit::WindowText;
using namespace korrin_test::dialog_steps;
using server_test::Env;

namespace
{
class CertStoreServer : public DialogServerTest<CDlgCryptoProStorage>
{
protected:
    void SetUp() override
    {
        if (!Started("KEYS_SERVER_PHASE", "keys_server_test.sh"))
            return;
        // The server tells of its store with the options the program asks
        // for at start.
        plugin.GetOptions();
        ResetStorageProvider();
        OpenReplies();
    }
    void TearDown() override
    {
        CloseDialog();
        ResetStorageProvider();
        PanelServerTest::TearDown();
    }

    void Open()
    {
        dialog = std::make_unique<CDlgCryptoProStorage>(plugin.GetPluginGlobalInfo());
        ASSERT_TRUE(dialog->Configured());
        ASSERT_NE(dialog->CreateDlg(host, 1), nullptr);
    }
    HWND Item(int id) const { return GetDlgItem(dialog->GetHwnd(), id); }

    static std::vector<std::string> Owners(HWND list)
    {
        std::vector<std::string> owners;
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
            owners.push_back(reinterpret_cast<const CInfoCryptoKey*>(GetUserDataByCurrentRow(list, row))->m_subject);
        // The list orders its rows itself.
        std::sort(owners.begin(), owners.end());
        return owners;
    }
    std::set<std::string> StoreOwners() const
    {
        std::set<std::string> owners;
        for (const CInfoCryptoKey& certificate : dialog->Store())
            owners.insert(certificate.m_subject);
        return owners;
    }
    bool AnyEnabled() const
    {
        for (HWND child = GetWindow(dialog->GetHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowEnabled(child))
                return true;
        return false;
    }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
};

const std::string A = "CN=Alice Owner";
const std::string B = "CN=Bob Owner";
const std::string C = "CN=Carol Owner";

TEST_F(CertStoreServer, FilterAddAndDelete)
{
    if (Stopped() || phase != "full")
        GTEST_SKIP() << "the editing administrator's phase";
    Open();
    EXPECT_FALSE(AnyEnabled()) << "nothing before the store's content";
    ASSERT_TRUE(Deliver("GetTable"));
    EXPECT_EQ(StoreOwners(), (std::set<std::string>{A, B}));
    for (int id : {kFilter, kClear, kStoreList, kFileList, kChooseFile, kDelete})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(kAddOne));
    EXPECT_FALSE(Enabled(kAddAll));

    // The owner's name in lower case, typed: nothing until 750 ms after the
    // last key.
    win32ui::testing::TypeInto(kFilter, "alice owner")(dialog->GetHwnd());
    PumpMessages();
    AdvanceClock(749);
    PumpMessages();
    EXPECT_EQ(Owners(Item(kStoreList)).size(), 2u);
    AdvanceClock(1);
    PumpMessages();
    EXPECT_EQ(Owners(Item(kStoreList)), (std::vector<std::string>{A}));
    Click(kClear);
    AdvanceClock(750);
    PumpMessages();
    EXPECT_EQ(Owners(Item(kStoreList)).size(), 2u);

    // B from a file is in the store already: said, and not sent.
    ExpectFileDialog(Env("KEYS_B_FILE"));
    Click(kChooseFile);
    ASSERT_EQ(Owners(Item(kFileList)), (std::vector<std::string>{B}));
    EXPECT_EQ(WindowText(Item(kPath)), Env("KEYS_B_FILE"));
    EXPECT_TRUE(Enabled(kAddOne));
    ExpectMessageBox(IDOK, "Error", "Key with same parameters aready exist.");
    Click(kAddOne);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);

    // C and B: asked once; Cancel sends nothing, OK the whole file.
    ExpectFileDialog(Env("KEYS_CB_FILE"));
    Click(kChooseFile);
    ASSERT_EQ(Owners(Item(kFileList)), (std::vector<std::string>{B, C}));
    win32ui::ClearMessageBoxLog();
    ExpectMessageBox(IDCANCEL, "Attention!",
                     "Among selected certificates exist already added to MIVO certificate storage. Continue?");
    Click(kAddAll);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
    ExpectMessageBox(IDOK, "Attention!", "Among selected certificates exist already added");
    Click(kAddAll);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 2u);
    ASSERT_TRUE(Deliver("CommandOnTable"));
    // A plain file's answer reads the whole store again.
    ASSERT_TRUE(Deliver("GetTable"));
    EXPECT_EQ(StoreOwners(), (std::set<std::string>{A, B, C}));

    // Delete C with Yes.
    const auto carol = std::find_if(dialog->Store().begin(), dialog->Store().end(),
                                    [](const CInfoCryptoKey& c) { return c.m_subject == C; });
    ASSERT_NE(carol, dialog->Store().end());
    ASSERT_TRUE(SetSelectionWithData(Item(kStoreList), reinterpret_cast<LONG_PTR>(&*carol), FALSE));
    PumpMessages();
    ExpectMessageBox(IDYES, "Attention!", "Delete certificate from storage?");
    Click(kDelete);
    ASSERT_TRUE(Deliver("CommandOnTable"));
    EXPECT_EQ(StoreOwners(), (std::set<std::string>{A, B}));
    EXPECT_EQ(Owners(Item(kStoreList)).size(), 2u);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(CertStoreServer, ReaderSeesButCannotChange)
{
    if (Stopped() || phase != "reader")
        GTEST_SKIP() << "the reading administrator's phase";
    Open();
    ASSERT_TRUE(Deliver("GetTable"));
    EXPECT_EQ(StoreOwners(), (std::set<std::string>{A, B}));
    EXPECT_TRUE(Enabled(kFilter));
    EXPECT_TRUE(Enabled(kStoreList));
    for (int id : {kChooseFile, kDelete, kAddOne, kAddAll})
        EXPECT_FALSE(Enabled(id)) << id;

    // Sent anyway, the add is refused by the server for the missing right;
    // the plug-in shows the server's error and the store stays as it was.
    ExpectMessageBox(IDOK, "Error", "sufficient permission to perform this operation");
    ASSERT_TRUE(dialog->Catalog()->AddCertificate(Env("KEYS_CB_FILE"), nullptr));
    ASSERT_TRUE(Deliver("CommandOnTable"));
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(StoreOwners(), (std::set<std::string>{A, B}));
}
} // namespace
