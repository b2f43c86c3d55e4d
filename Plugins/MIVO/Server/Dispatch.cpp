// Dispatch of the module's functions (by name, without regard to ASCII
// case) and of the table functions (by exact table name in the table of the
// request's operation).
#include "MHDX.h"
#include "MemberResolve.h"
#include "ModuleInterface.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include <ravek/events.h>

#include <system_error>

namespace
{
// Lower-cases the ASCII letters only; every other byte stays.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Finds the handler of the request's table for the operation, checks the
// user's connection and his rights. False, with the error reply built and
// the reason logged, when any is missing.
bool PrepareTableRequest(TMIVODB& module, MHDX& request, Operation op, TMIVODB::TableHandler& handler)
{
    if (!module.GetQueryHandler(request.tableName, handler, op))
    {
        request.LogError(10, "Catalog type is unknown");
        request.errorText = LoadResourseString(111, static_cast<unsigned>(module.UserLocale(request.userId)), false);
        request.errorDetail.clear();
        request.CreateErrorReply(MHDX::ERR_UNKNOWN_TABLE);
        return false;
    }
    if (!module.CheckConnection(request.userId, request.connectionName, false))
    {
        request.errorText = LoadResourseString(101, static_cast<unsigned>(module.UserLocale(request.userId)), false);
        request.CreateErrorReply(MHDX::ERR_NO_CONNECTION);
        request.LogError(10, "No connection to the database");
        return false;
    }
    return module.CheckTableRights(request);
}
} // namespace

void TMIVODB::InitFunctionHandlers()
{
    m_functions.clear();
    AddFunctionHandler(PCORE::GMA_FUNCTION_INIT, &TMIVODB::InitWrapper);
    AddFunctionHandler(PCORE::GMA_FUNCTION_CHECK_BASE, &TMIVODB::CheckBaseWrapper);
    AddFunctionHandler(PCORE::GMA_FUNCTION_GET_OPTIONS, &TMIVODB::GetOptionsWrapper);
    AddFunctionHandler(PCORE::GMA_FUNCTION_GET_TABLE, &TMIVODB::GetTableWrapper);
    AddFunctionHandler(PCORE::GMA_FUNCTION_INSERT_INTO_TABLE, &TMIVODB::InsertIntoTableWrapper);
    AddFunctionHandler(PCORE::GMA_FUNCTION_UPDATE_TABLE, &TMIVODB::UpdateTableWrapper);
    AddFunctionHandler(PCORE::GMA_FUNCTION_REPLACE_TABLE, &TMIVODB::ReplaceTableWrapper);
    AddFunctionHandler(PCORE::GMA_FUNCTION_DELETE_FROM_TABLE, &TMIVODB::DeleteFromTableWrapper);
    AddFunctionHandler(PCORE::GMA_FUNCTION_COMMAND_ON_TABLE, &TMIVODB::CommandOnTableWrapper);
    // The report request joins the table once its handler exists.
    AddFunctionHandler(PCORE::GMA_FUNCTION_GET_REPORT, RESOLVE_MEMBER(TMIVODB, FunctionHandler, GetReportWrapper));
}

// Each row of TableHandlers.def takes the address of its member: a handler
// that is misspelt, missing or of another shape does not compile. The rows
// are expanded inside TMIVODB's own function, so that handlers the class
// keeps private are reachable as well.
void TMIVODB::FillHandlerTable(HandlerTable& handlers, Operation op)
{
    handlers.clear();
#define TABLE_HANDLER(suffix, operation, handler)                                                                      \
    if (op == Operation::operation)                                                                                    \
        handlers.emplace(Mivo::TBL_##suffix, static_cast<TableHandler>(&TMIVODB::handler));
#include "TableHandlers.def"
#undef TABLE_HANDLER
}

void TMIVODB::InitGetDataHandlers()
{
    FillHandlerTable(m_getHandlers, Operation::GetTable);
}

void TMIVODB::InitInsertDataHandlers()
{
    FillHandlerTable(m_insertHandlers, Operation::InsertIntoTable);
}

void TMIVODB::InitUpdateDataHandlers()
{
    FillHandlerTable(m_updateHandlers, Operation::UpdateTable);
}

void TMIVODB::InitReplaceDataHandlers()
{
    FillHandlerTable(m_replaceHandlers, Operation::ReplaceTable);
}

void TMIVODB::InitDeleteDataHandlers()
{
    FillHandlerTable(m_deleteHandlers, Operation::DeleteFromTable);
}

void TMIVODB::AddFunctionHandler(const std::string& name, FunctionHandler handler)
{
    if (handler == nullptr)
        return;
    m_functions.emplace(LowerAscii(name), handler);
}

bool TMIVODB::GetFunctionHandler(const std::string& name, FunctionHandler& out) const
{
    const auto it = m_functions.find(LowerAscii(name));
    if (it == m_functions.end())
        return false;
    out = it->second;
    return true;
}

const TMIVODB::HandlerTable* TMIVODB::GetHandlerTable(Operation op) const
{
    switch (op)
    {
    case Operation::GetTable:
        return &m_getHandlers;
    case Operation::InsertIntoTable:
        return &m_insertHandlers;
    case Operation::UpdateTable:
        return &m_updateHandlers;
    case Operation::ReplaceTable:
        return &m_replaceHandlers;
    case Operation::DeleteFromTable:
        return &m_deleteHandlers;
    default:
        return nullptr;
    }
}

bool TMIVODB::GetQueryHandler(const std::string& table, TableHandler& out, Operation op) const
{
    if (op == Operation::CommandOnTable)
    {
        out = &TMIVODB::CommandOnTable;
        return true;
    }
    const HandlerTable* handlers = GetHandlerTable(op);
    if (handlers == nullptr)
        return false;
    const auto it = handlers->find(table);
    if (it == handlers->end())
        return false;
    out = it->second;
    return true;
}

int TMIVODB::GetTable(CAlert& alert, int user)
{
    MHDX request(this, Operation::GetTable, alert, user, nullptr);
    request.LogEvent(10, "New Request");
    TableHandler handler = nullptr;
    if (!PrepareTableRequest(*this, request, Operation::GetTable, handler))
        return 0;
    if (!(this->*handler)(request))
        return 0;
    if (!request.replyBuilt)
        request.CreateGetDataReply();
    request.LogEvent(10, "Request completed");
    return 1;
}

int TMIVODB::AnswerNotCommitted(MHDX& request)
{
    // The handler answered success, but its work was rolled back: the
    // client must not take it for done, nor hear of its changes.
    if (request.errorText.empty())
        request.errorText = ModifyFailureText(request);
    if (request.errorDetail.empty())
        request.errorDetail = GetConnector()->GetError();
    request.changes->clear();
    request.CreateModifyDataReply(true, 0, -1, -1);
    request.LogError(10, "Transaction rolled back");
    return 0;
}

int TMIVODB::ModifyData(Operation op, CAlert& alert, int user, ChangeNotificationSet& changes)
{
    MHDX request(this, op, alert, user, &changes);
    alert.clear();
    request.LogEvent(10, "New Request");
    TableHandler handler = nullptr;
    if (!PrepareTableRequest(*this, request, op, handler))
        return 0;

    // After the transaction: a failed handler's reply stands but its changes
    // are not announced; work that does not stand is answered as failed.
    auto conclude = [&](bool succeeded, bool stands)
    {
        if (!succeeded)
        {
            request.changes->clear();
            return 0;
        }
        if (!stands)
        {
            // A handler that answered its own failure (a statement the
            // database refused) keeps its reply: its work was rolled back
            // as it said.
            if (request.failureReplied)
            {
                request.changes->clear();
                request.LogEvent(10, "Request completed");
                return 1;
            }
            return AnswerNotCommitted(request);
        }
        if (request.rolesChanged)
            RolesChanged();
        for (const auto& step : request.afterCommit)
            step();
        request.LogEvent(10, "Request completed");
        return 1;
    };

    if (request.command == COMMAND_CLIENT_CODES || request.command == COMMAND_NEWS_AGENCIES)
    {
        SavedSessionsGuard guard(request);
        if (!guard.IsInit())
            return 0;
        const bool succeeded = (this->*handler)(request);
        guard.SetHandlerResult(succeeded);
        const bool stands = guard.Finish();
        return conclude(succeeded, stands);
    }

    request.session = GetConnector()->OpenSession(request.connectionName);
    if (!request.session || request.session->IsEmpty())
        ThrowDatabaseLost(GetConnector()->GetError());

    bool committed = false;
    bool endFailed = false;
    bool succeeded = false;
    {
        CGuardDBTransaction transaction(user, *request.session, request.sqlResult, GetConnector());
        // Until the handler has answered (an exception included) the work
        // counts as failed.
        transaction.SetHandlerResult(false);
        succeeded = (this->*handler)(request);
        transaction.SetHandlerResult(succeeded);
        committed = transaction.End();
        endFailed = transaction.EndFailed();
    }
    // A handler that ran no statement had nothing to commit.
    return conclude(succeeded, committed || !(request.sqlResult.Ran() || endFailed));
}

int TMIVODB::InitWrapper(CAlert& alert, int user, const std::string& address, const std::string&,
                         ChangeNotificationSet&)
{
    return Init(alert, user, address);
}

int TMIVODB::CheckBaseWrapper(CAlert& alert, int, const std::string&, const std::string&, ChangeNotificationSet&)
{
    return CheckBase(alert);
}

int TMIVODB::GetOptionsWrapper(CAlert& alert, int user, const std::string&, const std::string&, ChangeNotificationSet&)
{
    return GetOptions(alert, user);
}

int TMIVODB::GetTableWrapper(CAlert& alert, int user, const std::string&, const std::string&, ChangeNotificationSet&)
{
    return GetTable(alert, user);
}

int TMIVODB::InsertIntoTableWrapper(CAlert& alert, int user, const std::string&, const std::string&,
                                    ChangeNotificationSet& changes)
{
    return ModifyData(Operation::InsertIntoTable, alert, user, changes);
}

int TMIVODB::UpdateTableWrapper(CAlert& alert, int user, const std::string&, const std::string&,
                                ChangeNotificationSet& changes)
{
    return ModifyData(Operation::UpdateTable, alert, user, changes);
}

int TMIVODB::ReplaceTableWrapper(CAlert& alert, int user, const std::string&, const std::string&,
                                 ChangeNotificationSet& changes)
{
    return ModifyData(Operation::ReplaceTable, alert, user, changes);
}

int TMIVODB::DeleteFromTableWrapper(CAlert& alert, int user, const std::string&, const std::string&,
                                    ChangeNotificationSet& changes)
{
    return ModifyData(Operation::DeleteFromTable, alert, user, changes);
}

int TMIVODB::CommandOnTableWrapper(CAlert& alert, int user, const std::string&, const std::string&,
                                   ChangeNotificationSet& changes)
{
    return ModifyData(Operation::CommandOnTable, alert, user, changes);
}
