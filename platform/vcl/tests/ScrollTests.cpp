// Scroll boxes: the range from the children, the bars' and the wheel's
// moves, and a child brought into view when it takes the focus. Forms on
// the screen the presenter gives: centred inside its work area, and one
// larger than it cut down to it, scrolling its controls. Grids that scroll
// only the columns that do not fit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VclFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"
#include "win32ui/SystemState.h"

namespace
{

class TScrollForm : public vcl::TForm
{
public:
    explicit TScrollForm(vcl::TComponent* owner) : vcl::TForm(owner)
    {
        static const vcl::FormRow rows[] = {
#include "ScrollForm.def"
        };
        LoadForm(vcl::Definition("ScrollForm.def", rows), Published());
    }
    static const vcl::PublishedTable& Published();

    vcl::TScrollBox* Box = nullptr;
    vcl::TEdit* First = nullptr;
    vcl::TEdit* Middle = nullptr;
    vcl::TEdit* Bottom = nullptr;
    vcl::TButton* OkButton = nullptr;
    bool wheelTaken = false;
    void WheelDown(vcl::TObject*, vcl::TShiftState, vcl::TPoint, bool& handled)
    {
        handled = wheelTaken;
    }
};

VCL_PUBLISH_BEGIN(TScrollForm)
VCL_FIELD(Box)
VCL_FIELD(First)
VCL_FIELD(Middle)
VCL_FIELD(Bottom)
VCL_FIELD(OkButton)
VCL_HANDLER_LIST
VCL_PUBLISH_END()

class ScrollBoxTest : public vcl::testing::FormTest
{
protected:
    // The 200 x 100 box with its 2-px edge: a view of 196 x 96 without bars.
    static constexpr int kView = 96;
    static constexpr int kBar = 17;
    // Where the last edit reaches: its top 250 and its height 21.
    static constexpr int kContent = 271;

    // The box's client area holds the control whole.
    static bool InView(vcl::TScrollBox& box, vcl::TControl& control)
    {
        RECT r{};
        GetWindowRect(control.Handle(), &r);
        MapWindowPoints(HWND_DESKTOP, box.Handle(), reinterpret_cast<POINT*>(&r), 2);
        const vcl::TRect area = box.ClientRect();
        return r.left >= 0 && r.top >= 0 && r.right <= area.Right && r.bottom <= area.Bottom;
    }
};

TEST_F(ScrollBoxTest, TheBarsTakeTheirRangeFromWhatTheVisibleChildrenReach)
{
    struct Case
    {
        const char* what;
        std::function<void(TScrollForm&)> change;
        bool vertical, horizontal;
        int height, width; // the ranges
        int clientWidth, clientHeight;
    };
    const std::vector<Case> cases = {
        {"as designed: only the edit below the edge needs the bar", [](TScrollForm&) {}, true, false, kContent, 128,
         196 - kBar, kView},
        {"a child too wide as well: both bars", [](TScrollForm& f) { f.Bottom->SetWidth(190); }, true, true, kContent,
         198, 196 - kBar, kView - kBar},
        {"the edit below the edge hidden: no bar", [](TScrollForm& f) { f.Bottom->Hide(); }, false, false, 81, 128, 196,
         kView},
        {"the edit below the edge freed: no bar",
         [](TScrollForm& f)
         {
             delete f.Bottom;
             f.Bottom = nullptr;
         },
         false, false, 81, 128, 196, kView},
        {"only too wide, but the horizontal bar's strip then covers a child: both bars",
         [](TScrollForm& f) { f.Bottom->SetBounds(8, 70, 200, 21); }, true, true, 91, 208, 196 - kBar, kView - kBar},
        {"a child too wide alone: the horizontal bar",
         [](TScrollForm& f)
         {
             f.Middle->Hide();
             f.Bottom->SetBounds(8, 30, 200, 21);
         },
         false, true, 51, 208, 196, kView - kBar},
        {"content that needs both bars inside the edge and fits the box without it: the edge taken off, no bar",
         [](TScrollForm& f)
         {
             f.Bottom->SetBounds(8, 78, 190, 21);
             ASSERT_TRUE(f.Box->HorzScrollBar().IsScrollBarVisible());
             SetWindowLongA(f.Box->Handle(), GWL_EXSTYLE,
                            GetWindowLongA(f.Box->Handle(), GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_CLIENTEDGE));
             SetWindowPos(f.Box->Handle(), nullptr, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
         },
         false, false, 99, 198, 200, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<TScrollForm>(vcl::Application);
        c.change(*form);
        vcl::TScrollBox& box = *form->Box;
        EXPECT_EQ(box.VertScrollBar().IsScrollBarVisible(), c.vertical);
        EXPECT_EQ(box.HorzScrollBar().IsScrollBarVisible(), c.horizontal);
        EXPECT_EQ(box.VertScrollBar().Range(), c.height);
        EXPECT_EQ(box.HorzScrollBar().Range(), c.width);
        EXPECT_EQ(box.ClientWidth(), c.clientWidth);
        EXPECT_EQ(box.ClientHeight(), c.clientHeight);
    }
}

TEST_F(ScrollBoxTest, TheBarsMessagesAndTheWheelMoveTheChildren)
{
    const int last = kContent - kView; // the position that shows the content's end
    struct Case
    {
        const char* what;
        std::function<void(TScrollForm&)> input;
        int position;
    };
    const std::vector<Case> cases = {
        {"a line down", [](TScrollForm& f) { SendMessageA(f.Box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0); }, 8},
        {"a page down", [](TScrollForm& f) { SendMessageA(f.Box->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0); }, kView},
        {"to the end", [](TScrollForm& f) { SendMessageA(f.Box->Handle(), WM_VSCROLL, SB_BOTTOM, 0); }, last},
        {"a line up at the top", [](TScrollForm& f) { SendMessageA(f.Box->Handle(), WM_VSCROLL, SB_LINEUP, 0); }, 0},
        {"the thumb dragged", [](TScrollForm& f) { win32ui::input::DragThumb(f.Box->Handle(), SB_VERT, 120, true); },
         120},
        {"the thumb dragged past the end",
         [](TScrollForm& f) { win32ui::input::DragThumb(f.Box->Handle(), SB_VERT, 900, false); }, last},
        {"a notch of the wheel down: three lines",
         [](TScrollForm& f) { SendMessageA(f.Box->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0); }, 24},
        {"a notch down that the box's handler takes",
         [](TScrollForm& f)
         {
             f.wheelTaken = true;
             f.Box->OnMouseWheelDown = vcl::TMouseWheelUpDownEvent(&f, &TScrollForm::WheelDown);
             SendMessageA(f.Box->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
         },
         0},
        {"a notch down that the handler leaves",
         [](TScrollForm& f)
         {
             f.Box->OnMouseWheelDown = vcl::TMouseWheelUpDownEvent(&f, &TScrollForm::WheelDown);
             SendMessageA(f.Box->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
         },
         24},
        {"down and two notches up",
         [](TScrollForm& f)
         {
             SendMessageA(f.Box->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
             SendMessageA(f.Box->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
         },
         kView - 48},
        {"the position set in code", [](TScrollForm& f) { f.Box->VertScrollBar().SetPosition(-5); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<TScrollForm>(vcl::Application);
        c.input(*form);
        EXPECT_EQ(form->Box->VertScrollBar().Position(), c.position);
        EXPECT_EQ(GetScrollPos(form->Box->Handle(), SB_VERT), c.position);
        // The children stand shifted by the position.
        EXPECT_EQ(form->First->Top(), 8 - c.position);
        EXPECT_EQ(form->Bottom->Top(), 250 - c.position);
        EXPECT_EQ(form->First->Left(), 8);
    }
}

TEST_F(ScrollBoxTest, ContentThatShrinksWhileScrolledComesBack)
{
    auto form = std::make_unique<TScrollForm>(vcl::Application);
    SendMessageA(form->Box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_EQ(form->First->Top(), 8 - (kContent - kView));
    form->Bottom->Hide();
    EXPECT_FALSE(form->Box->VertScrollBar().IsScrollBarVisible());
    EXPECT_EQ(form->Box->VertScrollBar().Position(), 0);
    EXPECT_EQ(form->First->Top(), 8);
    EXPECT_EQ(form->Middle->Top(), 60);
    // Shown again, it is where it was made.
    form->Bottom->Show();
    EXPECT_EQ(form->Bottom->Top(), 250);
    EXPECT_EQ(form->Box->VertScrollBar().Range(), kContent);
}

TEST_F(ScrollBoxTest, TabIntoAControlBelowTheEdgeBringsItIntoView)
{
    auto form = std::make_unique<TScrollForm>(vcl::Application);
    form->Show();
    form->First->SetFocus();
    win32ui::testing::PumpMessages();
    // The keys as a person presses them: Tab to the next edit, then the
    // one below the edge.
    win32ui::input::PressKey(form->First->Handle(), VK_TAB);
    win32ui::testing::PumpMessages();
    ASSERT_TRUE(form->Middle->Focused()) << win32ui::testing::WindowTree(form->Handle());
    EXPECT_EQ(form->Box->VertScrollBar().Position(), 0);
    win32ui::input::PressKey(form->Middle->Handle(), VK_TAB);
    win32ui::testing::PumpMessages();
    ASSERT_TRUE(form->Bottom->Focused());
    EXPECT_TRUE(InView(*form->Box, *form->Bottom));
    EXPECT_EQ(form->Box->VertScrollBar().Position(), kContent - kView);
    // Back with Shift+Tab twice: the first edit in view at the top.
    win32ui::input::PressKey(form->Bottom->Handle(), VK_TAB, true);
    win32ui::testing::PumpMessages();
    win32ui::input::PressKey(form->Middle->Handle(), VK_TAB, true);
    win32ui::testing::PumpMessages();
    ASSERT_TRUE(form->First->Focused());
    EXPECT_TRUE(InView(*form->Box, *form->First));
    EXPECT_EQ(form->First->Top(), 0);
    // A focus set in code scrolls too.
    form->Bottom->SetFocus();
    EXPECT_TRUE(InView(*form->Box, *form->Bottom));
}

// ---------------------------------------------------------------- wheel

class TWheelForm : public vcl::TForm
{
public:
    explicit TWheelForm(vcl::TComponent* owner) : vcl::TForm(owner)
    {
        static const vcl::FormRow rows[] = {
#include "WheelForm.def"
        };
        LoadForm(vcl::Definition("WheelForm.def", rows), Published());
        for (vcl::TComboBox* combo : {Kind, Other})
        {
            for (int i = 0; i < 12; ++i)
                combo->Items().Add(vcl::AnsiString("item ") + vcl::IntToStr(i));
            combo->SetItemIndex(0);
        }
        for (int i = 0; i < 20; ++i)
            Items->Items().Add(vcl::AnsiString("row ") + vcl::IntToStr(i));
    }
    static const vcl::PublishedTable& Published();

    vcl::TScrollBox* Box = nullptr;
    vcl::TLabel* Note = nullptr;
    vcl::TEdit* Off = nullptr;
    vcl::TComboBox* Kind = nullptr;
    vcl::TComboBox* Other = nullptr;
    vcl::TPanel* Inner = nullptr;
    vcl::TEdit* Bottom = nullptr;
    vcl::TListBox* Items = nullptr;
    vcl::TPanel* Greyed = nullptr;
    vcl::TScrollBox* GreyedBox = nullptr;
    vcl::TLabel* GreyedNote = nullptr;
    vcl::TEdit* GreyedBottom = nullptr;
    vcl::TStringGrid* GreyedGrid = nullptr;
};

VCL_PUBLISH_BEGIN(TWheelForm)
VCL_FIELD(Box)
VCL_FIELD(Note)
VCL_FIELD(Off)
VCL_FIELD(Kind)
VCL_FIELD(Other)
VCL_FIELD(Inner)
VCL_FIELD(Bottom)
VCL_FIELD(Items)
VCL_FIELD(Greyed)
VCL_FIELD(GreyedBox)
VCL_FIELD(GreyedNote)
VCL_FIELD(GreyedBottom)
VCL_FIELD(GreyedGrid)
VCL_HANDLER_LIST
VCL_PUBLISH_END()

class WheelTest : public vcl::testing::FormTest
{
};

// A person's wheel turn over a control goes to the control under the
// pointer; one that the control does not use goes up its parents to the
// scroll box. A closed combo box changes its value under the wheel only
// when it has the focus; a dropped one scrolls its list.
TEST_F(WheelTest, ATurnTheControlUnderThePointerDoesNotUseScrollsTheBoxAboveIt)
{
    struct Case
    {
        const char* what;
        std::function<vcl::TControl*(TWheelForm&)> under; // focus and state set up, the control under the pointer
        int notches;                                      // down negative
        int box;                                          // the box's position after
        int kind;                                         // Kind's item after
        int kindTop;                                      // the top row of Kind's list after (-1: any)
        int itemsTop;                                     // the list box's top row after
        int greyed = 0;                                   // the position after of the box in the disabled panel
    };
    const std::vector<Case> cases = {
        {"a label", [](TWheelForm& f) -> vcl::TControl* { return f.Note; }, -1, 24, 0, 0, 0},
        {"a disabled edit", [](TWheelForm& f) -> vcl::TControl* { return f.Off; }, -1, 24, 0, 0, 0},
        {"a closed combo box without the focus",
         [](TWheelForm& f) -> vcl::TControl*
         {
             f.Items->SetFocus();
             return f.Kind;
         },
         -1, 24, 0, 0, 0},
        {"a panel in the box, two notches", [](TWheelForm& f) -> vcl::TControl* { return f.Inner; }, -2, 48, 0, 0, 0},
        {"down and up again over a label",
         [](TWheelForm& f) -> vcl::TControl*
         {
             f.Box->VertScrollBar().SetPosition(72);
             return f.Note;
         },
         1, 48, 0, 0, 0},
        {"a closed combo box with the focus: its item moves, the box stays",
         [](TWheelForm& f) -> vcl::TControl*
         {
             f.Kind->SetFocus();
             return f.Kind;
         },
         -2, 0, 2, -1, 0},
        {"a dropped combo box: its list scrolls, its item and the box stay",
         [](TWheelForm& f) -> vcl::TControl*
         {
             f.Kind->SetFocus();
             f.Kind->SetDroppedDown(true);
             return f.Kind;
         },
         -1, 0, 0, 3, 0},
        {"a list box with rows out of view scrolls itself", [](TWheelForm& f) -> vcl::TControl* { return f.Items; }, -1,
         0, 0, 0, 3},
        {"a label in a box of a disabled panel: that box scrolls what it shows",
         [](TWheelForm& f) -> vcl::TControl* { return f.GreyedNote; }, -1, 0, 0, 0, 0, 24},
        {"a disabled grid there keeps its row and passes the turn on",
         [](TWheelForm& f) -> vcl::TControl* { return f.GreyedGrid; }, -1, 0, 0, 0, 0, 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<TWheelForm>(vcl::Application);
        form->Show();
        win32ui::testing::PumpMessages();
        vcl::TControl* under = c.under(*form);
        win32ui::testing::PumpMessages();
        RECT r{};
        GetClientRect(under->Handle(), &r);
        win32ui::input::TurnWheel(under->Handle(), POINT{r.right / 2, r.bottom / 2}, c.notches * 120);
        win32ui::testing::PumpMessages();
        EXPECT_EQ(form->Box->VertScrollBar().Position(), c.box);
        EXPECT_EQ(form->Note->Top(), 8 - c.box);
        EXPECT_EQ(form->Kind->ItemIndex(), c.kind);
        if (c.kindTop >= 0)
        {
            EXPECT_EQ(SendMessageA(form->Kind->Handle(), CB_GETTOPINDEX, 0, 0), c.kindTop);
        }
        EXPECT_EQ(form->Other->ItemIndex(), 0);
        EXPECT_EQ(form->Items->TopIndex(), c.itemsTop);
        EXPECT_EQ(form->GreyedBox->VertScrollBar().Position(), c.greyed);
        EXPECT_EQ(form->GreyedGrid->Row(), 1);
    }
}

// --------------------------------------------------------------- screen

class ScreenPlacementTest : public vcl::testing::FormTest
{
};

TEST_F(ScreenPlacementTest, AFormLandsInsideTheWorkAreaOfTheScreenItIsShownOn)
{
    struct Case
    {
        const char* what;
        RECT screen, work;
        int width, height; // the form's client size as designed
        vcl::TPosition position;
        RECT placed; // where the whole window stands
        bool scrolls;
        bool vertical = false; // it scrolls up and down too
    };
    // The editor's size: a client of 1540 x 718 in a single frame (a 4-px
    // frame, the caption 23 px).
    const int w = 1540 + 8, h = 718 + 8 + 23;
    // Cut to a narrow screen, it is higher by its horizontal bar.
    const int hb = h + GetSystemMetrics(SM_CYHSCROLL);
    const std::vector<Case> cases = {
        {"centred on a large screen",
         {0, 0, 1600, 1000},
         {0, 0, 1600, 1000},
         1540,
         718,
         vcl::poScreenCenter,
         {(1600 - w) / 2, (1000 - h) / 2, (1600 - w) / 2 + w, (1000 - h) / 2 + h},
         false},
        {"centred in the work area a panel leaves",
         {0, 0, 1600, 1000},
         {0, 40, 1600, 1000},
         1540,
         718,
         vcl::poScreenCenter,
         {(1600 - w) / 2, 40 + (960 - h) / 2, (1600 - w) / 2 + w, 40 + (960 - h) / 2 + h},
         false},
        {"wider than the screen: at the left, as wide as the screen, scrolling sideways only",
         {0, 0, 1280, 800},
         {0, 0, 1280, 800},
         1540,
         718,
         vcl::poScreenCenter,
         {0, (800 - hb) / 2, 1280, (800 - hb) / 2 + hb},
         true},
        {"wider than the screen and with no room for the bar: scrolling both ways",
         {0, 0, 1280, 750},
         {0, 0, 1280, 750},
         1540,
         718,
         vcl::poScreenCenter,
         {0, 0, 1280, 750},
         true,
         true},
        {"larger both ways, placed as designed: the work area's top left",
         {0, 0, 1024, 600},
         {0, 20, 1024, 600},
         1540,
         718,
         vcl::poDesigned,
         {0, 20, 1024, 600},
         true,
         true},
        {"a small form as designed stays",
         {0, 0, 1280, 800},
         {0, 0, 1280, 800},
         300,
         200,
         vcl::poDesigned,
         {0, 0, 308, 231},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        win32ui::SetScreen(c.screen, c.work);
        auto form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetBorderStyle(vcl::bsSingle);
        form->SetClientWidth(c.width);
        form->SetClientHeight(c.height);
        form->SetPosition(c.position);
        // A button at the designed form's bottom right, as the editor's.
        auto* button = new vcl::TButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(c.width - 104, c.height - 35, 100, 27);
        form->Show();
        RECT r{};
        GetWindowRect(form->Handle(), &r);
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.right, c.placed.right);
        EXPECT_EQ(r.bottom, c.placed.bottom);
        EXPECT_EQ(form->AutoScroll(), c.scrolls);
        EXPECT_EQ(form->VertScrollBar().IsScrollBarVisible(), c.vertical);
        // The button can be reached: focused, it is scrolled into view.
        button->SetFocus();
        RECT b{};
        GetWindowRect(button->Handle(), &b);
        EXPECT_GE(b.left, c.work.left);
        EXPECT_LE(b.right, c.work.right);
        EXPECT_LE(b.bottom, c.work.bottom);
        POINT corner{b.right, b.bottom};
        ScreenToClient(form->Handle(), &corner);
        EXPECT_LE(corner.x, form->ClientWidth());
        EXPECT_LE(corner.y, form->ClientHeight());
    }
}

TEST_F(ScreenPlacementTest, AFormCentredOnItsMainFormNearTheEdgeStaysOnTheScreen)
{
    win32ui::SetScreen(RECT{0, 0, 1280, 800}, RECT{0, 0, 1280, 760});
    auto main = std::make_unique<vcl::TForm>(vcl::Application);
    main->SetBounds(1100, 600, 300, 200);
    main->Show();
    vcl::Application->SetMainForm(main.get());
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 400, 300);
    form->SetPosition(vcl::poMainFormCenter);
    form->Show();
    EXPECT_EQ(form->BoundsRect(), vcl::TRect(1280 - 400, 760 - 300, 1280, 760));
    vcl::Application->SetMainForm(nullptr);
}

TEST_F(ScreenPlacementTest, TheModelsScreenIsTheOneGivenAndComesBackFixed)
{
    win32ui::SetScreen(RECT{0, 0, 1280, 800}, RECT{0, 0, 1280, 770});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 770);
    RECT desk{};
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(desk.right, 1280);
    EXPECT_EQ(vcl::Screen->Width(), 1280);
    // A work area outside the screen is taken as the whole screen.
    win32ui::SetScreen(RECT{0, 0, 1024, 768}, RECT{0, 0, 2000, 768});
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, 1024);
    // A new test starts on the fixed screen.
    win32ui::testing::ResetModel();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
}

// ---------------------------------------------------------------- grids

class GridColumnsTest : public vcl::testing::FormTest
{
};

TEST_F(GridColumnsTest, AGridShowsItsFirstColumnWhenItsColumnsFit)
{
    struct Case
    {
        const char* what;
        int width;
        int rows;
        int leftCol;
        bool horizontal;
    };
    // Two 164-px columns, the current cell in the second, the grid sized
    // after the cell was focused (as a page sizes its grid when shown).
    const std::vector<Case> cases = {
        {"both columns fit the 340-px grid", 340, 3, 0, false},
        {"a vertical bar takes the room: only the current column", 340, 40, 1, true},
        {"too narrow for both", 250, 3, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<vcl::TForm>(vcl::Application);
        auto* grid = new vcl::TStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(8, 8, 100, 200);
        grid->SetColCount(2);
        grid->SetFixedCols(0);
        grid->SetRowCount(c.rows);
        grid->SetColWidths(0, 164);
        grid->SetColWidths(1, 164);
        ASSERT_TRUE(grid->FocusCell(1, 1));
        ASSERT_EQ(grid->LeftCol(), 1);
        grid->SetBounds(8, 8, c.width, 200);
        EXPECT_EQ(grid->LeftCol(), c.leftCol);
        EXPECT_EQ((GetWindowLongA(grid->Handle(), GWL_STYLE) & WS_HSCROLL) != 0, c.horizontal);
        EXPECT_FALSE(grid->CellRect(1, 1).Width() == 0);
    }
}

// The bar's end shows the grid's last columns, as many as fit the 300-px
// view, whatever the widths of the columns it stood on before; its start
// the first ones again.
TEST_F(GridColumnsTest, TheBarsEndShowsAsManyOfTheLastColumnsAsFit)
{
    struct Case
    {
        const char* what;
        std::vector<int> widths;
        int lastLeftCol; // the first column shown at the end
    };
    const std::vector<Case> cases = {
        // From the start six narrow columns are in view; at the end only
        // the last wide one fits.
        {"narrow columns, then wide ones", {40, 40, 40, 40, 40, 40, 150, 150, 150}, 8},
        // From the start one wide column is in view; at the end the six
        // narrow ones fit.
        {"wide columns, then narrow ones", {150, 150, 150, 40, 40, 40, 40, 40, 40}, 3},
        {"all alike", {70, 70, 70, 70, 70, 70, 70, 70, 70}, 5},
    };
    constexpr int kView = 300;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<vcl::TForm>(vcl::Application);
        auto* grid = new vcl::TStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(8, 8, kView, 200);
        grid->SetFixedCols(0);
        grid->SetColCount(static_cast<int>(c.widths.size()));
        grid->SetRowCount(3);
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            grid->SetColWidths(static_cast<int>(i), c.widths[i]);
        grid->SetBounds(8, 8, kView + grid->Width() - grid->ClientWidth(), 200);
        grid->SetLeftCol(0);
        ASSERT_EQ(grid->ClientWidth(), kView);
        ASSERT_EQ(grid->LeftCol(), 0);
        SendMessageA(grid->Handle(), WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
        EXPECT_EQ(grid->LeftCol(), c.lastLeftCol);
        const int last = static_cast<int>(c.widths.size()) - 1;
        EXPECT_EQ(grid->CellRect(last, 1).Width(), c.widths.back()) << "the last column in view, whole";
        EXPECT_EQ(grid->LeftCol() + grid->VisibleColCount(), last + 1);
        // The next line down moves nothing further.
        SendMessageA(grid->Handle(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        EXPECT_EQ(grid->LeftCol(), c.lastLeftCol);
        SendMessageA(grid->Handle(), WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        EXPECT_EQ(grid->LeftCol(), 0);
    }
}

} // namespace
