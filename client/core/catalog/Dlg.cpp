// Placeholder bodies of the dialog base: the state, closing and the default
// answers are real; making a dialog from its template waits for the dialog
// layer, so CreateDlg and DoModal make no window here.
#include "velcore/Dlg.h"

CDlg* CDlg::m_pCurrModalDlg = nullptr;

CDlg::CDlg(unsigned long templateId, CGlobalInfo* globalInfo) : m_globalInfo(globalInfo), m_templateId(templateId)
{
}

CDlg::CDlg(const CDlg& other)
    : m_hWnd(other.m_hWnd), m_modal(other.m_modal), m_fonts(other.m_fonts), m_globalInfo(other.m_globalInfo),
      m_templateId(other.m_templateId)
{
    // The GDI object stays with the source, so that it is deleted once.
}

CDlg& CDlg::operator=(const CDlg& other)
{
    if (this != &other)
    {
        m_hWnd = other.m_hWnd;
        m_modal = other.m_modal;
        m_fonts = other.m_fonts;
        m_globalInfo = other.m_globalInfo;
        m_templateId = other.m_templateId;
    }
    return *this;
}

CDlg::~CDlg()
{
    if (m_gdiObject)
        DeleteObject(m_gdiObject);
}

void CDlg::EndDialog(unsigned result)
{
    if (!m_hWnd)
        return;
    if (m_modal)
        ::EndDialog(m_hWnd, static_cast<INT_PTR>(result));
    else
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

BOOL CDlg::DestroyWindow()
{
    if (m_hWnd && IsWindow(m_hWnd))
    {
        BOOL done = ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
        return done;
    }
    return 0;
}

INT_PTR CDlg::DoModal(HWND)
{
    return -1;
}

HWND CDlg::CreateDlg(HWND, int)
{
    m_modal = 0;
    return nullptr;
}

int CDlg::ReturnValue(int value)
{
    if (m_hWnd)
        SetWindowLongPtrA(m_hWnd, 0, value);
    return 1;
}

void CDlg::MoveWindow(CRectEx*, int)
{
}

long CDlg::GetData(void**, int*)
{
    return 0;
}

void CDlg::OnConnectionEvent(int)
{
    EnableControls();
}

void CDlg::SetFontSettings(const ZNT_FONT_SETTINGS&)
{
}

unsigned long CDlg::GetID()
{
    return m_templateId;
}

int CDlg::OnClose()
{
    return 0;
}

void CDlg::EnableControls()
{
}

int CDlg::OnCancel()
{
    if (m_hWnd && GetDlgItem(m_hWnd, IDCANCEL))
    {
        EndDialog(IDCANCEL);
        return 1;
    }
    return 0;
}

int CDlg::OnOK()
{
    if (m_hWnd && GetDlgItem(m_hWnd, IDOK))
    {
        EndDialog(IDOK);
        return 1;
    }
    return 0;
}

int CDlg::OnCloseByButton()
{
    if (m_hWnd && GetDlgItem(m_hWnd, 8))
        EndDialog(8);
    return 0;
}

int CDlg::OnNotify(int, NMHDR*)
{
    return 1;
}

int CDlg::OnSize(unsigned, int, int)
{
    return 0;
}

int CDlg::OnCommand(unsigned id, HWND, unsigned code)
{
    if (code == 0)
    {
        if (id == IDOK)
            return OnOK();
        if (id == IDCANCEL)
            return OnCancel();
        if (id == 8)
            return OnCloseByButton();
    }
    EnableControls();
    return 0;
}

void CDlg::OnDestroy()
{
}

void CDlg::OnNcDestroy()
{
}

int CDlg::OnInitDialog(WPARAM, LPARAM)
{
    UpdateControls();
    return 1;
}

int CDlg::OnTimer(int, TIMERPROC)
{
    EnableControls();
    return 0;
}

int CDlg::OnRowvaneNotify(HWND, unsigned, LPARAM)
{
    return 0;
}

int CDlg::OnNextTabControl()
{
    return 0;
}

void CDlg::VKOnRowAdd(int)
{
}

void CDlg::VKOnRowDelete(int)
{
}

int CDlg::ListVKey(unsigned short key, int listId)
{
    if (key == VK_INSERT)
        VKOnRowAdd(listId);
    else if (key == VK_DELETE)
        VKOnRowDelete(listId);
    return 1;
}

int CDlg::OnHelpInfo(HELPINFO*)
{
    return 1;
}

LRESULT CDlg::SetColorForStaticControl(HWND, unsigned, WPARAM, LPARAM)
{
    return 0;
}

LRESULT CDlg::SetColorForEditControl(HWND, unsigned, WPARAM, LPARAM)
{
    return 0;
}

LRESULT CDlg::OnDrawItem(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

INT_PTR CDlg::WinProcDlg(HWND, unsigned, WPARAM, LPARAM)
{
    return 0;
}

void CDlg::UpdateControls()
{
    EnableControls();
}

CDlg* CDlg::CurrModalDlg()
{
    return m_pCurrModalDlg;
}
