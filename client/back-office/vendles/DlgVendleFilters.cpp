/*
 * Keeps the box's three states in m_adminState, which GetInfo exposes to the catalog. A click
 * copies the control's state into it and starts the refill timer; Clear resets member and control
 * together, then goes on to the base class.
 */
#include "vendles/DlgVendleFilters.h"

#include "common/pickers/FilterPanelTexts.h"

#include "velcore/rights/MyRolePerms.h"

using namespace korrin::vendlefilter;

namespace
{
const korrin::ControlText kTexts[] = {
    {kSubstringGroup, 2164}, {kParametersGroup, 2175}, {kAdminBox, 2123}, {IDC_FILTER_CLEAR, 2179}};
} // namespace

CDlgVendleFilters::CDlgVendleFilters(ICatalogWindow* catalog, CGlobalInfo* globalInfo)
    : CDlgFilters(catalog, globalInfo, kDialogId)
{
}

int CDlgVendleFilters::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SendDlgItemMessageA(kAdminBox, BM_SETCHECK, static_cast<WPARAM>(m_adminState), 0);
    korrin::SetControlTexts(m_hWnd, kTexts);
    return CDlgFilters::OnInitDialog(wparam, lparam);
}

int CDlgVendleFilters::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == 0 && id == static_cast<unsigned>(kAdminBox) && control != nullptr && control == GetDlgItem(kAdminBox))
    {
        // An automatic box has already changed when its click arrives, so this reads the new
        // state: the first click on an indeterminate box gives BST_UNCHECKED.
        m_adminState = static_cast<int>(SendDlgItemMessageA(kAdminBox, BM_GETCHECK, 0, 0));
        SetListRefillTimer(kRefillDelayMs);
        return 1;
    }
    if (code == 0 && id == static_cast<unsigned>(IDC_FILTER_CLEAR) && control != nullptr &&
        control == GetDlgItem(IDC_FILTER_CLEAR))
    {
        // Reset before the base class sees Clear, as there is no return here.
        m_adminState = BST_INDETERMINATE;
        SendDlgItemMessageA(kAdminBox, BM_SETCHECK, BST_INDETERMINATE, 0);
    }
    return CDlgFilters::OnCommand(id, control, code);
}

void CDlgVendleFilters::EnableControls()
{
    EnableItem(kAdminBox, MyRolePerms::Instance().IsTarvel() ? 1 : 0);
    CDlgFilters::EnableControls();
}

const void* CDlgVendleFilters::GetInfo()
{
    // The address stays the same, so a kept pointer also sees later clicks.
    return &m_adminState;
}
