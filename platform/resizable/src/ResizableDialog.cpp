// The resizable dialog.
#include "ResizableDialog.h"

IMPLEMENT_DYNAMIC(CResizableDialog, CDialog)

BEGIN_MESSAGE_MAP(CResizableDialog, CDialog)
ON_WM_CREATE()
ON_WM_GETMINMAXINFO()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CResizableDialog::CResizableDialog() : m_bEnableSaveRestore(FALSE), m_bRectOnly(FALSE), m_dwGripTempState(0)
{
}

CResizableDialog::CResizableDialog(UINT idTemplate, CWnd* parentWnd)
    : CDialog(idTemplate, parentWnd), m_bEnableSaveRestore(FALSE), m_bRectOnly(FALSE), m_dwGripTempState(0)
{
}

CResizableDialog::CResizableDialog(LPCSTR templateName, CWnd* parentWnd)
    : CDialog(templateName, parentWnd), m_bEnableSaveRestore(FALSE), m_bRectOnly(FALSE), m_dwGripTempState(0)
{
}

CResizableDialog::~CResizableDialog() = default;

void CResizableDialog::MakeResizable(LPCREATESTRUCT createStruct)
{
    // A sizing frame in place of the dialog frame, with the same client
    // area: the window grows by what the new frame takes.
    const DWORD oldStyle = GetStyle();
    const DWORD newStyle = (oldStyle & ~static_cast<DWORD>(DS_MODALFRAME)) | WS_THICKFRAME;
    if (oldStyle == newStyle)
    {
        return;
    }
    CRect client;
    GetClientRect(&client);
    ModifyStyle(DS_MODALFRAME, WS_THICKFRAME);
    CRect frame = client;
    ::AdjustWindowRectEx(&frame, newStyle, ::GetMenu(m_hWnd) != nullptr, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(),
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (createStruct != nullptr)
    {
        createStruct->cx = frame.Width();
        createStruct->cy = frame.Height();
    }
}

int CResizableDialog::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CDialog::OnCreate(createStruct) == -1)
    {
        return -1;
    }
    MakeResizable(createStruct);
    CRect window;
    GetWindowRect(&window);
    // The size it starts with is the smallest it can be made.
    SetMinTrackSize(window.Size());
    if (!CreateSizeGrip())
    {
        return -1;
    }
    return 0;
}

void CResizableDialog::EnableSaveRestore(LPCSTR section, BOOL rectOnly)
{
    m_sSection = section;
    m_bEnableSaveRestore = TRUE;
    m_bRectOnly = rectOnly;
    LoadWindowRect(section, rectOnly);
}

void CResizableDialog::OnGetMinMaxInfo(MINMAXINFO* minMaxInfo)
{
    MinMaxInfo(minMaxInfo);
}

// m_dwGripTempState is the dialog's own temporary hide while maximised; it
// starts clear, as the grip's show count does not count it, so that another
// caller's HideSizeGrip still hides the grip after the first size change.
void CResizableDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    if (type == SIZE_MAXHIDE || type == SIZE_MAXSHOW)
    {
        return;
    }
    if (type == SIZE_MAXIMIZED)
    {
        HideSizeGrip(&m_dwGripTempState);
    }
    else
    {
        ShowSizeGrip(&m_dwGripTempState);
    }
    UpdateSizeGrip();
    ArrangeLayout();
}

void CResizableDialog::OnDestroy()
{
    if (m_bEnableSaveRestore)
    {
        SaveWindowRect(m_sSection, m_bRectOnly);
    }
    RemoveAllAnchors();
    CDialog::OnDestroy();
}

BOOL CResizableDialog::OnEraseBkgnd(CDC* dc)
{
    ClipChildren(dc, FALSE);
    const BOOL erased = CDialog::OnEraseBkgnd(dc);
    ClipChildren(dc, TRUE);
    return erased;
}
