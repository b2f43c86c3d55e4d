// CResizableMinMax: the tracking limits a resizable window answers in
// WM_GETMINMAXINFO (MinMaxInfo fills the record from what was set).
#pragma once

#include <afxwin.h>

class CResizableMinMax
{
public:
    virtual ~CResizableMinMax() = default;

    void MinMaxInfo(LPMINMAXINFO info) const;

    void SetMinTrackSize(const CSize& size);
    void ResetMinTrackSize() { m_bUseMinTrack = FALSE; }
    void SetMaxTrackSize(const CSize& size);
    void ResetMaxTrackSize() { m_bUseMaxTrack = FALSE; }
    void SetMaximizedRect(const CRect& rect);
    void ResetMaximizedRect() { m_bUseMaxRect = FALSE; }

    CSize GetMinTrackSize() const { return CSize(m_ptMinTrackSize); }

private:
    BOOL m_bUseMinTrack = FALSE;
    BOOL m_bUseMaxTrack = FALSE;
    BOOL m_bUseMaxRect = FALSE;
    POINT m_ptMinTrackSize = {0, 0};
    POINT m_ptMaxTrackSize = {0, 0};
    POINT m_ptMaxPos = {0, 0};
    POINT m_ptMaxSize = {0, 0};
};
