// The peer of a list box, and of a combo box's dropped list.
#include "Peers.h"

#include <algorithm>

#include "Host.h"
#include "qtpresenter/Peers.h"

namespace qtpresenter
{
namespace
{

// The window behind the peer keeps the items, the selection and the scroll position. Refresh reads
// them by LB_ messages and rebuilds the widget's rows from nothing, and MapClick goes the other
// way, turning a point on the widget into one in the window's client area. Build must have run
// first: until widget_ is a list, both return without doing anything.
class ListBoxPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        auto* list = new QListWidget(parent);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // Qt keeps no selection of its own here; Refresh paints the selected rows with the
        // highlight brushes instead.
        list->setSelectionMode(QAbstractItemView::NoSelection);
        ForwardScrollBars(list, hwnd_);
        widget_ = list;
        if (ClassOf(hwnd_) == "ComboLBox")
        {
            // A combo box's dropped list floats above everything.
            list->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        }
        Adopt(widget_);
    }
    void Refresh() override
    {
        auto* list = qobject_cast<QListWidget*>(widget_);
        if (list == nullptr)
            return;
        const DWORD style = StyleOf(hwnd_);
        // LB_ERR is -1, so a failed count runs no loop and leaves the list empty.
        const int n = static_cast<int>(SendMessageA(hwnd_, LB_GETCOUNT, 0, 0));
        const int height = std::max(1, static_cast<int>(SendMessageA(hwnd_, LB_GETITEMHEIGHT, 0, 0)));
        const bool multi = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        const int current = static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
        // An owner-drawn list without LBS_HASSTRINGS answers LB_GETTEXT with item data, not
        // characters, so its rows stay blank but still count.
        const bool strings = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (style & LBS_HASSTRINGS);
        list->clear();
        for (int i = 0; i < n; ++i)
        {
            std::string text;
            if (strings)
            {
                const auto len = SendMessageA(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
                if (len > 0)
                {
                    // One more than the length, for the null that LB_GETTEXT writes: "abc" takes 4
                    // bytes, returns 3 and is cut to 3. An error becomes an empty text.
                    text.assign(static_cast<std::size_t>(len) + 1, '\0');
                    const auto got =
                        SendMessageA(hwnd_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
                    text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
                }
            }
            auto* item = new QListWidgetItem(FromAnsi(text), list);
            item->setSizeHint(QSize(0, height));
            // With multiple selection LB_GETCURSEL tells the focused item, so each row is asked;
            // LB_ERR is not above 0 and counts as unselected.
            const bool selected = multi ? SendMessageA(hwnd_, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 : i == current;
            if (selected)
            {
                item->setBackground(list->palette().brush(QPalette::Highlight));
                item->setForeground(list->palette().brush(QPalette::HighlightedText));
            }
        }
        // Comes after the fill, since clear() dropped the rows there were to scroll to.
        const int top = static_cast<int>(SendMessageA(hwnd_, LB_GETTOPINDEX, 0, 0));
        if (top >= 0 && top < n)
            list->scrollToItem(list->item(top), QAbstractItemView::PositionAtTop);
        ApplyColors(list, AskColors(hwnd_, WM_CTLCOLORLISTBOX), QPalette::Base);
    }
    bool MapClick(QPoint at, POINT& client) const override
    {
        auto* list = qobject_cast<QListWidget*>(widget_);
        if (list == nullptr)
            return false;
        // The item under the point, clicked where the model has it.
        const QPoint inView = list->viewport()->mapFrom(list, at);
        const int row = list->row(list->itemAt(inView));
        RECT r{};
        if (row >= 0 &&
            SendMessageA(hwnd_, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        {
            // Across, the point is kept left of the item's right edge; down, it is the item's
            // middle. With an item from 0 to 100 across and 26 to 39 down, x 120 gives (99, 32).
            client = POINT{std::min<LONG>(r.left + inView.x(), r.right - 1), (r.top + r.bottom) / 2};
            return true;
        }
        return Peer::MapClick(at, client);
    }
};

} // namespace

std::unique_ptr<Peer> MakeListBoxPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<ListBoxPeer>(hwnd, kind);
}

} // namespace qtpresenter
