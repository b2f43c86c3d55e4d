// The ids of the position codes editor: its template and its text, named here
// once for the editor's code and its rows in resources/panels.rc.def.
#pragma once

struct DlgTagEditorIds
{
    static constexpr unsigned long DIALOG_ID = 256;
    static constexpr int IDC_TEXT = 3597;
    static constexpr int IDC_LABEL = 3421;
};
