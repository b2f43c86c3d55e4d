// The size grip.
#include "ResizableGrip.h"

BEGIN_MESSAGE_MAP(CResizableGrip::CSizeGrip, CScrollBar)
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

LRESULT CResizableGrip::CSizeGrip::OnNcHitTest(CPoint)
{
    // Dragging the grip drags the parent's bottom-right corner.
    return HTBOTTOMRIGHT;
}

// The count starts at 0, so the grip counts as hidden until CreateSizeGrip sets it.
CResizableGrip::CResizableGrip() : m_sizeGrip(0, 0), m_nShowCount(0)
{
}

CResizableGrip::~CResizableGrip()
{
    // The handle is tested first because the grip window may already have gone together with its
    // parent.
    if (m_wndGrip.m_hWnd != nullptr)
    {
        m_wndGrip.DestroyWindow();
    }
}

BOOL CResizableGrip::CreateSizeGrip(BOOL visible, BOOL, BOOL)
{
    CWnd* parent = GetResizableWnd();
    if (parent == nullptr || parent->m_hWnd == nullptr)
    {
        return FALSE;
    }
    // A second call succeeds without touching the existing grip or its show count, whatever
    // visible says.
    if (m_wndGrip.m_hWnd != nullptr)
    {
        return TRUE;
    }
    // UpdateSizeGrip reuses this size for the corner position, so it must be set before that call.
    m_sizeGrip.cx = ::GetSystemMetrics(SM_CXVSCROLL);
    m_sizeGrip.cy = ::GetSystemMetrics(SM_CYHSCROLL);
    CRect client;
    parent->GetClientRect(&client);
    const CRect rect(client.right - m_sizeGrip.cx, client.bottom - m_sizeGrip.cy, client.right, client.bottom);
    if (!m_wndGrip.Create(WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEGRIP, rect, parent, AFX_IDW_SIZE_BOX))
    {
        return FALSE;
    }
    // The window is created without WS_VISIBLE; the count has to be set first, as UpdateSizeGrip
    // decides from it whether to show the grip.
    m_nShowCount = visible ? 1 : 0;
    UpdateSizeGrip();
    return TRUE;
}

BOOL CResizableGrip::IsSizeGripVisible() const
{
    CWnd* parent = GetResizableWnd();
    // Hides add up: from 1, two callers' hides give -1, and both must show again before the grip
    // returns.
    return m_nShowCount > 0 && parent != nullptr && !parent->IsZoomed();
}

void CResizableGrip::UpdateSizeGrip()
{
    CWnd* parent = GetResizableWnd();
    if (m_wndGrip.m_hWnd == nullptr || parent == nullptr)
    {
        return;
    }
    CRect client;
    parent->GetClientRect(&client);
    // Kept on top of the other children, in the corner.
    m_wndGrip.SetWindowPos(&CWnd::wndTop, client.right - m_sizeGrip.cx, client.bottom - m_sizeGrip.cy, 0, 0,
                           SWP_NOSIZE | SWP_NOACTIVATE);
    m_wndGrip.ShowWindow(IsSizeGripVisible() ? SW_SHOWNA : SW_HIDE);
}

void CResizableGrip::SetSizeGripVisibility(BOOL visible)
{
    m_nShowCount = visible ? 1 : 0;
    UpdateSizeGrip();
}

void CResizableGrip::ShowSizeGrip(DWORD* status, DWORD mask)
{
    // Only a caller whose bit is set raises the count, so a show without a hide does nothing. The
    // window itself changes at the next UpdateSizeGrip.
    if (status != nullptr && (*status & mask) != 0)
    {
        *status &= ~mask;
        ++m_nShowCount;
    }
}

void CResizableGrip::HideSizeGrip(DWORD* status, DWORD mask)
{
    // A repeated hide with the same bit lowers the count once.
    if (status != nullptr && (*status & mask) == 0)
    {
        *status |= mask;
        --m_nShowCount;
    }
}
