// The typed row readers of the stop-order, transaction, transaction
// statistics and two-factor reports: accessors for CCommand (Command.h),
// each the bound row buffers of one statement.
//
// The first three carry their statement text in `command`, which the
// report fills before it opens the command with that text; the two-factor
// reader has its own fixed call. Text buffers include the terminator, so a
// column holds one character less than its buffer.
#pragma once

#include "Command.h"

#include <string>
#include <vector>

// One stop order with its user, person and organisation (48 columns).
#define STOP_ORDER_REPORT_COLUMNS(C)                                                                                   \
    C(long long, m_STOP_ORDER_ID, 0)                                                                                   \
    C(SQL_TIMESTAMP_STRUCT, m_SET_TIME, {})                                                                            \
    C(SQL_TIMESTAMP_STRUCT, m_RUN_TIME, {})                                                                            \
    C(SQL_TIMESTAMP_STRUCT, m_KILL_TIME, {})                                                                           \
    C(SQL_TIMESTAMP_STRUCT, m_expiry_date, {})                                                                         \
    C(CODBC::Text<2>, m_STATUS, {})                                                                                    \
    C(int, m_TRANS_ID, 0)                                                                                              \
    C(int, m_stop_type, 0)                                                                                             \
    C(SQL_TIMESTAMP_STRUCT, m_TRADE_TIME, {})                                                                          \
    C(long long, m_TRADE_ID, 0)                                                                                        \
    C(SQL_TIMESTAMP_STRUCT, m_ACTIVATE_TIME, {})                                                                       \
    C(int, m_ACTIVE_FROM_TIME, 0)                                                                                      \
    C(int, m_ACTIVE_TO_TIME, 0)                                                                                        \
    C(int, m_CANCELLED_USER_ID, 0)                                                                                     \
    C(CODBC::Text<1001>, m_REPLY_DATA, {})                                                                             \
    C(CODBC::Text<2>, m_condition, {})                                                                                 \
    C(int, m_SCALE, 0)                                                                                                 \
    C(int, m_CO_SCALE, 0)                                                                                              \
    C(CODBC::Text<13>, m_co_class_code, {})                                                                            \
    C(CODBC::Text<13>, m_co_security_code, {})                                                                         \
    C(int, m_so_order_flags, 0)                                                                                        \
    C(long long, m_STOP_PRICE, 0)                                                                                      \
    C(long long, m_STOP_PRICE2, 0)                                                                                     \
    C(long long, m_OFFSET, 0)                                                                                          \
    C(long long, m_SPREAD, 0)                                                                                          \
    C(long long, m_co_order_price, 0)                                                                                  \
    C(long long, m_linked_order, 0)                                                                                    \
    C(int, m_order_flags, 0)                                                                                           \
    C(long long, m_co_order_volume, 0)                                                                                 \
    C(int, m_user_class_perms, 0)                                                                                      \
    C(CODBC::Text<13>, m_CLASS_CODE, {})                                                                               \
    C(CODBC::Text<13>, m_SEC_CODE, {})                                                                                 \
    C(CODBC::Text<2>, m_OPERATION, {})                                                                                 \
    C(long long, m_PRICE, 0)                                                                                           \
    C(long long, m_VOLUME, 0)                                                                                          \
    C(CODBC::Text<13>, m_TRDACC_ID, {})                                                                                \
    C(CODBC::Text<13>, m_FIRM_ID, {})                                                                                  \
    C(CODBC::Text<2>, m_TRANS_STATUS, {})                                                                              \
    C(CODBC::Text<36>, m_BROKERREF, {})                                                                                \
    C(CODBC::Text<13>, m_client_code, {})                                                                              \
    C(int, m_GENERATED_TRANS_ID, 0)                                                                                    \
    C(long long, m_RESULT_ORDER_NUM, 0)                                                                                \
    C(int, m_USER_ID, 0)                                                                                               \
    C(CODBC::Text<129>, m_PERSON_FIRST_NAME, {})                                                                       \
    C(CODBC::Text<129>, m_PERSON_MIDDLE_NAME, {})                                                                      \
    C(CODBC::Text<129>, m_PERSON_LAST_NAME, {})                                                                        \
    C(int, m_ORG_CODE, 0)                                                                                              \
    C(CODBC::Text<129>, m_ORG_NAME, {})
struct CStopOrderReportAccessor
{
    std::string command;
    // Parameters: the period's start and end, and the client-code prefix
    // when useClientFilter is set (compared as a value, never as text of
    // the statement).
    SQL_TIMESTAMP_STRUCT m_from = {};
    SQL_TIMESTAMP_STRUCT m_to = {};
    char m_clientFilter[13] = {};
    bool m_useClientFilter = false;

    // The expiry date's null shows in its indicator (IsColumnNull(kExpiryColumn)).
    CODBC_COLUMN_ROWS(STOP_ORDER_REPORT_COLUMNS)
    CODBC_COLUMN_INDEXES(STOP_ORDER_REPORT_COLUMNS)

    // The entry position of the expiry date.
    static constexpr std::size_t kExpiryColumn = m_expiry_dateColumn;

    std::vector<CODBC::ParamEntry> GetParamEntries();
};
#undef STOP_ORDER_REPORT_COLUMNS

// The ids of the selected transactions (the user id is not bound).
#define TRANS_COLUMNS(C) C(int, m_TRANS_ID, 0)
struct CTransAccessor
{
    std::string command;
    CODBC_COLUMN_ROWS(TRANS_COLUMNS)
};
#undef TRANS_COLUMNS

// Transactions counted per server time.
#define REPORT_TRANS_STAT_TOTAL_COLUMNS(C)                                                                             \
    C(SQL_TIMESTAMP_STRUCT, m_SERVER_TIME, {})                                                                         \
    C(int, m_count, 0)
struct CReportTransStatTotalAccessor
{
    std::string command;
    CODBC_COLUMN_ROWS(REPORT_TRANS_STAT_TOTAL_COLUMNS)
};
#undef REPORT_TRANS_STAT_TOTAL_COLUMNS

// The log-on, log-off and two-factor events of the database's procedure.
#define USER_2AUTH_REPORT_PARAMS(P)                                                                                    \
    P(int, m_userFilter, 0)                                                                                            \
    P(SQL_TIMESTAMP_STRUCT, m_from, {}, CODBC::NullWhen{m_fromNull})                                                   \
    P(SQL_TIMESTAMP_STRUCT, m_to, {}, CODBC::NullWhen{m_toNull})
#define USER_2AUTH_REPORT_COLUMNS(C)                                                                                   \
    C(int, m_eventId, 0)                                                                                               \
    C(SQL_TIMESTAMP_STRUCT, m_eventTime, {})                                                                           \
    C(CODBC::Text<51>, m_action, {})                                                                                   \
    C(CODBC::Text<101>, m_dbLogin, {})                                                                                 \
    C(CODBC::Text<4001>, m_details, {})                                                                                \
    C(CODBC::Text<101>, m_authType, {})                                                                                \
    C(CODBC::Text<101>, m_result, {})                                                                                  \
    C(CODBC::Text<101>, m_userText, {})                                                                                \
    C(CODBC::Text<101>, m_ipAddress, {})
struct Cdb_get_user_2auth_reportAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.db_get_user_2auth_report(?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    // Parameters: the user filter, the start and the end of the period.
    // An end that is not given goes as null: a timestamp of zeros is no
    // time the database accepts.
    CODBC_PARAM_ROWS(USER_2AUTH_REPORT_PARAMS)
    bool m_fromNull = false;
    bool m_toNull = false;

    CODBC_COLUMN_ROWS(USER_2AUTH_REPORT_COLUMNS)
};
#undef USER_2AUTH_REPORT_PARAMS
#undef USER_2AUTH_REPORT_COLUMNS
