// A peer that paints its window itself, in the model's client
// coordinates, on a plain widget: the common controls' peers and the
// class library's grid.
#pragma once

#include <functional>

#include "Peers.h"

namespace qtpresenter
{

// A widget whose drawing is its peer's; the peer paints in the model's
// client coordinates.
class Canvas : public QWidget
{
public:
    Canvas(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint_(p);
    }

private:
    std::function<void(QPainter&)> paint_;
};

class PaintedPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        auto* canvas = new Canvas(parent,
                                  [this](QPainter& p)
                                  {
                                      const QPoint offset = ClientOffset(hwnd_);
                                      DrawFrame(p);
                                      p.translate(offset);
                                      p.setFont(widget_->font());
                                      Paint(p);
                                  });
        Adopt(canvas);
    }
    void Refresh() override
    {
        if (widget_ != nullptr)
        {
            widget_->setFont(FontOf(hwnd_));
            widget_->update();
        }
    }

protected:
    virtual void Paint(QPainter& p) = 0;
    // A style option for this peer's widget over a rectangle of it.
    template <class O>
    O Option(const QRect& rect) const
    {
        O o;
        o.initFrom(widget_);
        o.rect = rect;
        return o;
    }
    void DrawFrame(QPainter& p)
    {
        const DWORD ex = ExStyleOf(hwnd_);
        if ((ex & WS_EX_CLIENTEDGE) || (StyleOf(hwnd_) & WS_BORDER))
        {
            QStyleOptionFrame o;
            o.initFrom(widget_);
            o.lineWidth = 1;
            o.state |= QStyle::State_Sunken;
            widget_->style()->drawPrimitive(QStyle::PE_Frame, &o, &p, widget_);
        }
    }
    QStyle* Style() const { return widget_->style(); }
};

} // namespace qtpresenter
