// The certificate store window on the window model without a server: the
// store's content handed to its catalog as a reply would bring it, the
// filter timer on the manual clock, the add and delete answers, and the
// store that the server does not have.
#include "keys/DlgCryptoProStorage.h"
#include "kit/DlgEditBase.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/DialogStepsSupport.h"
#include "tests/KorrinTestSupport.h"

#include "velcore/requests/RequestInfo.h"

#include "Alert.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korrin::certstore;
using korrin::edit::WindowText;
using win32ui::testing::AdvanceClock;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PumpMessages;

namespace
{
struct Stored
{
    const char* number;
    const char* issuer;
    const char* subject;
};

class CertStore : public korrin_test::dialog_steps::OfflinePluginTest
{
protected:
    void TearDown() override
    {
        if (m_dialog && m_dialog->GetHwnd())
            m_dialog->DestroyWindow();
        m_dialog.reset();
        if (m_host)
            DestroyWindow(m_host);
        OfflinePluginTest::TearDown();
    }

    CDlgCryptoProStorage& Open()
    {
        m_dialog = std::make_unique<CDlgCryptoProStorage>(m_plugin.GetPluginGlobalInfo());
        m_host = template_test::CreateHost(800);
        EXPECT_NE(m_dialog->CreateDlg(m_host, 1), nullptr);
        return *m_dialog;
    }

    // The store's content as the server's GetTable reply carries it.
    void Arrive(const std::vector<Stored>& rows)
    {
        CAlert list;
        for (const Stored& stored : rows)
        {
            CAlert row;
            row << std::string(stored.number) << std::string(stored.issuer) << std::string(stored.subject)
                << std::string("GOST R 34.10") << std::string("GOST R 34.11") << std::string("2024-01-01 00:00:00")
                << std::string("2030-01-01 00:00:00");
            list << row;
        }
        CAlert read(list.get_data(), list.get_size());
        CCatalogServerStorage* catalog = m_dialog->Catalog();
        CRequestInfo own(CCatalogServerStorage::CATALOG_TYPE, "MIVO", "GetTable", CCatalogServerStorage::TABLE_NAME,
                         catalog);
        ASSERT_TRUE(catalog->OnGetTableReply(&own, read, static_cast<int>(rows.size())));
    }

    // The server's options as its reply brings them: with or without a
    // certificate store.
    void Configure(bool store)
    {
        CRequestInfo request(100, "MIVO", "GetOptions", "", nullptr);
        m_plugin.RegisterAlert(&request);
        CAlert item;
        item << "CryptoProServerStorage" << (store ? 1 : 0);
        CAlert list;
        list << item;
        CAlert written;
        written << "MivoOptions" << list;
        CAlert body(written.get_data(), written.get_size());
        ASSERT_TRUE(m_plugin.OnGetOptions(request.GetRequestID(), &body));
        m_plugin.UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
        ASSERT_EQ(m_plugin.CryptoStorageOnServer(), store);
    }
    void Command(int id)
    {
        SendMessageA(m_dialog->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    }
    static CInfoCryptoKey Key(const Stored& stored)
    {
        CInfoCryptoKey key;
        key.m_number = stored.number;
        key.m_issuer = stored.issuer;
        key.m_subject = stored.subject;
        return key;
    }

    HWND Item(int id) const { return GetDlgItem(m_dialog->GetHwnd(), id); }

    // The subjects the store list shows, sorted (the list orders its rows
    // itself).
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> subjects;
        HWND list = Item(kStoreList);
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
            subjects.push_back(reinterpret_cast<const CInfoCryptoKey*>(GetUserDataByCurrentRow(list, row))->m_subject);
        std::sort(subjects.begin(), subjects.end());
        return subjects;
    }

    std::vector<int> EnabledChildren() const
    {
        std::vector<int> enabled;
        for (HWND child = GetWindow(m_dialog->GetHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowEnabled(child))
                enabled.push_back(GetDlgCtrlID(child));
        return enabled;
    }

    std::unique_ptr<CDlgCryptoProStorage> m_dialog;
    HWND m_host = nullptr;
};

const std::vector<Stored> kTwo = {{"01", "CN=Test CA", "CN=Alice Owner"}, {"02", "CN=Test CA", "CN=Bob Owner"}};

TEST_F(CertStore, WithoutServerStoreTellsAtOpeningAndAfterReconnection)
{
    ExpectMessageBox(IDOK, "Error", "Server certificate storage is not configured");
    CDlgCryptoProStorage& dialog = Open();
    EXPECT_FALSE(dialog.Configured());
    EXPECT_EQ(dialog.GetTitle(), "Certificates storage");
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_TRUE(EnabledChildren().empty());

    // The content arriving enables nothing while the store is not there.
    Arrive(kTwo);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"CN=Alice Owner", "CN=Bob Owner"}));
    EXPECT_TRUE(EnabledChildren().empty());

    // A lost connection says nothing; the next one tells again.
    dialog.OnConnectionEvent(0);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_TRUE(Listed().empty());
    ExpectMessageBox(IDOK, "Error", "Server certificate storage is not configured");
    dialog.OnConnectionEvent(1);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 2u);
    EXPECT_TRUE(EnabledChildren().empty());
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(CertStore, FilterWaitsForTheLastKeyAndMatchesDisplayedTextsInAnyCase)
{
    ExpectMessageBox(IDOK, "Error");
    Open();
    Arrive(kTwo);
    ASSERT_EQ(Listed().size(), 2u);

    // Each change re-arms the timer: nothing happens until 750 ms after the
    // last one.
    SetDlgItemTextA(m_dialog->GetHwnd(), kFilter, "ali");
    PumpMessages();
    AdvanceClock(500);
    SetDlgItemTextA(m_dialog->GetHwnd(), kFilter, "alice");
    PumpMessages();
    AdvanceClock(749);
    PumpMessages();
    EXPECT_EQ(Listed().size(), 2u);
    AdvanceClock(1);
    PumpMessages();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"CN=Alice Owner"}));

    // The formatted dates are matched too: both were issued on that day.
    SetDlgItemTextA(m_dialog->GetHwnd(), kFilter, "2024");
    AdvanceClock(750);
    PumpMessages();
    EXPECT_EQ(Listed().size(), 2u);

    // "Clear" empties the filter, which again waits for the timer.
    SendMessageA(m_dialog->GetHwnd(), WM_COMMAND, MAKEWPARAM(kClear, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(kClear)));
    SetDlgItemTextA(m_dialog->GetHwnd(), kFilter, "nobody");
    AdvanceClock(750);
    PumpMessages();
    EXPECT_TRUE(Listed().empty());
    SendMessageA(m_dialog->GetHwnd(), WM_COMMAND, MAKEWPARAM(kClear, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(kClear)));
    EXPECT_EQ(WindowText(Item(kFilter)), "");
    AdvanceClock(750);
    PumpMessages();
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(CertStore, AnswersChangeTheStoreList)
{
    ExpectMessageBox(IDOK, "Error");
    CDlgCryptoProStorage& dialog = Open();
    Arrive(kTwo);
    ASSERT_EQ(dialog.Store().size(), 2u);

    CInfoCryptoKey carol;
    carol.m_number = "03";
    carol.m_issuer = "CN=Test CA";
    carol.m_subject = "CN=Carol Owner";
    carol.m_hashSum = "C3";
    dialog.UpdateData(korrin::IServerStorageDialog::UPDATE_ADDED, &carol);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"CN=Alice Owner", "CN=Bob Owner", "CN=Carol Owner"}));
    // The same certificate again is not listed twice.
    dialog.UpdateData(korrin::IServerStorageDialog::UPDATE_ADDED, &carol);
    EXPECT_EQ(dialog.Store().size(), 3u);
    EXPECT_TRUE(dialog.IsInStore(&carol));
    EXPECT_FALSE(dialog.IsInStore(nullptr));

    // A delete answer without a record changes nothing; with one the entry
    // of that hash sum goes.
    dialog.UpdateData(korrin::IServerStorageDialog::UPDATE_DELETED, nullptr);
    EXPECT_EQ(dialog.Store().size(), 3u);
    dialog.UpdateData(korrin::IServerStorageDialog::UPDATE_DELETED, &carol);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"CN=Alice Owner", "CN=Bob Owner"}));
    dialog.UpdateData(7, &carol);
    EXPECT_EQ(dialog.Store().size(), 2u);
}

TEST_F(CertStore, ConfiguredStoreComesUpWithItsContent)
{
    Configure(true);
    CDlgCryptoProStorage& dialog = Open();
    EXPECT_TRUE(dialog.Configured());
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_TRUE(EnabledChildren().empty()) << "nothing before the store's content";
    Arrive(kTwo);
    for (int id : {kFilterLabel, kFilter, kClear, kFileGroup, kFileLabel, kStoreList, kFileList})
        EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
    EXPECT_FALSE(IsWindowEnabled(Item(kAddAll))) << "no file read yet";
    EXPECT_FALSE(IsWindowEnabled(Item(kAddOne)));
    // The first row is selected after every filter.
    EXPECT_EQ(GetSelection(Item(kStoreList)), GetNFixedRows(Item(kStoreList)));
}

TEST_F(CertStore, FileCertificatesAlreadyStoredAreRefusedOrAskedOnce)
{
    Configure(true);
    CDlgCryptoProStorage& dialog = Open();
    Arrive(kTwo);

    // No file row: "Add certificate" shows and sends nothing.
    Command(kAddOne);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());

    dialog.ShowFileCertificates("/certs/b.pem", {Key(kTwo[1])});
    EXPECT_EQ(WindowText(Item(kPath)), "/certs/b.pem");
    ExpectMessageBox(IDOK, "Error", "Key with same parameters aready exist.");
    Command(kAddOne);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);

    // C then B: one question at B; Cancel ends there.
    win32ui::ClearMessageBoxLog();
    dialog.ShowFileCertificates("/certs/cb.pem", {Key({"03", "CN=Test CA", "CN=Carol Owner"}), Key(kTwo[1])});
    ASSERT_EQ(dialog.FileCertificates().size(), 2u);
    ExpectMessageBox(IDCANCEL, "Attention!",
                     "Among selected certificates exist already added to MIVO certificate storage. Continue?");
    Command(kAddAll);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
    // A reconnection forgets the file.
    dialog.OnConnectionEvent(1);
    EXPECT_TRUE(dialog.FileCertificates().empty());
    EXPECT_EQ(WindowText(Item(kPath)), "");
    EXPECT_TRUE(EnabledChildren().empty());
}

TEST(CertStoreProvider, NativeBuildIsNotWine)
{
    EXPECT_FALSE(RunsUnderWine());
}
} // namespace
