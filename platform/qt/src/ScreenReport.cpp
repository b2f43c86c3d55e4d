/*
 * Answers what of the presenter can be seen on the screen and where, in Qt's global coordinates.
 * The queries about one control go from its window handle to its peer widget, give up when that is
 * missing or hidden, and pass rectangles in the widget's coordinates through Visible, which cuts
 * them by the ancestors. An empty result counts as not shown. The menu queries take no handle:
 * they walk Qt's own top-level widgets and report the centre of each entry, uncut.
 */
#include "qtpresenter/ScreenReport.h"

#include "qtpresenter/Peers.h"

#include "Peers.h"
#include "vcl/GridView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

namespace qtpresenter
{
namespace
{
ScreenPart PartOf(const QRect& rect)
{
    return ScreenPart{rect.x(), rect.y(), rect.width(), rect.height()};
}

// The rect (in the widget's own coordinates) on the screen, cut by every
// ancestor, or by those below the widget's window only.
QRect Visible(QWidget* widget, const QRect& rect, bool ownWindowOnly)
{
    QRect visible(widget->mapToGlobal(rect.topLeft()), rect.size());
    // With ownWindowOnly the walk ends once the widget's window has done its cut. Without it the
    // walk goes on through that window's parents, so a dialog's contents are also cut by the
    // widget that owns the dialog. A rectangle 100 wide starting at x 90 in a parent 120 wide
    // keeps 30.
    for (QWidget* w = widget; w->parentWidget() != nullptr && !(ownWindowOnly && w->isWindow());)
    {
        w = w->parentWidget();
        visible &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return visible;
}

// Drops each '&' that marks a mnemonic, so "&File" is reported as "File". The text is taken by
// value because remove() changes it in place.
std::string Plain(QString text)
{
    return text.remove(QLatin1Char('&')).toStdString();
}
} // namespace

bool PeerShown(HWND control)
{
    QWidget* peer = PeerOf(control);
    return peer != nullptr && peer->isVisible();
}

bool VisiblePart(HWND control, ScreenPart& part, bool ownWindowOnly)
{
    QWidget* peer = PeerOf(control);
    if (peer == nullptr || !peer->isVisible())
        return false;
    const QRect visible = Visible(peer, peer->rect(), ownWindowOnly);
    // Written before the emptiness test: a control cut away entirely gives false with an empty
    // part, while a missing or hidden peer leaves part untouched.
    part = PartOf(visible);
    return !visible.isEmpty();
}

bool FirstRowPart(HWND list, ScreenPart& part)
{
    auto* view = qobject_cast<QAbstractItemView*>(PeerOf(list));
    if (view == nullptr || !view->isVisible() || view->model() == nullptr || view->model()->rowCount() == 0)
        return false;
    // visualRect() is in the viewport's coordinates, not the view's, so the mapping and cutting
    // start at the viewport. A first row scrolled out of sight comes out empty.
    const QRect visible = Visible(view->viewport(), view->visualRect(view->model()->index(0, 0)), false);
    part = PartOf(visible);
    return !visible.isEmpty();
}

bool WindowScrollBarPart(HWND top, bool horizontal, ScreenPart& part)
{
    QWidget* peer = PeerOf(top);
    if (peer == nullptr || !peer->isVisible())
        return false;
    const Qt::Orientation wanted = horizontal ? Qt::Horizontal : Qt::Vertical;
    // A child window's bars are its peer's own; a top-level window's, its
    // frame's.
    QWidget* holder = (StyleOf(top) & WS_CHILD) ? peer : peer->window();
    // Direct children only, so the bars of controls nested deeper are not mistaken for the
    // window's. The first visible bar of the wanted orientation decides the answer.
    for (QScrollBar* bar : holder->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
    {
        if (bar->orientation() != wanted || !bar->isVisible())
            continue;
        const QRect visible = Visible(bar, bar->rect(), true);
        part = PartOf(visible);
        return !visible.isEmpty();
    }
    return false;
}

bool TakesInput(HWND window)
{
    // A disabled ancestor keeps input from everything inside it, so each window up to the
    // top-level one must be enabled. A null handle skips the loop and gives false.
    for (HWND w = window; w != nullptr; w = GetParent(w))
    {
        if (!IsWindowEnabled(w))
            return false;
        // A top-level window's parent is its owner, which it does not sit in.
        if ((StyleOf(w) & WS_CHILD) == 0)
            break;
    }
    return window != nullptr;
}

bool GridShown(HWND grid, GridPart& out)
{
    QWidget* peer = PeerOf(grid);
    const vcl::GridReader r(grid);
    if (peer == nullptr || !peer->isVisible() || !r.Valid())
        return false;
    // Replaces whatever out held, so cells from an earlier call do not linger.
    out = GridPart{r.Col(), r.Row(), r.EditorMode(), {}};
    // The cells are drawn at the model's rectangles in the client area:
    // the fixed ones, then those from the top row and left column on as
    // far as the grid shows them (a list of many rows is not walked whole).
    const QPoint offset = ClientOffset(grid);
    std::vector<int> rows, cols;
    for (int row = 0; row < r.FixedRows(); ++row)
        rows.push_back(row);
    // The <= takes one row beyond the visible count, for a last row that shows only in part: top
    // row 5 with 10 visible tries rows 5 to 15, within RowCount. Visible then drops it if nothing
    // of it shows. The columns below go the same way.
    for (int row = r.TopRow(); row < r.RowCount() && row <= r.TopRow() + r.VisibleRowCount(); ++row)
        rows.push_back(row);
    for (int col = 0; col < r.FixedCols(); ++col)
        cols.push_back(col);
    for (int col = r.LeftCol(); col < r.ColCount() && col <= r.LeftCol() + r.VisibleColCount(); ++col)
        cols.push_back(col);
    for (int row : rows)
        for (int col : cols)
        {
            const vcl::TRect cell = r.CellRect(col, row);
            if (cell.Width() <= 0 || cell.Height() <= 0)
                continue;
            const QRect visible =
                Visible(peer, QRect(cell.Left + offset.x(), cell.Top + offset.y(), cell.Width(), cell.Height()), true);
            if (!visible.isEmpty())
                out.cells.push_back(GridCellPart{col, row, PartOf(visible), r.CellText(col, row)});
        }
    // True even with no cells listed: the grid itself is shown, and its position and editor state
    // are filled in.
    return true;
}

std::vector<TabPart> TabParts(HWND tabs)
{
    std::vector<TabPart> parts;
    QWidget* peer = PeerOf(tabs);
    if (peer == nullptr || !peer->isVisible())
        return parts;
    const QPoint offset = ClientOffset(tabs);
    const int current = TabCtrl_GetCurSel(tabs);
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i)
    {
        RECT r{};
        if (!TabCtrl_GetItemRect(tabs, i, &r))
            continue;
        // The tab's rectangle is in client coordinates; the offset moves it into the peer's own,
        // which Visible expects.
        const QRect visible =
            Visible(peer, QRect(r.left + offset.x(), r.top + offset.y(), r.right - r.left, r.bottom - r.top), true);
        if (!visible.isEmpty())
            parts.push_back(TabPart{i, PartOf(visible), TabItemText(tabs, i), i == current});
    }
    return parts;
}

std::vector<MenuPoint> MenuBarTitles()
{
    std::vector<MenuPoint> titles;
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        if (!top->isVisible())
            continue;
        for (QMenuBar* bar : top->findChildren<QMenuBar*>())
            for (QAction* action : bar->actions())
            {
                const QPoint centre = bar->mapToGlobal(bar->actionGeometry(action).center());
                // The menu title stays empty here, as these entries are themselves the titles on
                // the bar.
                titles.push_back(MenuPoint{"", Plain(action->text()), centre.x(), centre.y(), action->isEnabled()});
            }
    }
    return titles;
}

std::vector<MenuPoint> OpenMenuItems()
{
    std::vector<MenuPoint> items;
    // An open QMenu is a popup window of its own, so open submenus turn up here beside the menu
    // they came from.
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        auto* menu = qobject_cast<QMenu*>(top);
        if (menu == nullptr || !menu->isVisible())
            continue;
        for (QAction* action : menu->actions())
        {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QPoint centre = menu->mapToGlobal(menu->actionGeometry(action).center());
            items.push_back(
                MenuPoint{Plain(menu->title()), Plain(action->text()), centre.x(), centre.y(), action->isEnabled()});
        }
    }
    return items;
}

bool MenuOpen()
{
    // Other popups, such as a combo box's list, fail the cast, as does having no popup at all.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

} // namespace qtpresenter
