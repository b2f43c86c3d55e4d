// The editing window under the presenter, opened on the recording host's
// library W1 as the chooser opens it; the test runs its steps while the
// window is modal. After each test the window, its load-errors box and the
// languages are reset.
#pragma once

#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "resources/Texts.h"
#include "shell/EditorWindow.h"
#include "shell/HostCallbacks.h"
#include "shell/HostServices.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{

class EditorWindowPresenterTest : public qtpresenter::testing::PresenterTest
{
protected:
    void TearDown() override
    {
        DestroyEditorWindow();
        delete ErrorsOnLoadingWindow();
        vcl::SetTextLanguage(1049);
        vcl::ResetFormatSettings();
        SetBuildLanguage(kRussian);
        PresenterTest::TearDown();
    }

    // The host's callbacks registered, the editing window made with W1 in
    // its library box, and W1 fetched for editing (its path and hold as the
    // chooser has them). Null, with the failure recorded, when a step failed.
    static TformDealerEditor* OpenW1(RecordingHost& host, AnsiString& path, bool& held)
    {
        host.RegisterAll();
        int rights = 0;
        if (!ResolveHostCallbacks(rights))
        {
            ADD_FAILURE() << "the host's callbacks did not resolve";
            return nullptr;
        }
        auto* window = dynamic_cast<TformDealerEditor*>(CreateEditorWindow(vcl::Application));
        if (window == nullptr)
        {
            ADD_FAILURE() << "no editing window was made";
            return nullptr;
        }
        window->cBoxLibrary->Items().Add("W1");
        FetchDealerLibFile("W1", path, held, false);
        return window;
    }
};

} // namespace scrivel::testing
