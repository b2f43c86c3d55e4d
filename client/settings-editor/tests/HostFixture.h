// The fixture of tests that reach the host: the dialog fixture's (a clean
// window model and form kit, the Russian build language unless a case
// chooses the other), a recording host (nothing registered yet, ResolveHost
// registers and resolves as an opening of the editor does) and the
// recording main window. Every buffer the host handed out must have come
// back by the end of the test.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "dialogs/DialogFixture.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"

namespace scrivel::testing
{

class HostTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        TRecordingEditorWindow::Install();
        host = std::make_unique<RecordingHost>();
        host->fileFolder = win32ui::testing::TestFolder();
    }
    void TearDown() override
    {
        EXPECT_TRUE(host->AllHandedBack()) << host->Outstanding() << " buffer(s) never came back";
        EXPECT_TRUE(host->BadFrees().empty()) << host->BadFrees().size() << " FreeMemory call(s) of nothing handed out";
        host.reset();
        DestroyEditorWindow();
        DialogTest::TearDown();
    }

    // A fresh host with every callback registered (but the names given)
    // and resolved into the editor's slots; false when they would not open
    // the editor.
    bool ResolveHost(const std::set<std::string>& except = {})
    {
        host.reset();
        host = std::make_unique<RecordingHost>();
        host->fileFolder = win32ui::testing::TestFolder();
        host->RegisterAll(except);
        int rights = 0;
        const bool resolved = ResolveHostCallbacks(rights);
        // What the tests look at is what came after.
        host->calls.clear();
        return resolved;
    }

    std::unique_ptr<RecordingHost> host;
};

} // namespace scrivel::testing
