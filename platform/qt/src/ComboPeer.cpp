// The peer of a combo box: its field; the dropped list has a peer of its own.
#include "Peers.h"

#include <algorithm>

#include "ComboField.h"
#include "qtpresenter/Peers.h"

namespace qtpresenter
{
namespace
{

// Refresh copies text, drop state, focus and colours from the window into the ComboField; Place
// sets its size.
class ComboPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        widget_ = new ComboField(parent);
        Adopt(widget_);
    }
    void Refresh() override
    {
        auto* field = dynamic_cast<ComboField*>(widget_.data());
        if (field == nullptr)
            return;
        // The low two bits hold the combo type as a number, not as flags: CBS_DROPDOWNLIST is 3,
        // so it is compared whole.
        const DWORD type = StyleOf(hwnd_) & 0x3;
        std::string text = TextOf(hwnd_);
        const int current = static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0));
        // With a drop-down list the selected item's text replaces the window text; with no
        // selection (-1) or a failed length query the window text stays.
        if (type == CBS_DROPDOWNLIST && current >= 0)
        {
            const auto len = SendMessageA(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(current), 0);
            if (len >= 0)
            {
                // One byte more for the terminator CB_GETLBTEXT writes.
                text.assign(static_cast<std::size_t>(len) + 1, '\0');
                const auto got = SendMessageA(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(current),
                                              reinterpret_cast<LPARAM>(text.data()));
                // The count returned leaves out the terminator; an error is negative and becomes
                // an empty text.
                text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
            }
        }
        field->Set(FromAnsi(text), SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0) != 0, type != CBS_DROPDOWNLIST,
                   GetFocus() == hwnd_);
        field->SetColors(AskColors(hwnd_, IsWindowEnabled(hwnd_) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC));
    }
    void Place() override
    {
        // The model's combo box is as tall as its dropped list is; the field
        // is the part above it.
        Peer::Place();
        if (widget_ == nullptr)
            return;
        RECT r{};
        GetClientRect(hwnd_, &r);
        const int item = static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        // A client height of 120 and an item height of 16 give min(120, 22) = 22; a CBS_SIMPLE box
        // keeps its full height.
        if (item > 0 && (StyleOf(hwnd_) & 0x3) != CBS_SIMPLE)
            widget_->resize(widget_->width(), std::min<int>(r.bottom - r.top, item + 6));
    }
};

} // namespace

std::unique_ptr<Peer> MakeComboPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<ComboPeer>(hwnd, kind);
}

} // namespace qtpresenter
