// The "MultiList" list control over a virtual table view: the view asks
// the list (rowvane::ListReader) for the cells it shows and no others, so a
// list of any length costs what is on screen. Rows scroll where the model
// scrolls them: the view's scroll bar and wheel go to the list as
// WM_VSCROLL and WM_MOUSEWHEEL, and the view follows the list's top row.
#include "Host.h"
#include "Peers.h"
#include "qtpresenter/Peers.h"
#include "rowvane/ListView.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace qtpresenter
{
namespace
{

class ListTable final : public QAbstractTableModel
{
public:
    explicit ListTable(HWND list) : list_(list) {}

    void Reset()
    {
        beginResetModel();
        rowvane::ListReader r(list_);
        fixed_ = r.Valid() ? r.FixedRows() : 0;
        rows_ = r.Valid() ? std::max(0, r.RowCount() - fixed_) : 0;
        columns_ = r.Valid() ? r.ColumnCount() : 0;
        endResetModel();
    }
    void Changed()
    {
        rowvane::ListReader r(list_);
        const int fixed = r.Valid() ? r.FixedRows() : 0;
        const int rows = r.Valid() ? std::max(0, r.RowCount() - fixed) : 0;
        const int columns = r.Valid() ? r.ColumnCount() : 0;
        if (fixed != fixed_ || rows != rows_ || columns != columns_)
        {
            Reset();
            return;
        }
        if (rows_ > 0 && columns_ > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columns_ - 1));
    }
    int Fixed() const { return fixed_; }

    static QVariant LookRole(const rowvane::CellLook& look, int role)
    {
        // The picture a cell shows (a row's button, say) before its text.
        if (role == Qt::DecorationRole)
        {
            const QImage image = BitmapImage(look.image);
            return image.isNull() ? QVariant() : QVariant(QPixmap::fromImage(image));
        }
        if (role == Qt::CheckStateRole)
            return look.checkBox ? QVariant(look.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
        if (role == Qt::TextAlignmentRole)
        {
            const int a = static_cast<int>(look.alignment);
            return static_cast<int>(Qt::AlignVCenter | (a == 1   ? Qt::AlignRight
                                                        : a == 2 ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft));
        }
        if (look.selected || look.current)
            return role == Qt::BackgroundRole ? QVariant(QApplication::palette().highlight())
                                              : QVariant(QApplication::palette().highlightedText());
        const COLORREF c = role == Qt::BackgroundRole ? look.back : look.fore;
        if (c == ROWVANE_COLOR_NONE)
            return {};
        return QBrush(ColorOf(c));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        QModelRoleData one(role);
        multiData(index, QModelRoleDataSpan(one));
        return one.data();
    }

    // The view's delegate asks all roles of a cell at once: the cell's text
    // and its look are read once each.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roles) const override
    {
        for (QModelRoleData& r : roles)
            r.clearData();
        rowvane::ListReader reader(list_);
        if (!reader.Valid() || !index.isValid())
            return;
        const int display = fixed_ + index.row();
        bool haveLook = false;
        rowvane::CellLook look;
        for (QModelRoleData& r : roles)
        {
            switch (r.role())
            {
            case Qt::DisplayRole:
                r.setData(FromAnsi(reader.CellText(display, index.column())));
                break;
            case Qt::BackgroundRole:
            case Qt::ForegroundRole:
            case Qt::TextAlignmentRole:
            case Qt::CheckStateRole:
            case Qt::DecorationRole:
            {
                if (!haveLook)
                {
                    look = reader.Look(display, index.column());
                    haveLook = true;
                }
                r.setData(LookRole(look, r.role()));
                break;
            }
            default:
                break;
            }
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        rowvane::ListReader r(list_);
        // The title row is the first fixed row.
        if (!r.Valid() || fixed_ == 0)
            return {};
        return FromAnsi(r.CellText(0, section));
    }

private:
    HWND list_;
    int fixed_ = 0;
    int rows_ = 0;
    int columns_ = 0;
};

// A caption wider than its column ends in an ellipsis, as the list's own
// header draws it, rather than losing both of its ends to centred drawing;
// the model keeps the whole caption.
class ElidingHeader final : public QHeaderView
{
public:
    explicit ElidingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = section;
        option.textAlignment = defaultAlignment();
        const QString caption = model() ? model()->headerData(section, orientation(), Qt::DisplayRole).toString()
                                        : QString();
        const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
        option.text = option.fontMetrics.elidedText(caption, Qt::ElideRight, std::max(rect.width() - margin, 0));
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }
};

// A bar as thick as the model's strip for it: the view lays its viewport
// out between the bars it shows by their size hints, so the viewport is
// the list's client area.
class ModelStripBar final : public QScrollBar
{
public:
    ModelStripBar(Qt::Orientation orientation, int extent) : QScrollBar(orientation), extent_(extent) {}
    QSize sizeHint() const override
    {
        const QSize own = QScrollBar::sizeHint();
        return orientation() == Qt::Horizontal ? QSize(own.width(), extent_) : QSize(extent_, own.height());
    }

private:
    int extent_;
};

class ListPeer final : public Peer
{
public:
    explicit ListPeer(HWND hwnd) : Peer(hwnd, Kind::MultiList) {}

    void Build(QWidget* parent) override
    {
        table_ = std::make_unique<ListTable>(hwnd_);
        view_ = new QTableView(parent);
        view_->setHorizontalHeader(new ElidingHeader(view_));
        view_->setModel(table_.get());
        view_->setSelectionMode(QAbstractItemView::NoSelection);
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view_->setWordWrap(false);
        view_->verticalHeader()->hide();
        // Sizes come from the list; nothing is measured from the cells, so
        // only the cells on screen are ever asked for.
        view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view_->horizontalHeader()->setHighlightSections(false);
        view_->setCornerButtonEnabled(false);
        // The list draws no frame of its own; its bars stand in its window's
        // frame where the model shows them.
        view_->setFrameShape(QFrame::NoFrame);
        view_->setVerticalScrollBar(new ModelStripBar(Qt::Vertical, GetSystemMetrics(SM_CXVSCROLL)));
        view_->setHorizontalScrollBar(new ModelStripBar(Qt::Horizontal, GetSystemMetrics(SM_CYHSCROLL)));
        ForwardScrollBars(view_, hwnd_);
        Adopt(view_);
        table_->Reset();
    }
    void Refresh() override
    {
        if (view_ == nullptr)
            return;
        rowvane::ListReader r(hwnd_);
        if (!r.Valid())
            return;
        table_->Changed();
        view_->verticalHeader()->setDefaultSectionSize(std::max(1, r.RowHeight()));
        view_->verticalHeader()->setMinimumSectionSize(1);
        view_->horizontalHeader()->setVisible(r.FixedRows() > 0);
        view_->horizontalHeader()->setFixedHeight(std::max(1, r.TitleHeight()));
        view_->setShowGrid(true);
        const DWORD style = StyleOf(hwnd_);
        view_->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        view_->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A border of the window (an edge the list was made with) around
        // the bars and the client area.
        RECT window{};
        RECT client{};
        GetWindowRect(hwnd_, &window);
        GetClientRect(hwnd_, &client);
        POINT origin{0, 0};
        ClientToScreen(hwnd_, &origin);
        const int edgeLeft = origin.x - window.left;
        const int edgeTop = origin.y - window.top;
        const int edgeRight =
            window.right - origin.x - client.right - ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        const int edgeBottom =
            window.bottom - origin.y - client.bottom - ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        view_->setContentsMargins(std::max(0, edgeLeft), std::max(0, edgeTop), std::max(0, edgeRight),
                                  std::max(0, edgeBottom));
        for (int c = 0; c < r.ColumnCount(); ++c)
            view_->setColumnWidth(c, std::max(0, r.ColumnWidth(c)));
        // The rows from the list's top row on, as the list scrolled.
        const int top = r.Visible().first - r.FixedRows();
        if (view_->verticalScrollBar()->value() != top)
            view_->verticalScrollBar()->setValue(top);
        if (view_->horizontalScrollBar()->value() != r.XScroll())
            view_->horizontalScrollBar()->setValue(r.XScroll());
        view_->viewport()->update();
    }
    bool MapClick(QPoint at, POINT& client) const override
    {
        if (view_ == nullptr)
            return false;
        // The cell under the point, clicked where the list has it: in the
        // row's middle, and as far across the cell as the point is across
        // its peer, so that a small move inside one cell (the start of a
        // drag) is a move for the list too.
        const QPoint inView = view_->viewport()->mapFrom(view_, at);
        const QModelIndex index = view_->indexAt(inView);
        RECT r{};
        if (index.isValid() && GetItemRect(hwnd_, table_->Fixed() + index.row(), index.column(), &r) &&
            r.right > r.left)
        {
            const QRect shown = view_->visualRect(index);
            const long width = r.right - r.left;
            long across = width / 2;
            if (shown.width() > 0)
                across = std::clamp<long>((inView.x() - shown.left()) * width / shown.width(), 0, width - 1);
            client = POINT{static_cast<LONG>(r.left + across), (r.top + r.bottom) / 2};
            return true;
        }
        return Peer::MapClick(at, client);
    }

private:
    std::unique_ptr<ListTable> table_;
    QPointer<QTableView> view_;
};

} // namespace

std::unique_ptr<Peer> MakeMultiListPeer(HWND hwnd, Kind)
{
    return std::make_unique<ListPeer>(hwnd);
}

} // namespace qtpresenter
