// The ids of the export of client codes and of news rights: its template and
// its controls, named here once for the dialog's code and its rows in
// resources/export.rc.def.
#pragma once

namespace korrin::exportdata
{
inline constexpr unsigned DIALOG_ID = 204;
enum Control : int
{
    IDC_PATH = 3056,
    IDC_CHOOSE = 3224,
    IDC_START = 3225,
    IDC_USE_FIRMS = 3227,
    IDC_USE_FILTER = 3228,
    IDC_AGENCIES_LABEL = 3231,
    IDC_AGENCIES = 3489,
    IDC_PROGRESS = 3955,
    IDC_STATUS = 3956,
};
} // namespace korrin::exportdata
