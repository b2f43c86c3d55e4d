// The library chooser and the editing window on screens smaller than the
// editor was laid out for (1600 x 1000, 1366 x 768 and 1280 x 800, as a
// presenter on such a display gives them, and one a little too low for the
// pages' bar): each lies wholly on the screen;
// the editor cut down to a narrow screen keeps its buttons in view, its
// pages scroll inside it, and the own bar of every scroll box placed on its
// pages stands in what the window shows of them. A screenshot of the editor on
// each.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EditorWindowPresenter.h"
#include "RecordingEditorWindow.h"
#include "shell/DealerLibs.h"
#include "shell/ShowEditor.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "win32ui/SystemState.h"

namespace scrivel::testing
{
namespace
{

struct ScreenCase
{
    const char* name;
    RECT screen;
};

const ScreenCase kScreens[] = {
    {"Screen1600x1000", {0, 0, 1600, 1000}},
    {"Screen1366x768", {0, 0, 1366, 768}},
    {"Screen1366x740", {0, 0, 1366, 740}},
    {"Screen1280x800", {0, 0, 1280, 800}},
};

bool Inside(const RECT& r, const RECT& area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

bool OnScreen(HWND window, const RECT& screen)
{
    RECT r{};
    GetWindowRect(window, &r);
    return Inside(r, screen);
}

// The part of the window's client area its parents leave visible, on the
// screen.
RECT VisibleOnScreen(HWND window)
{
    RECT shown{};
    GetClientRect(window, &shown);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&shown), 2);
    for (HWND w = window; (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) != 0;)
    {
        w = GetParent(w);
        RECT r{};
        GetClientRect(w, &r);
        MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        shown = RECT{std::max(shown.left, r.left), std::max(shown.top, r.top), std::min(shown.right, r.right),
                     std::min(shown.bottom, r.bottom)};
    }
    return shown;
}

// Every scroll box of the control and inside it.
void ScrollBoxes(vcl::TControl& control, std::vector<vcl::TScrollBox*>& out)
{
    if (auto* box = dynamic_cast<vcl::TScrollBox*>(&control))
        out.push_back(box);
    if (auto* container = dynamic_cast<vcl::TWinControl*>(&control))
        for (int i = 0; i < container->ControlCount(); ++i)
            ScrollBoxes(*container->Controls(i), out);
}

class EditorOnScreenPresenter : public EditorWindowPresenterTest, public ::testing::WithParamInterface<ScreenCase>
{
};

TEST_P(EditorOnScreenPresenter, TheChooserAndTheEditorLieOnTheScreen)
{
    const ScreenCase& c = GetParam();
    win32ui::SetScreen(c.screen, c.screen);
    {
        RecordingHost host;
        host.libraries = {"A", "B"};
        host.RegisterAll();
        RunWithSteps([] { return ShowEditor(kRussian); }, {[&](HWND modal)
                                                           {
                                                               Pump();
                                                               EXPECT_TRUE(OnScreen(modal, c.screen));
                                                               PostMessageA(modal, WM_CLOSE, 0, 0);
                                                           }});
    }
    EditServedW1(
        "[GENERAL]\r\n", {},
        [&](TformDealerEditor& window, HWND modal)
        {
            EXPECT_TRUE(OnScreen(modal, c.screen));
            // The window itself does not scroll: its buttons and
            // its tree are in view as it comes.
            EXPECT_FALSE(window.HorzScrollBar().IsScrollBarVisible());
            EXPECT_FALSE(window.VertScrollBar().IsScrollBarVisible());
            for (vcl::TWinControl* control :
                 {static_cast<vcl::TWinControl*>(window.bBtnOK), static_cast<vcl::TWinControl*>(window.bBtnCancel),
                  static_cast<vcl::TWinControl*>(window.treeOptions)})
            {
                RECT r{};
                GetWindowRect(control->Handle(), &r);
                EXPECT_TRUE(Inside(r, VisibleOnScreen(modal))) << control->Name().c_str();
            }
            // Each page's scroll box stands with its right edge,
            // where its own bar is, in what the box around the
            // page control shows, once every node has shown its
            // page.
            for (int node = 0; node < kOptionNodeCount; ++node)
            {
                window.SelectNode(node);
                Pump();
                if (window.pageOptions->ActivePage() == window.tabClientLAS)
                {
                    Shot(modal, std::string("scrivel-editor-leverage-on-") + c.name);
                }
            }
            // Where the screen has the room for the pages whole, the box
            // around them shows no bar (its edge, taken off as the window
            // is made, left no strip behind).
            const bool whole = window.sBoxPages->Width() >= window.pageOptions->Width() &&
                               window.sBoxPages->Height() >= window.pageOptions->Height();
            EXPECT_EQ(whole, c.screen.right >= 1600);
            if (whole)
            {
                EXPECT_FALSE(window.sBoxPages->HorzScrollBar().IsScrollBarVisible());
                EXPECT_FALSE(window.sBoxPages->VertScrollBar().IsScrollBarVisible());
            }
            // A screen 768 high has the room for the pages and the bar
            // across them: the box shows no bar down its side for the few
            // pixels the bar takes.
            if (c.screen.bottom >= 768)
            {
                EXPECT_FALSE(window.sBoxPages->VertScrollBar().IsScrollBarVisible());
            }
            const RECT pages = VisibleOnScreen(window.sBoxPages->Handle());
            std::vector<vcl::TScrollBox*> boxes;
            ScrollBoxes(*window.pageOptions, boxes);
            std::set<std::string> names;
            for (vcl::TScrollBox* box : boxes)
            {
                // A box that fills a sheet of a page's own page control
                // moves with it across the pages.
                if (box->Align() != vcl::alNone)
                    continue;
                names.insert(box->Name().c_str());
                RECT r{};
                GetWindowRect(box->Handle(), &r);
                EXPECT_LE(r.right, pages.right) << box->Name().c_str();
            }
            for (const char* name : {"sBoxCreditLagOptions", "sBoxClientMarginOptions", "sBoxTemplateMarginOptions"})
            {
                EXPECT_EQ(names.count(name), 1u) << name;
            }
            Shot(modal, std::string("scrivel-editor-on-") + c.name);
        });
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorOnScreenPresenter, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace scrivel::testing
