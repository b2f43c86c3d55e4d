// The filter panel above the server-management catalog's list: besides the
// substring, whether the administrators shown also administer the
// administration server (checked), do not (unchecked), or either
// (indeterminate). Only such an administrator may change the box; the state
// filters for everyone. User-interface thread only; the panel lives as long
// as its catalog window.
#pragma once

#include "vendles/DlgVendleFiltersIds.h"

#include "velcore/dialogs/DlgFilters.h"

namespace korrin::vendlefilter
{
// The pause after a click before the list is refiltered.
constexpr unsigned kRefillDelayMs = 750;
} // namespace korrin::vendlefilter

class CDlgVendleFilters : public CDlgFilters
{
public:
    CDlgVendleFilters(ICatalogWindow* catalog, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void EnableControls() override;
    // The box's state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE) as the
    // int the catalog reads; it lives as long as the panel.
    const void* GetInfo() override;

    int GetAdminState() const { return m_adminState; }

private:
    // An int, not a byte: the server-management catalog reads an int.
    int m_adminState = BST_INDETERMINATE;
};
