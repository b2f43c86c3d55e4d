#include "common/panels/DlgTagEditor.h"

#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "velcore/plugin/PluginModule.h"

#include <algorithm>

namespace
{
// The owner of the editor's message: the plug-in's main window.
HWND MainWindow(CGlobalInfo* globalInfo)
{
    return globalInfo != nullptr ? globalInfo->GetPluginModule().firstWindow : nullptr;
}
} // namespace

CDlgTagEditor::CDlgTagEditor(const std::string& text, CGlobalInfo* globalInfo)
    : CDlg(DIALOG_ID, globalInfo), m_text(text)
{
}

int CDlgTagEditor::OnInitDialog(WPARAM, LPARAM)
{
    // The field takes as much as an edit control can hold: the limit is
    // checked on OK, so that a pasted text can be shortened in place.
    SendDlgItemMessageA(IDC_TEXT, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    SetDlgItemTextA(IDC_TEXT, m_text);
    return 1;
}

int CDlgTagEditor::OnOK()
{
    const int length = GetDlgItemTextLen(IDC_TEXT);
    if (length > TEXT_LIMIT)
    {
        const std::string message = korrin::FormatTextId(TEXT_TOO_LONG, length, TEXT_LIMIT);
        MessageBoxA(MainWindow(m_globalInfo), message.c_str(), korrin::Text(TEXT_ATTENTION).c_str(),
                    MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    std::string text = GetDlgItemTextA(IDC_TEXT);
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    m_text = text;
    return CDlg::OnOK();
}

int CDlgTagEditor::OnCancel()
{
    CDlg::OnCancel();
    return 0;
}

int CDlgTagEditor::OnClose()
{
    HWND cancel = GetDlgItem(IDCANCEL);
    SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return 0;
}
