// The peer of a top-level window or dialog: a Qt window with the menu bar
// the model holds above the client area it measures.
#include "Peers.h"

#include <string>

#include "Menus.h"
#include "TopWidget.h"
#include "qtpresenter/Peers.h"

namespace qtpresenter
{
namespace
{

// Mirrors one model window into a TopWidget. Build creates the widget and adopts both it and its
// client area; Refresh copies title, menu bar and dialog colour and ends in Place, which sets the
// geometry. The model knows nothing of the bar's height, so Place adds it and MapClick takes it
// off again.
class TopPeer : public Peer
{
public:
    using Peer::Peer;
    bool TopLevel() const override { return true; }
    QWidget* Container() const override { return top_ != nullptr ? top_->Client() : nullptr; }

    void Build(QWidget* owner) override
    {
        top_ = new TopWidget(hwnd_, owner);
        Adopt(top_);
        Adopt(top_->Client());
        dialog_ = ClassOf(hwnd_) == "#32770";
    }
    void Refresh() override
    {
        // The pointer is a QPointer, so it is null before Build and again once Qt has destroyed
        // the widget.
        if (top_ == nullptr)
            return;
        top_->setWindowTitle(FromAnsi(TextOf(hwnd_)));
        // The bar is made again only when the model's bar changed.
        HMENU menu = GetMenu(hwnd_);
        const std::string shape = MenuShape(menu);
        // A menu without items has the same empty shape as no menu, so a missing bar is tested for
        // as well.
        if (menu != nullptr && (shape != barShape_ || top_->Bar() == nullptr))
        {
            auto* bar = new QMenuBar(top_);
            bar->setFont(DefaultFont());
            AddMenuItems(bar, hwnd_, menu, true);
            GuardBar(bar, hwnd_);
            top_->SetBar(bar);
            bar->show();
        }
        else if (menu == nullptr && top_->Bar() != nullptr)
            top_->SetBar(nullptr);
        barShape_ = shape;
        if (dialog_)
            ApplyColors(top_->Client(), AskColors(hwnd_, WM_CTLCOLORDLG), QPalette::Window);
        // Placing follows the bar's change, because the geometry depends on BarHeight.
        Place();
    }
    void Place() override
    {
        if (top_ == nullptr)
            return;
        RECT cr{};
        GetClientRect(hwnd_, &cr);
        POINT origin{0, 0};
        ClientToScreen(hwnd_, &origin);
        const int bar = top_->BarHeight();
        // A 300 by 200 client at (100, 150) with a 22 pixel bar and a 17 pixel vertical strip
        // gives a widget at (100, 128) of 317 by 222.
        top_->setGeometry(origin.x, origin.y - bar, cr.right - cr.left + top_->VerticalStrip(),
                          cr.bottom - cr.top + bar + top_->HorizontalStrip());
        top_->ShowScrollBars();
    }
    bool MapClick(QPoint at, POINT& client) const override
    {
        if (top_ == nullptr)
            return false;
        // With a 22 pixel bar, a click at y 30 is client y 8; one on the bar comes out negative.
        client = POINT{at.x(), at.y() - top_->BarHeight()};
        return true;
    }

private:
    // What the bar shows: its items' texts, states and popups.
    static std::string MenuShape(HMENU menu)
    {
        std::string shape;
        const int n = menu != nullptr ? GetMenuItemCount(menu) : 0;
        for (int i = 0; i < n; ++i)
        {
            char text[256] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            shape += text;
            // The popup's handle is part of the shape, so a popup exchanged under the same text
            // also makes a new bar.
            shape += '\x01' + std::to_string(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION)) + '\x01' +
                     std::to_string(reinterpret_cast<std::uintptr_t>(GetSubMenu(menu, i))) + '\x02';
        }
        return shape;
    }

    QPointer<TopWidget> top_;
    bool dialog_ = false;
    std::string barShape_;
};

} // namespace

std::unique_ptr<Peer> MakeTopPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<TopPeer>(hwnd, kind);
}

} // namespace qtpresenter
