// The resizable dialog: anchors follow the size change, the grip stays in
// the corner, the start size is the minimum, and the placement is saved as
// "WindowPlacement" and restored from it.
#include <ResizableDialog.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win32ui/testing/TestKit.h"

namespace
{

using win32ui::testing::EndWith;
using win32ui::testing::RunModal;

// These ids must match the dialog and its controls in the test resources.
constexpr UINT kDialog = 300;
constexpr int kEdit = 301;
constexpr int kLabel = 302;
constexpr int kCentre = 303;
constexpr const char* kSection = "Dialogs\\Resizable";

// A dialog on the test template with each kind of anchor in use. The constructor flags decide
// whether it restores and saves its placement, and whether in rectangle-only mode.
class CTestResizableDialog : public CResizableDialog
{
public:
    explicit CTestResizableDialog(BOOL saveRestore = TRUE, BOOL rectOnly = FALSE)
        : CResizableDialog(kDialog), m_saveRestore(saveRestore), m_rectOnly(rectOnly)
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        CResizableDialog::OnInitDialog();
        // The label keeps its place and size, as both its corners follow the top-left corner of
        // the client area.
        AddAnchor(kLabel, TOP_LEFT);
        AddAnchor(kEdit, TOP_LEFT, BOTTOM_RIGHT);
        AddAnchor(kCentre, BOTTOM_CENTER);
        AddAnchor(IDOK, BOTTOM_RIGHT);
        // The explicit NOANCHOR does the same as leaving the argument out on the OK button's line,
        // so both forms are exercised.
        AddAnchor(IDCANCEL, BOTTOM_RIGHT, NOANCHOR);
        if (m_saveRestore)
        {
            // The anchors are set before the placement is restored: they record the template's
            // positions and size, and the size change from restoring then arranges the controls.
            // In the opposite order the old positions would be tied to the restored size.
            EnableSaveRestore(kSection, m_rectOnly);
        }
        return TRUE;
    }

private:
    BOOL m_saveRestore;
    BOOL m_rectOnly;
};

// Gives a child's rectangle in the dialog's client coordinates, so moving the dialog on the screen
// does not change the result.
CRect ChildRect(HWND dialog, int id)
{
    CRect rect;
    HWND child = ::GetDlgItem(dialog, id);
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

CRect WindowRect(HWND hwnd)
{
    CRect rect;
    ::GetWindowRect(hwnd, &rect);
    return rect;
}

// Gives each test its own application object with its profile in a fresh temporary folder, so no
// placement is carried over from one test to the next.
class ResizableTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The pattern must be a writable array, because mkdtemp replaces the X characters with the
        // name it made.
        char pattern[] = "/tmp/resizable-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        app = new CWinApp("ResizableTest");
        app->SetCurrentHandles();
        // CWinApp holds the profile name as malloc memory that it frees itself. The old string is
        // therefore released with free, and the new one is made with strdup so that it can be
        // released the same way.
        std::free(const_cast<char*>(app->m_pszProfileName));
        ini = folder + "/ResizableTest.ini";
        app->m_pszProfileName = strdup(ini.c_str());
    }
    void TearDown() override
    {
        delete app;
        // Passing an error code keeps a failed removal from throwing out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        ModelTest::TearDown();
    }

    std::string folder;
    std::string ini;
    CWinApp* app = nullptr;
};

TEST_F(ResizableTest, GrowingMovesEachControlByItsAnchorsShare)
{
    // FALSE leaves saving off, so the dialog opens at the template's size and writes nothing to
    // the profile.
    CTestResizableDialog dialog(FALSE);
    RunModal([&] { return dialog.DoModal(); },
             {[&](HWND d)
              {
                  // The dialog frame became a sizing frame.
                  EXPECT_NE(0, ::GetWindowLongA(d, GWL_STYLE) & WS_THICKFRAME);
                  EXPECT_EQ(0, ::GetWindowLongA(d, GWL_STYLE) & DS_MODALFRAME);
                  const CRect ok = ChildRect(d, IDOK);
                  const CRect cancel = ChildRect(d, IDCANCEL);
                  const CRect edit = ChildRect(d, kEdit);
                  const CRect label = ChildRect(d, kLabel);
                  const CRect centre = ChildRect(d, kCentre);
                  // The window grows by 100 and 50 while its frame stays as it is, so the client
                  // area, which the anchors follow, grows by the same amounts.
                  const CRect before = WindowRect(d);
                  ::SetWindowPos(d, nullptr, 0, 0, before.Width() + 100, before.Height() + 50,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                  // Both corners are at 100 percent, so the button moves by the full 100 and 50
                  // and keeps its size.
                  CRect expected = ok;
                  expected.OffsetRect(100, 50);
                  EXPECT_EQ(expected, ChildRect(d, IDOK));
                  expected = cancel;
                  expected.OffsetRect(100, 50);
                  EXPECT_EQ(expected, ChildRect(d, IDCANCEL));
                  // The top-left corner is at 0 percent and stays, while the bottom-right corner
                  // takes the whole change, so the edit box grows.
                  EXPECT_EQ(CRect(edit.left, edit.top, edit.right + 100, edit.bottom + 50), ChildRect(d, kEdit));
                  EXPECT_EQ(label, ChildRect(d, kLabel));
                  // BOTTOM_CENTER is 50 percent across and 100 percent down: 100 * 50 / 100 = 50
                  // and 50 * 100 / 100 = 50.
                  expected = centre;
                  expected.OffsetRect(50, 50);
                  EXPECT_EQ(expected, ChildRect(d, kCentre));
                  // The grip sits in the corner, above the other children.
                  CRect client;
                  ::GetClientRect(d, &client);
                  HWND grip = dialog.GetSizeGripWnd();
                  // A failed ASSERT only leaves this lambda, which is enough to keep the checks
                  // below from using a null handle.
                  ASSERT_NE(nullptr, grip);
                  char className[32] = {};
                  ::GetClassNameA(grip, className, sizeof className);
                  EXPECT_STREQ("ScrollBar", className);
                  EXPECT_NE(0, ::GetWindowLongA(grip, GWL_STYLE) & SBS_SIZEGRIP);
                  // The grip is found through its child id, which CreateSizeGrip sets to
                  // AFX_IDW_SIZE_BOX.
                  EXPECT_EQ(client.BottomRight(), ChildRect(d, AFX_IDW_SIZE_BOX).BottomRight());
                  EXPECT_TRUE(::IsWindowVisible(grip));
                  // The handler ignores the point, so any coordinates, here 0, give the same
                  // answer.
                  EXPECT_EQ(HTBOTTOMRIGHT, ::SendMessageA(grip, WM_NCHITTEST, 0, 0));
                  // Shrinking back puts everything where it was.
                  ::SetWindowPos(d, nullptr, 0, 0, before.Width(), before.Height(),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                  // Back at the size the anchors were taken at, the change is 0 and each target
                  // equals the stored origin, with no rounding left over.
                  EXPECT_EQ(ok, ChildRect(d, IDOK));
                  EXPECT_EQ(edit, ChildRect(d, kEdit));
              },
              EndWith(IDOK)});
}

TEST_F(ResizableTest, StartSizeIsTheMinimumTrackSize)
{
    CTestResizableDialog dialog(FALSE);
    RunModal([&] { return dialog.DoModal(); }, {[&](HWND d)
                                                {
                                                    const CRect start = WindowRect(d);
                                                    // The record starts zeroed, so the expected width
                                                    // and height can only come from the answer to the
                                                    // message.
                                                    MINMAXINFO info = {};
                                                    ::SendMessageA(d, WM_GETMINMAXINFO, 0,
                                                                   reinterpret_cast<LPARAM>(&info));
                                                    // OnCreate takes the minimum from the window after
                                                    // the frame was changed, so it matches the whole
                                                    // window and not the client area.
                                                    EXPECT_EQ(start.Width(), info.ptMinTrackSize.x);
                                                    EXPECT_EQ(start.Height(), info.ptMinTrackSize.y);
                                                },
                                                EndWith(IDCANCEL)});
}

TEST_F(ResizableTest, GripHidesWhileMaximised)
{
    CTestResizableDialog dialog(FALSE);
    RunModal([&] { return dialog.DoModal(); }, {[&](HWND d)
                                                {
                                                    HWND grip = dialog.GetSizeGripWnd();
                                                    EXPECT_TRUE(::IsWindowVisible(grip));
                                                    ::ShowWindow(d, SW_MAXIMIZE);
                                                    EXPECT_TRUE(::IsZoomed(d));
                                                    // Maximising sends WM_SIZE with SIZE_MAXIMIZED,
                                                    // where the dialog hides the grip through its own
                                                    // status word; IsSizeGripVisible also refuses while
                                                    // the window is zoomed.
                                                    EXPECT_FALSE(::IsWindowVisible(grip));
                                                    ::ShowWindow(d, SW_RESTORE);
                                                    EXPECT_TRUE(::IsWindowVisible(grip));
                                                    // After those size changes a caller's own temporary
                                                    // hide still hides it, and its show brings it back.
                                                    DWORD mine = 0;
                                                    // The caller's bit goes from 0 to 1 and the count
                                                    // from 1 to 0. If the dialog's own hide and show had
                                                    // not balanced, the count would not be 1 here and
                                                    // the checks below could fail.
                                                    dialog.HideSizeGrip(&mine);
                                                    // HideSizeGrip and ShowSizeGrip change only the
                                                    // count; this call applies it to the window.
                                                    dialog.UpdateSizeGrip();
                                                    EXPECT_FALSE(::IsWindowVisible(grip));
                                                    // The bit set by the hide lets this show raise the
                                                    // count back to 1.
                                                    dialog.ShowSizeGrip(&mine);
                                                    dialog.UpdateSizeGrip();
                                                    EXPECT_TRUE(::IsWindowVisible(grip));
                                                },
                                                EndWith(IDCANCEL)});
}

std::string ProfileValue(CWinApp* app)
{
    // The text is copied into the std::string before the temporary CString goes away.
    return app->GetProfileString(kSection, "WindowPlacement").GetString();
}

TEST_F(ResizableTest, PlacementIsSavedAsSixNumbersAndRestored)
{
    CRect saved;
    {
        // The default arguments turn on saving and restoring of the full placement.
        CTestResizableDialog dialog;
        RunModal([&] { return dialog.DoModal(); },
                 {[&](HWND d)
                  {
                      // Nothing saved yet: the dialog stays where it opened.
                      ::SetWindowPos(d, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                      const CRect now = WindowRect(d);
                      ::SetWindowPos(d, nullptr, 0, 0, now.Width() + 100, now.Height() + 50, SWP_NOMOVE | SWP_NOZORDER);
                      // Taken after the last size change, this is the rectangle the dialog has
                      // when OnDestroy saves it.
                      saved = WindowRect(d);
                  },
                  EndWith(IDOK)});
    }
    char expected[128];
    // The window is neither maximised nor minimised, so its normal rectangle is the one seen on
    // the screen; the show command is SW_SHOWNORMAL and the flags are 0.
    std::snprintf(expected, sizeof expected, "%d,%d,%d,%d,%d,%d", static_cast<int>(saved.left),
                  static_cast<int>(saved.top), static_cast<int>(saved.right), static_cast<int>(saved.bottom),
                  SW_SHOWNORMAL, 0);
    // One side is a std::string, so the comparison is by content and not by address.
    EXPECT_EQ(expected, ProfileValue(app));

    // A new object shows that the placement comes from the profile and not from members left over
    // from the first dialog.
    CTestResizableDialog again;
    RunModal([&] { return again.DoModal(); }, {[&](HWND d)
                                               {
                                                   EXPECT_EQ(saved, WindowRect(d));
                                                   // The anchors were taken at the restored size: the layout
                                                   // is right for it and follows further changes.
                                                   const CRect ok = ChildRect(d, IDOK);
                                                   ::SetWindowPos(d, nullptr, 0, 0, saved.Width() + 10,
                                                                  saved.Height() + 10, SWP_NOMOVE | SWP_NOZORDER);
                                                   // The OK button follows the bottom-right corner, so
                                                   // 10 more pixels of width move its left edge by 10.
                                                   EXPECT_EQ(ok.left + 10, ChildRect(d, IDOK).left);
                                               },
                                               EndWith(IDCANCEL)});
}

TEST_F(ResizableTest, RectangleOnlyModeSavesTheCurrentRectangleOneAndZero)
{
    CRect now;
    {
        CTestResizableDialog dialog(TRUE, TRUE);
        RunModal([&] { return dialog.DoModal(); }, {[&](HWND d)
                                                    {
                                                        ::SetWindowPos(d, nullptr, 11, 12, 400, 300, SWP_NOZORDER);
                                                        // The rectangle is read back instead of assumed to
                                                        // be 400 by 300, because the minimum track size can
                                                        // have a say in what the window gets.
                                                        now = WindowRect(d);
                                                    },
                                                    EndWith(IDOK)});
    }
    char expected[128];
    // The last two numbers are written out as 1 and 0, as this mode stores them without looking at
    // the window's state.
    std::snprintf(expected, sizeof expected, "%d,%d,%d,%d,1,0", static_cast<int>(now.left), static_cast<int>(now.top),
                  static_cast<int>(now.right), static_cast<int>(now.bottom));
    EXPECT_EQ(expected, ProfileValue(app));
    CTestResizableDialog again(TRUE, TRUE);
    RunModal([&] { return again.DoModal(); }, {[&](HWND d) { EXPECT_EQ(now, WindowRect(d)); }, EndWith(IDOK)});
}

TEST_F(ResizableTest, MalformedPlacementChangesNothing)
{
    // The entries fail at different checks: too few numbers, a seventh one, a letter for a digit,
    // a wrong separator, trailing text, and a right edge of 10 left of 300. The last is too wide:
    // 2147483647 - (-2147483648) = 4294967295, above INT_MAX.
    const char* values[] = {
        "",
        "1,2,3",
        "10,20,300,200,1,0,7",
        "10,20,300,200,1,x",
        "10;20;300;200;1;0",
        "10,20,300,200,1,0 junk",
        "300,20,10,200,1,0",
        "-2147483648,0,2147483647,200,1,0",
    };
    for (const char* value : values)
    {
        // The value is written anew in each round, because the restoring dialog of the round
        // before saved its own valid placement over it when it closed.
        app->WriteProfileString(kSection, "WindowPlacement", value);
        // A dialog without restoring shows where the window opens by itself. It must not save
        // either, or it would replace the malformed text before the second dialog reads it.
        CTestResizableDialog plain(FALSE);
        CRect opened;
        RunModal([&] { return plain.DoModal(); }, {[&](HWND d) { opened = WindowRect(d); }, EndWith(IDOK)});
        CTestResizableDialog dialog(TRUE, FALSE);
        // The value is added to the failure message so that the offending entry can be told from
        // the others.
        RunModal([&] { return dialog.DoModal(); },
                 {[&](HWND d) { EXPECT_EQ(opened, WindowRect(d)) << value; }, EndWith(IDCANCEL)});
    }
}

TEST_F(ResizableTest, LayoutWithoutAnchorsAndRemovedAnchors)
{
    CTestResizableDialog dialog(FALSE);
    RunModal([&] { return dialog.DoModal(); }, {[&](HWND d)
                                                {
                                                    const CRect ok = ChildRect(d, IDOK);
                                                    dialog.RemoveAllAnchors();
                                                    EXPECT_TRUE(dialog.IsLayoutEmpty());
                                                    const CRect before = WindowRect(d);
                                                    ::SetWindowPos(d, nullptr, 0, 0, before.Width() + 30,
                                                                   before.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
                                                    // With the list empty ArrangeLayout returns at once,
                                                    // so the button keeps its place although the dialog
                                                    // grew by 30 each way.
                                                    EXPECT_EQ(ok, ChildRect(d, IDOK));
                                                    // An id that names no child is ignored.
                                                    dialog.AddAnchor(9999, TOP_LEFT);
                                                    EXPECT_TRUE(dialog.IsLayoutEmpty());
                                                },
                                                EndWith(IDOK)});
}

// A layout whose anchors are percentages of the client area below a 20-pixel
// band (where a window might keep a toolbar).
class CBandLayout : public CResizableLayout
{
public:
    // Set by the test and not owned; it must outlive the layout's use of it.
    CWnd* wnd = nullptr;

protected:
    CWnd* GetResizableWnd() const override { return wnd; }
    void GetTotalClientRect(LPRECT rect) const override
    {
        CResizableLayout::GetTotalClientRect(rect);
        // Only the top moves down, so the anchored area is 20 pixels less high than the client
        // area and starts at 0,20.
        rect->top += 20;
    }
};

TEST_F(ResizableTest, ATotalClientRectNotAtTheCornerIsNotCountedTwice)
{
    HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 40, 50, 20, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLabel)), nullptr, nullptr);
    CWnd wnd;
    // The layout works through a CWnd, so the plain window is attached to one.
    ASSERT_TRUE(wnd.Attach(parent));
    CBandLayout layout;
    layout.wnd = &wnd;
    // The label at 10,40,60,60 is stored as 10,20,60,40, measured from the band's lower edge;
    // ArrangeLayout adds the 20 back.
    layout.AddAnchor(kLabel, TOP_LEFT, BOTTOM_RIGHT);
    // Nothing changed size: the control stays where it stands.
    layout.ArrangeLayout();
    EXPECT_EQ(CRect(10, 40, 60, 60), ChildRect(parent, kLabel));
    CRect client;
    ::GetClientRect(parent, &client);
    ::SetWindowPos(parent, nullptr, 0, 0, 230, 170, SWP_NOMOVE | SWP_NOZORDER);
    CRect grown;
    ::GetClientRect(parent, &grown);
    // A plain window has no WM_SIZE handler that arranges the layout, so the test calls it itself.
    layout.ArrangeLayout();
    // The band is the same before and after, so it drops out of the change: 30 more across and 20
    // more down would give 10,40,90,80.
    EXPECT_EQ(CRect(10, 40, 60 + grown.Width() - client.Width(), 60 + grown.Height() - client.Height()),
              ChildRect(parent, kLabel));
    // Detaching first leaves the window to the DestroyWindow call below; a CWnd still attached
    // would destroy it in its destructor.
    wnd.Detach();
    ::DestroyWindow(parent);
}

TEST_F(ResizableTest, RunTimeClassIsTheDialogs)
{
    CTestResizableDialog dialog(FALSE);
    // The test class declares no run-time class of its own, so it answers with the one inherited
    // from CResizableDialog.
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CResizableDialog)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_STREQ("CDialog", RUNTIME_CLASS(CResizableDialog)->m_pBaseClass->m_lpszClassName);
}

} // namespace
