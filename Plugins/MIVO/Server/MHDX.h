// The request context of one table request ("GetTable", "InsertIntoTable",
// "UpdateTable", "ReplaceTable", "DeleteFromTable", "CommandOnTable").
//
// The dispatch builds it on the request thread, hands it to the table
// handler and destroys it when the handler returns. It parses the request
// payload into named members, carries what a handler needs besides the
// request (module object, user, cancel flag, database session, change list,
// last SQL code) and builds the replies in the very alert that carried the
// request.
//
// Table request: an alert of nested parameter alerts, each {key (text),
// value}; any order, a repeated key overwrites, unknown keys are skipped,
// keys compare exactly. Parsing consumes the payload.
//
// A context belongs to one request thread; only the cancel flag is shared
// (the server sets it from another thread; it is read atomically).
#pragma once

#include "Alert.h"
#include "Connector.h"
#include "DisconnectEvent.h"
#include "Domain/ChangeNotification.h"
#include "SubBroker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMIVODB;

// The kind of a table request; any other value has no function name.
enum class Operation : int
{
    None = 0,
    GetTable = 1,
    InsertIntoTable = 2,
    UpdateTable = 3,
    ReplaceTable = 4,
    DeleteFromTable = 5,
    CommandOnTable = 6,
};

// The ODBC code of the last statement a handler ran: -1 (all bits set)
// until one ran. SQL_ERROR is -1 as well, so Ran() tells a failed statement
// from none at all; reads and comparisons see the plain code.
class SqlReturn
{
public:
    SqlReturn& operator=(short code)
    {
        m_code = code;
        m_ran = true;
        return *this;
    }
    operator short() const { return m_code; }
    bool Ran() const { return m_ran; }
    bool Succeeded() const { return m_code == 0 || m_code == 1; }

private:
    short m_code = -1;
    bool m_ran = false;
};

class MHDX
{
public:
    // Error codes of the module core's error replies.
    static constexpr int ERR_NO_CONNECTION = 3;
    static constexpr int ERR_READ_FAILED = 4;
    static constexpr int ERR_UNKNOWN_TABLE = 1005;

    // Parses the payload of request for the operation, classifies the user
    // (WhoIsIt) and takes the user's cancel flag on the module's port.
    // changes may be null: the context then keeps a list of its own. The
    // module object and request must outlive the context.
    MHDX(TMIVODB* module, Operation operation, CAlert& request, int user, ChangeNotificationSet* changes);
    ~MHDX();
    MHDX(const MHDX&) = delete;
    MHDX& operator=(const MHDX&) = delete;

    void ExtractGetDataParam();
    void ExtractUpdateDataParam();
    void ExtractInsertDataParam() { ExtractUpdateDataParam(); }
    void ExtractReplaceDataParam() { ExtractUpdateDataParam(); }
    void ExtractDeleteDataParam() { ExtractUpdateDataParam(); }
    void ExtractCommandDataParam() { ExtractUpdateDataParam(); }

    // Read reply: table name, forced, row count, 1 when the filter was
    // empty (else 0), rows, columns; the alert is cleared first.
    void CreateGetDataReply();
    // Modify reply: table name, result, error text, error detail, extra,
    // identifier; the alert is cleared first only with clear.
    void CreateModifyDataReply(bool clear, int result, int identifier, int extra);
    // Error reply (alert cleared): function name, table name, code, error
    // text (and ": " and the detail when there is one).
    void CreateErrorReply(int code);

    // The function name of the operation; empty for any other value.
    std::string GetFunction() const;
    static std::string GetFunction(Operation operation);
    // The letter of the operation in the module's table files: G, I, U, R,
    // D, C; 0 for any other value.
    static char OperationLetter(Operation operation);
    // "Function[...]", for "CommandOnTable" ", Command[...]", then
    // ", TableName[...], UserId[...]." and, with an extra text,
    // ", Extra: [...].".
    std::string GetRequestParameters() const;
    // "<text>. <description>" / "Error: <text>. <description>" at the level;
    // the line is logged as plain text, never used as a format.
    void LogEvent(int level, const std::string& text) const;
    void LogError(int level, const std::string& text) const;

    void ErrClear()
    {
        errorText.clear();
        errorDetail.clear();
    }
    void AddExtra(const std::string& text) { extra += text; }
    std::string GetExtra() const { return extra; }
    bool IsDisconnected() const { return cancelFlag && cancelFlag->load(); }
    // Throws std::runtime_error("User has been disconnected") when the
    // user's cancel flag is set.
    void TestCancelExecution() const;
    bool IsDBPostGres() const;
    TMIVODB* GetMIVODBObject() const { return module; }
    // The SQL code counts as success (0 or 1).
    bool SqlSucceeded() const { return sqlResult.Succeeded(); }

    TMIVODB* module;
    std::unique_ptr<ChangeNotificationSet> ownChanges;
    DisconnectEvent::Flag cancelFlag;
    Operation operation;
    // ODBC code of the last statement a handler ran; -1 before any.
    SqlReturn sqlResult;
    CAlert& alert;
    int userId;
    ChangeNotificationSet* changes;
    bool replyBuilt = false;
    // A modify reply of result 0 is in the alert (since it was last
    // cleared): the handler itself answered a failure.
    bool failureReplied = false;
    std::string tableName;
    int forced = 0;
    std::string filter;
    CAlert filterParams;
    std::string command;
    CAlert newRow;
    CAlert keyRow;
    CAlert data;
    CAlert sessionOptions;
    // The database session of a modifying request.
    std::shared_ptr<IConnector::Connection> session;
    // The connection the user's commands run on (CheckConnection).
    std::string connectionName;
    std::string errorText;
    std::string errorDetail;
    int rowCount = 0;
    CAlert rows;
    CAlert columns;
    tagSETTING::tagSubBroker* subBrokerRecord = nullptr;
    int userKind = 0;
    // A role writer changed roles, rights, members or classes: once the
    // work is committed the rights cache is reloaded.
    bool rolesChanged = false;
    // What a writer keeps in memory of its work (the user index, the main
    // administrators): done once the work is committed, never for work
    // rolled back.
    std::vector<std::function<void()>> afterCommit;
    bool keepAlive = false;
    bool abort = false;
    std::string extra;
};
