// Presenter tests: the window model's test kit with the presenter started
// on the test thread under Qt's offscreen platform, and screenshots written
// under the build tree for people to look at.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "qtpresenter/Peers.h"
#include "qtpresenter/Presenter.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"

namespace qtpresenter::testing
{

// The folder of the test program's screenshots, in the build tree. Defined in
// Screenshots.cpp, compiled into each presenter test program with its own
// folder: the sources that include this header name no folder of the clone,
// so they compile the same in every clone and the compiler cache finds them.
std::string ScreenshotsFolder();

class PresenterTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // No display: the offscreen platform, as CTest sets it.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Options options;
        options.systemDialogs = false;
        ASSERT_TRUE(Start(options));
    }
    void TearDown() override
    {
        Stop();
        ModelTest::TearDown();
    }

    // A test's window class; classes outlive the model's reset, so a second
    // registration in one program is refused and harmless.
    static void RegisterWindowClass(const char* name, WNDPROC proc, HBRUSH background = nullptr)
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = name;
        wc.hbrBackground = background;
        RegisterClassExA(&wc);
    }
    static HBRUSH FaceBrush() { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }

    // The peer of a window, as the given widget class.
    template <class W>
    static W* PeerAs(HWND hwnd)
    {
        Sync();
        return qobject_cast<W*>(PeerOf(hwnd));
    }
    static void Pump()
    {
        win32ui::testing::PumpMessages();
        Sync();
    }
    // The layout rules a person sees broken (a cut text, a child outside
    // its parent, a list without room for rows), each a failure of the test.
    static void ExpectLayout(HWND top, const std::string& name)
    {
        for (const LayoutFault& fault : CheckLayout(top))
            ADD_FAILURE() << name << ": " << Describe(fault);
    }
    // Writes the window's picture as screenshots/<name>.png, and checks its
    // layout as drawn.
    static std::string Shot(HWND top, const std::string& name)
    {
        // Appended piece by piece: g++ 12 at -O2 warns falsely on a chain of
        // operator+ that starts from a literal.
        std::string path = ScreenshotsFolder();
        path.append("/").append(name).append(".png");
        EXPECT_TRUE(SaveScreenshot(top, path)) << path;
        ExpectLayout(top, name);
        return path;
    }
    // Runs open with steps as the idle turns of its modal loop, as a person
    // at the presenter would act: each step sees the peers up to date.
    static INT_PTR RunWithSteps(const std::function<INT_PTR()>& open, std::vector<std::function<void(HWND)>> steps)
    {
        std::size_t next = 0;
        win32ui::SetModalIdleHandler(
            [&steps, &next](HWND modal)
            {
                Sync();
                if (next < steps.size())
                {
                    steps[next++](modal);
                    return true;
                }
                ADD_FAILURE() << "the modal window is still open when the steps ran out";
                EndDialog(modal, IDCANCEL);
                return true;
            });
        const INT_PTR result = open();
        win32ui::SetModalIdleHandler({});
        EXPECT_EQ(next, steps.size()) << "steps left over";
        return result;
    }
};

} // namespace qtpresenter::testing
