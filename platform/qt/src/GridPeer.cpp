// The string grid of the VCL surface ("TStringGrid"): a painted peer that
// reads the grid through vcl/GridView.h. Every cell is drawn at the
// rectangle the model gives it by replaying the steps the grid drew for it
// (its default fill and text, then whatever OnDrawCell drew), so a click on
// the peer lands on the model's own cell. Fixed cells carry a raised edge,
// the current cell a focus frame; the scroll bars in the model's non-client
// strips send WM_VSCROLL and WM_HSCROLL. The in-place editor is an
// ordinary "Edit" window with its own peer.
#include <algorithm>

#include "Host.h"
#include "PaintedPeer.h"
#include "Peers.h"
#include "qtpresenter/Peers.h"
#include "vcl/GridView.h"

namespace qtpresenter
{
namespace
{

constexpr int kBar = 17; // the model's scroll bar strip

QRect ToQt(const vcl::TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

class GridPeer final : public PaintedPeer
{
public:
    explicit GridPeer(HWND hwnd) : PaintedPeer(hwnd, Kind::Grid) {}

    void Build(QWidget* parent) override
    {
        PaintedPeer::Build(parent);
        vertical_ = new QScrollBar(Qt::Vertical, widget_);
        horizontal_ = new QScrollBar(Qt::Horizontal, widget_);
        ForwardScrollBar(vertical_, hwnd_, WM_VSCROLL);
        ForwardScrollBar(horizontal_, hwnd_, WM_HSCROLL);
    }
    void Place() override
    {
        Peer::Place();
        PlaceBars();
    }
    void Refresh() override
    {
        PaintedPeer::Refresh();
        PlaceBars();
    }

protected:
    void Paint(QPainter& p, const RECT& client) override
    {
        const QPalette& pal = widget_->palette();
        p.fillRect(QRect(0, 0, client.right, client.bottom), pal.base());
        vcl::GridReader r(hwnd_);
        if (r.Valid())
            PaintCells(p, r);
    }

private:
    void PlaceBars()
    {
        if (widget_ == nullptr || vertical_ == nullptr || horizontal_ == nullptr)
            return;
        RECT client{};
        GetClientRect(hwnd_, &client);
        const QPoint o = ClientOffset(hwnd_);
        const DWORD style = StyleOf(hwnd_);
        auto sync = [this](QScrollBar* bar, int which, bool shown, const QRect& place)
        {
            bar->setVisible(shown);
            if (!shown)
                return;
            bar->setGeometry(place);
            ShowModelBar(bar, hwnd_, which);
        };
        sync(vertical_, SB_VERT, (style & WS_VSCROLL) != 0, QRect(o.x() + client.right, o.y(), kBar, client.bottom));
        sync(horizontal_, SB_HORZ, (style & WS_HSCROLL) != 0, QRect(o.x(), o.y() + client.bottom, client.right, kBar));
    }

    void Replay(QPainter& p, const vcl::TDrawStep& s)
    {
        switch (s.kind)
        {
        case vcl::TDrawStep::Kind::FillRect:
            p.fillRect(ToQt(s.rect), ColorOf(s.brush));
            break;
        case vcl::TDrawStep::Kind::Rectangle:
            p.fillRect(ToQt(s.rect), ColorOf(s.brush));
            p.setPen(ColorOf(s.pen));
            p.drawRect(ToQt(s.rect).adjusted(0, 0, -1, -1));
            break;
        case vcl::TDrawStep::Kind::TextRect:
        case vcl::TDrawStep::Kind::TextOut:
        {
            p.save();
            QFont f = p.font();
            f.setBold((s.fontStyle & vcl::fsBold) != 0);
            f.setItalic((s.fontStyle & vcl::fsItalic) != 0);
            p.setFont(f);
            p.setPen(ColorOf(s.font));
            const QRect cell = ToQt(s.rect);
            if (s.kind == vcl::TDrawStep::Kind::TextRect)
                p.setClipRect(cell);
            // The model's y is the text's top; the line is the cell's.
            const QRect line(s.x, s.y, std::max(1, cell.right() - s.x),
                             std::max(cell.bottom() - s.y, p.fontMetrics().height()));
            p.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FromAnsi(s.text));
            p.restore();
            break;
        }
        }
    }

    void PaintCells(QPainter& p, const vcl::GridReader& r)
    {
        const QPalette& pal = widget_->palette();
        const QColor line = pal.color(QPalette::Mid);
        std::vector<int> rows, cols;
        for (int row = 0; row < r.FixedRows(); ++row)
            rows.push_back(row);
        for (int row = r.TopRow(); row < r.RowCount(); ++row)
            rows.push_back(row);
        for (int col = 0; col < r.FixedCols(); ++col)
            cols.push_back(col);
        for (int col = r.LeftCol(); col < r.ColCount(); ++col)
            cols.push_back(col);
        for (int row : rows)
        {
            bool any = false;
            for (int col : cols)
            {
                const vcl::TRect cell = r.CellRect(col, row);
                if (cell.Width() <= 0 || cell.Height() <= 0)
                    continue;
                any = true;
                for (const vcl::TDrawStep& s : r.CellSteps(col, row))
                    Replay(p, s);
                const QRect q = ToQt(cell);
                const bool fixed = row < r.FixedRows() || col < r.FixedCols();
                if (fixed)
                {
                    // The raised edge of a fixed cell.
                    p.setPen(pal.color(QPalette::Light));
                    p.drawLine(q.topLeft(), q.topRight());
                    p.drawLine(q.topLeft(), q.bottomLeft());
                    p.setPen(pal.color(QPalette::Dark));
                    p.drawLine(q.bottomLeft(), q.bottomRight());
                    p.drawLine(q.topRight(), q.bottomRight());
                }
                // The grid lines right of and below the cell.
                const int w = r.GridLineWidth();
                if (w > 0)
                {
                    p.fillRect(QRect(cell.Right, cell.Top, w, cell.Height() + w), line);
                    p.fillRect(QRect(cell.Left, cell.Bottom, cell.Width() + w, w), line);
                }
                const bool current =
                    row == r.Row() && (r.RowSelect() ? col >= r.FixedCols() : col == r.Col()) && !r.EditorMode();
                if (current)
                {
                    QStyleOptionFocusRect o;
                    o.initFrom(widget_);
                    o.rect = q.adjusted(1, 1, -1, -1);
                    o.backgroundColor = pal.color(QPalette::Base);
                    widget_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, widget_);
                    p.setPen(QPen(pal.color(QPalette::Highlight), 2));
                    p.drawRect(q.adjusted(1, 1, -1, -1));
                }
            }
            if (!any && row >= r.FixedRows())
                break;
        }
    }

    QPointer<QScrollBar> vertical_;
    QPointer<QScrollBar> horizontal_;
};

} // namespace

std::unique_ptr<Peer> MakeGridPeer(HWND hwnd, Kind)
{
    return std::make_unique<GridPeer>(hwnd);
}

} // namespace qtpresenter
