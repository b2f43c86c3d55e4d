// The template catalog against the real server: template_server_test.sh
// starts hestor with the firms ALPHA and BETA in the port's firm list and
// runs this with TEMPLATE_SERVER_PHASE=firms; elsewhere it is skipped. The
// catalog reads the firms, adds TPLNEW through its empty row and removes
// ALPHA after the question; the script then reads the port's list.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinServerSupport.h"
#include "common/tests/ServerPhaseTest.h"

#include "ServerTestSupport.h"
#include "velcore/plugin/RequestCounter.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace korrin_test;
using namespace template_test;
using server_test::Env;

namespace
{
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class CatalogTemplateServer : public ServerPhaseTest<KorrinModelTest>
{
protected:
    CatalogTemplateServer() : ServerPhaseTest("TEMPLATE_SERVER_PHASE", "template_server_test.sh") {}

    void AfterLogOn() override
    {
        RegisterWindowClasses();
        host = CreateHost(800);
        ASSERT_NE(plugin.InitAs(ServerLaunch(51, host)), nullptr);
        plugin.OnConnect();
        win32ui::ClearMessageBoxLog();
    }

    void BeforeLogOff() override
    {
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        if (host)
            DestroyWindow(host);
    }

    ServerMivo plugin;
    HWND host = nullptr;
    FirmCatalog* catalog = nullptr;
};
} // namespace

TEST_F(CatalogTemplateServer, FirmsAreReadAddedAndRemoved)
{
    catalog = new FirmCatalog(plugin.GetPluginGlobalInfo());
    plugin.AddCatalog(catalog);
    ASSERT_TRUE(ShowInHost(*catalog, host));

    ASSERT_TRUE(catalog->Requery(catalog->GetObjectsMap()));
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"ALPHA", "BETA"}));

    // A new firm through the empty row: the reply is applied once.
    catalog->OnRowAdd();
    const Mivo::CInfoFirm typed = Firm(-1, "TPLNEW");
    ASSERT_NO_THROW(catalog->DlgOnSave(&typed, true));
    EXPECT_TRUE(catalog->LastSendResult());
    EXPECT_EQ(Sorted(catalog->Shown()), (std::vector<std::string>{"ALPHA", "BETA", "TPLNEW"}));

    // ALPHA after the question.
    int alpha = -1;
    for (int row = GetNFixedRows(catalog->List()); row < GetNRows(catalog->List()); ++row)
        if (const auto* firm = reinterpret_cast<const Mivo::CInfoFirm*>(GetUserDataByCurrentRow(catalog->List(), row));
            firm && firm->FirmName == "ALPHA")
            alpha = row;
    ASSERT_NE(alpha, -1);
    win32ui::testing::ExpectMessageBox(IDYES, "Attention!", "Do you really want to remove ALPHA?");
    catalog->OnRowDelete(alpha);
    EXPECT_EQ(Sorted(catalog->Shown()), (std::vector<std::string>{"BETA", "TPLNEW"}));
    EXPECT_TRUE(win32ui::MessageBoxLog().size() == 1) << "no error box";

    // The server's list now: read again, in its order.
    ASSERT_TRUE(catalog->Requery(catalog->GetObjectsMap()));
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"BETA", "TPLNEW"}));
}
