// The plug-in object against the real server: plugin_server_test.sh starts
// hestor with the main and the audit module on a database of the throwaway
// cluster, gives the first administrator the log's right and runs this test
// in the background; between its stages the script takes the right away
// and gives it back, the test waiting for it. The action-definition reads
// are counted in the server's log. Elsewhere the test is skipped.
#include "AuditorServerSupport.h"

#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/CInfoAuditLogFilter.h"

#include "ServerTestSupport.h"

#include "Program.h"
#include "Settings.h"

#include <win32ui/Resources.h>

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

using namespace auditor_test;
using pushed_test::PushedAlerts;
using server_test::Env;

namespace
{
constexpr const char* REFUSAL = "sufficient permission to perform this operation";

// The action-definition reads the audit module has logged so far; the log
// line of a read may land a moment after its reply, so the count is read
// again until it reaches what is expected or enough looks have passed.
int DefinitionReadsAtServer(int expected = 0)
{
    auto count = []
    {
        std::ifstream log(Env("AUDITOR_HESTOR_LOG"));
        int reads = 0;
        for (std::string line; std::getline(log, line);)
            if (line.find("GetTable MAUDIT:AUDIT_ACTION_DEFINITIONS_2") != std::string::npos)
                ++reads;
        return reads;
    };
    int reads = count();
    for (int look = 0; reads < expected && look < 500; ++look)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reads = count();
    }
    return reads;
}

int LocaleOf(const _CATALOG_FILTER& filter)
{
    CAlert params(filter.params.get_data(), filter.params.get_size());
    int locale = 0;
    params >> locale;
    return locale;
}

class AuditorServer : public AuditorServerTest
{
protected:
    AuditorServer() : AuditorServerTest("AUDITOR_SERVER_PHASE", "plugin_server_test.sh") {}

    // The program's folder: the library, and a program file of this build
    // (the server admits a plug-in beside a program of its own version; the
    // server's program stands in for the client's).
    std::string ProgramFolder() const
    {
        const std::filesystem::path folder = m_folder / "program";
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink(AUDITOR_LIBRARY, folder / "libauditor.so");
        std::filesystem::create_symlink(std::filesystem::path(AUDITOR_LIBRARY).parent_path() / "hestor",
                                        folder / "tarvel");
        return folder.string();
    }
};

// The audit popup of the program's menu bar, or null.
HMENU AuditPopup(HWND frame)
{
    HMENU bar = GetMenu(frame);
    for (int i = 0; bar != nullptr && i < GetMenuItemCount(bar); ++i)
    {
        char text[128] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == "&Audit")
            return GetSubMenu(bar, i);
    }
    return nullptr;
}

bool Greyed(HMENU popup, int position)
{
    return (GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) != 0;
}
} // namespace

TEST_F(AuditorServer, RightsDefinitionsAndRefusals)
{
    auto plugin = std::make_unique<TestAuditor>(module);
    CZntPluginNameInfo names;
    names.SetInternalDBName("MIVO_AUDIT");
    ASSERT_NE(plugin->InitAs(&names, false), nullptr) << "the audit module's Init";
    plugin->OnConnect();
    EXPECT_EQ(plugin->GetDataBaseName(), "MIVO_AUDIT");

    // The menu as the program merges it, with the log's right.
    MyRolePerms& rights = MyRolePerms::Instance();
    rights.RequestServer();
    ASSERT_TRUE(rights.CanRead(Maudit::PERMISSION_LOG));
    HMENU popup = CreatePopupMenu();
    char title[64] = {};
    plugin->CreateMenu(popup, title, sizeof title);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    auto greyed = [&]
    {
        plugin->UpdateMenuStates(popup);
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        GetMenuItemInfoA(popup, 0, TRUE, &info);
        return (info.fState & MF_GRAYED) != 0;
    };
    EXPECT_EQ(plugin->PluginRun(), 1);
    EXPECT_FALSE(greyed());

    // The definitions: the first lookup reads them, waiting, in the
    // language of the first construction; the second reads nothing.
    const int before = DefinitionReadsAtServer();
    Maudit::CCatalogActionDef* definitions = plugin->GetActionDefCatalog();
    EXPECT_EQ(LocaleOf(Maudit::CCatalogActionDef::LanguageFilter()), 1033);
    Maudit::CInfoAuditActionDef found;
    ASSERT_TRUE(definitions->GetObjectById(1, found));
    EXPECT_TRUE(definitions->IsDataLoaded());
    EXPECT_EQ(found.Description, Env("AUDITOR_DEF1_EN")) << "the English text of definition 1";
    EXPECT_EQ(DefinitionReadsAtServer(before + 1), before + 1);
    ASSERT_TRUE(definitions->GetObjectById(1, found));
    Maudit::CInfoAuditActionDef none;
    EXPECT_FALSE(definitions->GetObjectById(-77, none));
    EXPECT_EQ(DefinitionReadsAtServer(before + 1), before + 1);

    // The count of a window of the plug-in reaches that window.
    auto* window = new StandInLogWindow;
    plugin->AddCatalog(window);
    // The seeded log-on events of January 2024.
    Maudit::CInfoAuditLogFilter filter(Maudit::English);
    ASSERT_TRUE(filter.BeginTime.FromString("2024.01.01 00:00:00", "%hu.%hu.%hu %hu:%hu:%hu"));
    ASSERT_TRUE(filter.EndTime.FromString("2024.01.31 00:00:00", "%hu.%hu.%hu %hu:%hu:%hu"));
    filter.Actions = {1};
    int number =
        plugin->Info()->QueryLogRows(window->Sender(), filter, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);
    ASSERT_GT(number, 0);
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, number));
    EXPECT_EQ(window->counts, 1);
    EXPECT_EQ(window->lastTotal, std::atoi(Env("AUDITOR_LOG_ROWS").c_str()));

    ASSERT_TRUE(Stage("AUDITOR_READY1", "AUDITOR_GO1")) << "the script never took the right away";

    // Without the right: the command stays as it was until a neighbour's
    // rights object arrives, then it is greyed.
    rights.RequestServer();
    ASSERT_FALSE(rights.CanRead(Maudit::PERMISSION_LOG));
    EXPECT_FALSE(greyed());
    void* pushed = &rights;
    plugin->GetInternalData(Maudit::INTERNAL_RIGHTS, &pushed);
    EXPECT_TRUE(greyed());

    // The server refuses the count; the refusal is shown and the window
    // hears of it.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", REFUSAL);
    number = plugin->Info()->QueryLogRows(window->Sender(), filter, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, number));
    EXPECT_EQ(window->failures, 1);
    EXPECT_EQ(window->counts, 1);
    EXPECT_EQ(plugin->FindRegisteredAlert(number), nullptr);

    // A failed load leaves the catalog unloaded: every lookup asks again,
    // and each is refused.
    definitions->Clear();
    for (int lookup = 0; lookup < 2; ++lookup)
    {
        win32ui::ClearMessageBoxLog();
        win32ui::testing::ExpectMessageBox(IDOK, "Error", REFUSAL);
        EXPECT_FALSE(definitions->GetObjectById(1, found)) << lookup;
        EXPECT_FALSE(definitions->IsDataLoaded()) << lookup;
        EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u) << "lookup " << lookup << " asked the server once";
    }

    ASSERT_TRUE(Stage("AUDITOR_READY2", "AUDITOR_GO2")) << "the script never gave the right back";

    // The right back: a neighbour's rights object enables the command, and
    // the next lookup reads the definitions again.
    rights.RequestServer();
    ASSERT_TRUE(rights.CanRead(Maudit::PERMISSION_LOG));
    EXPECT_TRUE(greyed()) << "not before the neighbour's rights arrive";
    plugin->GetInternalData(Maudit::INTERNAL_RIGHTS, &pushed);
    EXPECT_FALSE(greyed());
    ASSERT_TRUE(definitions->GetObjectById(1, found));
    EXPECT_EQ(DefinitionReadsAtServer(before + 2), before + 2);
    DestroyMenu(popup);
    plugin.reset();
}

// The host program loads the library from its folder, starts it (the
// program hands no name record, so the plug-in speaks to the main module)
// and merges its menu under the plug-in's title.
TEST_F(AuditorServer, HostProgramMergesTheMenu)
{
    const std::string folder = ProgramFolder();
    tarvel::Settings settings;
    settings.address = "127.0.0.1";
    tarvel::Program program(settings);
    ASSERT_TRUE(program.CreateFrame());
    ASSERT_TRUE(program.LoadPlugin(folder, "auditor")) << "the plug-in started";
    program.OnConnection(true);
    win32ui::testing::PumpMessages();

    HMENU bar = GetMenu(program.Frame());
    ASSERT_NE(bar, nullptr);
    HMENU audit = nullptr;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
    {
        char text[128] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == "&Audit")
            audit = GetSubMenu(bar, i);
    }
    ASSERT_NE(audit, nullptr) << "menu 1009 is on the main menu";
    ASSERT_EQ(GetMenuItemCount(audit), 1);
    char item[64] = {};
    GetMenuStringA(audit, 0, item, sizeof item, MF_BYPOSITION);
    EXPECT_STREQ(item, "Log");
    EXPECT_GE(GetMenuItemID(audit, 0), 40000u) << "under a command number of the program's";
    program.CloseTabs();
}

// The program with the audit plug-in alone, no back office beside it to ask
// the server for the rights: Log is greyed until the plug-ins' start has
// read them, then takes the server's word on the log's right (the script
// runs this with AUDITOR_LOG_RIGHT 1, the right given, and 0: the audit
// module admits no log-on without the right, so the script takes it away
// once the plug-in is loaded, before the start); given, Log opens the log
// in a tab of the program.
TEST_F(AuditorServer, AloneInTheProgramLogTakesTheServersRight)
{
    const std::string given = Env("AUDITOR_LOG_RIGHT");
    ASSERT_TRUE(given == "1" || given == "0") << "AUDITOR_LOG_RIGHT: " << given;
    const std::string folder = ProgramFolder();
    tarvel::Settings settings;
    settings.address = "127.0.0.1";
    // As the run's Tarvel.ini has it: the log's requests go to the audit
    // module.
    settings.pluginDatabases["auditor"] = "MIVO_AUDIT";
    tarvel::Program program(settings);
    ASSERT_TRUE(program.CreateFrame());
    ASSERT_TRUE(program.LoadPlugin(folder, "auditor")) << "the plug-in started";
    program.OnConnection(true);
    win32ui::testing::PumpMessages();
    HMENU audit = AuditPopup(program.Frame());
    ASSERT_NE(audit, nullptr);
    ASSERT_EQ(GetMenuItemCount(audit), 1);
    EXPECT_TRUE(Greyed(audit, 0)) << "before the rights were read";
    if (given == "0")
    {
        ASSERT_TRUE(Stage("AUDITOR_READY3", "AUDITOR_GO3")) << "the script never took the right away";
    }

    program.PluginsConnected();
    win32ui::testing::PumpMessages();
    audit = AuditPopup(program.Frame());
    ASSERT_NE(audit, nullptr);
    ASSERT_EQ(GetMenuItemCount(audit), 1);
    EXPECT_EQ(Greyed(audit, 0), given == "0");
    if (given == "1")
    {
        const UINT log = GetMenuItemID(audit, 0);
        SendMessageA(program.Frame(), WM_COMMAND, MAKEWPARAM(log, 0), 0);
        win32ui::testing::PumpMessages();
        EXPECT_EQ(program.TabCount(), 1) << "Log opened the log";
    }
    program.CloseTabs();
}
