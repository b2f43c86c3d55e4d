// Containers that scroll their children: the range from what the children
// reach, the bars shown only while the content is larger than the view, the
// children moved when a bar or the wheel moves, and a focused child brought
// into view.
#include <algorithm>

#include "VisualInternal.h"
#include "vcl/Forms.h"

namespace vcl
{
namespace
{

// A notch of the wheel, in WM_MOUSEWHEEL's high word.
constexpr int kWheelDelta = 120;

// Lines a notch of the wheel moves, as the system's setting says.
int WheelLines()
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return static_cast<int>(std::clamp<UINT>(lines, 1, 100));
}

} // namespace

// ------------------------------------------------------------ scroll bar

void TControlScrollBar::SetPosition(int position)
{
    control_.ScrollTo(bar_, position);
}

bool TControlScrollBar::IsScrollBarVisible() const
{
    const HWND h = control_.Handle();
    return h != nullptr && (GetWindowLongA(h, GWL_STYLE) & (bar_ == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// ----------------------------------------------------- scrolling control

TScrollingWinControl::TScrollingWinControl(TComponent* owner, const TCreateParams& params, bool autoScroll)
    : TWinControl(owner, params), autoScroll_(autoScroll)
{
}

void TScrollingWinControl::SetAutoScroll(bool autoScroll)
{
    if (autoScroll == autoScroll_)
        return;
    autoScroll_ = autoScroll;
    if (!autoScroll_)
    {
        // The content goes back to where it was made.
        ScrollTo(SB_HORZ, 0);
        ScrollTo(SB_VERT, 0);
    }
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars()
{
    const HWND h = Handle();
    if (h == nullptr || updating_)
        return;
    // A control that does not scroll and shows no bar has nothing to set.
    const DWORD bars = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL);
    if (!autoScroll_ && bars == 0)
        return;
    updating_ = true;
    // What the children reach, in the content's own coordinates (the
    // children stand shifted by the positions).
    int right = 0, bottom = 0;
    if (autoScroll_)
        for (int i = 0; i < ControlCount(); ++i)
        {
            TControl* c = Controls(i);
            if (!c->Visible() || c->Align() != alNone || c->Handle() == nullptr)
                continue;
            right = std::max(right, c->Left() + c->Width() + horz_.position_);
            bottom = std::max(bottom, c->Top() + c->Height() + vert_.position_);
        }
    // The view without bars; each bar shown takes its strip of it, and a
    // bar shown may make the other needed.
    const DWORD style = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
    RECT client{};
    GetClientRect(h, &client);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
    bool needV = bottom > height;
    const bool needH = right > width - (needV ? barWidth : 0);
    if (needH && !needV)
        needV = bottom > height - barHeight;
    const int pageW = std::max(0, width - (needV ? barWidth : 0));
    const int pageH = std::max(0, height - (needH ? barHeight : 0));
    horz_.range_ = right;
    vert_.range_ = bottom;
    auto apply = [h](int bar, bool needed, int extent, int page)
    {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = needed ? extent - 1 : 0;
        si.nPage = needed ? static_cast<UINT>(page) : 0;
        // Only a change is told (a child moved inside the range changes
        // nothing a person sees of the bars).
        SCROLLINFO now{};
        now.cbSize = sizeof now;
        now.fMask = SIF_RANGE | SIF_PAGE;
        const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        const bool shown = (static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & bit) != 0;
        if (GetScrollInfo(h, bar, &now) && shown == needed && now.nMin == si.nMin && now.nMax == si.nMax &&
            now.nPage == si.nPage)
            return;
        SetScrollInfo(h, bar, &si, TRUE);
    };
    apply(SB_VERT, needV, bottom, pageH);
    apply(SB_HORZ, needH, right, pageW);
    updating_ = false;
    // The positions the new ranges leave (the content may have shrunk).
    ScrollTo(SB_HORZ, horz_.position_);
    ScrollTo(SB_VERT, vert_.position_);
}

void TScrollingWinControl::ScrollTo(int bar, int position)
{
    const HWND h = Handle();
    TControlScrollBar& b = bar == SB_HORZ ? horz_ : vert_;
    if (h == nullptr)
        return;
    int wanted = 0;
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    if ((GetWindowLongA(h, GWL_STYLE) & bit) != 0)
    {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_POS;
        si.nPos = position;
        SetScrollInfo(h, bar, &si, TRUE);
        wanted = GetScrollPos(h, bar);
    }
    const int delta = b.position_ - wanted;
    if (delta == 0)
        return;
    b.position_ = wanted;
    // Every child window moves, the library's controls and others alike.
    for (HWND c = GetWindow(h, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    {
        if (TControl* control = TControl::FromHandle(c); control != nullptr && control->Align() != alNone)
            continue;
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&r), 2);
        const int dx = bar == SB_HORZ ? delta : 0, dy = bar == SB_VERT ? delta : 0;
        SetWindowPos(c, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TScrollingWinControl::Scroll(int bar, WORD code)
{
    const HWND h = Handle();
    TControlScrollBar& b = bar == SB_HORZ ? horz_ : vert_;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (h == nullptr || !GetScrollInfo(h, bar, &si))
        return;
    int position = b.position_;
    switch (code)
    {
    case SB_LINEUP:
        position -= b.increment_;
        break;
    case SB_LINEDOWN:
        position += b.increment_;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(si.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(si.nPage);
        break;
    case SB_TOP:
        position = si.nMin;
        break;
    case SB_BOTTOM:
        position = si.nMax;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = si.nTrackPos;
        break;
    default:
        return;
    }
    ScrollTo(bar, position);
}

void TScrollingWinControl::ScrollInView(TControl* control)
{
    const HWND h = Handle();
    if (h == nullptr || control == nullptr || control->Handle() == nullptr || !autoScroll_ ||
        !ContainsControl(control) || control == this)
        return;
    RECT r{};
    GetWindowRect(control->Handle(), &r);
    MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&r), 2);
    RECT client{};
    GetClientRect(h, &client);
    if (r.left < 0)
        ScrollTo(SB_HORZ, horz_.position_ + r.left);
    else if (r.right > client.right)
        ScrollTo(SB_HORZ, horz_.position_ + std::min<int>(r.right - client.right, r.left));
    if (r.top < 0)
        ScrollTo(SB_VERT, vert_.position_ + r.top);
    else if (r.bottom > client.bottom)
        ScrollTo(SB_VERT, vert_.position_ + std::min<int>(r.bottom - client.bottom, r.top));
}

bool TScrollingWinControl::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "AutoScroll")
        SetAutoScroll(internal::BoolValue(value));
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

LRESULT TScrollingWinControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_VSCROLL:
    case WM_HSCROLL:
        // A scroll-bar control of a child tells its parent through the same
        // messages: only the window's own bars are this control's.
        if (lParam != 0 || !autoScroll_)
            break;
        Scroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
    {
        if (!autoScroll_ || (!vert_.IsScrollBarVisible() && !horz_.IsScrollBarVisible()))
            break;
        auto alive = AliveToken();
        if (DoMouseWheel(wParam, lParam) || !*alive)
            return 0;
        // The wheel scrolls the vertical bar when there is
        // one, else the horizontal.
        const int delta = static_cast<short>(HIWORD(wParam));
        TControlScrollBar& b = vert_.IsScrollBarVisible() ? vert_ : horz_;
        ScrollTo(&b == &vert_ ? SB_VERT : SB_HORZ, b.position_ - delta * WheelLines() * b.increment_ / kWheelDelta);
        return 0;
    }
    case WM_SIZE:
    {
        auto alive = AliveToken();
        const LRESULT r = TWinControl::WndProc(msg, wParam, lParam);
        if (*alive)
            UpdateScrollBars();
        return r;
    }
    default:
        break;
    }
    return TWinControl::WndProc(msg, wParam, lParam);
}

} // namespace vcl
