/*
 * Shows the codes of the classes handed in, joined into one text by JoinClassCodes, under a label
 * chosen by m_noFirmCode. The dialog keeps just a reference to the caller's map, so the map must
 * outlive it.
 */
#include "users/DlgClassesListPermError.h"

#include "users/ClassRightsSave.h"
#include "common/Vocabulary.h"

CDlgClassesListPermError::CDlgClassesListPermError(CGlobalInfo* globalInfo, const std::map<int, std::string>& classes,
                                                   bool noFirmCode)
    : CDlg(IDD, globalInfo), m_classes(classes), m_noFirmCode(noFirmCode)
{
}

int CDlgClassesListPermError::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int result = CDlg::OnInitDialog(wparam, lparam);
    SetWindowTextA(m_hWnd, korrin::Text(TEXT_TITLE).c_str());
    SetDlgItemTextA(IDC_LABEL, korrin::Text(m_noFirmCode ? TEXT_NO_FIRM : TEXT_NO_DEALER_CODE));
    SetDlgItemTextA(IDC_CODES, korrin::perms::JoinClassCodes(m_classes));
    return result;
}
