// What the client code sets of a control's look is honoured by its peer:
// the parent's colours (WM_CTLCOLOR*), owner drawing (WM_DRAWITEM), the
// window's font; and windows that stood before the presenter started get
// their peers too.
#include "PresenterFixture.h"

namespace qtpresenter::testing
{
namespace
{

// Control ids, passed in CreateWindowExA's menu argument as Win32 does for child windows;
// LooksProc tells its two controls apart by them.
constexpr int kLabel = 21;
constexpr int kOwnerDrawn = 22;
constexpr COLORREF kBack = RGB(255, 250, 205);
constexpr COLORREF kInk = RGB(160, 0, 0);
constexpr COLORREF kDrawn = RGB(0, 128, 64);

// Shared by the fixture and LooksProc. SetUp makes both brushes before the window exists, and
// TearDown deletes them once it is gone; the window procedure only lends them out.
HBRUSH g_back = nullptr;
HBRUSH g_drawn = nullptr;

LRESULT CALLBACK LooksProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CTLCOLORSTATIC:
        // Only the label gets colours of its own; another static would fall through to
        // DefWindowProcA and keep the default look.
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kLabel)
        {
            SetTextColor(reinterpret_cast<HDC>(wParam), kInk);
            // The text colour travels in the device context, the background in the returned brush,
            // so the peer has to take its two palette colours from two places.
            return reinterpret_cast<LRESULT>(g_back);
        }
        break;
    case WM_DRAWITEM:
    {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlID == kOwnerDrawn)
        {
            FillRect(dis->hDC, &dis->rcItem, g_drawn);
            // TRUE tells the sender that the item has been drawn.
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class LooksTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        // Skips PresenterTest::SetUp, which would start the presenter at once. The windows have to
        // stand first here, so the start is repeated at the end of this method.
        win32ui::testing::ModelTest::SetUp();
        g_back = CreateSolidBrush(kBack);
        g_drawn = CreateSolidBrush(kDrawn);
        RegisterWindowClass("PresenterLooks", LooksProc, FaceBrush());
        // Made before the presenter starts.
        top_ = CreateWindowExA(0, "PresenterLooks", "Looks", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, 300, 160,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top_, nullptr);
        label_ = CreateWindowExA(0, "Static", "Overdue: 3", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 200, 20, top_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLabel)), nullptr, nullptr);
        button_ = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 40, 80, 30, top_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOwnerDrawn)), nullptr, nullptr);
        LOGFONTA lf{};
        // A negative height asks for a character height in pixels, without the internal leading:
        // -16 is what the test reads back as a pixelSize of 16.
        lf.lfHeight = -16;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "Tahoma");
        font_ = CreateFontIndirectA(&lf);
        SendMessageA(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        // The last argument, 0, leaves a platform already chosen in the environment as it is.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Options options;
        options.systemDialogs = false;
        ASSERT_TRUE(Start(options));
    }
    void TearDown() override
    {
        // The window goes and the peers are synced while the brushes and the font still exist, as
        // both may be used until then.
        DestroyWindow(top_);
        Sync();
        DeleteObject(g_back);
        DeleteObject(g_drawn);
        DeleteObject(font_);
        PresenterTest::TearDown();
    }

    HWND top_ = nullptr;
    HWND label_ = nullptr;
    HWND button_ = nullptr;
    HFONT font_ = nullptr;
};

TEST_F(LooksTest, ThePeersShowTheColoursFontAndDrawingTheClientGave)
{
    ASSERT_NE(PeerOf(top_), nullptr) << "a window made before Start has its peer";
    auto* label = PeerAs<QLabel>(label_);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Overdue: 3"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(160, 0, 0));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 250, 205));
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->font().pixelSize(), 16);
    EXPECT_TRUE(label->font().bold());

    QWidget* button = PeerOf(button_);
    ASSERT_NE(button, nullptr);
    // Grabbing renders the widget on request, without a display. The pixel is taken from the
    // middle, away from any edge.
    const QImage drawn = button->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), QColor(0, 128, 64));
    Shot(top_, "looks");
}

} // namespace
} // namespace qtpresenter::testing
