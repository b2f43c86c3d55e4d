// What the plug-in's tests against the real server share: a script starts
// hestor with the audit module and passes its facts in the environment
// (outside the script the phase is empty and the tests skip); the test logs
// on, catches the replies pushed to it, and loads the plug-in's own library
// as its module, since the audit module admits the version of its own build
// and the menu is the library's.
#pragma once

#include "AuditorTestSupport.h"
#include "PushedAlertsSupport.h"
#include "ServerTestSupport.h"

#include <win32ui/Resources.h>

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <thread>

namespace auditor_test
{

class AuditorServerTest : public AuditorModelTest
{
protected:
    // phase: the script's variable that is set while it runs; script: the
    // script's name, for the skip message.
    AuditorServerTest(const char* phase, const char* script) : m_phase(phase), m_script(script) {}

    // A derived SetUp goes on only when this one neither skipped nor failed.
    void SetUp() override
    {
        AuditorModelTest::SetUp();
        if (server_test::Env(m_phase).empty())
            GTEST_SKIP() << "runs under " << m_script;
        ASSERT_TRUE(server_test::ConnectToServer());
        pushed_test::PushedAlerts::Install();
        library = dlopen(AUDITOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        module = win32ui::ModuleOf(dlsym(library, "PLUGIN_Init"));
    }
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }
    void TearDown() override
    {
        if (!server_test::Env(m_phase).empty())
        {
            pushed_test::PushedAlerts::Uninstall();
            MA_Destroy();
        }
        if (library != nullptr)
            dlclose(library);
        AuditorModelTest::TearDown();
    }

    void* library = nullptr;
    HINSTANCE module = nullptr;

private:
    const char* m_phase;
    const char* m_script;
};

// Tells the script a stage is done (the file its ready variable names) and
// waits (bounded) for its go (the file of the go variable).
inline bool Stage(const std::string& ready, const std::string& go)
{
    std::ofstream(server_test::Env(ready.c_str())) << "ready\n";
    for (int look = 0; look < 1200; ++look)
    {
        if (std::ifstream(server_test::Env(go.c_str())).good())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace auditor_test
