// The VCL surface under the presenter: a form with a page control, a tree
// with pictures and a string grid whose REPO row is shaded; a click on the
// grid's peer selects the cell in the model and typing reaches the grid's
// OnSetEditText.
#include <memory>

#include <QKeyEvent>
#include <QWindow>

#include "PresenterFixture.h"
#include "SettingsForm.h"
#include "qtpresenter/ScreenReport.h"
#include "vcl/Dialogs.h"
#include "vcl/GridView.h"

namespace
{

using qtpresenter::PeerOf;
using vcltest::TSettingsForm;

class VclPresenterTest : public qtpresenter::testing::PresenterTest
{
};

// Where the style draws the bar's thumb and its track, and how light (0 to
// 255) the bar's picture is at a point: what a person sees of the bar.
struct DrawnBar
{
    QRect track;
    QRect thumb;
    QImage picture;
    int LightnessAt(int along) const
    {
        const QPoint at =
            track.width() > track.height() ? QPoint(along, track.center().y()) : QPoint(track.center().x(), along);
        return qGray(picture.pixel(at));
    }
};

DrawnBar Drawn(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    DrawnBar drawn;
    drawn.track = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    drawn.thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    drawn.picture = bar->grab().toImage();
    return drawn;
}

TEST_F(VclPresenterTest, AFormWithAGridATreeAndPages)
{
    auto form = std::make_unique<TSettingsForm>(vcl::Application);
    form->Repo->SetChecked(true);
    form->Tree->SetSelected(form->Tree->Items().Item(1));
    form->Show();
    Pump();
    QWidget* grid = PeerOf(form->Grid->Handle());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());

    // A click on the peer lands on the model's cell.
    const vcl::TRect cell = form->Grid->CellRect(2, 4);
    RECT window{};
    GetWindowRect(form->Grid->Handle(), &window);
    POINT origin{0, 0};
    ClientToScreen(form->Grid->Handle(), &origin);
    const QPoint offset(origin.x - window.left, origin.y - window.top);
    QTest::mouseClick(grid, Qt::LeftButton, {},
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2) + offset);
    Pump();
    EXPECT_EQ(form->Grid->Col(), 2);
    EXPECT_EQ(form->Grid->Row(), 4);
    EXPECT_TRUE(form->Grid->Focused());

    // Typing on the grid opens its editor, an "Edit" window with its own peer.
    form->log.clear();
    QTest::keyClicks(grid, QStringLiteral("7"));
    Pump();
    ASSERT_TRUE(form->Grid->EditorMode());
    QWidget* editor = PeerOf(form->Grid->InplaceEditor()->Handle());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("5"));
    Pump();
    EXPECT_EQ(form->Grid->Cells(2, 4), "75");
    EXPECT_EQ(form->log, (std::vector<std::string>{"Grid.OnSetEditText 2,4 7", "Grid.OnSetEditText 2,4 75"}));
    // Enter closes the editor; the grid shows the cell's new text.
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_FALSE(form->Grid->EditorMode());

    // The scroll bar's step scrolls the model's rows.
    form->Grid->SetRowCount(30);
    Pump();
    auto* bar = grid->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Pump();
    EXPECT_EQ(form->Grid->TopRow(), 2);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    form->Grid->SetRowCount(8);
    Pump();

    Shot(form->Handle(), "vcl-form");
}

TEST_F(VclPresenterTest, TheScreenReportsCellsAndTabsAreWhereAClickLandsOnThem)
{
    // A walk clicks the point the screen report gives a cell or a sheet's
    // tab and reads the texts it gives: each point is where a click selects
    // that cell or tab, each text the model's.
    auto form = std::make_unique<TSettingsForm>(vcl::Application);
    form->Show();
    Pump();
    const auto clickAt = [](HWND hwnd, const qtpresenter::ScreenPart& part)
    {
        QWidget* peer = PeerOf(hwnd);
        QTest::mouseClick(peer, Qt::LeftButton, {}, peer->mapFromGlobal(QPoint(part.CentreX(), part.CentreY())));
        Pump();
    };
    qtpresenter::GridPart shown;
    ASSERT_TRUE(qtpresenter::GridShown(form->Grid->Handle(), shown));
    EXPECT_FALSE(shown.editing);
    ASSERT_FALSE(shown.cells.empty());
    for (const qtpresenter::GridCellPart& cell : shown.cells)
    {
        EXPECT_EQ(cell.text, form->Grid->Cells(cell.col, cell.row)) << cell.col << "," << cell.row;
        if (cell.row < form->Grid->FixedRows() || cell.col < form->Grid->FixedCols())
            continue;
        clickAt(form->Grid->Handle(), cell.part);
        EXPECT_EQ(std::pair(form->Grid->Col(), form->Grid->Row()), std::pair(cell.col, cell.row));
    }
    QTest::keyClicks(PeerOf(form->Grid->Handle()), QStringLiteral("7"));
    Pump();
    ASSERT_TRUE(qtpresenter::GridShown(form->Grid->Handle(), shown));
    EXPECT_TRUE(shown.editing);
    EXPECT_EQ(std::pair(shown.col, shown.row), std::pair(form->Grid->Col(), form->Grid->Row()));
    QTest::keyClick(PeerOf(form->Grid->InplaceEditor()->Handle()), Qt::Key_Escape);
    Pump();

    const std::vector<qtpresenter::TabPart> tabs = qtpresenter::TabParts(form->Pages->Handle());
    ASSERT_EQ(tabs.size(), static_cast<std::size_t>(form->Pages->TabCount()));
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
    {
        EXPECT_EQ(it->text, form->Pages->Pages(it->index)->Caption());
        clickAt(form->Pages->Handle(), it->part);
        EXPECT_EQ(form->Pages->ActivePageIndex(), it->index);
        EXPECT_TRUE(qtpresenter::TabParts(form->Pages->Handle())[it->index].current);
    }
    EXPECT_FALSE(qtpresenter::GridShown(form->Pages->Handle(), shown)) << "a tab control is no grid";
}

TEST_F(VclPresenterTest, APanelShowsItsOwnColour)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    auto* panel = new vcl::TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(8, 8, 100, 50);
    panel->SetColor(vcl::clInfoBk);
    auto* plain = new vcl::TPanel(form.get());
    plain->SetParent(form.get());
    plain->SetBounds(8, 70, 100, 50);
    form->Show();
    Pump();
    EXPECT_EQ(PeerOf(panel->Handle())->palette().color(QPalette::Window), QColor(255, 255, 225));
    EXPECT_EQ(PeerOf(plain->Handle())->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Window));
}

// An edit turned off looks off: on the platform's colours for a control
// turned off, its text greyed, whether its form leaves it the window colour
// or gives it the face colour as the settings pages do for a field that
// does not apply. One turned on keeps the platform's look.
TEST_F(VclPresenterTest, AnEditTurnedOffLooksOff)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 260, 150);
    auto make = [&form](int top, bool enabled, vcl::TColor color, vcl::TColor fontColor)
    {
        auto* edit = new vcl::TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(8, top, 200, 24);
        edit->SetText("TAG1");
        edit->SetColor(color);
        edit->Font().SetColor(fontColor);
        edit->SetEnabled(enabled);
        return edit;
    };
    auto* on = make(8, true, vcl::clWindow, vcl::clWindowText);
    auto* off = make(40, false, vcl::clWindow, vcl::clWindowText);
    auto* offOnFace = make(72, false, vcl::clBtnFace, vcl::clGrayText);
    form->Show();
    Pump();
    const QPalette platform = QApplication::palette();
    // The platform draws a field turned off apart from one turned on, so
    // the rows below tell them apart.
    ASSERT_NE(platform.color(QPalette::Disabled, QPalette::Base), platform.color(QPalette::Active, QPalette::Base));
    ASSERT_NE(platform.color(QPalette::Disabled, QPalette::Text), platform.color(QPalette::Active, QPalette::Text));
    struct Row
    {
        const char* name;
        vcl::TEdit* edit;
        bool enabled;
    };
    const Row rows[] = {{"on", on, true}, {"off", off, false}, {"off on the face colour", offOnFace, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        QWidget* peer = PeerOf(row.edit->Handle());
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(peer->isEnabled(), row.enabled);
        const QPalette::ColorGroup group = row.enabled ? QPalette::Active : QPalette::Disabled;
        EXPECT_EQ(peer->palette().color(group, QPalette::Base), platform.color(group, QPalette::Base));
        EXPECT_EQ(peer->palette().color(group, QPalette::Text), platform.color(group, QPalette::Text));
        // What is drawn: the field's background just inside its frame.
        const QImage picture = peer->grab().toImage();
        EXPECT_EQ(QColor(picture.pixel(picture.width() - 6, picture.height() / 2)),
                  platform.color(group, QPalette::Base));
    }

    // Turned on again, the field is white again.
    offOnFace->SetEnabled(true);
    offOnFace->SetColor(vcl::clWindow);
    offOnFace->Font().SetColor(vcl::clWindowText);
    Pump();
    EXPECT_EQ(PeerOf(offOnFace->Handle())->palette().color(QPalette::Active, QPalette::Base),
              platform.color(QPalette::Active, QPalette::Base));
    Shot(form->Handle(), "edits-turned-off");
}

// A grid scrolled down and across with its editor open on its last whole
// row and column: the editor lies inside the grid's client area, which is
// all the layout check asks of a child of a window that scrolls in rows
// and columns, not in the pixels of its children.
TEST_F(VclPresenterTest, AScrolledGridsEditorOnItsLastVisibleCellKeepsTheLayout)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 420, 320);
    auto* grid = new vcl::TStringGrid(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(8, 8, 300, 240);
    grid->SetOptions(grid->Options() | vcl::goEditing);
    grid->SetColCount(12);
    grid->SetRowCount(30);
    form->Show();
    Pump();
    // A client area of the fixed row and column and exactly 6 rows and 3
    // columns beyond them, the last one without its grid line.
    const int width = 4 * (grid->DefaultColWidth() + grid->GridLineWidth()) - grid->GridLineWidth();
    const int height = 7 * (grid->DefaultRowHeight() + grid->GridLineWidth()) - grid->GridLineWidth();
    grid->SetBounds(8, 8, width + grid->Width() - grid->ClientWidth(), height + grid->Height() - grid->ClientHeight());
    Pump();
    ASSERT_EQ(grid->ClientWidth(), width);
    ASSERT_EQ(grid->ClientHeight(), height);
    ASSERT_TRUE(grid->FocusCell(10, 20));
    grid->SetEditorMode(true);
    Pump();
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->TopRow(), 15);
    EXPECT_EQ(grid->LeftCol(), 8);
    const vcl::TRect cell = grid->CellRect(10, 20);
    EXPECT_EQ(cell.Right, width);
    EXPECT_EQ(cell.Bottom, height);
    for (const qtpresenter::LayoutFault& fault : qtpresenter::CheckLayout(form->Handle()))
        ADD_FAILURE() << qtpresenter::Describe(fault);
}

// What the form's Add button does, as the settings editor's does: a modal
// prompt for the new row's code (or the box of a refused check), then the
// value cell of the row opened for typing.
struct AddsARow
{
    vcl::TStringGrid* grid = nullptr;
    bool refused = false;
    void Click(vcl::TObject*)
    {
        if (refused)
            vcl::ShowMessage("Incorrect limit value: ");
        else
        {
            vcl::TForm prompt(vcl::Application);
            prompt.SetBounds(120, 120, 240, 110);
            auto* code = new vcl::TEdit(&prompt);
            code->SetParent(&prompt);
            code->SetBounds(8, 8, 200, 21);
            auto* ok = new vcl::TButton(&prompt);
            ok->SetParent(&prompt);
            ok->SetBounds(8, 40, 75, 25);
            ok->SetCaption("OK");
            ok->SetModalResult(vcl::mrOk);
            prompt.ShowModal();
        }
        grid->FocusCell(1, 1);
        grid->SetEditorMode(true);
    }
};

// Once a modal window over the form has closed, Qt's active window and
// focus widget are the peers of the form and of the control the model
// focused meanwhile (the new row's cell), not what Qt had before the modal
// came: the keys a person types next go there.
TEST_F(VclPresenterTest, AfterAModalWindowClosesQtsFocusIsTheModelsFocus)
{
    for (const bool refused : {false, true})
    {
        SCOPED_TRACE(refused ? "a box" : "a prompt");
        auto form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetBounds(0, 0, 420, 320);
        auto* other = new vcl::TEdit(form.get());
        other->SetParent(form.get());
        other->SetBounds(8, 8, 120, 21);
        auto* grid = new vcl::TStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(8, 40, 300, 200);
        grid->SetOptions(grid->Options() | vcl::goEditing);
        grid->SetColCount(2);
        grid->SetRowCount(3);
        auto* add = new vcl::TButton(form.get());
        add->SetParent(form.get());
        add->SetBounds(8, 250, 75, 25);
        add->SetCaption("Add");
        AddsARow adds{grid, refused};
        add->OnClick = vcl::TNotifyEvent(&adds, &AddsARow::Click);
        RunWithSteps([&] { return static_cast<INT_PTR>(form->ShowModal()); },
                     {[&](HWND)
                      {
                          other->SetFocus();
                          qtpresenter::Sync();
                          QTest::mouseClick(PeerOf(add->Handle()), Qt::LeftButton);
                      },
                      [&](HWND modal)
                      {
                          // The prompt or the box: Qt's keys go to it.
                          ASSERT_NE(modal, form->Handle());
                          ASSERT_NE(PeerOf(modal), nullptr);
                          EXPECT_EQ(QApplication::activeWindow(), PeerOf(modal)->window());
                          EXPECT_EQ(QApplication::focusWidget(), PeerOf(GetFocus()));
                          // The box's OK, or the prompt's.
                          HWND ok = GetDlgItem(modal, IDOK);
                          if (ok == nullptr)
                              ok = win32ui::testing::FindControlByText(modal, "OK");
                          ASSERT_NE(ok, nullptr);
                          QTest::mouseClick(PeerOf(ok), Qt::LeftButton);
                      },
                      [&](HWND modal)
                      {
                          EXPECT_EQ(modal, form->Handle());
                          ASSERT_TRUE(grid->EditorMode());
                          EXPECT_EQ(QApplication::activeWindow(), PeerOf(form->Handle())->window());
                          EXPECT_EQ(QApplication::focusWidget(), PeerOf(GetFocus()));
                          form->SetModalResult(vcl::mrCancel);
                      }});
    }
}

// Keys a person types at once after a prompt or a box closed: the X server
// may still give them to the closed window (its hiding not yet done) before
// the window the model made active has the X focus. Qt queues them for the
// closed window's peer, as posted here before the model has even closed it;
// they reach the control the model focused meanwhile (the new row's cell),
// as at home, where the keys go to the focus window whatever window had
// them a moment before.
TEST_F(VclPresenterTest, KeysTypedAsAModalWindowClosesReachTheModelsFocus)
{
    for (const bool refused : {false, true})
    {
        SCOPED_TRACE(refused ? "a box" : "a prompt");
        auto form = std::make_unique<vcl::TForm>(vcl::Application);
        form->SetBounds(0, 0, 420, 320);
        auto* grid = new vcl::TStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(8, 40, 300, 200);
        grid->SetOptions(grid->Options() | vcl::goEditing);
        grid->SetColCount(2);
        grid->SetRowCount(3);
        grid->SetCells(1, 1, "0");
        auto* add = new vcl::TButton(form.get());
        add->SetParent(form.get());
        add->SetBounds(8, 250, 75, 25);
        add->SetCaption("Add");
        AddsARow adds{grid, refused};
        add->OnClick = vcl::TNotifyEvent(&adds, &AddsARow::Click);
        RunWithSteps(
            [&] { return static_cast<INT_PTR>(form->ShowModal()); },
            {[&](HWND) { QTest::mouseClick(PeerOf(add->Handle()), Qt::LeftButton); },
             [&](HWND modal)
             {
                 ASSERT_NE(modal, form->Handle());
                 ASSERT_NE(PeerOf(modal), nullptr);
                 QWindow* closing = PeerOf(modal)->window()->windowHandle();
                 ASSERT_NE(closing, nullptr);
                 HWND ok = GetDlgItem(modal, IDOK);
                 if (ok == nullptr)
                     ok = win32ui::testing::FindControlByText(modal, "OK");
                 ASSERT_NE(ok, nullptr);
                 QTest::mouseClick(PeerOf(ok), Qt::LeftButton);
                 for (const char* key : {"2", "5"})
                 {
                     const int code = Qt::Key_0 + (key[0] - '0');
                     QCoreApplication::postEvent(closing, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, key));
                     QCoreApplication::postEvent(closing, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, key));
                 }
             },
             [&](HWND modal)
             {
                 EXPECT_EQ(modal, form->Handle());
                 Pump();
                 ASSERT_TRUE(grid->EditorMode());
                 char typed[16] = {};
                 GetWindowTextA(GetFocus(), typed, sizeof typed);
                 EXPECT_STREQ(typed, "25");
                 form->SetModalResult(vcl::mrCancel);
             }});
    }
}

// A scroll box that takes its size from its alignment in a panel, with
// content wider than it: once the form is made narrower and the box is
// scrolled to its right end, its peer's bar has the model's range, page
// and position, and its thumb is drawn at the end of its track, darker
// than the track beside it.
TEST_F(VclPresenterTest, AnAlignedScrollBoxScrolledToItsEndShowsTheModelsBar)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 760, 260);
    auto* panel = new vcl::TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(vcl::alClient);
    auto* box = new vcl::TScrollBox(form.get());
    box->SetParent(panel);
    box->SetAlign(vcl::alClient);
    auto* content = new vcl::TPanel(form.get());
    content->SetParent(box);
    content->SetBounds(0, 0, 660, 120);
    content->SetCaption("660 px of content");
    form->Show();
    Pump();
    QWidget* peer = PeerOf(box->Handle());
    ASSERT_NE(peer, nullptr);
    auto shownBar = [peer]() -> QScrollBar*
    {
        for (QScrollBar* bar : peer->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Horizontal && bar->isVisible())
                return bar;
        return nullptr;
    };
    // Wide enough: no bar.
    EXPECT_FALSE(box->HorzScrollBar().IsScrollBarVisible());
    EXPECT_EQ(shownBar(), nullptr);

    // Narrower: the alignment cuts the box down and its content scrolls.
    form->SetBounds(0, 0, 420, 260);
    Pump();
    ASSERT_LT(box->ClientWidth(), 660);
    ASSERT_TRUE(box->HorzScrollBar().IsScrollBarVisible());
    SendMessageA(box->Handle(), WM_HSCROLL, SB_BOTTOM, 0);
    Pump();
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(box->Handle(), SB_HORZ, &si));
    EXPECT_EQ(static_cast<int>(si.nPage), box->ClientWidth());
    const int last = si.nMax - static_cast<int>(si.nPage) + 1;
    ASSERT_GT(last, 0);
    EXPECT_EQ(si.nPos, last);
    EXPECT_EQ(box->HorzScrollBar().Position(), last);

    QScrollBar* bar = shownBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), si.nMin);
    EXPECT_EQ(bar->maximum(), last);
    EXPECT_EQ(bar->pageStep(), static_cast<int>(si.nPage));
    EXPECT_EQ(bar->value(), last);
    // The bar lies under the box's client area, as wide as it.
    RECT client{};
    GetClientRect(box->Handle(), &client);
    EXPECT_EQ(bar->width(), client.right);
    // Its thumb is drawn at the track's end, the page's share of it long,
    // and stands out darker than the track left before it.
    const int whole = si.nMax - si.nMin + 1;
    DrawnBar drawn = Drawn(bar);
    EXPECT_EQ(drawn.thumb.right(), drawn.track.right());
    EXPECT_NEAR(drawn.thumb.width(), drawn.track.width() * static_cast<int>(si.nPage) / whole, 2);
    EXPECT_LT(drawn.LightnessAt(drawn.thumb.center().x()) + 20,
              drawn.LightnessAt((drawn.track.left() + drawn.thumb.left()) / 2));

    // Back to its start and wide again: the bar follows, then goes.
    SendMessageA(box->Handle(), WM_HSCROLL, SB_TOP, 0);
    Pump();
    EXPECT_EQ(bar->value(), 0);
    drawn = Drawn(bar);
    EXPECT_EQ(drawn.thumb.left(), drawn.track.left());
    EXPECT_LT(drawn.LightnessAt(drawn.thumb.center().x()) + 20,
              drawn.LightnessAt((drawn.thumb.right() + drawn.track.right()) / 2));
    Shot(form->Handle(), "vcl-aligned-scroll-box-at-its-start");
    SendMessageA(box->Handle(), WM_HSCROLL, SB_BOTTOM, 0);
    Pump();
    Shot(form->Handle(), "vcl-aligned-scroll-box-at-its-end");
    form->SetBounds(0, 0, 760, 260);
    Pump();
    EXPECT_EQ(box->HorzScrollBar().Position(), 0);
    EXPECT_EQ(shownBar(), nullptr);
}

// Content scrolled under a scroll box's sunken border is not drawn on it:
// a child window shows only within its parent's client area, so the border
// rows above and below keep the frame's own colours while the content
// fills the client area between them, and the content back at its place
// is shown whole again.
TEST_F(VclPresenterTest, ContentScrolledUnderAScrollBoxsBorderIsNotDrawnOnIt)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 400, 300);
    auto* box = new vcl::TScrollBox(form.get());
    box->SetParent(form.get());
    box->SetAlign(vcl::alClient);
    auto* content = new vcl::TPanel(form.get());
    content->SetParent(box);
    content->SetBounds(0, 0, 300, 900);
    content->SetColor(vcl::clRed);
    form->Show();
    Pump();
    QWidget* peer = PeerOf(box->Handle());
    ASSERT_NE(peer, nullptr);
    RECT frame{};
    GetWindowRect(box->Handle(), &frame);
    POINT origin{0, 0};
    ClientToScreen(box->Handle(), &origin);
    const QPoint offset(origin.x - frame.left, origin.y - frame.top);
    ASSERT_GT(offset.y(), 0) << "the box has a border";
    RECT client{};
    GetClientRect(box->Handle(), &client);
    const auto isRed = [](const QColor& c) { return c.red() > 0xC0 && c.green() < 0x40 && c.blue() < 0x40; };

    SendMessageA(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageA(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    Pump();
    RECT placed{};
    GetWindowRect(content->Handle(), &placed);
    RECT boxRect{};
    GetWindowRect(box->Handle(), &boxRect);
    ASSERT_LT(placed.top, boxRect.top) << "the content reaches above the box";
    ASSERT_GT(placed.bottom, boxRect.bottom) << "and below it";
    QImage picture = peer->grab().toImage();
    for (int x : {offset.x() + 10, offset.x() + 150})
    {
        SCOPED_TRACE(x);
        EXPECT_FALSE(isRed(picture.pixelColor(x, 0))) << "the top border row";
        EXPECT_FALSE(isRed(picture.pixelColor(x, picture.height() - 1))) << "the bottom border row";
        EXPECT_TRUE(isRed(picture.pixelColor(x, offset.y()))) << "the client area's first row";
        EXPECT_TRUE(isRed(picture.pixelColor(x, offset.y() + client.bottom - 1))) << "its last row";
    }

    SendMessageA(box->Handle(), WM_VSCROLL, SB_TOP, 0);
    Pump();
    picture = peer->grab().toImage();
    EXPECT_TRUE(isRed(picture.pixelColor(offset.x() + 10, offset.y() + 5))) << "the content at its place";
    QWidget* contentPeer = PeerOf(content->Handle());
    ASSERT_NE(contentPeer, nullptr);
    // Still reaching below the client area: masked there, and nowhere else.
    EXPECT_EQ(contentPeer->mask().boundingRect(), QRect(0, 0, 300, client.bottom));
}

// A person's wheel turn on the peer of a label, a disabled edit or a closed
// combo box that has no focus, in a scroll box: the box scrolls, as the
// model passes the turn up to it, and the combo box keeps its item.
TEST_F(VclPresenterTest, AWheelTurnOverAControlThatDoesNotScrollScrollsTheBoxAroundIt)
{
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 400, 300);
    auto* box = new vcl::TScrollBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(8, 8, 240, 120);
    auto* label = new vcl::TLabel(form.get());
    label->SetName("Label");
    label->SetParent(box);
    label->SetBounds(8, 8, 80, 13);
    label->SetCaption("Label");
    auto* off = new vcl::TEdit(form.get());
    off->SetName("Off");
    off->SetParent(box);
    off->SetBounds(8, 30, 120, 21);
    off->SetEnabled(false);
    auto* combo = new vcl::TComboBox(form.get());
    combo->SetName("Combo");
    combo->SetParent(box);
    combo->SetBounds(8, 60, 120, 21);
    combo->SetStyle(vcl::csDropDownList);
    combo->Items().Add("one");
    combo->Items().Add("two");
    combo->SetItemIndex(0);
    auto* bottom = new vcl::TEdit(form.get());
    bottom->SetParent(box);
    bottom->SetBounds(8, 400, 120, 21);
    // The focus outside the box.
    auto* outside = new vcl::TEdit(form.get());
    outside->SetParent(form.get());
    outside->SetBounds(260, 8, 100, 21);
    form->Show();
    outside->SetFocus();
    Pump();
    ASSERT_TRUE(box->VertScrollBar().IsScrollBarVisible());
    int expected = 0;
    for (vcl::TControl* under :
         {static_cast<vcl::TControl*>(label), static_cast<vcl::TControl*>(off), static_cast<vcl::TControl*>(combo)})
    {
        QWidget* peer = PeerOf(under->Handle());
        ASSERT_NE(peer, nullptr);
        const QPointF at(peer->width() / 2.0, 6);
        QWheelEvent turn(at, peer->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(peer, &turn);
        Pump();
        expected += 3 * box->VertScrollBar().Increment();
        EXPECT_EQ(box->VertScrollBar().Position(), expected) << under->Name().c_str();
    }
    EXPECT_EQ(combo->ItemIndex(), 0);
}

} // namespace
