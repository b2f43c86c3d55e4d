// CWnd and its handle map: temporary objects for foreign windows, Attach
// and Detach, subclassing a control's procedure and giving it back.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32ui/testing/TestKit.h"

namespace
{

class WindowMapTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        parent = ::CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, parent);
    }
    void TearDown() override
    {
        if (::IsWindow(parent))
        {
            ::DestroyWindow(parent);
        }
        ModelTest::TearDown();
    }

    HWND parent = nullptr;
};

TEST_F(WindowMapTest, ForeignWindowGivesATemporaryObject)
{
    CWnd* first = CWnd::FromHandle(parent);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(parent, first->m_hWnd);
    EXPECT_EQ(first, CWnd::FromHandle(parent));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(parent));
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
    CString text;
    first->GetWindowText(text);
    EXPECT_STREQ("parent", text);
    // Deleting the temporary objects leaves the window alone.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(parent));
    EXPECT_EQ(parent, CWnd::FromHandle(parent)->m_hWnd);
}

TEST_F(WindowMapTest, AttachAndDetachRoundTrip)
{
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.Attach(parent));
        EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(parent));
        EXPECT_EQ(&wnd, CWnd::FromHandle(parent));
        // A second object, or an object already bound, cannot attach.
        CWnd second;
        EXPECT_FALSE(second.Attach(parent));
        EXPECT_FALSE(wnd.Attach(parent));
        EXPECT_EQ(parent, wnd.Detach());
        EXPECT_EQ(nullptr, wnd.m_hWnd);
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(parent));
        EXPECT_NE(&wnd, CWnd::FromHandle(parent));
    }
    // The object went; the window it was detached from stays.
    EXPECT_TRUE(::IsWindow(parent));
    CWnd dead;
    EXPECT_FALSE(dead.Attach(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7fff0000))));
}

TEST_F(WindowMapTest, AnObjectStillAttachedTakesItsWindowAlong)
{
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.Attach(parent));
    }
    EXPECT_FALSE(::IsWindow(parent));
}

class CLoggingEdit : public CEdit
{
public:
    std::vector<UINT> chars;

protected:
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags)
    {
        chars.push_back(ch);
        CEdit::OnChar(ch, repeat, flags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(WindowMapTest, SubclassedControlSeesMessagesFirstAndGetsItsProcedureBack)
{
    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(11)), nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    const LONG_PTR original = ::GetWindowLongPtrA(edit, GWLP_WNDPROC);
    CLoggingEdit wrapper;
    ASSERT_TRUE(wrapper.SubclassDlgItem(11, CWnd::FromHandle(parent)));
    EXPECT_NE(original, ::GetWindowLongPtrA(edit, GWLP_WNDPROC));
    ::SendMessageA(edit, WM_CHAR, 'a', 1);
    ::SendMessageA(edit, WM_CHAR, 'b', 1);
    EXPECT_EQ((std::vector<UINT>{'a', 'b'}), wrapper.chars);
    // The edit's own procedure still ran.
    CString text;
    wrapper.GetWindowText(text);
    EXPECT_STREQ("ab", text);
    EXPECT_EQ(edit, wrapper.UnsubclassWindow());
    EXPECT_EQ(original, ::GetWindowLongPtrA(edit, GWLP_WNDPROC));
    ::SendMessageA(edit, WM_CHAR, 'c', 1);
    EXPECT_EQ(2u, wrapper.chars.size());
    char buffer[8] = {};
    ::GetWindowTextA(edit, buffer, sizeof buffer);
    EXPECT_STREQ("abc", buffer);
}

TEST_F(WindowMapTest, DetachWithoutUnsubclassStillLeavesAWorkingControl)
{
    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 100, 20, parent, nullptr, nullptr, nullptr);
    const LONG_PTR original = ::GetWindowLongPtrA(edit, GWLP_WNDPROC);
    CLoggingEdit wrapper;
    ASSERT_TRUE(wrapper.SubclassWindow(edit));
    wrapper.Detach();
    EXPECT_EQ(original, ::GetWindowLongPtrA(edit, GWLP_WNDPROC));
    ::SendMessageA(edit, WM_CHAR, 'x', 1);
    EXPECT_TRUE(wrapper.chars.empty());
    char buffer[8] = {};
    ::GetWindowTextA(edit, buffer, sizeof buffer);
    EXPECT_STREQ("x", buffer);
}

TEST_F(WindowMapTest, WrappersAnswerForTheirWindow)
{
    CWnd* wnd = CWnd::FromHandle(parent);
    wnd->SetWindowText("renamed");
    CString text;
    wnd->GetWindowText(text);
    EXPECT_STREQ("renamed", text);
    EXPECT_EQ(7, wnd->GetWindowTextLength());
    EXPECT_TRUE(wnd->ModifyStyle(0, WS_BORDER));
    EXPECT_FALSE(wnd->ModifyStyle(0, WS_BORDER));
    EXPECT_NE(0u, wnd->GetStyle() & WS_BORDER);
    wnd->MoveWindow(10, 20, 150, 60);
    CRect rect;
    wnd->GetWindowRect(&rect);
    EXPECT_EQ(CRect(10, 20, 160, 80), rect);
    HWND child = ::CreateWindowExA(0, "BUTTON", "ok", WS_CHILD, 0, 0, 10, 10, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(42)), nullptr, nullptr);
    EXPECT_EQ(child, wnd->GetDlgItem(42)->m_hWnd);
    EXPECT_EQ(42, CWnd::FromHandle(child)->GetDlgCtrlID());
    EXPECT_EQ(parent, CWnd::FromHandle(child)->GetParent()->m_hWnd);
    EXPECT_EQ(nullptr, wnd->GetDlgItem(43));
    wnd->ShowWindow(SW_SHOW);
    EXPECT_TRUE(wnd->IsWindowVisible());
    wnd->EnableWindow(FALSE);
    EXPECT_FALSE(wnd->IsWindowEnabled());
}

} // namespace
