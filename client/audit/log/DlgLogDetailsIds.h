// The ids of the log window's details panel: its template and its
// controls, named here once for the panel's code and its rows in
// resources/log.rc.def.
#pragma once

namespace Maudit
{
struct DlgLogDetailsIds
{
    static constexpr unsigned long IDD = 104;
    enum Control
    {
        ID_NUMBER = 1028,
        ID_DESCRIPTION = 1027,
        ID_MESSAGE = 1006,
        ID_USER_LABEL = 1021,
        ID_USER = 1030,
        ID_ADMIN_LABEL = 1023,
        ID_ADMIN = 1031,
        ID_LOGIN_LABEL = 1022,
        ID_LOGIN = 1005,
        ID_LIST = 1014,
        ID_ONLY_DIFFERING = 1042,
        ID_BLOB_NAME = 1034,
        ID_LOADING = 1038,
        ID_COMPARE = 1039,
        ID_VIEW = 1035
    };
};
} // namespace Maudit
