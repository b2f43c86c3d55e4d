// A main window's screenshot with an owned dialog open over it (a find
// dialog, a message box): the dialog is in the picture where it stands,
// with its own caption, as a person sees it.
#include "PresenterFixture.h"

#include <QImage>

namespace qtpresenter::testing
{
namespace
{

class ScreenshotPresenterTest : public PresenterTest
{
};

TEST_F(ScreenshotPresenterTest, AnOwnedDialogIsDrawnWithItsCaptionWhereItStands)
{
    RegisterWindowClass("PresenterShotTop", DefWindowProcA, FaceBrush());
    HWND top = CreateWindowExA(0, "PresenterShotTop", "Tarvel", WS_OVERLAPPEDWINDOW, 40, 40, 500, 340, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND owned = CreateWindowExA(0, "PresenterShotTop", "Search", WS_POPUP | WS_CAPTION | WS_SYSMENU, 140, 160, 240,
                                 120, top, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    ShowWindow(top, SW_SHOW);
    ShowWindow(owned, SW_SHOW);
    Pump();
    const QImage picture(QString::fromStdString(Shot(top, "owned-dialog")));
    ASSERT_FALSE(picture.isNull());
    // Where the owned window's client area starts in the picture: the
    // picture's client origin plus the two client origins' distance.
    POINT topClient{0, 0};
    POINT ownedClient{0, 0};
    ClientToScreen(top, &topClient);
    ClientToScreen(owned, &ownedClient);
    RECT frame{};
    GetWindowRect(top, &frame);
    const QPoint topInner(topClient.x - frame.left, topClient.y - frame.top);
    const QPoint ownedAt = topInner + QPoint(ownedClient.x - topClient.x, ownedClient.y - topClient.y);
    // Just above that: the owned window's caption, in the caption's blue.
    const QColor caption = picture.pixelColor(ownedAt + QPoint(60, -10));
    EXPECT_LT(caption.red(), 0x50) << "no caption above the owned dialog";
    EXPECT_GT(caption.blue(), 0x60);
    EXPECT_GT(caption.blue(), caption.red() + 0x30);
    // Its client area is the dialog's face, not the owner's.
    const QColor face = picture.pixelColor(ownedAt + QPoint(60, 40));
    EXPECT_GT(face.red(), 0xC0);
    DestroyWindow(owned);
    DestroyWindow(top);
    Sync();
}

} // namespace
} // namespace qtpresenter::testing
