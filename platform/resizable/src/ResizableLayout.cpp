// Anchored child controls.
#include "ResizableLayout.h"

#include <algorithm>

namespace
{

// The product is formed in long long so it cannot overflow an int. Division drops the fraction
// towards zero: 25 at 50 percent gives 12, and -25 gives -12.
int Share(int delta, int percent)
{
    // Exact for 0, 50 and 100 percent of any even or whole change.
    return static_cast<int>(static_cast<long long>(delta) * percent / 100);
}

// Where a child stands now, in its parent's client coordinates.
CRect RectInParent(HWND child, HWND parent)
{
    CRect rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

} // namespace

void CResizableLayout::GetTotalClientRect(LPRECT rect) const
{
    GetResizableWnd()->GetClientRect(rect);
}

void CResizableLayout::AddAnchor(UINT id, ANCHOR topLeft, ANCHOR bottomRight)
{
    CWnd* wnd = GetResizableWnd();
    // An id without a child gives a null handle here, which the overload below turns away.
    AddAnchor(::GetDlgItem(AfxGetSafeHwnd(wnd), static_cast<int>(id)), topLeft, bottomRight);
}

void CResizableLayout::AddAnchor(HWND control, ANCHOR topLeft, ANCHOR bottomRight)
{
    CWnd* wnd = GetResizableWnd();
    HWND parent = AfxGetSafeHwnd(wnd);
    // Only direct children pass, since the stored rectangle is in this parent's coordinates.
    if (control == nullptr || parent == nullptr || ::GetParent(control) != parent)
    {
        return;
    }
    if (bottomRight == NOANCHOR)
    {
        // With both corners on the same anchor they shift equally, which keeps the size.
        bottomRight = topLeft;
    }
    Anchor anchor;
    anchor.wnd = control;
    anchor.topLeft = topLeft;
    anchor.bottomRight = bottomRight;
    CRect client;
    GetTotalClientRect(&client);
    // Kept from the total client rectangle's corner, which ArrangeLayout
    // adds back: a rectangle that does not start at 0,0 is not counted twice.
    anchor.origin = RectInParent(control, parent);
    anchor.origin.OffsetRect(-client.left, -client.top);
    anchor.originSize = client.Size();
    // Dropping an earlier entry first keeps at most one per control, so ArrangeLayout never gets
    // two targets for one window.
    RemoveAnchor(control);
    m_layout.push_back(anchor);
}

void CResizableLayout::RemoveAnchor(UINT id)
{
    // If the id names no child the handle is null and matches no entry, because AddAnchor refuses
    // null handles.
    RemoveAnchor(::GetDlgItem(AfxGetSafeHwnd(GetResizableWnd()), static_cast<int>(id)));
}

void CResizableLayout::RemoveAnchor(HWND control)
{
    m_layout.erase(std::remove_if(m_layout.begin(), m_layout.end(), [&](const Anchor& a) { return a.wnd == control; }),
                   m_layout.end());
}

void CResizableLayout::RemoveAllAnchors()
{
    m_layout.clear();
}

void CResizableLayout::ArrangeLayout() const
{
    if (m_layout.empty())
    {
        return;
    }
    CRect client;
    GetTotalClientRect(&client);
    HDWP defer = ::BeginDeferWindowPos(static_cast<int>(m_layout.size()));
    for (const Anchor& a : m_layout)
    {
        // A control may have been destroyed since it was anchored; its entry stays in the list but
        // is passed over.
        if (!::IsWindow(a.wnd))
        {
            continue;
        }
        // The change is measured from the size at anchoring, not from the last arrangement, so
        // rounding does not build up over many resizes.
        const int dx = client.Width() - a.originSize.cx;
        const int dy = client.Height() - a.originSize.cy;
        // A control at 10,20,110,60 anchored TOP_LEFT and BOTTOM_RIGHT in a 300 by 200 area
        // becomes 10,20,210,110 when the area is 400 by 250.
        CRect target(a.origin.left + Share(dx, a.topLeft.cx), a.origin.top + Share(dy, a.topLeft.cy),
                     a.origin.right + Share(dx, a.bottomRight.cx), a.origin.bottom + Share(dy, a.bottomRight.cy));
        target.OffsetRect(client.left, client.top);
        const CRect now = RectInParent(a.wnd, ::GetParent(a.wnd));
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        if (now.TopLeft() == target.TopLeft())
        {
            flags |= SWP_NOMOVE;
        }
        if (now.Size() == target.Size())
        {
            flags |= SWP_NOSIZE;
        }
        if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE))
        {
            continue;
        }
        if (defer != nullptr)
        {
            // Each call may return a different handle, so the newest one must be carried on to the
            // next call and to EndDeferWindowPos.
            defer = ::DeferWindowPos(defer, a.wnd, nullptr, target.left, target.top, target.Width(), target.Height(),
                                     flags);
        }
        if (defer == nullptr)
        {
            // Without a deferred move the controls still go where they belong.
            ::SetWindowPos(a.wnd, nullptr, target.left, target.top, target.Width(), target.Height(), flags);
        }
    }
    if (defer != nullptr)
    {
        ::EndDeferWindowPos(defer);
    }
}

void CResizableLayout::ClipChildren(CDC* dc, BOOL undo) const
{
    if (dc == nullptr || dc->m_hDC == nullptr)
    {
        return;
    }
    if (undo)
    {
        // A null region removes the clipping, so exclusions made before do not outlast the erase.
        dc->SelectClipRgn(nullptr);
        return;
    }
    HWND parent = AfxGetSafeHwnd(GetResizableWnd());
    for (const Anchor& a : m_layout)
    {
        // A hidden control must not be excluded, or the background under it would stay unpainted.
        if (!::IsWindow(a.wnd) || !::IsWindowVisible(a.wnd))
        {
            continue;
        }
        const CRect rect = RectInParent(a.wnd, parent);
        dc->ExcludeClipRect(&rect);
    }
}
