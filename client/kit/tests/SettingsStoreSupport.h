// A per-user settings store of the program's own for a test: an empty
// registry folder of the test's, and an application object named as the
// program's, so that the lists' settings are written and read where the
// program keeps them. All of it goes again with the object.
#pragma once

#include <afxwinappex.h>

#include "win32ui/SystemSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace korrin_test
{
class TestSettingsStore
{
public:
    explicit TestSettingsStore(const std::string& stem) : m_folder(Folder(stem))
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
    // One folder a test and a process, so that runs side by side never share one.
    static std::filesystem::path Folder(const std::string& stem)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::filesystem::temp_directory_path() /
               (stem + "_" + (test != nullptr ? std::string(test->name()) : std::string()) + "_" +
                std::to_string(getpid()));
    }

    std::filesystem::path m_folder;
    CWinAppEx* m_app = nullptr;
};
} // namespace korrin_test
