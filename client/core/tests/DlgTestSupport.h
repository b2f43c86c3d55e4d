// What the dialog tests share: a plug-in whose module is the test program
// (so its dialog templates are the test program's), its global info, and
// English texts.
#pragma once

#include "PluginTestSupport.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include <windows.h>

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <string>

namespace dlg_test
{

// The test program's templates (Dlg.rc.def).
enum TestTemplate : unsigned long
{
    IDD_BASE = 63700,
    IDD_BARE = 63710,
    IDD_CHILD_NARROW = 63720,
    IDD_CHILD_WIDE = 63725,
    IDD_PICKER = 63730,
    IDD_PICKER_OTHER = 63735,
    IDD_HELPERS = 63740,
};
enum TestControl : int
{
    IDC_OTHER = 63701,
    IDC_TEXT = 63702,
    IDC_NUMBER = 63703,
    IDC_BARE_TEXT = 63711,
    IDC_PICKER_TEXT = 63731,
    IDC_PICKER_ADD = 63732,
    IDC_MULTILINE = 63741,
    IDC_COMBO = 63742,
};

class DialogTest : public plugin_test::PluginModelTest
{
protected:
    // The process-wide find dialog keeps its place in "Tarvel.ini" of the
    // program folder, and the tests running beside take turns with it.
    ProgramFileTurn tarvelIniTurn{"Tarvel.ini"};

    void SetUp() override
    {
        PluginModelTest::SetUp();
        plugin.SetConnected(true);
    }

    std::string Text(HWND window)
    {
        char text[512] = {};
        GetWindowTextA(window, text, sizeof(text));
        return text;
    }

    plugin_test::TestPlugin plugin;
    CGlobalInfo info{&plugin, nullptr};
};

} // namespace dlg_test
