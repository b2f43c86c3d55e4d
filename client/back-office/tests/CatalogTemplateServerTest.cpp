// The template catalog against the real server: template_server_test.sh
// starts hestor with the firms ALPHA and BETA in the port's firm list and
// runs this with TEMPLATE_SERVER_PHASE=firms; elsewhere it is skipped. The
// catalog reads the firms, adds TPLNEW through its empty row and removes
// ALPHA after the question; the script then reads the port's list.
#include "CatalogTemplateTestSupport.h"

#include "ServerTestSupport.h"
#include "velcore/RequestCounter.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace korrin_test;
using namespace template_test;
using server_test::Env;

namespace
{
// The plug-in with the client core's library as its module: the server
// admits a module of its own build, and the plug-in's texts are the test
// program's either way.
class ServerMivo : public TestMivo
{
public:
    ServerMivo() { m_instance = win32ui::ModuleOf(reinterpret_cast<const void*>(&GetUniqueRequestNumber)); }
};

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class CatalogTemplateServer : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        if (Env("TEMPLATE_SERVER_PHASE").empty())
            GTEST_SKIP() << "runs under template_server_test.sh";
        RegisterWindowClasses();
        ASSERT_TRUE(server_test::ConnectToServer());
        host = CreateWindowExA(0, "TemplateTestHost", HOST_TITLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                               nullptr, nullptr, TestModule(), nullptr);
        const std::string folder = std::filesystem::path(KORRIN_LIBRARY).parent_path().string();
        // Without the settings editor beside the library the dealer-library
        // module refuses its version.
        if (!std::filesystem::exists(std::filesystem::path(folder) / "libscrivelin.so"))
            win32ui::testing::ExpectMessageBox(IDOK, "Error", "Limits Calculation Library is disabled");
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        module.programHandle = 51;
        module.firstWindow = host;
        module.secondWindow = host;
        std::snprintf(module.exeName, sizeof module.exeName, "%s", "hestor");
        std::snprintf(module.paths[0], sizeof module.paths[0], "%s", folder.c_str());
        ASSERT_NE(plugin.Init(&out, &program, &module, nullptr, false), nullptr);
        plugin.OnConnect();
        win32ui::ClearMessageBoxLog();
    }

    void TearDown() override
    {
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        if (host)
            DestroyWindow(host);
        MA_Destroy();
        KorrinModelTest::TearDown();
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
    _SHOW_CATALOG_PARAMS params;
    params.parent = host;
    params.title = HOST_TITLE;
    ASSERT_TRUE(catalog->ShowWndCatalog(&params, nullptr));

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
