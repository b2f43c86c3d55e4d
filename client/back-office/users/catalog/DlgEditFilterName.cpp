#include "users/catalog/DlgEditFilterName.h"

#include "common/Vocabulary.h"

using namespace korrin::filtername;

CDlgEditFilterName::CDlgEditFilterName(CGlobalInfo* globalInfo, const char* proposedName,
                                       const korrin::NamedUserFilters* presetFilters,
                                       const korrin::NamedUserFilters* savedFilters)
    : CDlg(kDialogId, globalInfo), m_name(proposedName != nullptr ? proposedName : ""), m_presetFilters(presetFilters),
      m_savedFilters(savedFilters)
{
}

int CDlgEditFilterName::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    SetDlgItemTextA(kNameField, m_name);
    FocusName();
    return 1;
}

int CDlgEditFilterName::OnOK()
{
    const std::string candidate = GetDlgItemTextA(kNameField);
    if (m_presetFilters != nullptr && m_presetFilters->count(candidate) != 0)
    {
        MessageBoxA(m_hWnd, korrin::Text(kPresetNameText).c_str(), korrin::Text(kErrorCaption).c_str(),
                    MB_OK | MB_ICONERROR);
        FocusName();
        return 1;
    }
    if (m_savedFilters != nullptr && m_savedFilters->count(candidate) != 0)
    {
        const int answer = MessageBoxA(m_hWnd, korrin::Text(kOverwriteText).c_str(),
                                       korrin::Text(kAttentionCaption).c_str(), MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDYES)
        {
            m_name = candidate;
            return CDlg::OnOK();
        }
        if (answer == IDNO)
            return CDlg::OnCancel();
        FocusName();
        return 1;
    }
    m_name = candidate;
    return CDlg::OnOK();
}

void CDlgEditFilterName::FocusName()
{
    if (HWND field = GetDlgItem(kNameField))
        SetFocus(field);
}
