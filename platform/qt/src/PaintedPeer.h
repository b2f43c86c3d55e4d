// A peer that paints its window itself, in the model's client
// coordinates, on a plain widget: the common controls' peers and the
// class library's grid.
#pragma once

#include "Peers.h"

namespace qtpresenter
{

class PaintedPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override;
    void Refresh() override;

protected:
    // Draws the window's client area, client being its rectangle.
    virtual void Paint(QPainter& p, const RECT& client) = 0;
    // A style option for this peer's widget over a rectangle of it.
    template <class O>
    O Option(const QRect& rect) const
    {
        O o;
        o.initFrom(widget_);
        o.rect = rect;
        return o;
    }
    QStyle* Style() const { return widget_->style(); }

private:
    void DrawFrame(QPainter& p);
};

// The painted peers of the common controls and the tick control, one row
// of PaintedPeers.def each; MakePaintedPeer makes the one of a kind.
#define PAINTED_PEER(kind, name)                                                                                       \
    class name final : public PaintedPeer                                                                              \
    {                                                                                                                  \
    public:                                                                                                            \
        using PaintedPeer::PaintedPeer;                                                                                \
                                                                                                                       \
    protected:                                                                                                         \
        void Paint(QPainter& p, const RECT& client) override;                                                          \
    };
#include "PaintedPeers.def"
#undef PAINTED_PEER

} // namespace qtpresenter
