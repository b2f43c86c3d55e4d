// The plug-in started offline with a test folder of its own for its module
// folder, where the settings editor's tests put the editor beside it; the
// plug-in is the one the services answer for while the test runs.
#pragma once

#include "tests/KorrinTestSupport.h"

#include <filesystem>
#include <string>

namespace korrin_test
{
class PluginFolderTest : public KorrinFolderTest
{
protected:
    explicit PluginFolderTest(const std::string& stem) : KorrinFolderTest(stem) {}

    void SetUp() override
    {
        KorrinFolderTest::SetUp();
        std::filesystem::create_directories(m_folder);
        SetThePlugin(&m_plugin);
        m_plugin.StartOffline();
        m_plugin.SetModulePaths(m_folder.string(), "");
    }

    void TearDown() override
    {
        SetThePlugin(nullptr);
        KorrinFolderTest::TearDown();
    }

    TestMivo m_plugin;
};
} // namespace korrin_test
