// CResizableDialog: a CDialog whose frame can be resized, with anchored
// controls (CResizableLayout), a size grip (CResizableGrip), the size it
// starts with as its minimum track size (CResizableMinMax) and, once
// EnableSaveRestore was called, its placement restored at once and saved
// when it is destroyed (CResizableState).
//
// At WM_CREATE the dialog frame becomes a sizing frame (DS_MODALFRAME off,
// WS_THICKFRAME on) keeping its client size. WM_SIZE updates the grip and
// arranges the layout; WM_DESTROY saves the placement and removes the
// anchors.
#pragma once

#include <afxwin.h>

#include "ResizableGrip.h"
#include "ResizableLayout.h"
#include "ResizableMinMax.h"
#include "ResizableState.h"

class CResizableDialog : public CDialog,
                         public CResizableLayout,
                         public CResizableGrip,
                         public CResizableMinMax,
                         public CResizableState
{
    DECLARE_DYNAMIC(CResizableDialog)
public:
    CResizableDialog();
    explicit CResizableDialog(UINT idTemplate, CWnd* parentWnd = nullptr);
    explicit CResizableDialog(LPCSTR templateName, CWnd* parentWnd = nullptr);
    ~CResizableDialog() override;

protected:
    // Restores the placement saved in the section now and saves it there
    // when the dialog is destroyed.
    void EnableSaveRestore(LPCSTR section, BOOL rectOnly = FALSE);

    CWnd* GetResizableWnd() const override { return const_cast<CResizableDialog*>(this); }

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* minMaxInfo);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    BOOL m_bEnableSaveRestore;
    BOOL m_bRectOnly;
    CString m_sSection;

private:
    void MakeResizable(LPCREATESTRUCT createStruct);
    DWORD m_dwGripTempState;
};
