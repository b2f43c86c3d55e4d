// A per-user settings store of the program's own for a test: an empty
// registry folder of the test's, and an application object named as the
// program's, so that the lists' settings are written and read where the
// program keeps them. All of it goes again with the object.
#pragma once

#include "tests/KorrinTestSupport.h"

#include <afxwinappex.h>

#include "win32ui/SystemSettings.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace korrin_test
{
class TestSettingsStore
{
public:
    explicit TestSettingsStore(const std::string& stem) : m_folder(TestFolder(stem))
    {
        std::filesystem::create_directories(m_folder);
        win32ui::SetRegistryDirectory(m_folder.string());
        m_app = new CWinAppEx();
        m_app->SetRegistryKey("Hestor Test");
        std::free(const_cast<char*>(m_app->m_pszProfileName));
        m_app->m_pszProfileName = strdup("Tarvel");
    }
    ~TestSettingsStore()
    {
        delete m_app;
        win32ui::SetRegistryDirectory("");
        std::filesystem::remove_all(m_folder);
    }
    TestSettingsStore(const TestSettingsStore&) = delete;
    TestSettingsStore& operator=(const TestSettingsStore&) = delete;

private:
    std::filesystem::path m_folder;
    CWinAppEx* m_app = nullptr;
};
} // namespace korrin_test
