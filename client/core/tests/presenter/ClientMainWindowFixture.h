// A presenter test with the client program's main window open: the wait
// dialog centres itself on that window's monitor, and the client core finds
// it by its class.
#pragma once

#include "PresenterFixture.h"

namespace qtpresenter::testing
{
class ClientMainWindowTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass("AfxFrameOrView140s", DefWindowProcA, FaceBrush());
        main_ = CreateWindowExA(0, "AfxFrameOrView140s", "Tarvel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 640, 480,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override
    {
        if (IsWindow(main_))
            DestroyWindow(main_);
        PresenterTest::TearDown();
    }

    HWND main_ = nullptr;
};
} // namespace qtpresenter::testing
