// The library chooser and the editing window on screens smaller than the
// editor was laid out for (1600 x 1000 and 1280 x 800, as a presenter on
// such a display gives them): each lies wholly on the screen, the editor
// cut down to a 1280-px screen scrolls so that its buttons can be reached.
// A screenshot of the editor on each.
#include <string>

#include "EditorWindowPresenter.h"
#include "RecordingEditorWindow.h"
#include "shell/DealerLibs.h"
#include "shell/ShowEditor.h"
#include "vcl/Buttons.h"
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
    {"Screen1280x800", {0, 0, 1280, 800}},
};

bool OnScreen(HWND window, const RECT& screen)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right && r.bottom <= screen.bottom;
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
        RunWithSteps([] { return ShowEditor(kRussian); },
                     {[&](HWND modal)
                      {
                          Pump();
                          EXPECT_TRUE(OnScreen(modal, c.screen));
                          PostMessageA(modal, WM_CLOSE, 0, 0);
                      }});
    }
    EditServedW1("[GENERAL]\r\n", {},
                 [&](TformDealerEditor& window, HWND modal)
                 {
                     EXPECT_TRUE(OnScreen(modal, c.screen));
                     // Each button can be brought into view on the screen.
                     for (vcl::TBitBtn* button : {window.bBtnOK, window.bBtnCancel})
                     {
                         window.ScrollInView(button);
                         Pump();
                         RECT b{};
                         GetWindowRect(button->Handle(), &b);
                         EXPECT_LE(b.right, c.screen.right);
                         EXPECT_LE(b.bottom, c.screen.bottom);
                     }
                     Shot(modal, std::string("scrivel-editor-on-") + c.name);
                 });
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorOnScreenPresenter, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace scrivel::testing
