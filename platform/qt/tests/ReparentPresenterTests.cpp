// A window moved under another parent (SetParent), as a client program
// moves a catalog's filter bar and edit form beside its table: its peer and
// the peers of its controls follow it, shown, and still reach the model.
#include "PresenterFixture.h"

namespace qtpresenter::testing
{
namespace
{

constexpr int kEdit = 301;
constexpr int kButton = 302;

std::vector<UINT>* g_clicks = nullptr;

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && g_clicks != nullptr)
        g_clicks->push_back(LOWORD(wParam));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ReparentPresenterTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        g_clicks = &clicks_;
        RegisterWindowClass("PresenterReparentTop", DefWindowProcA, FaceBrush());
        RegisterWindowClass("PresenterReparentPanel", PanelProc, FaceBrush());
        top_ = CreateWindowExA(0, "PresenterReparentTop", "Tarvel", WS_OVERLAPPEDWINDOW, 40, 40, 420, 260, nullptr,
                               nullptr, nullptr, nullptr);
        first_ = CreateWindowExA(0, "PresenterReparentTop", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 100, top_, nullptr,
                                 nullptr, nullptr);
        second_ = CreateWindowExA(0, "PresenterReparentTop", "", WS_CHILD | WS_VISIBLE, 0, 110, 400, 100, top_, nullptr,
                                  nullptr, nullptr);
        panel_ = CreateWindowExA(0, "PresenterReparentPanel", "", WS_CHILD | WS_VISIBLE, 0, 0, 380, 40, first_, nullptr,
                                 nullptr, nullptr);
        CreateWindowExA(0, "Edit", "agencies", WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 8, 200, 22, panel_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEdit)), nullptr, nullptr);
        CreateWindowExA(0, "Button", "Clear", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 210, 6, 80, 26, panel_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButton)), nullptr, nullptr);
        ASSERT_NE(GetDlgItem(panel_, kButton), nullptr);
        ShowWindow(top_, SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        if (IsWindow(top_))
            DestroyWindow(top_);
        Sync();
        g_clicks = nullptr;
        PresenterTest::TearDown();
    }

    HWND top_ = nullptr;
    HWND first_ = nullptr;
    HWND second_ = nullptr;
    HWND panel_ = nullptr;
    std::vector<UINT> clicks_;
};

TEST_F(ReparentPresenterTest, AWindowMovedUnderAnotherParentKeepsItsControlsShown)
{
    ASSERT_NE(PeerAs<QWidget>(panel_), nullptr);
    ASSERT_EQ(SetParent(panel_, second_), first_);
    Pump();
    QWidget* panel = PeerAs<QWidget>(panel_);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), ClientOf(second_));
    EXPECT_TRUE(panel->isVisible());
    auto* edit = PeerAs<QLineEdit>(GetDlgItem(panel_, kEdit));
    auto* button = PeerAs<QPushButton>(GetDlgItem(panel_, kButton));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(button, nullptr);
    // Still inside the moved panel, shown with the model's texts.
    EXPECT_TRUE(panel->isAncestorOf(edit));
    EXPECT_TRUE(panel->isAncestorOf(button));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("agencies"));
    EXPECT_EQ(button->text(), QStringLiteral("Clear"));
    // A click on the moved button still reaches the panel as BN_CLICKED.
    QTest::mouseClick(button, Qt::LeftButton);
    Pump();
    EXPECT_EQ(clicks_, std::vector<UINT>{kButton});
}

} // namespace
} // namespace qtpresenter::testing
