// What the back-office tests against the real server share: the plug-in
// whose module the server admits, and the start as hestor does it.
#pragma once

#include "KorrinTestSupport.h"

#include "velcore/plugin/RequestCounter.h"

#include <win32ui/Resources.h>
#include <win32ui/testing/TestKit.h>

#include <filesystem>
#include <string>

namespace korrin_test
{
// The plug-in with the client core's library as its module: the server
// admits a module of its own build, and the plug-in's texts are the test
// program's either way.
class ServerMivo : public TestMivo
{
public:
    ServerMivo() { m_instance = win32ui::ModuleOf(reinterpret_cast<const void*>(&GetUniqueRequestNumber)); }
    // Once the server has admitted the plug-in: its dialogs' templates are
    // the test program's, as its texts are.
    void UseTestResources() { m_instance = TestModule(); }
};

// The plug-in library's folder in the build tree. Defined in
// KorrinServerSupport.cpp, compiled into each test program that includes
// this header: the sources that include it name no folder of the clone, so
// they compile the same in every clone and the compiler cache finds them.
std::string KorrinLibraryFolder();

// The start as the program "hestor" makes it with the plug-in's own folder
// (the library's), talking to the server. Without the settings editor
// beside the library the dealer-library module refuses its version: that
// box is expected here.
inline TestMivo::Launch ServerLaunch(int programHandle, HWND window = nullptr)
{
    const std::string folder = KorrinLibraryFolder();
    if (!std::filesystem::exists(std::filesystem::path(folder) / "libscrivelin.so"))
    {
        // In the thread's language: its words are checked in English.
        if (LANGIDFROMLCID(GetThreadLocale()) == 1033)
            win32ui::testing::ExpectMessageBox(IDOK, "Error", "Limits Calculation Library is disabled");
        else
            win32ui::testing::ExpectMessageBox(IDOK);
    }
    TestMivo::Launch launch;
    launch.programHandle = programHandle;
    launch.window = window;
    launch.exeName = "hestor";
    launch.folder = folder;
    launch.offline = false;
    return launch;
}
} // namespace korrin_test
