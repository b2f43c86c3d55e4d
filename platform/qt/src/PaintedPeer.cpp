// The peers of the common controls and the tick control. The model knows
// where every part of these controls is (tabs, tree items, list rows,
// header items, buttons): the peers draw each part with the Qt style at the
// model's own rectangle, so a click on a part reaches the model exactly on
// the part it hit.
#include "PaintedPeer.h"

#include "Canvas.h"

namespace qtpresenter
{

void PaintedPeer::Build(QWidget* parent)
{
    auto* canvas = new Canvas(parent,
                              [this](QPainter& p)
                              {
                                  const QPoint offset = ClientOffset(hwnd_);
                                  DrawFrame(p);
                                  p.translate(offset);
                                  p.setFont(widget_->font());
                                  RECT client{};
                                  GetClientRect(hwnd_, &client);
                                  Paint(p, client);
                              });
    Adopt(canvas);
}

void PaintedPeer::Refresh()
{
    if (widget_ != nullptr)
    {
        widget_->setFont(FontOf(hwnd_));
        widget_->update();
    }
}

void PaintedPeer::DrawFrame(QPainter& p)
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

std::unique_ptr<Peer> MakePaintedPeer(HWND hwnd, Kind kind)
{
    switch (kind)
    {
#define PAINTED_PEER(k, name)                                                                                          \
    case Kind::k:                                                                                                      \
        return std::make_unique<name>(hwnd, kind);
#include "PaintedPeers.def"
#undef PAINTED_PEER
    default:
        return nullptr;
    }
}

} // namespace qtpresenter
