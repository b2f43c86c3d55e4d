// A section of an edit panel in a dialog of its own (the class panel's features
// and footer, the class group panel's footer): it hands the commands,
// notifications and colour questions of its controls to the panel, which
// handles them as its own, so that e.g. the section's Save and Cancel act as the
// panel's. The section's own life (its creation and destruction) stays the
// section's, or the panel would open and close a second time with it.
// Window thread only.
#pragma once

#include "velcore/dialogs/Dlg.h"

class CPanelSection : public CDlg
{
public:
    // With buttonColours the colour questions of its buttons go to the
    // panel too.
    CPanelSection(CDlg* panel, unsigned long templateId, CGlobalInfo* globalInfo, bool buttonColours);
    INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam) override;

private:
    CDlg* m_panel;
    bool m_buttonColours;
};
