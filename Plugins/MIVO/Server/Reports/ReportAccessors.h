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

    long long m_STOP_ORDER_ID = 0;
    SQL_TIMESTAMP_STRUCT m_SET_TIME = {};
    SQL_TIMESTAMP_STRUCT m_RUN_TIME = {};
    SQL_TIMESTAMP_STRUCT m_KILL_TIME = {};
    // Null shows in the column's indicator (IsColumnNull(kExpiryColumn)).
    SQL_TIMESTAMP_STRUCT m_expiry_date = {};
    char m_STATUS[2] = {};
    int m_TRANS_ID = 0;
    int m_stop_type = 0;
    SQL_TIMESTAMP_STRUCT m_TRADE_TIME = {};
    long long m_TRADE_ID = 0;
    SQL_TIMESTAMP_STRUCT m_ACTIVATE_TIME = {};
    int m_ACTIVE_FROM_TIME = 0;
    int m_ACTIVE_TO_TIME = 0;
    int m_CANCELLED_USER_ID = 0;
    char m_REPLY_DATA[1001] = {};
    char m_condition[2] = {};
    int m_SCALE = 0;
    int m_CO_SCALE = 0;
    char m_co_class_code[13] = {};
    char m_co_security_code[13] = {};
    int m_so_order_flags = 0;
    long long m_STOP_PRICE = 0;
    long long m_STOP_PRICE2 = 0;
    long long m_OFFSET = 0;
    long long m_SPREAD = 0;
    long long m_co_order_price = 0;
    long long m_linked_order = 0;
    int m_order_flags = 0;
    long long m_co_order_volume = 0;
    int m_user_class_perms = 0;
    char m_CLASS_CODE[13] = {};
    char m_SEC_CODE[13] = {};
    char m_OPERATION[2] = {};
    long long m_PRICE = 0;
    long long m_VOLUME = 0;
    char m_TRDACC_ID[13] = {};
    char m_FIRM_ID[13] = {};
    char m_TRANS_STATUS[2] = {};
    char m_BROKERREF[36] = {};
    char m_client_code[13] = {};
    int m_GENERATED_TRANS_ID = 0;
    long long m_RESULT_ORDER_NUM = 0;
    int m_USER_ID = 0;
    char m_PERSON_FIRST_NAME[129] = {};
    char m_PERSON_MIDDLE_NAME[129] = {};
    char m_PERSON_LAST_NAME[129] = {};
    int m_ORG_CODE = 0;
    char m_ORG_NAME[129] = {};

    // The entry position of the expiry date.
    static constexpr std::size_t kExpiryColumn = 4;

    std::vector<CODBC::ParamEntry> GetParamEntries();
    std::vector<CODBC::ColumnEntry> GetColumnEntries();
};

// The ids of the selected transactions (the user id is not bound).
struct CTransAccessor
{
    std::string command;
    int m_TRANS_ID = 0;

    std::vector<CODBC::ColumnEntry> GetColumnEntries() { return {CODBC::Column(1, m_TRANS_ID)}; }
};

// Transactions counted per server time.
struct CReportTransStatTotalAccessor
{
    std::string command;
    SQL_TIMESTAMP_STRUCT m_SERVER_TIME = {};
    int m_count = 0;

    std::vector<CODBC::ColumnEntry> GetColumnEntries()
    {
        return {CODBC::Column(1, m_SERVER_TIME), CODBC::Column(2, m_count)};
    }
};

// The log-on, log-off and two-factor events of the database's procedure.
struct Cdb_get_user_2auth_reportAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.db_get_user_2auth_report(?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    // Parameters: the user filter, the start and the end of the period.
    // An end that is not given goes as null: a timestamp of zeros is no
    // time the database accepts.
    int m_userFilter = 0;
    SQL_TIMESTAMP_STRUCT m_from = {};
    SQL_TIMESTAMP_STRUCT m_to = {};
    bool m_fromNull = false;
    bool m_toNull = false;

    int m_eventId = 0;
    SQL_TIMESTAMP_STRUCT m_eventTime = {};
    char m_action[51] = {};
    char m_dbLogin[101] = {};
    char m_details[4001] = {};
    char m_authType[101] = {};
    char m_result[101] = {};
    char m_userText[101] = {};
    char m_ipAddress[101] = {};

    std::vector<CODBC::ParamEntry> GetParamEntries();
    std::vector<CODBC::ColumnEntry> GetColumnEntries();
};
