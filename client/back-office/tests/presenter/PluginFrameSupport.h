// The plug-in started over a frame of the test's own, under the presenter:
// the test puts its panel or dialog (or its catalog, CatalogPresenterSupport.h)
// in the frame, takes it down before calling this fixture's TearDown, and
// the fixture takes down the frame and then the plug-in.
#pragma once

#include "tests/KorrinTestSupport.h"
#include "PresenterFixture.h"

#include <memory>
#include <string>

namespace korrin_presenter
{
// A frame of the test's own under the presenter and the plug-in (of class
// Plugin) the test starts over it: TearDown takes down the frame, then the
// plug-in.
template <class Plugin>
class FramePresenter : public qtpresenter::testing::PresenterTest
{
protected:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    // The frame, of a class of the face colour, not shown yet.
    HWND MakeFrame(const char* windowClass, const char* title, int width, int height)
    {
        RegisterWindowClass(windowClass, &FrameProc, FaceBrush());
        frame_ = CreateWindowExA(0, windowClass, title, WS_OVERLAPPEDWINDOW, 40, 40, width, height, nullptr, nullptr,
                                 nullptr, nullptr);
        return frame_;
    }

    void ShowFrame()
    {
        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    // The plug-in started over the frame as the program starts it, and made
    // the one the windows find. folder: the plug-in's folder (empty: the
    // program's).
    void StartPlugin(const std::string& folder = {})
    {
        plugin_ = std::make_unique<Plugin>();
        typename Plugin::Launch launch;
        launch.window = frame_;
        launch.folder = folder;
        plugin_->StartAs(launch);
        SetThePlugin(plugin_.get());
    }

    void TearDown() override
    {
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        Pump();
        SetThePlugin(nullptr);
        plugin_.reset();
        PresenterTest::TearDown();
    }

    HWND frame_ = nullptr;
    std::unique_ptr<Plugin> plugin_;
};

class PluginFramePresenter : public FramePresenter<korrin_test::TestMivo>
{
protected:
    // The start of SetUp, after PresenterTest::SetUp: the caller returns at
    // once on a fatal failure. folder: the plug-in's folder (empty: the
    // program's).
    void StartInFrame(const char* windowClass, const char* title, int width, int height, const std::string& folder = {})
    {
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        ASSERT_NE(MakeFrame(windowClass, title, width, height), nullptr);
        StartPlugin(folder);
    }

    // The frame sized so its client area is the window's, then shown.
    void FitFrameTo(HWND window)
    {
        RECT panel{};
        GetWindowRect(window, &panel);
        RECT frame{};
        GetWindowRect(frame_, &frame);
        RECT client{};
        GetClientRect(frame_, &client);
        MoveWindow(frame_, 40, 40, (panel.right - panel.left) + (frame.right - frame.left) - client.right,
                   (panel.bottom - panel.top) + (frame.bottom - frame.top) - client.bottom, TRUE);
        ShowFrame();
    }
};
} // namespace korrin_presenter
