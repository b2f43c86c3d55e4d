// A modal frame around any dialog template of a plug-in: the inner dialog
// runs as a child of the frame, Yes and Cancel buttons are added when it has
// neither an OK (1) nor a Cancel (2) control, and the frame closes only when
// the inner dialog answers the pressed id as its message result.
#pragma once

#include "velcore/dialogs/Dlg.h"

#include <string>

class VELCORE_API CDlgModalWrap : public CDlg
{
public:
    CDlgModalWrap(unsigned long templateId, const std::string& title, CGlobalInfo* globalInfo);
    CDlgModalWrap(const CDlgModalWrap& other) = default;
    CDlgModalWrap& operator=(const CDlgModalWrap& other) = default;
    ~CDlgModalWrap() override;

    // Runs the frame modally from an in-memory template; leaves
    // CurrModalDlg alone.
    INT_PTR DoModal(HWND owner) override;
    int OnCancel() override;
    int OnOK() override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;

    // The dialog object that runs inside (not owned).
    void SetParent(CDlg* inner) { m_inner = inner; }
    // The inner dialog's window.
    operator HWND() const { return m_innerWnd; }

private:
    int Forward(int id);

    std::string m_title;
    CDlg* m_inner = nullptr;
    HWND m_innerWnd = nullptr;
};
