// What the dialog tests on the window model share: the plug-in started
// offline as the dialogs' owner, and what they read and do as the person at
// the dialog (a window's text, a field filled in one go).
#pragma once

#include "KorrinTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <string>

namespace korrin_test::dialog_steps
{
inline std::string Text(HWND window)
{
    char buffer[512] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

inline win32ui::testing::Step SetField(int id, std::string text)
{
    return [id, text](HWND modal) { SetDlgItemTextA(modal, id, text.c_str()); };
}

// The plug-in offline, the one the dialogs find, for the test's length.
class OfflinePluginTest : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_plugin.StartOffline();
        SetThePlugin(&m_plugin);
    }
    void TearDown() override
    {
        SetThePlugin(nullptr);
        KorrinModelTest::TearDown();
    }

    TestMivo m_plugin;
};
} // namespace korrin_test::dialog_steps
