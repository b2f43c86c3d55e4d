// "Delete user from all roles" (dialog 3641): whether the rights the user
// had through the roles stay as the user's own ("Copy") or go ("Clear").
// Modal; the result is the button's id (IDCANCEL for neither).
#pragma once

#include "users/DlgCopyClearIds.h"
#include "velcore/dialogs/Dlg.h"

class CDlgCopyClear : public CDlg, public DlgCopyClearIds
{
public:
    explicit CDlgCopyClear(CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
};
