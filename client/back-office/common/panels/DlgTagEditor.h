// The position codes editor: a modal dialog over one long text in a large
// multi-line field. The security-class panel opens it from the "..." button
// beside its position-code field and writes the accepted text back. It only
// edits text: it neither checks the codes nor sends anything.
// Threads: the client program's window thread only.
#pragma once

#include "common/panels/DlgTagEditorIds.h"

#include "velcore/dialogs/Dlg.h"

#include <string>

class CDlgTagEditor : public CDlg, public DlgTagEditorIds
{
public:
    // The longest text the editor accepts.
    static constexpr int TEXT_LIMIT = 2048;
    // "Have exceeded the maximum number of characters (count %d / %d)."
    static constexpr unsigned TEXT_TOO_LONG = 2378;
    // "Attention!"
    static constexpr unsigned TEXT_ATTENTION = 50125;

    CDlgTagEditor(const std::string& text, CGlobalInfo* globalInfo);

    // The text being edited: the initial one until OK, then the accepted one
    // with its line breaks taken out.
    const std::string& GetText() const { return m_text; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    // A text over the limit is refused with a message and the dialog stays
    // open with the typed text; otherwise the lines are joined (without a
    // separator) into the text and the dialog ends with IDOK.
    int OnOK() override;
    int OnCancel() override;
    // The close box goes the way of the Cancel button.
    int OnClose() override;

private:
    std::string m_text;
};
