// What the back-office tests share: a program table that records the
// program's services as they are called, and the plug-in object with the
// few seams the tests need.
#pragma once

#include "plugin/PluginMivo.h"

#include "CatalogListSupport.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/DlgFind.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"
#include "PushedAlertsSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/Resources.h>
#include <win32ui/testing/TestFiles.h>
#include <win32ui/testing/TestKit.h>

#include "parlink/parlink.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace korrin_test
{

// A folder of the running test's own: ctest runs the tests of one program
// side by side, and one test's clean-up must not take another's files.
inline std::filesystem::path TestFolder(const std::string& stem)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           (stem + "_" + (test != nullptr ? std::string(test->name()) : std::string()) + "_" +
            std::to_string(getpid()));
}
struct Notice
{
    std::uintptr_t handle;
    int code;
    std::uintptr_t a;
    std::uintptr_t b;
};

inline std::vector<Notice>& Notices()
{
    static std::vector<Notice> notices;
    return notices;
}

inline bool WasNoticed(int code)
{
    for (const Notice& notice : Notices())
        if (notice.code == code)
            return true;
    return false;
}

inline _PL2CLIENT_FUNC RecordingProgram()
{
    _PL2CLIENT_FUNC program{};
    program.CLIENT_Notify = [](std::uintptr_t h, int code, std::uintptr_t a, std::uintptr_t b, std::uintptr_t) {
        Notices().push_back({h, code, a, b});
    };
    program.CLIENT_GetNewMenuID = []
    {
        static int next = 41000;
        return next++;
    };
    return program;
}

inline HINSTANCE TestModule()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&TestModule));
}

using pushed_test::PushedAlerts;

// The plug-in object as the library makes it, with the program's version
// and the plug-in's own version fixed by the test.
class TestMivo : public CPluginMivo
{
public:
    TestMivo() : CPluginMivo(TestModule()) {}

    bool OnInit(CAlert* reply) override
    {
        if (!exeVersion.empty())
            m_exeVersion = exeVersion;
        if (!moduleVersion.empty())
            m_moduleVersion = moduleVersion;
        return CPluginMivo::OnInit(reply);
    }

    std::string OptionsTitle() const { return m_optionsTitle; }
    void Deny(int command) { m_disabledCommands.insert(command); }
    void SetFocusWindow(HWND window) { m_errorOwner = window; }
    // What the program hands the plug-in when it starts it: its handle,
    // the window both main windows are (none: no window), its file name,
    // the plug-in's folder and settings file, the database names (kept by
    // the caller); offline skips the exchange with the server.
    struct Launch
    {
        int programHandle = 12;
        HWND window = nullptr;
        const char* exeName = nullptr;
        std::string folder;
        std::string settingsFile;
        CZntPluginNameInfo* names = nullptr;
        bool offline = true;
    };
    // Init as the program makes it; answers the plug-in's handle.
    void* InitAs(const Launch& launch)
    {
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        module.programHandle = static_cast<std::uintptr_t>(launch.programHandle);
        module.firstWindow = launch.window;
        module.secondWindow = launch.window;
        if (launch.exeName != nullptr)
            std::snprintf(module.exeName, sizeof module.exeName, "%s", launch.exeName);
        std::snprintf(module.paths[0], sizeof module.paths[0], "%s", launch.folder.c_str());
        std::snprintf(module.paths[1], sizeof module.paths[1], "%s", launch.settingsFile.c_str());
        return Init(&out, &program, &module, launch.names, launch.offline);
    }
    // InitAs, then the connection notice.
    void StartAs(const Launch& launch)
    {
        InitAs(launch);
        OnConnect();
    }
    // Init as the program makes it on the main database "MIVO", then the
    // connection notice (the exchange itself is the connection library's).
    void StartWithDatabase()
    {
        CZntPluginNameInfo names;
        names.SetInternalDBName("MIVO");
        Launch launch;
        launch.names = &names;
        StartAs(launch);
    }
    // Init as the program makes it, without the exchange with the server.
    void StartOffline(const std::string& settingsFile = {})
    {
        Launch launch;
        launch.settingsFile = settingsFile;
        StartAs(launch);
    }
    const std::set<int>& Denied() const { return m_disabledCommands; }
    CGlobalInfo* Info() { return m_globalInfo.get(); }
    // How many catalogs of the plug-in's list are of that catalog type.
    int CountOfType(int type)
    {
        return catalog_list::CountOfType(m_catalogs, type);
    }
    void SetModulePaths(const std::string& folder, const std::string& settings)
    {
        std::snprintf(m_module->paths[0], sizeof m_module->paths[0], "%s", folder.c_str());
        std::snprintf(m_module->paths[1], sizeof m_module->paths[1], "%s", settings.c_str());
    }

    std::string exeVersion;
    std::string moduleVersion;
};

// One reply as the server sends it.
inline std::string Reply(const std::string& target, const std::string& function, std::int32_t number, int errorFlag,
                         const CAlert& body)
{
    CAlert reply;
    reply << target << function << number << errorFlag << body;
    return std::string(reply.get_data(), reply.get_size());
}

// The peer's answer to the database check the plug-in sends when it
// starts: the state the test gives (0 or 1), then the base found.
inline auto CheckBaseAnswer(int state)
{
    return [state](const std::string& target, std::int32_t number, CAlert&)
    {
        CAlert body;
        body << state << std::string() << 1 << std::string();
        return Reply(target, "CheckBase", number, 0, body);
    };
}

class KorrinModelTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Notices().clear();
        win32ui::ClearMessageBoxLog();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    }
};

// A model test with a folder of its own for the settings files it writes,
// removed afterwards.
class KorrinFolderTest : public KorrinModelTest
{
protected:
    explicit KorrinFolderTest(const std::string& stem) : m_folder(TestFolder(stem)) {}

    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        KorrinModelTest::TearDown();
    }

    // Writes the bytes as the file of that name in the folder; answers its
    // path.
    std::string WriteInFolder(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = m_folder / name;
        win32ui::testing::WriteFileBytes(path, bytes);
        return path.string();
    }
    // Writes "Tarvel.ini" with the text into the folder; answers its path.
    std::string Settings(const std::string& text) const { return WriteInFolder("Tarvel.ini", text); }

    std::filesystem::path m_folder;
};
// A find dialog another test left behind speaks for a plug-in that is gone:
// a test that makes catalogs which tell it of connection events drops it.
inline void DropStaleFindDialog()
{
    if (std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance())
    {
        if (find->GetHwnd() != nullptr && IsWindow(find->GetHwnd()))
            DestroyWindow(find->GetHwnd());
        find.reset();
    }
}

} // namespace korrin_test
