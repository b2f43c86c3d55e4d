#include "common/panels/DlgChangePassword.h"

#include "velcore/records/RecordShape.h"

#include <algorithm>

using namespace korrin::changepassword;

namespace
{
constexpr const char* kDataProperty = "Data";

void Wipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}
} // namespace

CDlgChangePassword::CDlgChangePassword(CGlobalInfo* globalInfo, bool newObject)
    : CDlg(kDialogId, globalInfo), m_newObject(newObject)
{
}

CDlgChangePassword::~CDlgChangePassword()
{
    Wipe(m_password);
}

int CDlgChangePassword::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    for (int id : {kNewPassword, kConfirmPassword})
    {
        SendDlgItemMessageA(id, EM_LIMITTEXT, kPasswordLimit, 0);
        SetDlgItemTextA(id, m_newObject ? "" : HIDDEN_PASSWORD_MARKER);
        if (HWND field = GetDlgItem(id))
            SetPropA(field, kDataProperty, this);
    }
    EnableControls();
    return 1;
}

std::string CDlgChangePassword::FieldText(int id)
{
    char buffer[kPasswordLimit] = {};
    GetDlgItemTextA(id, buffer, kPasswordLimit);
    std::string text(buffer);
    std::fill(std::begin(buffer), std::end(buffer), '\0');
    return text;
}

void CDlgChangePassword::EnableControls()
{
    std::string typed = FieldText(kNewPassword);
    std::string confirmed = FieldText(kConfirmPassword);
    EnableItem(IDOK, typed != HIDDEN_PASSWORD_MARKER && typed == confirmed);
    Wipe(typed);
    Wipe(confirmed);
}

int CDlgChangePassword::OnOK()
{
    std::string typed = FieldText(kNewPassword);
    std::string confirmed = FieldText(kConfirmPassword);
    const bool same = typed == confirmed;
    Wipe(confirmed);
    if (!same)
    {
        Wipe(typed);
        return 1;
    }
    Wipe(m_password);
    m_password.swap(typed);
    for (int id : {kNewPassword, kConfirmPassword})
        if (HWND field = GetDlgItem(id))
            RemovePropA(field, kDataProperty);
    return CDlg::OnOK();
}
