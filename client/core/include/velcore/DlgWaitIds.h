// The ids of the wait dialog: its template, its marquee and its text, named
// here once for the dialog's code and its rows in resources/waitdlg.rc.def.
#pragma once

struct DlgWaitIds
{
    enum : unsigned long
    {
        TEMPLATE_ID = 1100
    };
    enum : int
    {
        ID_PROGRESS = 10001,
        ID_TEXT = 10002
    };
};
