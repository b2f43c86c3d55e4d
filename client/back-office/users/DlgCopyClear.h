// "Delete user from all roles" (dialog 3641): whether the rights the user
// had through the roles stay as the user's own ("Copy") or go ("Clear").
// Modal; the result is the button's id (IDCANCEL for neither).
#pragma once

#include "velcore/Dlg.h"

class CDlgCopyClear : public CDlg
{
public:
    static constexpr unsigned long IDD = 3641;
    static constexpr int IDC_TEXT = 3953;
    static constexpr int IDC_COPY = 3963;
    static constexpr int IDC_CLEAR = 3964;

    explicit CDlgCopyClear(CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
};
