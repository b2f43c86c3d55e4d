// The ids of the list of the classes that stop a save, named here once for
// its code and its rows in resources/operationspage.rc.def.
#pragma once

struct DlgClassesListPermErrorIds
{
    static constexpr unsigned long IDD = 247;
    static constexpr int IDC_CODES = 3532;
    static constexpr int IDC_LABEL = 3924;
};
