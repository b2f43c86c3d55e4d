// The plug-in against the real server: startup_server_test.sh starts hestor
// on a database of the throwaway cluster with the facts in the environment
// and runs these once per phase; elsewhere they are skipped.
//   KORRIN_SERVER_PHASE=open     the administrator, a sub-broker, may log on
//   KORRIN_SERVER_PHASE=no117    his role rows lost right 117
//   KORRIN_SERVER_PHASE=banned   his allowed addresses exclude 127.0.0.1
#include "tests/KorrinTestSupport.h"
#include "common/tests/ServerPhaseTest.h"

#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/rights/MyRolePerms.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

using namespace korrin_test;
using server_test::Env;

namespace
{
constexpr int NOTIFY_UNLOAD = 9;

using InitEntry = void* (*)(_CLIENT2PL_FUNC*, const _PL2CLIENT_FUNC*, _MODULE*, CZntPluginNameInfo*);

class KorrinServer : public ServerPhaseTest<KorrinModelTest>
{
protected:
    KorrinServer() : ServerPhaseTest("KORRIN_SERVER_PHASE", "startup_server_test.sh") {}

    void AfterLogOn() override
    {
        PushedAlerts::Install();
        m_library = dlopen(KORRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_init = reinterpret_cast<InitEntry>(dlsym(m_library, "PLUGIN_Init"));
        ASSERT_NE(m_init, nullptr);
    }

    void BeforeLogOff() override
    {
        PushedAlerts::Uninstall();
        if (m_library != nullptr)
            dlclose(m_library);
    }

    // PLUGIN_Init of the library as the program calls it: the library sits
    // in the program folder beside the program.
    void* Start()
    {
        const std::string folder = std::filesystem::path(KORRIN_LIBRARY).parent_path().string();
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        module.programHandle = 31;
        std::snprintf(module.exeName, sizeof module.exeName, "%s", "hestor");
        std::snprintf(module.paths[0], sizeof module.paths[0], "%s", folder.c_str());
        std::snprintf(module.paths[1], sizeof module.paths[1], "%s", Env("KORRIN_TARVEL_INI").c_str());
        m_names.SetInternalDBName("MIVO");
        return m_init(&m_table, &program, &module, &m_names);
    }

    static bool EditorEnabled(void* handle) { return Plugin(handle)->IsCommandEnabled(40066); }
    static CPluginMivo* Plugin(void* handle) { return static_cast<CPluginMivo*>(static_cast<CPluginZNT*>(handle)); }

    void* m_library = nullptr;
    InitEntry m_init = nullptr;
    _CLIENT2PL_FUNC m_table{};
    CZntPluginNameInfo m_names;
};
} // namespace

TEST_F(KorrinServer, StartOptionsAndSubbrokerCodes)
{
    if (Env("KORRIN_SERVER_PHASE") != "open")
        GTEST_SKIP() << "the open phase";
    // The settings editor is not beside the library in every build; without
    // it the dealer-library module refuses its version.
    const bool editor =
        std::filesystem::exists(std::filesystem::path(KORRIN_LIBRARY).parent_path() / "libscrivelin.so");
    if (!editor)
        win32ui::testing::ExpectMessageBox(IDOK, "Error",
                                           "Limits Calculation Library is disabled because its version is not correct");
    void* handle = Start();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(EditorEnabled(handle), editor);
    EXPECT_EQ(m_names.GetViewName(1033), "MIVO Server");
    EXPECT_FALSE(WasNoticed(NOTIFY_UNLOAD));
    CPluginMivo* plugin = Plugin(handle);
    EXPECT_EQ(m_table.CheckDataBase(handle), 1);
    // The editor command follows the dealer-library module's answer.
    EXPECT_TRUE(MyRolePerms::Instance().IsInitialized());

    plugin->GetOptions();
    EXPECT_EQ(plugin->GetPageSize(), 250);
    EXPECT_EQ(plugin->GetClientCodeDelimiter(), '_');
    char title[64] = {};
    EXPECT_EQ(m_table.GetMivoOptiopnsTitle(handle, title, sizeof title), 1);
    EXPECT_STREQ(title, "Korrin test");

    // The options named the sub-broker; the sub-broker request went out and
    // its answer comes back as a pushed alert, which the program hands on.
    ASSERT_TRUE(MyRolePerms::Instance().IsSubbroker());
    std::vector<std::string> pushed = PushedAlerts::TakeReplyOf("CommandOnTable");
    ASSERT_FALSE(pushed.empty());
    bool subbrokerReply = false;
    for (std::string& alert : pushed)
    {
        CAlert header(alert.data(), static_cast<unsigned>(alert.size()));
        std::string target;
        std::string function;
        int number = 0;
        int errorFlag = 0;
        header >> target >> function >> number >> errorFlag;
        const long taken = m_table.AlertRecieved(handle, alert.data(), static_cast<int>(alert.size()));
        if (function == "CommandOnTable")
        {
            subbrokerReply = true;
            EXPECT_EQ(errorFlag, 0);
            EXPECT_EQ(taken, 1) << "the sub-broker reply is the plug-in's";
        }
    }
    EXPECT_TRUE(subbrokerReply);
    const std::pair<const char*, bool> codes[] = {{"PRE/1", true},   {"PRE_X", true},    {"PRED/1", false},
                                                  {"ABC/050", true}, {"ABC/101", false}, {"ABC_050", false},
                                                  {"ONE1", true},    {"TWO2", false}};
    for (const auto& [code, allowed] : codes)
        EXPECT_EQ(plugin->IsClientCodeAllowed(code), allowed) << code;

    const int self = std::atoi(Env("KORRIN_ADMIN_ID").c_str());
    // The seeded first administrator holds the administrators' role; a user
    // who does not exist holds none.
    EXPECT_TRUE(plugin->CheckAdminAccess(self));
    EXPECT_FALSE(plugin->CheckAdminAccess(self + 100000));
    EXPECT_FALSE(plugin->CheckAdminAccess(-1));
}

namespace
{
UINT ItemState(HMENU menu, const std::string& text, bool& found)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        char buffer[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
        if (text == buffer)
        {
            found = true;
            return GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED);
        }
        if (HMENU sub = GetSubMenu(menu, i))
        {
            const UINT state = ItemState(sub, text, found);
            if (found)
                return state;
        }
    }
    return 0;
}
} // namespace

TEST_F(KorrinServer, MergedMenuFollowsTheRoleRows)
{
    if (Env("KORRIN_SERVER_PHASE") != "no117")
        GTEST_SKIP() << "the phase without right 117";
    if (!std::filesystem::exists(std::filesystem::path(KORRIN_LIBRARY).parent_path() / "libscrivelin.so"))
        win32ui::testing::ExpectMessageBox(IDOK, "Error", "Limits Calculation Library is disabled");
    void* handle = Start();
    ASSERT_NE(handle, nullptr);
    m_table.EventNotify(handle, EVENT_NOTIFY_CONNECT, 0, 0, 0);
    HMENU bar = CreateMenu();
    char title[64] = {};
    EXPECT_EQ(m_table.CreateMenu(handle, bar, title, sizeof title), 1);
    EXPECT_STREQ(title, "MIVO server");
    struct Item
    {
        const char* text;
        UINT state;
    };
    const Item items[] = {
        {"Users", 0u}, {"Report on transactions...", MF_GRAYED | MF_DISABLED}, {"Statistics on transactions...", 0u}};
    for (const Item& item : items)
    {
        bool found = false;
        EXPECT_EQ(ItemState(bar, item.text, found), item.state) << item.text;
        EXPECT_TRUE(found) << item.text;
    }
    DestroyMenu(bar);
}

TEST_F(KorrinServer, BannedAddressIsRefused)
{
    if (Env("KORRIN_SERVER_PHASE") != "banned")
        GTEST_SKIP() << "the banned phase";
    try
    {
        Start();
        FAIL() << "the plug-in was admitted";
    }
    catch (const Library::Utils::CBannedIpAddressExeption& error)
    {
        EXPECT_STREQ(error.what(), "Access to MivoAdministrator from 127.0.0.1 is prohibited");
    }
    EXPECT_TRUE(WasNoticed(NOTIFY_UNLOAD));
}
