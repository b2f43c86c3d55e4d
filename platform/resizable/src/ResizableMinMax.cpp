// Tracking limits.
#include "ResizableMinMax.h"

void CResizableMinMax::MinMaxInfo(LPMINMAXINFO info) const
{
    if (info == nullptr)
    {
        return;
    }
    // A limit that was not set leaves the record's field as it came in, so the system's own value
    // stands.
    if (m_bUseMinTrack)
    {
        info->ptMinTrackSize = m_ptMinTrackSize;
    }
    if (m_bUseMaxTrack)
    {
        info->ptMaxTrackSize = m_ptMaxTrackSize;
    }
    if (m_bUseMaxRect)
    {
        info->ptMaxPosition = m_ptMaxPos;
        info->ptMaxSize = m_ptMaxSize;
    }
}

void CResizableMinMax::SetMinTrackSize(const CSize& size)
{
    m_bUseMinTrack = TRUE;
    m_ptMinTrackSize.x = size.cx;
    m_ptMinTrackSize.y = size.cy;
}

void CResizableMinMax::SetMaxTrackSize(const CSize& size)
{
    m_bUseMaxTrack = TRUE;
    m_ptMaxTrackSize.x = size.cx;
    m_ptMaxTrackSize.y = size.cy;
}

void CResizableMinMax::SetMaximizedRect(const CRect& rect)
{
    m_bUseMaxRect = TRUE;
    // The rectangle is split into a position and a size: 10,20,410,320 gives position 10,20 and
    // size 400 by 300.
    m_ptMaxPos.x = rect.left;
    m_ptMaxPos.y = rect.top;
    m_ptMaxSize.x = rect.Width();
    m_ptMaxSize.y = rect.Height();
}
