// The peer of a progress bar.
#include "Peers.h"

#include <algorithm>

namespace qtpresenter
{
namespace
{

class ProgressPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        Adopt(bar);
    }
    void Refresh() override
    {
        auto* bar = qobject_cast<QProgressBar*>(widget_);
        if (bar == nullptr)
            return;
        const DWORD style = StyleOf(hwnd_);
        bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        if (style & PBS_MARQUEE)
        {
            // A minimum and maximum both 0 make Qt show its busy animation, which stands for the
            // marquee; range, position and colour are not asked for then.
            bar->setRange(0, 0);
            return;
        }
        PBRANGE range{};
        SendMessageA(hwnd_, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        // The range goes in before the position, since QProgressBar ignores a value outside its
        // current range. An upper limit below the lower one is raised to it.
        bar->setRange(range.iLow, std::max(range.iLow, range.iHigh));
        bar->setValue(static_cast<int>(SendMessageA(hwnd_, PBM_GETPOS, 0, 0)));
        const auto color = static_cast<COLORREF>(SendMessageA(hwnd_, PBM_GETBARCOLOR, 0, 0));
        // Starts from the application's palette, not the bar's present one, so a colour set by an
        // earlier refresh goes away once the control answers CLR_DEFAULT.
        QPalette pal = QApplication::palette(bar);
        if (color != CLR_DEFAULT)
            pal.setColor(QPalette::Highlight, ColorOf(color));
        bar->setPalette(pal);
    }
};

} // namespace

std::unique_ptr<Peer> MakeProgressPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<ProgressPeer>(hwnd, kind);
}

} // namespace qtpresenter
