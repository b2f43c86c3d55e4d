/*
 * Puts the vocabulary's texts on the window and ends it with the id of the button clicked. It
 * changes no rights itself; the caller acts on the result of the modal run.
 */
#include "users/DlgCopyClear.h"

#include "common/Vocabulary.h"

namespace
{
constexpr unsigned TEXT_TITLE = 40571;
constexpr unsigned TEXT_QUESTION = 40573;
constexpr unsigned TEXT_COPY = 40572;
constexpr unsigned TEXT_CLEAR = 50226;
constexpr unsigned TEXT_CANCEL = 50189;
} // namespace

CDlgCopyClear::CDlgCopyClear(CGlobalInfo* globalInfo) : CDlg(IDD, globalInfo)
{
}

int CDlgCopyClear::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    SetWindowTextA(m_hWnd, korrin::Text(TEXT_TITLE).c_str());
    SetDlgItemTextA(IDC_TEXT, korrin::Text(TEXT_QUESTION));
    SetDlgItemTextA(IDC_COPY, korrin::Text(TEXT_COPY));
    SetDlgItemTextA(IDC_CLEAR, korrin::Text(TEXT_CLEAR));
    SetDlgItemTextA(IDCANCEL, korrin::Text(TEXT_CANCEL));
    return 1;
}

int CDlgCopyClear::OnCommand(unsigned id, HWND control, unsigned code)
{
    // Just these two buttons end the dialog here; other commands, Cancel among them, go to the
    // base class.
    if ((id == IDC_COPY || id == IDC_CLEAR) && code == BN_CLICKED)
    {
        EndDialog(id);
        return 1;
    }
    return CDlg::OnCommand(id, control, code);
}
