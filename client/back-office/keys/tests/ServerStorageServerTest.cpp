// The server's certificate store against the real server and the server
// tests' stand-in certificate provider: winless_server_test.sh names the
// provider and a store holding Alice's certificate, writes Bob's
// certificate and a file that is no certificate, and runs this with
// WINLESS_SERVER_PHASE=full; elsewhere it is skipped. The script then finds
// Alice alone in the store file.
#include "tests/PanelServerSupport.h"

#include "keys/CatalogServerStorage.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace korrin_test;
using server_test::Env;

namespace
{
// The storage dialog as far as its catalog goes: a plain file added makes
// it read the list again.
class StorageDialog : public korrin::IServerStorageDialog
{
public:
    void UpdateData(int kind, const CInfoCryptoKey* certificate) override
    {
        kinds.push_back(kind);
        if (kind == UPDATE_ADDED && certificate == nullptr && catalog != nullptr)
            refreshed = catalog->Refresh();
    }
    HWND GetStorageWindow() override { return window; }

    CCatalogServerStorage* catalog = nullptr;
    HWND window = nullptr;
    std::vector<int> kinds;
    bool refreshed = false;
};

class ServerStorageServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("WINLESS_SERVER_PHASE", "winless_server_test.sh"))
            return;
        // The server learns its certificate provider's type and store from
        // the options the client program asks for at start; without them it
        // lists no store at all.
        plugin.GetOptions();
        dialog.window = host;
        catalog = std::make_unique<CCatalogServerStorage>(plugin.GetPluginGlobalInfo(), &dialog);
        dialog.catalog = catalog.get();
        plugin.AddCatalog(catalog.get());
        PushedAlerts::Install();
    }
    void TearDown() override
    {
        PushedAlerts::Uninstall();
        if (catalog)
            plugin.RemoveCatalog(catalog.get());
        catalog.reset();
        PanelServerTest::TearDown();
    }
    // The pushed replies until one of the function came, handed to the
    // plug-in as the program hands them.
    bool Deliver(const std::string& function) { return PushedAlerts::Delivered(plugin, function); }
    std::set<std::string> Subjects() const
    {
        std::set<std::string> subjects;
        for (const CInfoCryptoKey& certificate : catalog->GetCertificates())
            subjects.insert(certificate.m_subject);
        return subjects;
    }

    StorageDialog dialog;
    std::unique_ptr<CCatalogServerStorage> catalog;
};

TEST_F(ServerStorageServer, AnAddedFileIsListedADeletedOneGoesAndARefusedAddIsShown)
{
    if (Stopped() || phase != "full")
        GTEST_SKIP() << "the full administrator's phase";
    ASSERT_TRUE(catalog->Refresh());
    ASSERT_TRUE(Deliver("GetTable"));
    EXPECT_EQ(Subjects(), (std::set<std::string>{"CN=Alice"}));
    EXPECT_EQ(dialog.kinds, (std::vector<int>{0}));

    // A plain file: the dialog reads the list again and finds Bob there.
    ASSERT_TRUE(catalog->AddCertificate(Env("WINLESS_BOB_CERT"), nullptr));
    ASSERT_TRUE(Deliver("CommandOnTable"));
    EXPECT_EQ(dialog.kinds, (std::vector<int>{0, 1}));
    ASSERT_TRUE(dialog.refreshed);
    ASSERT_TRUE(Deliver("GetTable"));
    EXPECT_EQ(Subjects(), (std::set<std::string>{"CN=Alice", "CN=Bob"}));

    const auto bob = std::find_if(catalog->GetCertificates().begin(), catalog->GetCertificates().end(),
                                  [](const CInfoCryptoKey& c) { return c.m_subject == "CN=Bob"; });
    ASSERT_NE(bob, catalog->GetCertificates().end());
    const CInfoCryptoKey deleted = *bob;
    EXPECT_FALSE(deleted.m_hashSum.empty());
    ASSERT_TRUE(catalog->DeleteCertificate(&deleted));
    ASSERT_TRUE(Deliver("CommandOnTable"));
    EXPECT_EQ(dialog.kinds, (std::vector<int>{0, 1, 0, 2}));
    ASSERT_TRUE(catalog->Refresh());
    ASSERT_TRUE(Deliver("GetTable"));
    EXPECT_EQ(Subjects(), (std::set<std::string>{"CN=Alice"}));

    // No certificate selected: nothing goes out.
    EXPECT_FALSE(catalog->DeleteCertificate(nullptr));

    // A file that is no certificate: the store refuses it, an error box
    // says so, and the dialog is not told of an added certificate.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Error of adding action!");
    ASSERT_TRUE(catalog->AddCertificate(Env("WINLESS_NOT_A_CERT"), nullptr));
    ASSERT_TRUE(Deliver("CommandOnTable"));
    EXPECT_EQ(dialog.kinds.size(), 5u) << "a refusal is not told to the dialog";
    const std::vector<win32ui::MessageBoxRecord> boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error of adding action!");
    ASSERT_TRUE(catalog->Refresh());
    ASSERT_TRUE(Deliver("GetTable"));
    EXPECT_EQ(Subjects(), (std::set<std::string>{"CN=Alice"}));
}
} // namespace
