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

// A group box lets the mouse through to the controls it is drawn over,
// beside it; one that holds controls of its own (a form library's group box
// is their parent window) lets them be clicked.
TEST_F(ReparentPresenterTest, AGroupBoxLetsTheMouseThroughToItsNeighboursAndToItsOwnControls)
{
    constexpr int kBeside = 303;
    constexpr int kInside = 304;
    CreateWindowExA(0, "Button", "Beside", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 30, 80, 26, second_,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBeside)), nullptr, nullptr);
    HWND over = CreateWindowExA(0, "Button", "Drawn over", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 120, 80,
                                second_, nullptr, nullptr, nullptr);
    HWND holder = CreateWindowExA(0, "Button", "Holding", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 200, 10, 150, 80,
                                  second_, nullptr, nullptr, nullptr);
    HWND inside = CreateWindowExA(0, "Button", "Inside", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 30, 100, 20,
                                  holder, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInside)), nullptr, nullptr);
    Pump();
    auto* beside = PeerAs<QPushButton>(GetDlgItem(second_, kBeside));
    auto* box = PeerAs<QCheckBox>(inside);
    ASSERT_NE(beside, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(PeerAs<QWidget>(over), nullptr);
    QWidget* client = ClientOf(second_);
    ASSERT_NE(client, nullptr);
    // What the mouse meets at the middle of each: the control itself.
    for (QWidget* control : {static_cast<QWidget*>(beside), static_cast<QWidget*>(box)})
    {
        const QPoint middle = control->mapTo(client, control->rect().center());
        QWidget* met = client->childAt(middle);
        EXPECT_EQ(met, control) << (met != nullptr ? met->metaObject()->className() : "nothing");
    }
    // The click on the inner box reaches the model's check box.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    Pump();
    EXPECT_EQ(SendMessageA(inside, BM_GETCHECK, 0, 0), BST_CHECKED);
}

} // namespace
} // namespace qtpresenter::testing
