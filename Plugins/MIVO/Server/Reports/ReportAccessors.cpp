// The bound columns of the report row readers, in the order of their
// statements.
#include "ReportAccessors.h"

using CODBC::Column;

std::vector<CODBC::ParamEntry> CStopOrderReportAccessor::GetParamEntries()
{
    std::vector<CODBC::ParamEntry> entries = {CODBC::Param(1, m_from), CODBC::Param(2, m_to)};
    if (m_useClientFilter)
        entries.push_back(CODBC::Param(3, m_clientFilter));
    return entries;
}

std::vector<CODBC::ColumnEntry> CStopOrderReportAccessor::GetColumnEntries()
{
    return {Column(1, m_STOP_ORDER_ID),       Column(2, m_SET_TIME),          Column(3, m_RUN_TIME),
            Column(4, m_KILL_TIME),           Column(5, m_expiry_date),       Column(6, m_STATUS),
            Column(7, m_TRANS_ID),            Column(8, m_stop_type),         Column(9, m_TRADE_TIME),
            Column(10, m_TRADE_ID),           Column(11, m_ACTIVATE_TIME),    Column(12, m_ACTIVE_FROM_TIME),
            Column(13, m_ACTIVE_TO_TIME),     Column(14, m_CANCELLED_USER_ID), Column(15, m_REPLY_DATA),
            Column(16, m_condition),          Column(17, m_SCALE),            Column(18, m_CO_SCALE),
            Column(19, m_co_class_code),      Column(20, m_co_security_code), Column(21, m_so_order_flags),
            Column(22, m_STOP_PRICE),         Column(23, m_STOP_PRICE2),      Column(24, m_OFFSET),
            Column(25, m_SPREAD),             Column(26, m_co_order_price),   Column(27, m_linked_order),
            Column(28, m_order_flags),        Column(29, m_co_order_volume),  Column(30, m_user_class_perms),
            Column(31, m_CLASS_CODE),         Column(32, m_SEC_CODE),         Column(33, m_OPERATION),
            Column(34, m_PRICE),              Column(35, m_VOLUME),           Column(36, m_TRDACC_ID),
            Column(37, m_FIRM_ID),            Column(38, m_TRANS_STATUS),     Column(39, m_BROKERREF),
            Column(40, m_client_code),        Column(41, m_GENERATED_TRANS_ID), Column(42, m_RESULT_ORDER_NUM),
            Column(43, m_USER_ID),            Column(44, m_PERSON_FIRST_NAME), Column(45, m_PERSON_MIDDLE_NAME),
            Column(46, m_PERSON_LAST_NAME),   Column(47, m_ORG_CODE),         Column(48, m_ORG_NAME)};
}

std::vector<CODBC::ParamEntry> Cdb_get_user_2auth_reportAccessor::GetParamEntries()
{
    std::vector<CODBC::ParamEntry> entries = {CODBC::Param(1, m_userFilter), CODBC::Param(2, m_from),
                                              CODBC::Param(3, m_to)};
    entries[1].isNull = &m_fromNull;
    entries[2].isNull = &m_toNull;
    return entries;
}

std::vector<CODBC::ColumnEntry> Cdb_get_user_2auth_reportAccessor::GetColumnEntries()
{
    return {Column(1, m_eventId),  Column(2, m_eventTime), Column(3, m_action),
            Column(4, m_dbLogin),  Column(5, m_details),   Column(6, m_authType),
            Column(7, m_result),   Column(8, m_userText),  Column(9, m_ipAddress)};
}
