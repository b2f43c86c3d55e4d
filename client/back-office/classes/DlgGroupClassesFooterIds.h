// The ids of the class group panel's footer: its template and its line, named
// here once for the footer's code and its rows in
// resources/classgroups.rc.def.
#pragma once

struct DlgGroupClassesFooterIds
{
    static constexpr unsigned long IDD = 575;
    static constexpr int IDC_SEPARATOR = 4070;
};
