/*
 * Lets the user enter the name, organization and description of one role record. The record's
 * values are shown at the start, and the chosen organization is kept apart in m_organization until
 * OK writes all three back, so cancelling leaves the record as it was. Typing in the name,
 * choosing an organization and a change of connection all lead to UpdateOk, which holds the rule
 * for when OK may be pressed. OnOK depends on that state of the button.
 */
#include "rights/DlgAddRolePerm.h"

#include "common/pickers/DlgSelectOrganization.h"
#include "common/Vocabulary.h"

#include "velcore/plugin/PluginZNT.h"

#include "Domain/CInfoOrg.h"

namespace
{
using korrin::Text;

constexpr unsigned TEXT_CAPTION = 40539;
constexpr unsigned TEXT_NAME = 25433;
constexpr unsigned TEXT_ORGANIZATION = 40548;
constexpr unsigned TEXT_DESCRIPTION = 25417;
constexpr unsigned TEXT_CANCEL = 50189;
constexpr unsigned TEXT_UNKNOWN = 40431; // "<Error>"

// Null without global info or when the plug-in is of another type; the dialog then skips both
// registering and unregistering.
CPluginZNT* PluginOf(CGlobalInfo* globalInfo)
{
    return globalInfo != nullptr ? dynamic_cast<CPluginZNT*>(globalInfo->GetPluginInfo()) : nullptr;
}
} // namespace

// The record's RoleId holds the organization's id here, and OnOK writes the choice back to the
// same field.
CDlgAddRolePerm::CDlgAddRolePerm(CGlobalInfo* globalInfo, const korrin::OrganizationsMap& organizations,
                                 Mivo::CInfoRolePerm& record)
    : CDlg(IDD, globalInfo), m_organizations(organizations), m_organization(record.RoleId), m_record(record)
{
    if (CPluginZNT* plugin = PluginOf(globalInfo))
        plugin->AddDialog(this, 0);
}

CDlgAddRolePerm::~CDlgAddRolePerm()
{
    if (CPluginZNT* plugin = PluginOf(m_globalInfo))
        plugin->DeleteDialog(this);
}

// Gives an empty text for -1, which means none chosen, and the error text for an id missing from
// the map.
std::string CDlgAddRolePerm::OrganizationText(const korrin::OrganizationsMap& organizations, int id)
{
    if (id == -1)
        return {};
    const auto found = organizations.find(id);
    return found != organizations.end() ? found->second.OrgName : Text(TEXT_UNKNOWN);
}

int CDlgAddRolePerm::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SetWindowTextA(m_hWnd, Text(TEXT_CAPTION).c_str());
    SetDlgItemTextA(IDC_NAME_LABEL, Text(TEXT_NAME));
    SetDlgItemTextA(IDC_ORGANIZATION_LABEL, Text(TEXT_ORGANIZATION));
    SetDlgItemTextA(IDC_DESCRIPTION_LABEL, Text(TEXT_DESCRIPTION));
    SetDlgItemTextA(IDCANCEL, Text(TEXT_CANCEL));
    SendDlgItemMessageA(IDC_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);
    SendDlgItemMessageA(IDC_DESCRIPTION, EM_LIMITTEXT, DESCRIPTION_LIMIT, 0);
    SetDlgItemTextA(IDC_NAME, m_record.Name);
    SetDlgItemTextA(IDC_DESCRIPTION, m_record.Value);
    ShowOrganization();
    const int result = CDlg::OnInitDialog(wparam, lparam);
    // Set after the base's initialization, when the name and the organization are already in place
    // to be judged.
    UpdateOk(true);
    return result;
}

int CDlgAddRolePerm::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == static_cast<unsigned>(IDC_NAME) && code == EN_CHANGE)
        UpdateOk(true);
    else if (id == static_cast<unsigned>(IDC_CHOOSE_ORGANIZATION) && code == BN_CLICKED)
    {
        CDlgSelectOrganization dialog(m_globalInfo, m_organization, nullptr, nullptr);
        if (dialog.DoModal(m_hWnd) == IDOK)
        {
            // Taken only on IDOK: closing the picker otherwise keeps the earlier choice.
            m_organization = dialog.GetSelected();
            ShowOrganization();
            UpdateOk(true);
        }
        return 1;
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgAddRolePerm::OnOK()
{
    // The button may be pressed by Enter while it is disabled: the rule holds.
    HWND ok = GetDlgItem(IDOK);
    if (ok != nullptr && !IsWindowEnabled(ok))
        return 1;
    m_record.Name = GetDlgItemTextA(IDC_NAME);
    m_record.RoleId = m_organization;
    m_record.Value = GetDlgItemTextA(IDC_DESCRIPTION);
    EndDialog(IDOK);
    return 1;
}

// Without a connection the texts and OK are disabled. When it returns, OK is judged anew and may
// stay disabled.
void CDlgAddRolePerm::OnConnectionEvent(int connected)
{
    for (int id : {IDC_NAME_LABEL, IDC_NAME, IDC_DESCRIPTION_LABEL, IDC_DESCRIPTION})
        EnableItem(id, connected != 0);
    UpdateOk(connected != 0);
}

void CDlgAddRolePerm::ShowOrganization()
{
    SetDlgItemTextA(IDC_ORGANIZATION, OrganizationText(m_organizations, m_organization));
}

void CDlgAddRolePerm::UpdateOk(bool connected)
{
    // All three conditions must hold: a name of one character with organization -1 still leaves OK
    // disabled.
    EnableItem(IDOK, connected && GetDlgItemTextLen(IDC_NAME) > 0 && m_organization != -1);
}
