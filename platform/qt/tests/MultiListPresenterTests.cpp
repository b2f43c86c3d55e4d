// The "MultiList" list control over a virtual table view: a list of
// 100,000 rows scrolls in the presenter asking only for the cells it shows.
#include "PresenterFixture.h"
#include "rowvane.h"
#include "rowvane/ListView.h"

#include <cstdio>
#include <set>

namespace qtpresenter::testing
{
namespace
{

// Counts the cells asked for, and which rows they were in.
struct Cells
{
    // Grows with each call, repeated questions for one cell included, while the set below keeps a
    // row once.
    int calls = 0;
    // Ordered, so its first and last elements are the lowest and highest row asked for.
    std::set<LONG_PTR> rows;
    // A static function has no object, so the Cells to count in arrives as an integer in context.
    // Datum 80001 gives "80001", "SEC80001" and, as 80001 % 3 is 0, "bid".
    static int CALLBACK Text(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size, ROWVANE_NUMBER*)
    {
        auto* self = reinterpret_cast<Cells*>(context);
        ++self->calls;
        self->rows.insert(datum);
        static const char* kinds[] = {"bid", "ask", "trade"};
        if (column == 0)
            std::snprintf(buffer, static_cast<std::size_t>(size), "%ld", static_cast<long>(datum));
        else if (column == 1)
            std::snprintf(buffer, static_cast<std::size_t>(size), "SEC%05ld", static_cast<long>(datum % 99991));
        else
            std::snprintf(buffer, static_cast<std::size_t>(size), "%s", kinds[datum % 3]);
        return 1;
    }
};

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class MultiListPresenterTest : public PresenterTest
{
protected:
    static constexpr int kRows = 100000;

    void SetUp() override
    {
        PresenterTest::SetUp();
        ASSERT_NE(RowvaneRegisterClass(nullptr), 0);
        RegisterWindowClass("PresenterListParent", ParentProc);
        parent_ = CreateWindowExA(0, "PresenterListParent", "Trades", WS_OVERLAPPEDWINDOW, 60, 60, 460, 320, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        list_ = CreateListClientEx(nullptr, parent_, 2);
        ASSERT_NE(list_, nullptr);
        // The list keeps a raw pointer to cells_, here and in ROWVANE_P_DATA below. It is a member
        // of the fixture, so it outlives the list window that TearDown destroys.
        ASSERT_TRUE(ListSortEnable(list_, &Cells::Text, reinterpret_cast<LONG_PTR>(&cells_)));
        ASSERT_TRUE(SetFixed(list_, 1, 0));
        const char* captions[] = {"Number", "Security", "Kind"};
        const int widths[] = {90, 160, 120};
        for (int c = 0; c < 3; ++c)
        {
            ROWVANE_COLUMNTYPE type{ROWVANE_TYPE_TEXT3, 0, 1};
            // The returned column number is expected to count from 1, while SetData below takes
            // columns from 0: the first column returns 1 and gets its caption at 0.
            ASSERT_EQ(AddColumn(list_, widths[c], &type), c + 1);
        }
        ASSERT_GE(InsLineWithData(list_, 0), 0);
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(SetData(list_, 0, c, captions[c]));
        ASSERT_TRUE(SetProperty(list_, -1, -1, ROWVANE_P_TEXTCALLBACK, reinterpret_cast<LONG_PTR>(&Cells::Text)));
        ASSERT_TRUE(SetProperty(list_, 0, -1, ROWVANE_P_TEXTCALLBACK, 0));
        ASSERT_TRUE(SetProperty(list_, -1, -1, ROWVANE_P_DATA, reinterpret_cast<LONG_PTR>(&cells_)));
        // Starts at 1, after the caption line, so that each line's datum equals its line number.
        // The row checks rely on this.
        for (int i = 1; i <= kRows; ++i)
            ASSERT_GE(InsLineWithData(list_, i), 0);
        ShowWindow(parent_, SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        if (IsWindow(parent_))
            DestroyWindow(parent_);
        Sync();
        PresenterTest::TearDown();
    }
    // Draws the view now, as a person's screen would.
    void Draw()
    {
        // The peers are brought up to date first; grabbing the viewport then paints it, which
        // makes the view ask for its cells. The picture itself is not needed.
        Sync();
        auto* view = PeerAs<QTableView>(list_);
        ASSERT_NE(view, nullptr);
        view->viewport()->grab();
    }
    // The number of cells in the visible rows: 10 rows of 3 columns make 30, which allows 90 calls
    // in ExpectOnlyVisibleAsked.
    int Shown() const
    {
        rowvane::ListReader r(list_);
        return r.Visible().count * r.ColumnCount();
    }
    // Every row asked for since the count was cleared is on screen (a row
    // below the last whole one may be), and no cell is asked for more than
    // a few times (its text, its look).
    void ExpectOnlyVisibleAsked()
    {
        // Call ClearCount and Draw first: the counts add up until cleared, and an empty set fails
        // here instead of passing unnoticed.
        rowvane::ListReader r(list_);
        const rowvane::VisibleRows v = r.Visible();
        ASSERT_FALSE(cells_.rows.empty());
        // A row's datum is its number; display row d shows datum d here.
        EXPECT_GE(*cells_.rows.begin(), v.first) << "a row above the screen was asked for";
        // One past the last whole row is allowed. With first 80001 and count 10 the whole rows end
        // at 80010, and 80011 may show in part.
        EXPECT_LE(*cells_.rows.rbegin(), v.first + v.count) << "a row below the screen was asked for";
        EXPECT_LE(cells_.calls, 3 * Shown());
    }
    void ClearCount()
    {
        cells_.calls = 0;
        cells_.rows.clear();
    }

    HWND parent_ = nullptr;
    HWND list_ = nullptr;
    Cells cells_;
};

TEST_F(MultiListPresenterTest, ScrollingAHundredThousandRowsAsksOnlyForTheCellsOnScreen)
{
    auto* view = PeerAs<QTableView>(list_);
    ASSERT_NE(view, nullptr);
    // The caption line is the view's header and not one of its rows, so view row n is list line n
    // + 1.
    EXPECT_EQ(view->model()->rowCount(), kRows);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Security"));
    ClearCount();
    Draw();
    ASSERT_GT(Shown(), 0);
    ExpectOnlyVisibleAsked();

    // A person drags the thumb past the 16 bits a scroll message carries and
    // lets go there: the list scrolls, the view follows.
    QScrollBar* bar = view->verticalScrollBar();
    // With the slider held down, the new position counts as a drag still under way; SliderMove
    // then reports it as a mouse drag would.
    bar->setSliderDown(true);
    bar->setSliderPosition(80000);
    bar->triggerAction(QAbstractSlider::SliderMove);
    Pump();
    // The bar counts data rows from 0 and the list counts its caption line too, hence the added 1.
    // Cut to 16 bits, 80000 would arrive as 14464 and fail here.
    EXPECT_EQ(GetYScroll(list_), 1 + 80000);
    bar->setSliderDown(false);
    Pump();
    // Cleared after the scrolling has settled, so that only the questions of the next drawing are
    // counted.
    ClearCount();
    Draw();
    EXPECT_EQ(GetYScroll(list_), 1 + 80000);
    EXPECT_EQ(bar->value(), 80000);
    ExpectOnlyVisibleAsked();
    EXPECT_EQ(view->model()->data(view->model()->index(80000, 0)).toString(), QStringLiteral("80001"));

    // Pages down and the wheel go to the list the same way.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Pump();
    // The page's size depends on how many rows fit, so the test only asks that the list moved
    // further down.
    const int paged = GetYScroll(list_);
    EXPECT_GT(paged, 1 + 80000);
    // An angle of -120 is one wheel notch towards the person, which scrolls down.
    QWheelEvent wheel(QPointF(40, 40), view->viewport()->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    Pump();
    ClearCount();
    Draw();
    const int top = GetYScroll(list_);
    EXPECT_GT(top, paged);
    EXPECT_EQ(bar->value(), top - 1);
    ExpectOnlyVisibleAsked();
    Shot(parent_, "multilist");
}

TEST_F(MultiListPresenterTest, AClickOnACellMakesItsRowTheListsCurrentRow)
{
    auto* view = PeerAs<QTableView>(list_);
    ASSERT_NE(view, nullptr);
    const QRect cell = view->visualRect(view->model()->index(3, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    Pump();
    rowvane::ListReader r(list_);
    EXPECT_EQ(r.CurrentDisplayRow(), 1 + 3);
    // The current row's colour comes from the model's background role, so the list's own current
    // row decides it.
    EXPECT_EQ(view->model()->data(view->model()->index(3, 0), Qt::BackgroundRole).value<QBrush>(),
              QApplication::palette().highlight());
}

TEST_F(MultiListPresenterTest, ACellsPictureIsShownBesideItsText)
{
    auto* view = PeerAs<QTableView>(list_);
    ASSERT_NE(view, nullptr);
    // A 16 x 16 picture, red, in the first cell of data row 2.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ before = SelectObject(memory, picture);
    RECT all{0, 0, 16, 16};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &all, red);
    DeleteObject(red);
    // The bitmap is taken out of the memory context before that is deleted and before the list
    // gets it, since a bitmap can be selected into only one context at a time.
    SelectObject(memory, before);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(SetPropertyWithData(list_, 2, 0, ROWVANE_P_IMAGE, reinterpret_cast<LONG_PTR>(picture)));
    Sync();
    const QVariant shown = view->model()->data(view->model()->index(1, 0), Qt::DecorationRole);
    ASSERT_TRUE(shown.canConvert<QPixmap>());
    const QImage image = shown.value<QPixmap>().toImage();
    EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(255, 0, 0));
    EXPECT_FALSE(view->model()->data(view->model()->index(0, 0), Qt::DecorationRole).isValid())
        << "a cell without a picture shows none";
    // The list lets go of the picture before the bitmap is deleted, so it is not left with a dead
    // handle.
    ASSERT_TRUE(SetPropertyWithData(list_, 2, 0, ROWVANE_P_IMAGE, 0));
    DeleteObject(picture);
}

// What the list window heard of the left button and the moves.
std::vector<std::pair<UINT, WPARAM>>* g_mouse = nullptr;
// The list's own window procedure, to which ListenToMouse passes everything on, so that the list
// behaves as usual while being listened to.
WNDPROC g_listProc = nullptr;

LRESULT CALLBACK ListenToMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A null g_mouse switches the recording off. Only the left button's bit is kept, so other key
    // flags can't upset the comparison.
    if (g_mouse && (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP))
        g_mouse->emplace_back(msg, wParam & MK_LBUTTON);
    return CallWindowProcA(g_listProc, hwnd, msg, wParam, lParam);
}

TEST_F(MultiListPresenterTest, APressMoveAndReleaseReachTheListAsADrag)
{
    auto* view = PeerAs<QTableView>(list_);
    ASSERT_NE(view, nullptr);
    std::vector<std::pair<UINT, WPARAM>> mouse;
    g_mouse = &mouse;
    g_listProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListenToMouse)));
    const QPoint from = view->visualRect(view->model()->index(3, 1)).center();
    const QPoint to = view->visualRect(view->model()->index(1, 1)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    Pump();
    EXPECT_TRUE(mouse.empty()) << "a press alone waits for its release or a move";
    QTest::mouseMove(view->viewport(), to);
    Pump();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    Pump();
    // The list's procedure is put back and the pointer cleared before the local vector goes out of
    // scope, as messages still come during TearDown.
    SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
    g_mouse = nullptr;

    std::vector<std::pair<UINT, WPARAM>> buttons;
    // Moves without the button held are plain hovering and are dropped; the press, the dragging
    // move and the release remain.
    for (const auto& m : mouse)
        if (m.first != WM_MOUSEMOVE || m.second)
            buttons.push_back(m);
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_MOUSEMOVE, MK_LBUTTON}, {WM_LBUTTONUP, 0}};
    EXPECT_EQ(buttons, expected);
    // The press went down on the first row: it is the current one.
    rowvane::ListReader r(list_);
    EXPECT_EQ(r.CurrentDisplayRow(), 1 + 3);
}

// A person starts a drag with a small move inside the row's cell: the list
// hears it as a move away from the press, on the same row.
TEST_F(MultiListPresenterTest, AMoveInsideOneCellIsAMoveForTheList)
{
    auto* view = PeerAs<QTableView>(list_);
    ASSERT_NE(view, nullptr);
    std::vector<POINT> heard;
    // Static, because a lambda that is to become a plain WNDPROC can't capture locals, though it
    // can reach static ones.
    static std::vector<POINT>* s_points = nullptr;
    s_points = &heard;
    static WNDPROC s_next = nullptr;
    s_next = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // Records the press and the moves with the button held, not the release, so two points
            // are expected in all.
            if (s_points && (msg == WM_LBUTTONDOWN || (msg == WM_MOUSEMOVE && (wParam & MK_LBUTTON))))
                s_points->push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return CallWindowProcA(s_next, hwnd, msg, wParam, lParam);
        })));
    const QRect cell = view->visualRect(view->model()->index(3, 1));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell.center());
    // A quarter of the width right of the centre is three quarters across the cell: in a cell 160
    // wide, from 80 to 120.
    QTest::mouseMove(view->viewport(), cell.center() + QPoint(cell.width() / 4, 0));
    Pump();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center() + QPoint(cell.width() / 4, 0));
    Pump();
    SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_next));
    s_points = nullptr;
    // Has to stop the test on a wrong count, since both elements are read below.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_GT(heard[1].x, heard[0].x) << "the move went right inside the cell";
    EXPECT_EQ(heard[1].y, heard[0].y) << "on the same row";
    RECT r{};
    ASSERT_TRUE(GetItemRect(list_, 1 + 3, 1, &r));
    // A RECT's right edge lies just outside it, so the left bound is inclusive and the right one
    // is not.
    EXPECT_GE(heard[1].x, r.left);
    EXPECT_LT(heard[1].x, r.right);
}

} // namespace
} // namespace qtpresenter::testing
