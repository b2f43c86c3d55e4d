// The program's application object: AfxWinMain starts it, Run pumps with
// pre-translation up the window tree and idle work, the main window's end
// ends the program with ExitInstance's answer; AfxMessageBox's boxes.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

namespace
{

using Log = std::vector<std::string>;

// Writes what reaches it into the application's log, so a test can check the order. The log
// belongs to the application object and must outlive the window. Create it with new, because it
// deletes itself at the end.
class CMainFrame : public CWnd
{
public:
    explicit CMainFrame(Log* log) : m_log(log) {}
    // Null until InitInstance has created the edit control; PreTranslateMessage compares against
    // it to tell whose key it sees.
    HWND child = nullptr;

    // The key is addressed to the edit, yet it arrives here because the pump offers a message to
    // the parents of its window too. TRUE consumes it, so it is neither translated nor dispatched.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
        {
            m_log->push_back(msg->hwnd == child ? "pretranslate key of the child" : "pretranslate key");
            return TRUE;
        }
        return FALSE;
    }

protected:
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        m_log->push_back("ping");
        return 0;
    }
    afx_msg void OnClose()
    {
        m_log->push_back("close");
        CWnd::OnClose();
    }
    // The last call the window gets. The log entry has to come first, since m_log is gone after
    // the delete.
    void PostNcDestroy() override
    {
        m_log->push_back("gone");
        delete this;
    }
    DECLARE_MESSAGE_MAP()

private:
    Log* m_log;
};

BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
ON_MESSAGE(WM_USER + 1, OnPing)
ON_WM_CLOSE()
END_MESSAGE_MAP()

class CHostApp : public CWinApp
{
public:
    CHostApp() : CWinApp("Host") {}
    Log log;

    // Both messages are posted before the pump starts, so they wait in the queue and come out in
    // this order: first the ping, then the key.
    BOOL InitInstance() override
    {
        CMainFrame* frame = new CMainFrame(&log);
        if (!frame->CreateEx(0, nullptr, "Host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr))
        {
            return FALSE;
        }
        frame->child = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, frame->m_hWnd, nullptr,
                                         nullptr, nullptr);
        // Ties the program's life to this window: when it is destroyed, the pump ends and the
        // pointer is null again.
        m_pMainWnd = frame;
        frame->PostMessage(WM_USER + 1);
        ::PostMessageA(frame->child, WM_KEYDOWN, 'A', 0);
        return TRUE;
    }
    // Count 0 is the first idle pass after the queue has run empty. The WM_CLOSE posted here wakes
    // the pump again, and m_closing keeps a later first pass from logging and closing a second
    // time.
    BOOL OnIdle(LONG count) override
    {
        if (count == 0 && !m_closing)
        {
            log.push_back("idle");
            m_closing = true;
            m_pMainWnd->PostMessage(WM_CLOSE);
        }
        return CWinApp::OnIdle(count);
    }
    int ExitInstance() override
    {
        log.push_back("exit");
        return 7;
    }

private:
    bool m_closing = false;
};

class ApplicationTest : public win32ui::testing::ModelTest
{
};

TEST_F(ApplicationTest, WinMainRunsThePumpUntilTheMainWindowEnds)
{
    CHostApp app;
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_EQ(7, AfxWinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW));
    // The two posted messages precede the idle entry because idle work waits for an empty queue,
    // and "gone" precedes "exit" because ExitInstance runs after the pump has ended.
    EXPECT_EQ((Log{"ping", "pretranslate key of the child", "idle", "close", "gone", "exit"}), app.log);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_STREQ("Host", AfxGetAppName());
}

TEST_F(ApplicationTest, MessageBoxesCarryTheApplicationsNameAndAnIcon)
{
    CWinApp app("Back Office");
    win32ui::testing::ExpectMessageBox(IDYES, "Back Office", "Delete?");
    EXPECT_EQ(IDYES, AfxMessageBox("Delete?", MB_YESNO));
    win32ui::testing::ExpectMessageBox(IDOK);
    AfxMessageBox("Done", MB_OK | MB_ICONINFORMATION);
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(2u, boxes.size());
    // MB_YESNO named no icon and gets the question mark; the second box named its own, which is
    // kept.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes[0].type);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes[1].type);
    EXPECT_EQ("Back Office", boxes[1].caption);
}

TEST_F(ApplicationTest, WithoutAnApplicationTheProgramsNameIsTheCaption)
{
    win32ui::testing::ExpectMessageBox(IDOK, "mfc_tests", "Saved");
    EXPECT_EQ(IDOK, AfxMessageBox("Saved"));
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), boxes[0].type);
}

TEST_F(ApplicationTest, RegisteredWindowClassesAreNamedAfterTheirLooks)
{
    LPCSTR plain = AfxRegisterWndClass(CS_DBLCLKS);
    EXPECT_EQ(0, std::strncmp(plain, "Afx:", 4));
    // This compares addresses, not texts: asking twice for the same look has to give the same
    // string back.
    EXPECT_EQ(plain, AfxRegisterWndClass(CS_DBLCLKS));
    EXPECT_STRNE(plain, AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW));
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, plain, "Report", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    char className[64] = {};
    ::GetClassNameA(wnd.m_hWnd, className, sizeof className);
    EXPECT_STREQ(plain, className);
    WNDCLASSA info = {};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), plain, &info));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), info.style);
    EXPECT_EQ(nullptr, info.hbrBackground);
    wnd.DestroyWindow();
}

} // namespace
