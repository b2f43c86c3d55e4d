// The ids of the class panel's footer part: its template and its controls,
// named here once for the panel's code and its rows in
// resources/classes.rc.def.
#pragma once

struct DlgMivoClassFooterIds
{
    static constexpr unsigned long IDD = 3645;
    static constexpr int IDC_DISABLED = 3517, IDC_COPY_LABEL = 3194, IDC_COPY = 3050, IDC_COPY_CLASS = 2118,
                         IDC_COPY_PICK = 3193, IDC_FOOTER_LINE = 4070;
};
