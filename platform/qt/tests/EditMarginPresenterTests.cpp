// The edit's peers put their first character where the model has it: after
// the edit's left margin inside its client area.
#include "PresenterFixture.h"

#include <QImage>

namespace qtpresenter::testing
{
namespace
{

class EditMarginPresenterTest : public PresenterTest
{
};

// The first column left of which the picture shows no text in the edit's
// first line, counted from the edit's client area.
int FirstInkColumn(const QImage& picture, QPoint client, int lineHeight)
{
    for (int x = 0; x < 40; ++x)
        for (int y = 1; y < lineHeight; ++y)
            if (picture.pixelColor(client + QPoint(x, y)).lightness() < 0x80)
                return x;
    return -1;
}

TEST_F(EditMarginPresenterTest, TheTextStartsAtTheModelsMargin)
{
    RegisterWindowClass("PresenterMarginTop", DefWindowProcA, FaceBrush());
    HWND top = CreateWindowExA(0, "PresenterMarginTop", "Margins", WS_OVERLAPPEDWINDOW, 40, 40, 320, 170, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND line = CreateWindowExA(0, "Edit", "aaaa bbbb cccc", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                                200, 22, top, nullptr, nullptr, nullptr);
    HWND memo = CreateWindowExA(0, "Edit", "aaaa bbbb cccc dddd eeee", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE,
                                10, 44, 90, 70, top, nullptr, nullptr, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(memo, nullptr);
    ShowWindow(top, SW_SHOW);
    Pump();
    const QImage picture(QString::fromStdString(Shot(top, "edit-margins")));
    ASSERT_FALSE(picture.isNull());
    POINT topClient{0, 0};
    ClientToScreen(top, &topClient);
    RECT frame{};
    GetWindowRect(top, &frame);
    for (HWND edit : {line, memo})
    {
        POINT client{0, 0};
        ClientToScreen(edit, &client);
        const QPoint at(client.x - frame.left, client.y - frame.top);
        const int margin = LOWORD(SendMessageA(edit, EM_GETMARGINS, 0, 0));
        ASSERT_GT(margin, 0);
        const int ink = FirstInkColumn(picture, at, 16);
        // A glyph may stand a pixel off its cell's left edge.
        EXPECT_GE(ink, margin - 1) << (edit == line ? "line" : "memo");
        EXPECT_LE(ink, margin + 1) << (edit == line ? "line" : "memo");
    }
    DestroyWindow(top);
    Sync();
}

} // namespace
} // namespace qtpresenter::testing
