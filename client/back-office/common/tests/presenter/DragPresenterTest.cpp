// Dragging a row of a list under the presenter, as an administrator reorders
// firms: a press on the fourth row's peer, a move and a release over the
// second reach the model as WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP;
// while the mouse moves, the translucent label with the row's text follows
// it; the release drops the row there. A screenshot is taken during the drag.
#include "PresenterFixture.h"
#include "kit/RowvaneControl.h"
#include "common/Vocabulary.h"

#include <rowvane.h>

#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* FRAME_CLASS = "KorrinDragFrame";

struct Firm
{
    const char* code;
    const char* name;
};
const Firm kFirms[] = {
    {"A", "Alder Securities"}, {"B", "Birch Capital"},   {"C", "Cedar Brokers"},
    {"D", "Dogwood Trading"},  {"E", "Elm Investments"},
};

const _COLUMN_PARAM kColumns[] = {
    {0, 0, 0, LDT_NONE},
    {1, 0, 70, LDT_TEXT},
    {2, 0, 220, LDT_TEXT},
};

int CALLBACK FirmText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size, tagROWVANE_NUMBER*)
{
    if (datum < 0 || datum >= static_cast<LONG_PTR>(std::size(kFirms)))
        return 0;
    const Firm& firm = kFirms[datum];
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", column == 1 ? firm.code : firm.name);
    return 1;
}

// The mouse messages the list window heard, above the wrapper.
struct Heard
{
    std::vector<std::pair<UINT, WPARAM>> mouse;
    WNDPROC next = nullptr;
    RowvaneControl* wrapper = nullptr;
};
Heard* g_heard = nullptr;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == ROWVANE_NOTIFY_MESSAGE && g_heard && g_heard->wrapper && lParam)
    {
        g_heard->wrapper->OnNotify(reinterpret_cast<const ROWVANE_NOTIFY*>(lParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ListenToList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP)
        g_heard->mouse.emplace_back(msg, wParam);
    return CallWindowProcA(g_heard->next, hwnd, msg, wParam, lParam);
}

class DragPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        g_heard = &heard_;
        RegisterWindowClass(FRAME_CLASS, &FrameProc, FaceBrush());
        frame_ = CreateWindowExA(0, FRAME_CLASS, "Firms", WS_OVERLAPPEDWINDOW, 40, 40, 360, 240, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        RECT client{};
        GetClientRect(frame_, &client);
        list_ = CreateWindowExA(0, ROWVANE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, frame_,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(list_, nullptr);

        control_ = std::make_unique<DNDRowvaneControl>(korrin::PluginModule(), 552, 553);
        ASSERT_TRUE(control_->Init(list_, &FirmText, kColumns, 3, nullptr, {-1}, nullptr, false));
        SetData(list_, 0, 0, "Code");
        SetData(list_, 0, 1, "Name");
        Refill();
        // The first row stays where it is, as the catalogs keep it.
        control_->SetDropTest([](int row) { return row >= 1; });
        control_->SetDropHandler([this](int source, int target) { Move(source, target); });
        heard_.wrapper = control_.get();
        heard_.next = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListenToList)));

        ShowWindow(frame_, SW_SHOW);
        UpdateWindow(frame_);
        Pump();
    }

    void TearDown() override
    {
        if (heard_.next && IsWindow(list_))
            SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(heard_.next));
        heard_.wrapper = nullptr;
        control_.reset();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        Pump();
        g_heard = nullptr;
        PresenterTest::TearDown();
    }

    // The firms in the list's order, by code.
    std::string Order() const
    {
        std::string codes;
        for (int row = 1; row < GetNRows(list_); ++row)
        {
            char text[16] = {};
            GetCellText(list_, row, 0, text, sizeof text);
            codes += text;
        }
        return codes;
    }
    void Refill()
    {
        DelLines(list_, 1, -1);
        for (int index : order_)
            control_->InsertRow(index);
        SendMessageA(list_, ROWVANE_MSG_REFRESH, 0, 0);
    }
    void Move(int source, int target)
    {
        drops_.emplace_back(source, target);
        const int from = source - 1;
        const int to = target - 1;
        const int moved = order_[static_cast<std::size_t>(from)];
        order_.erase(order_.begin() + from);
        order_.insert(order_.begin() + to, moved);
        Refill();
    }
    QPoint RowCentre(QTableView* view, int dataRow, int column = 1) const
    {
        const QRect cell = view->visualRect(view->model()->index(dataRow, column));
        EXPECT_TRUE(cell.isValid()) << dataRow;
        return cell.center();
    }

    Heard heard_;
    HWND frame_ = nullptr;
    HWND list_ = nullptr;
    std::unique_ptr<DNDRowvaneControl> control_;
    std::vector<int> order_{0, 1, 2, 3, 4};
    std::vector<std::pair<int, int>> drops_;
};

TEST_F(DragPresenter, DraggingTheFourthFirmOntoTheSecondMovesIt)
{
    auto* view = PeerAs<QTableView>(list_);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 5);
    ASSERT_EQ(Order(), "ABCDE");
    const QPoint from = RowCentre(view, 3); // "D", list row 4
    const QPoint to = RowCentre(view, 1);   // "B", list row 2

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    Pump();
    EXPECT_FALSE(control_->IsDragging()); // a press alone starts nothing
    // The peer gives the model a cell's centre: the first move goes to the
    // next cell of the row, which the model sees as a move away from the press.
    QTest::mouseMove(view->viewport(), RowCentre(view, 3, 0));
    Pump();
    ASSERT_TRUE(control_->IsDragging());
    EXPECT_EQ(control_->GetDragValue(), 4);
    QTest::mouseMove(view->viewport(), to);
    Pump();

    // The label shows the dragged firm beside the cursor, translucent, and
    // the cursor says the row under it takes the drop.
    HWND label = control_->GetLabelWnd();
    ASSERT_NE(label, nullptr);
    char text[64] = {};
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ(text, "D Dogwood Trading");
    EXPECT_TRUE(IsWindowVisible(label));
    QWidget* labelPeer = qtpresenter::PeerOf(label);
    ASSERT_NE(labelPeer, nullptr);
    EXPECT_TRUE(labelPeer->isVisible());
    EXPECT_EQ(GetCursor(), control_->AllowedCursor());
    EXPECT_EQ(GetSelection(list_), 2);
    Shot(frame_, "firms-drag-label");

    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    Pump();
    EXPECT_FALSE(control_->IsDragging());
    EXPECT_FALSE(IsWindow(label));
    ASSERT_EQ(drops_.size(), 1u);
    EXPECT_EQ(drops_[0], std::make_pair(4, 2));
    EXPECT_EQ(Order(), "ADBCE");

    // The model heard a press, moves with the button held, and a release.
    auto down =
        std::find_if(heard_.mouse.begin(), heard_.mouse.end(), [](const auto& m) { return m.first == WM_LBUTTONDOWN; });
    ASSERT_NE(down, heard_.mouse.end());
    auto move = std::find_if(down, heard_.mouse.end(),
                             [](const auto& m) { return m.first == WM_MOUSEMOVE && (m.second & MK_LBUTTON); });
    ASSERT_NE(move, heard_.mouse.end());
    auto up = std::find_if(move, heard_.mouse.end(), [](const auto& m) { return m.first == WM_LBUTTONUP; });
    EXPECT_NE(up, heard_.mouse.end());
}

TEST_F(DragPresenter, AClickOnARowPeerIsNoDrag)
{
    auto* view = PeerAs<QTableView>(list_);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowCentre(view, 2));
    Pump();
    EXPECT_FALSE(control_->IsDragging());
    EXPECT_TRUE(drops_.empty());
    EXPECT_EQ(GetSelection(list_), 3);
    EXPECT_EQ(Order(), "ABCDE");
}
} // namespace
