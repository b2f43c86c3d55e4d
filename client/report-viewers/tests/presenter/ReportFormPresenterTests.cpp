// The report form under the presenter (Qt's offscreen platform): the form
// of a messages report drawn with its tool strip and table, written as a
// PNG for people to look at.
#include <filesystem>

#include <QImage>

#include "../BridgeFixture.h"
#include "../PresentedModel.h"
#include "qtpresenter/Presenter.h"

namespace
{

using namespace viewers_testing;

using ReportFormPresenterTest = BridgeFixture<PresentedModel>;

TEST_F(ReportFormPresenterTest, MessagesReportScreenshot)
{
    WithRuntime();
    Report("ROOT_MESSAGES", 1, 0, 1049, 12);
    HWND form = WaitForForm();
    ASSERT_NE(form, nullptr);
    qtpresenter::Sync();
    const std::string png = std::string(VIEWERS_SCREENSHOTS) + "/report-form-messages.png";
    fs::create_directories(VIEWERS_SCREENSHOTS);
    ASSERT_TRUE(qtpresenter::SaveScreenshot(form, png));
    EXPECT_GT(fs::file_size(png), 1000u);
}

// The dark pixels of a model rectangle of child (its client coordinates)
// in a screenshot of top.
int DarkPixels(const QImage& shot, HWND top, HWND child, RECT r)
{
    RECT frame{};
    GetWindowRect(top, &frame);
    MapWindowPoints(child, nullptr, reinterpret_cast<POINT*>(&r), 2);
    int dark = 0;
    for (int y = r.top - frame.top; y < r.bottom - frame.top; ++y)
        for (int x = r.left - frame.left; x < r.right - frame.left; ++x)
            dark += shot.valid(x, y) && qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

// Buttons without text, so that anything dark on one is its arrow: the
// save button's kind (a whole drop-down), a plain button, and a split
// drop-down whose arrow has a part of its own.
TEST_F(ReportFormPresenterTest, DropDownButtonsShowTheirArrows)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ViewersArrowHost";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    RegisterClassA(&wc);
    HWND top = CreateWindowExA(0, "ViewersArrowHost", "arrows", WS_OVERLAPPEDWINDOW, 0, 0, 300, 120, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND strip = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST, 0, 0,
                                 280, 26, top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(strip, nullptr);
    SendMessageA(strip, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(strip, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    const BYTE styles[] = {BTNS_WHOLEDROPDOWN, BTNS_BUTTON, BTNS_DROPDOWN};
    TBBUTTON buttons[3]{};
    for (int i = 0; i < 3; ++i)
    {
        buttons[i].iBitmap = I_IMAGENONE;
        buttons[i].idCommand = 10 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = styles[i];
    }
    SendMessageA(strip, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons));
    ShowWindow(top, SW_SHOW);
    qtpresenter::Sync();

    const std::string png = std::string(VIEWERS_SCREENSHOTS) + "/tool-strip-arrows.png";
    fs::create_directories(VIEWERS_SCREENSHOTS);
    ASSERT_TRUE(qtpresenter::SaveScreenshot(top, png));
    QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    RECT r[3]{};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SendMessageA(strip, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r[i])));
    EXPECT_GT(DarkPixels(shot, top, strip, r[0]), 0);
    EXPECT_EQ(DarkPixels(shot, top, strip, r[1]), 0);
    RECT arrowPart = r[2];
    arrowPart.left = arrowPart.right - 14;
    EXPECT_GT(DarkPixels(shot, top, strip, arrowPart), 0);
    DestroyWindow(top);
}

} // namespace
