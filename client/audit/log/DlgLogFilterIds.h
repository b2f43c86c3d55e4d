// The ids of the log window's filter pane: its template and its controls,
// named here once for the pane's code and its rows in resources/log.rc.def.
#pragma once

namespace Maudit
{
struct DlgLogFilterIds
{
    static constexpr unsigned long IDD = 103;
    enum Control
    {
        ID_BEGIN = 1001,
        ID_END = 1002,
        ID_REQUEST = 1004,
        ID_LOGIN = 1006,
        ID_ADMIN = 1007,
        ID_TEXT = 1008,
        ID_SEARCH_CLEAR = 1009,
        ID_TYPES = 1010,
        ID_SEARCH = 1011,
        ID_USER_CHOOSE = 1012,
        ID_ADMIN_CHOOSE = 1013,
        ID_PARAMETERS = 1014,
        ID_COUNTER = 1015,
        ID_SELECT_VISIBLE = 1016,
        ID_CLEAR_VISIBLE = 1017,
        // The labels and the box around the event types.
        ID_TYPES_BOX = 1018,
        ID_BEGIN_LABEL = 1019,
        ID_END_LABEL = 1020,
        ID_USER_LABEL = 1021,
        ID_LOGIN_LABEL = 1022,
        ID_ADMIN_LABEL = 1023,
        ID_TEXT_LABEL = 1024,
        ID_USER_CLEAR = 1026,
        ID_ADMIN_CLEAR = 1028,
        ID_USER = 1029,
        ID_ONE_TYPE_NOTE = 1036
    };
};
} // namespace Maudit
