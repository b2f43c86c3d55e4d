// Layered popups over a window, as a lock over a long request puts them: a
// half-transparent overlay and a timer control made as a window of its own
// whose white is see-through. A person sees the window through the overlay
// and the timer's dial over both.
#include "PresenterFixture.h"

#include "widgor.h"

#include <QImage>

namespace qtpresenter::testing
{
namespace
{

class LayeredPresenterTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        RegisterWindowClass("PresenterLayeredTop", DefWindowProcA, FaceBrush());
        RegisterWindowClass("PresenterLayeredOverlay", DefWindowProcA,
                            static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ASSERT_NE(widgorns::wtick::Register(nullptr), 0);
        top_ = CreateWindowExA(0, "PresenterLayeredTop", "Orders", WS_OVERLAPPEDWINDOW, 40, 40, 400, 260, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(top_, nullptr);
        ShowWindow(top_, SW_SHOW);
        GetWindowRect(top_, &frame_);
    }
    void TearDown() override
    {
        if (IsWindow(top_))
            DestroyWindow(top_);
        Sync();
        PresenterTest::TearDown();
    }
    // The overlay over the whole window, caption and all.
    HWND Overlay(BYTE alpha)
    {
        HWND overlay =
            CreateWindowExA(WS_EX_LAYERED, "PresenterLayeredOverlay", "", WS_POPUP, frame_.left, frame_.top,
                            frame_.right - frame_.left, frame_.bottom - frame_.top, top_, nullptr, nullptr, nullptr);
        EXPECT_NE(overlay, nullptr);
        SetLayeredWindowAttributes(overlay, 0, alpha, LWA_ALPHA);
        ShowWindow(overlay, SW_SHOWNOACTIVATE);
        return overlay;
    }
    // A 72 px timer in the middle of the window, its white see-through.
    HWND Timer()
    {
        HWND timer = CreateWindowExA(WS_EX_LAYERED, "wtick", "", WS_POPUP, (frame_.left + frame_.right) / 2 - 36,
                                     (frame_.top + frame_.bottom) / 2 - 36, 72, 72, top_, nullptr, nullptr, nullptr);
        EXPECT_NE(timer, nullptr);
        SetLayeredWindowAttributes(timer, RGB(255, 255, 255), 255, LWA_COLORKEY);
        widgorns::wtick::SwitchDrawProc(timer, 1);
        widgorns::wtick::SetPenWidth(timer, 2);
        widgorns::wtick::SetBackColor(timer, RGB(255, 255, 255));
        widgorns::wtick::Start(timer, 10080000, 0, 1000);
        ShowWindow(timer, SW_SHOWNOACTIVATE);
        return timer;
    }
    // A point of the screen in the window's picture: the picture starts at
    // the window rectangle.
    QPoint InPicture(int x, int y) const { return QPoint(x - frame_.left, y - frame_.top); }

    HWND top_ = nullptr;
    RECT frame_{};
};

TEST_F(LayeredPresenterTest, TheWindowShowsThroughAHalfTransparentOverlay)
{
    Pump();
    const QImage before(QString::fromStdString(Shot(top_, "layered-before")));
    ASSERT_FALSE(before.isNull());
    // A point of the caption: dark blue without the overlay.
    const QPoint caption = InPicture(frame_.left + 100, frame_.top + 10);
    ASSERT_LT(before.pixelColor(caption).red(), 0x50);

    HWND overlay = Overlay(128);
    Pump();
    QWidget* peer = PeerAs<QWidget>(overlay);
    ASSERT_NE(peer, nullptr);
    EXPECT_TRUE(peer->isWindow());
    EXPECT_NEAR(peer->windowOpacity(), 128 / 255.0, 0.01);
    const QImage locked(QString::fromStdString(Shot(top_, "layered-overlay")));
    ASSERT_FALSE(locked.isNull());
    EXPECT_EQ(locked.size(), before.size()) << "the overlay is drawn without a frame of its own";
    // Half way between the caption and the overlay's face: neither hidden
    // nor untouched.
    const QColor seen = locked.pixelColor(caption);
    EXPECT_GT(seen.red(), 0x70);
    EXPECT_LT(seen.red(), 0xC8);

    // A fully opaque overlay hides the caption; one made see-through later
    // shows it again.
    SetLayeredWindowAttributes(overlay, 0, 255, LWA_ALPHA);
    Pump();
    EXPECT_GT(QImage(QString::fromStdString(Shot(top_, "layered-opaque"))).pixelColor(caption).red(), 0xC8);
    SetLayeredWindowAttributes(overlay, 0, 0, LWA_ALPHA);
    Pump();
    EXPECT_NEAR(peer->windowOpacity(), 0.0, 0.01);
    EXPECT_LT(QImage(QString::fromStdString(Shot(top_, "layered-clear"))).pixelColor(caption).red(), 0x50);
}

TEST_F(LayeredPresenterTest, ATimerPopupStandsWhereTheModelPlacesItWithItsWhiteSeeThrough)
{
    HWND overlay = Overlay(128);
    HWND timer = Timer();
    Pump();
    QWidget* peer = PeerAs<QWidget>(timer);
    ASSERT_NE(peer, nullptr);
    // A window of its own at the model's screen rectangle, over its owner.
    EXPECT_TRUE(peer->isWindow());
    EXPECT_TRUE(peer->isVisible());
    EXPECT_EQ(peer->parentWidget(), PeerAs<QWidget>(top_));
    RECT rc{};
    GetWindowRect(timer, &rc);
    EXPECT_EQ(peer->geometry(), QRect(rc.left, rc.top, 72, 72));

    const QImage picture(QString::fromStdString(Shot(top_, "layered-timer")));
    ASSERT_FALSE(picture.isNull());
    // The timer's corner is its white, which is see-through: the overlay
    // over the window's face shows there, as beside the timer.
    const QColor corner = picture.pixelColor(InPicture(rc.left + 2, rc.top + 2));
    const QColor beside = picture.pixelColor(InPicture(rc.left - 10, rc.top + 2));
    EXPECT_EQ(corner, beside);
    // The dial's ring, at the left middle of the control, is the timer's
    // dark ink, on top of the overlay.
    const QColor ring = picture.pixelColor(InPicture(rc.left + 2, rc.top + 36));
    EXPECT_LT(ring.red(), 0x80) << "the dial is not over the overlay";
    DestroyWindow(timer);
    DestroyWindow(overlay);
}

} // namespace
} // namespace qtpresenter::testing
