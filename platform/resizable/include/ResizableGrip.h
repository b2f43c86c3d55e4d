// CResizableGrip: the size grip in the bottom-right corner of a resizable
// window (a "ScrollBar" child with SBS_SIZEGRIP that answers HTBOTTOMRIGHT,
// so dragging it sizes the window). UpdateSizeGrip keeps it at the corner
// and hides it while the window is maximised or while a ShowSizeGrip /
// HideSizeGrip pair says so.
#pragma once

#include <afxwin.h>

#define AFX_IDW_SIZE_BOX 0xE801

class CResizableGrip
{
public:
    CResizableGrip();
    virtual ~CResizableGrip();

    // FALSE when the grip window could not be made.
    BOOL CreateSizeGrip(BOOL visible = TRUE, BOOL triangular = TRUE, BOOL transparent = FALSE);
    void UpdateSizeGrip();
    BOOL IsSizeGripVisible() const;
    void SetSizeGripVisibility(BOOL visible);
    // Temporary show and hide: *status keeps what this caller did (mask
    // bit), so pairs of calls from several places nest.
    void ShowSizeGrip(DWORD* status, DWORD mask = 1);
    void HideSizeGrip(DWORD* status, DWORD mask = 1);
    HWND GetSizeGripWnd() const { return m_wndGrip.m_hWnd; }

protected:
    virtual CWnd* GetResizableWnd() const = 0;

private:
    class CSizeGrip : public CScrollBar
    {
    protected:
        afx_msg LRESULT OnNcHitTest(CPoint point);
        DECLARE_MESSAGE_MAP()
    };

    CSizeGrip m_wndGrip;
    CSize m_sizeGrip;
    int m_nShowCount;
};
