// Scroll boxes: the range from the children, the bars' and the wheel's
// moves, and a child brought into view when it takes the focus.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VclFixture.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"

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
    void WheelDown(vcl::TObject*, vcl::TShiftState, vcl::TPoint, bool& handled) { handled = wheelTaken; }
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
        {"only too wide, but the horizontal bar's strip then covers a child: both bars",
         [](TScrollForm& f)
         {
             f.Bottom->SetBounds(8, 70, 200, 21);
         },
         true, true, 91, 208, 196 - kBar, kView - kBar},
        {"a child too wide alone: the horizontal bar",
         [](TScrollForm& f)
         {
             f.Middle->Hide();
             f.Bottom->SetBounds(8, 30, 200, 21);
         },
         false, true, 51, 208, 196, kView - kBar},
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

} // namespace
