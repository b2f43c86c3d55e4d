// The resizable dialogs as a person uses them: they grow with their
// anchors, never shrink below their start size, and come back where and as
// large as they were closed, with their lists' column widths.
#include "velcore/dialogs/ResizableDlg.h"
#include "velcore/dialogs/MivoResizableDialog.h"

#include "rowvane.h"
#include "win32ui/Input.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Rectangles compared and printed as the tests need them (found beside
// RECT's own namespace).
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failed comparison print the four edges as text, in the order in which the kept placement
// begins.
static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

// The dialog classes sit outside any namespace: their settings path is
// their class name as a person would read it.
class CDlgUser : public CResizableDlg
{
public:
    CDlgUser() : CResizableDlg(64800, nullptr) {}
    // Widths the list starts with, before the kept ones are applied.
    std::vector<int> startWidths{60, 60, 60};

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override
    {
        // The columns are added before the base class runs. Kept widths are applied by column
        // index, so the columns must be there by then, or the reopened list would show 60
        // everywhere.
        HWND list = GetDlgItem(1001);
        ROWVANE_COLUMNTYPE type{};
        type.type = 3;
        for (int width : startWidths)
            AddColumn(list, width, &type);
        return CResizableDlg::OnInitDialog(wparam, lparam);
    }
    void InitResizing() override
    {
        // Two anchors tie opposite corners, so the list grows with the dialog. The OK button has
        // one anchor: it moves with the bottom right corner and keeps its size.
        AddAnchor(1001, TOP_LEFT, BOTTOM_RIGHT);
        AddAnchor(IDOK, BOTTOM_RIGHT);
        EnableSaveRestoreList(1001, 3, LIST_TYPE_ROWVANE);
        CResizableDlg::InitResizing();
    }
};

// Records the calls the base class makes to its overridable handlers, so that the test can see
// which key led to which handler and for which list.
class CMivoFirms : public MivoResizableDialog
{
public:
    CMivoFirms() : MivoResizableDialog(64810, nullptr) {}
    std::vector<int> added;
    std::vector<int> deleted;
    int enabled = 0;

    void VKOnRowAdd(int listId) override { added.push_back(listId); }
    void VKOnRowDelete(int listId) override { deleted.push_back(listId); }
    void EnableControls() override { ++enabled; }
    void InitResizing() override
    {
        AddAnchor(1001, TOP_LEFT, BOTTOM_RIGHT);
        MivoResizableDialog::InitResizing();
    }
};

namespace
{

using win32ui::testing::EndWith;
using win32ui::testing::RunModal;
using win32ui::testing::Step;

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ChildRect(HWND dialog, int id)
{
    RECT rect = WindowRect(GetDlgItem(dialog, id));
    // A RECT is laid out like two POINTs, top left and bottom right, so both corners are converted
    // from screen to dialog coordinates in one call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

// Splits at commas. An empty text gives no numbers at all, and a part that is no number counts as
// 0, so the tests check the count before they use the values.
std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> numbers;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        numbers.push_back(std::atoi(part.c_str()));
    return numbers;
}

constexpr const char* kSection = "class CDlgUser";
// Each list has a section of its own with the control id in its name. The entries in it are the
// column indices "0", "1" and "2".
constexpr const char* kWidths = "class CDlgUser\\ListControl_1001_ColumnWidth";

class ResizableDlg : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Created after the base SetUp and deleted before the base TearDown, so the application
        // object lives entirely inside the test environment.
        app_ = new CWinApp("VelcoreResizable");
        app_->SetCurrentHandles();
        // The application object owns this string as malloc memory. It is freed and replaced by a
        // strdup copy, and the profile then lies in the test folder, away from real settings.
        std::free(const_cast<char*>(app_->m_pszProfileName));
        app_->m_pszProfileName = strdup((win32ui::testing::TestFolder() + "/profile.ini").c_str());
    }
    void TearDown() override
    {
        delete app_;
        ModelTest::TearDown();
    }
    // Opens a CDlgUser, runs the steps and closes it with OK.
    void Open(std::vector<Step> steps)
    {
        CDlgUser dialog;
        // The closing step goes last, so the caller's steps see the open dialog. Closing is what
        // writes the settings, which is why the tests read them only after Open returns.
        steps.push_back(EndWith(IDOK));
        EXPECT_EQ(RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps)), IDOK);
    }
    std::string Placement() { return app_->GetProfileString(kSection, "WindowPlacement").GetString(); }

    CWinApp* app_ = nullptr;
};

TEST_F(ResizableDlg, ThePlacementIsKeptUnderTheClassNameAndTheDialogReopensThere)
{
    RECT closed{};
    Open({[&](HWND d)
          {
              // The frame became a sizing frame.
              EXPECT_NE(GetWindowLongA(d, GWL_STYLE) & WS_THICKFRAME, 0);
              EXPECT_EQ(GetWindowLongA(d, GWL_STYLE) & DS_MODALFRAME, 0);
              const RECT start = WindowRect(d);
              // The dialog is made larger, by 40 and 30, because it would refuse to become smaller
              // than at its start.
              SetWindowPos(d, nullptr, 50, 60, start.right - start.left + 40, start.bottom - start.top + 30,
                           SWP_NOZORDER | SWP_NOACTIVATE);
              closed = WindowRect(d);
          }});
    // Six numbers are kept: the four edges, then the show state at index 4, then one more that is
    // not compared here.
    const std::vector<int> numbers = Numbers(Placement());
    ASSERT_EQ(numbers.size(), 6u) << Placement();
    EXPECT_EQ(RECT({numbers[0], numbers[1], numbers[2], numbers[3]}), closed);
    EXPECT_EQ(numbers[4], SW_SHOWNORMAL);

    // Open builds a new dialog object, so the rectangle can have come back only through the
    // profile.
    Open({[&](HWND d) { EXPECT_EQ(WindowRect(d), closed); }});
}

TEST_F(ResizableDlg, AMaximisedDialogReopensMaximised)
{
    Open({[&](HWND d)
          {
              ShowWindow(d, SW_MAXIMIZE);
              ASSERT_TRUE(IsZoomed(d));
          }});
    const std::vector<int> numbers = Numbers(Placement());
    ASSERT_EQ(numbers.size(), 6u) << Placement();
    // The state is kept apart from the rectangle; without it the dialog would reopen as a normal
    // window.
    EXPECT_EQ(numbers[4], SW_SHOWMAXIMIZED);
    Open({[&](HWND d) { EXPECT_TRUE(IsZoomed(d)); }});
}

TEST_F(ResizableDlg, APlacementOfFiveNumbersIsIgnored)
{
    RECT fresh{};
    {
        CDlgUser dialog;
        // Shows where the dialog opens with nothing kept. Closing with OK writes a placement, but
        // each case below replaces it before opening again.
        RunModal([&] { return dialog.DoModal(nullptr); }, {[&](HWND d) { fresh = WindowRect(d); }, EndWith(IDOK)});
    }
    // One number too few, one too many, six parts that are no numbers, and an empty text. In all
    // four cases the dialog must open as if nothing had been kept.
    for (const char* bad : {"10,10,300,200,1", "10,10,300,200,1,0,7", "a,b,c,d,e,f", ""})
    {
        app_->WriteProfileString(kSection, "WindowPlacement", bad);
        CDlgUser dialog;
        RunModal([&] { return dialog.DoModal(nullptr); }, {[&](HWND d)
                                                           {
                                                               EXPECT_EQ(WindowRect(d), fresh) << bad;
                                                               // Closed without saving: the next case starts from its
                                                               // own text.
                                                               dialog.EnableSaveRestore("class CDlgUser scratch", 0);
                                                           },
                                                           EndWith(IDCANCEL)});
    }
}

TEST_F(ResizableDlg, TheWindowCannotBeMadeSmallerThanAtStartAndItsControlsFollowItsSize)
{
    Open({[&](HWND d)
          {
              const RECT start = WindowRect(d);
              const int width = start.right - start.left;
              const int height = start.bottom - start.top;
              MINMAXINFO info{};
              SendMessageA(d, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
              EXPECT_EQ(info.ptMinTrackSize.x, width);
              EXPECT_EQ(info.ptMinTrackSize.y, height);
              // The limit holds for a resize made by code too, not just for dragging: asking for
              // 50 by 40 less leaves the size as it was.
              SetWindowPos(d, nullptr, 0, 0, width - 50, height - 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
              RECT now = WindowRect(d);
              EXPECT_EQ(now.right - now.left, width);
              EXPECT_EQ(now.bottom - now.top, height);

              // Both rectangles are taken at the start size, so the 100 and 50 added next are the
              // whole difference to expect.
              const RECT list = ChildRect(d, 1001);
              const RECT ok = ChildRect(d, IDOK);
              SetWindowPos(d, nullptr, 0, 0, width + 100, height + 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
              // The list keeps its top left corner and only its right and bottom edges move; every
              // edge of the OK button moves by the same 100 and 50.
              EXPECT_EQ(ChildRect(d, 1001), RECT({list.left, list.top, list.right + 100, list.bottom + 50}));
              EXPECT_EQ(ChildRect(d, IDOK), RECT({ok.left + 100, ok.top + 50, ok.right + 100, ok.bottom + 50}));
          }});
}

TEST_F(ResizableDlg, ColumnWidthsAreKeptPerColumnAndAZeroWidthIsNotWritten)
{
    Open({[&](HWND d)
          {
              HWND list = GetDlgItem(d, 1001);
              SetColumnWidth(list, 0, 90);
              // A column of width 0 cannot be seen. If the zero were kept, the column would come
              // back invisible the next time.
              SetColumnWidth(list, 1, 0);
              SetColumnWidth(list, 2, 35);
          }});
    EXPECT_EQ(app_->GetProfileInt(kWidths, "0", -1), 90u);
    // Nothing was written for this column, so the default comes back. GetProfileInt returns an
    // unsigned value, hence the cast to compare it with -1.
    EXPECT_EQ(static_cast<int>(app_->GetProfileInt(kWidths, "1", -1)), -1);
    EXPECT_EQ(app_->GetProfileInt(kWidths, "2", -1), 35u);

    Open({[&](HWND d)
          {
              HWND list = GetDlgItem(d, 1001);
              EXPECT_EQ(GetColumnWidth(list, 0), 90);
              // With no kept width the column stays at the 60 it was created with, while its
              // neighbours take 90 and 35.
              EXPECT_EQ(GetColumnWidth(list, 1), 60);
              EXPECT_EQ(GetColumnWidth(list, 2), 35);
          }});
}

TEST_F(ResizableDlg, ClosingWithItsOwnOkButtonStillSavesTheColumnsAndThePlacement)
{
    // OK through the dialog's own handler, as a person closes it: the
    // object still reaches its window while the window is destroyed.
    CDlgUser dialog;
    RECT closed{};
    EXPECT_EQ(RunModal([&] { return dialog.DoModal(nullptr); },
                       {[&](HWND d)
                        {
                            SetColumnWidth(GetDlgItem(d, 1001), 0, 77);
                            // SWP_NOSIZE makes the two zeros count for nothing: the dialog moves
                            // to 40, 30 and keeps its size.
                            SetWindowPos(d, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                            closed = WindowRect(d);
                            win32ui::input::Click(GetDlgItem(d, IDOK));
                        }}),
              IDOK);
    EXPECT_EQ(app_->GetProfileInt(kWidths, "0", -1), 77u);
    const std::vector<int> numbers = Numbers(Placement());
    ASSERT_EQ(numbers.size(), 6u) << Placement();
    EXPECT_EQ(RECT({numbers[0], numbers[1], numbers[2], numbers[3]}), closed);
    EXPECT_EQ(dialog.GetHwnd(), nullptr) << "the object lets go of its window once it is gone";
}

TEST_F(ResizableDlg, ModifyStyleAnswersWhetherTheStyleChanged)
{
    Open({[&](HWND d)
          {
              // The arguments are the bits to remove and then the bits to add. The resizable
              // dialog has its sizing frame already, so adding it again changes nothing and the
              // answer is FALSE.
              EXPECT_EQ(CResizableDlg::ModifyStyle(d, GWL_STYLE, 0, WS_THICKFRAME, SWP_FRAMECHANGED), FALSE);
              EXPECT_EQ(CResizableDlg::ModifyStyle(d, GWL_EXSTYLE, 0, WS_EX_TOOLWINDOW, 0), TRUE);
              EXPECT_NE(GetWindowLongA(d, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
              // Taking the bit off again counts as a change as well, and leaves the extended style
              // as it was found.
              EXPECT_EQ(CResizableDlg::ModifyStyle(d, GWL_EXSTYLE, WS_EX_TOOLWINDOW, 0, SWP_FRAMECHANGED), TRUE);
              EXPECT_EQ(GetWindowLongA(d, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
          }});
}

// ---------------------------------------------------- class-library base

TEST_F(ResizableDlg, TheClassLibraryDialogTakesListKeysAndKeepsItsPlacement)
{
    CMivoFirms dialog;
    EXPECT_EQ(dialog.GetSettingsDefaultPath(), "class CMivoFirms");
    RECT closed{};
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(); },
                 {[&](HWND d)
                  {
                      HWND list = GetDlgItem(d, 1001);
                      ROWVANE_COLUMNTYPE type{};
                      type.type = 3;
                      AddColumn(list, 50, &type);
                      SetFocus(list);
                      // Insert and Delete pass from the list through its notice to the two row
                      // handlers. The letter pressed after them must reach neither, which is why
                      // the next step expects exactly one entry in each vector.
                      win32ui::input::PressKey(list, VK_INSERT);
                      win32ui::input::PressKey(list, VK_DELETE);
                      win32ui::input::PressKey(list, 'A');
                  },
                  [&](HWND d)
                  {
                      EXPECT_EQ(dialog.added, std::vector<int>{1001});
                      EXPECT_EQ(dialog.deleted, std::vector<int>{1001});
                      // A letter is no list command.
                      ROWVANE_NOTIFY notice{};
                      // The notice is also built by hand, to check the handler's answer directly:
                      // 0 for a key it does not know.
                      notice.code = ROWVANE_N_KEY;
                      notice.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(GetDlgItem(d, 1001)));
                      notice.x = 'A';
                      EXPECT_EQ(dialog.OnRowvaneNotify(ROWVANE_N_KEY, reinterpret_cast<long>(&notice)), 0);
                      // Without a notice there is nothing to read, so the handler must answer 0
                      // before it looks at the key.
                      EXPECT_EQ(dialog.OnRowvaneNotify(ROWVANE_N_KEY, 0), 0);
                      SetWindowPos(d, nullptr, 30, 40, 500, 400, SWP_NOZORDER);
                      closed = WindowRect(d);
                      // Cancel ends the dialog through the command handler.
                      PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                  }});
    EXPECT_EQ(result, IDCANCEL);
    // A lower bound on purpose: the test asks that the controls are refreshed repeatedly, not
    // exactly how often.
    EXPECT_GE(dialog.enabled, 2);
    // Here too the section is the class name, the same text GetSettingsDefaultPath gave at the
    // start.
    const std::vector<int> numbers = Numbers(app_->GetProfileString("class CMivoFirms", "WindowPlacement").GetString());
    ASSERT_EQ(numbers.size(), 6u);
    EXPECT_EQ(RECT({numbers[0], numbers[1], numbers[2], numbers[3]}), closed);
}

} // namespace
