// The browser's drawing peer is heavy (Qt WebEngine, Quick and Qml, and the
// OpenGL contexts they share): a program that never opens a browser window
// never loads it, and the first browser window brings it. This program does
// not link the peer's library, as the client program does not.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "msxml/Automation.h"
#include "qtpresenter/Peers.h"
#include "qtpresenter/Presenter.h"
#include "qtpresenter/testing/EndAfterTests.h"
#include "webbrowser/Browser.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"

namespace
{

// Whether libqtwebpeer.so, beside the presenter's library, is in the process.
bool WebPeerLoaded()
{
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&qtpresenter::Start), &self) == 0 || self.dli_fname == nullptr)
        return false;
    const std::string path =
        QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath().toStdString() + "/libqtwebpeer.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

using WaitForPage = bool (*)(HWND);
using EvaluateScript = std::string (*)(HWND, const std::string&);

// Shows a page in the browser and waits until it has loaded, with the
// peer library's own wait, found in it by name.
bool ShowPage(IWebBrowser2* browser, HWND control)
{
    QDir().mkpath(QTPRESENTER_SCREENSHOTS);
    const std::string page = std::string(QTPRESENTER_SCREENSHOTS) + "/web-peer-loaded.html";
    std::ofstream(page) << "<html><body><h1 id=\"t\">Loaded with the first browser window</h1></body></html>";
    const std::u16string address(page.begin(), page.end());
    BSTR url = SysAllocString(address.c_str());
    const HRESULT navigated = browser->Navigate(url, nullptr, nullptr, nullptr, nullptr);
    SysFreeString(url);
    if (navigated != S_OK)
        return false;
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();
    auto wait = reinterpret_cast<WaitForPage>(dlsym(RTLD_DEFAULT, "_ZN11qtpresenter3web11WaitForPageEP6HWND__"));
    return wait != nullptr && wait(control);
}

// The threads of the engine's browser side (its input and output, the
// compositor, the drawing) that run while its context stands, by name.
std::string EngineThreads()
{
    static const char* const kNames[] = {"Chrome_IOThread", "VizCompositorTh", "Chrome_InProcGp", "Chrome_ChildIOT"};
    std::string found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        for (const char* known : kNames)
            if (name == known)
                found += name + " ";
    }
    return found;
}

class WebPeerLoad : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        qtpresenter::Options options;
        options.systemDialogs = false;
        ASSERT_TRUE(qtpresenter::Start(options));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "WebPeerLoadHost";
        RegisterClassA(&wc);
    }
    void TearDown() override
    {
        qtpresenter::Stop();
        ModelTest::TearDown();
    }
};

TEST_F(WebPeerLoad, TheFirstBrowserWindowBringsThePeerAndTheSharedContexts)
{
    // Started, with an ordinary window on screen: nothing of the browser.
    HWND top = CreateWindowExA(0, "WebPeerLoadHost", "Report", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    qtpresenter::Sync();
    ASSERT_NE(qtpresenter::PeerOf(top), nullptr);
    EXPECT_FALSE(WebPeerLoaded());
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));

    IWebBrowser2* browser = nullptr;
    HWND control = nullptr;
    const RECT rect{0, 0, 400, 300};
    ASSERT_EQ(webbrowser::CreateBrowser(CLSID_WebBrowser, top, WS_CHILD | WS_VISIBLE, rect, 1, nullptr, nullptr,
                                        &browser, &control),
              S_OK);
    qtpresenter::Sync();
    EXPECT_TRUE(WebPeerLoaded());
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    // The window got the peer the library registers, not a stand-in.
    QWidget* peer = qtpresenter::PeerOf(control);
    ASSERT_NE(peer, nullptr);
    EXPECT_STREQ(peer->metaObject()->className(), "QWebEngineView");

    // The peer loaded this way shows a page: the library's own wait and
    // script runner, found in it by name.
    ASSERT_TRUE(ShowPage(browser, control));
    auto evaluate = reinterpret_cast<EvaluateScript>(
        dlsym(RTLD_DEFAULT,
              "_ZN11qtpresenter3web14EvaluateScriptEP6HWND__RKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"));
    ASSERT_NE(evaluate, nullptr);
    EXPECT_EQ(evaluate(control, "document.getElementById('t').textContent"), "Loaded with the first browser window");
    EXPECT_TRUE(qtpresenter::SaveScreenshot(top, std::string(QTPRESENTER_SCREENSHOTS) + "/web-peer-loaded.png"));

    // A second browser window finds everything in place.
    IWebBrowser2* second = nullptr;
    HWND secondControl = nullptr;
    ASSERT_EQ(webbrowser::CreateBrowser(CLSID_WebBrowser, top, WS_CHILD | WS_VISIBLE, rect, 2, nullptr, nullptr,
                                        &second, &secondControl),
              S_OK);
    qtpresenter::Sync();
    EXPECT_NE(qtpresenter::PeerOf(secondControl), nullptr);
    second->Release();
    browser->Release();
    DestroyWindow(top);
    qtpresenter::Sync();
}

// What the program below does: shows a page, ends the presenter and exits,
// saying whether the engine still ran.
[[noreturn]] void ShowAPageAndEnd()
{
    HWND top = CreateWindowExA(0, "WebPeerLoadHost", "Report", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                               300, nullptr, nullptr, nullptr, nullptr);
    IWebBrowser2* browser = nullptr;
    HWND control = nullptr;
    const RECT rect{0, 0, 400, 300};
    if (webbrowser::CreateBrowser(CLSID_WebBrowser, top, WS_CHILD | WS_VISIBLE, rect, 1, nullptr, nullptr,
                                  &browser, &control) != S_OK ||
        !ShowPage(browser, control))
    {
        std::fprintf(stderr, "no page shown\n");
        std::exit(2);
    }
    if (EngineThreads().empty())
    {
        std::fprintf(stderr, "no engine threads while the page shows\n");
        std::exit(3);
    }
    browser->Release();
    qtpresenter::End();
    const std::string left = EngineThreads();
    if (!left.empty())
    {
        std::fprintf(stderr, "the engine still runs: %s\n", left.c_str());
        std::exit(1);
    }
    std::fprintf(stderr, "the engine has stopped\n");
    std::exit(0);
}

// A program that showed a page and ends the presenter as its last step has
// the engine stopped before main returns, and then exits cleanly: left
// running, the engine's threads met the exit's teardown of the libraries
// now and then (a crash or a corrupted heap after the last test passed).
TEST_F(WebPeerLoad, AProgramThatShowedAPageStopsTheEngineWhenItEndsThePresenter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowAPageAndEnd(), ::testing::ExitedWithCode(0), "the engine has stopped");
}

} // namespace
