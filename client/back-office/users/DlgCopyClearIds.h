// The ids of the copy-or-clear question, named here once for its code and
// its rows in resources/commonpage.rc.def.
#pragma once

struct DlgCopyClearIds
{
    static constexpr unsigned long IDD = 3641;
    static constexpr int IDC_TEXT = 3953;
    static constexpr int IDC_COPY = 3963;
    static constexpr int IDC_CLEAR = 3964;
};
