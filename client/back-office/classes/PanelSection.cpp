/*
 * Sends the messages of a section's controls to the panel's handler under the panel's own window
 * handle, and leaves all other messages to the base dialog.
 */
#include "classes/PanelSection.h"

CPanelSection::CPanelSection(CDlg* panel, unsigned long templateId, CGlobalInfo* globalInfo, bool buttonColours)
    : CDlg(templateId, globalInfo), m_panel(panel), m_buttonColours(buttonColours)
{
}

INT_PTR CPanelSection::WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    const bool panels = message == WM_COMMAND || message == WM_NOTIFY || message == WM_CTLCOLORSTATIC ||
                        message == WM_CTLCOLOREDIT || (m_buttonColours && message == WM_CTLCOLORBTN);
    // While the panel has no window, the section handles these messages itself.
    if (panels && m_panel != nullptr && m_panel->GetHwnd() != nullptr)
        return m_panel->WinProcDlg(m_panel->GetHwnd(), message, wparam, lparam);
    return CDlg::WinProcDlg(window, message, wparam, lparam);
}
