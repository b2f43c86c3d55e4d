// Transactions of modifying requests and the long sessions of the change
// lists.
#include "MHDX.h"
#include "TMIVODB.h"

#include "Command.h"
#include "ModuleInterface.h"

#include <ravek/events.h>

#include <map>
#include <system_error>

namespace
{
void SetAutoCommit(IConnector::Connection& connection, bool on)
{
    SQLSetConnectAttr(connection.GetHandle(), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                      SQL_IS_UINTEGER);
}

// Runs a statement of the guard; a failure is reported by the command and
// does not stop the request.
void RunGuardStatement(IConnector* connector, IConnector::Connection& connection, const std::string& sql, int line)
{
    CCommandDynamic command(connector);
    const short rc = command.Open(connection, sql, true);
    command.QueryFailed(rc, __FILE__, line);
}

typedef TMIVODB::SavedSessionsGuard::SessionKey SessionKey;
typedef TMIVODB::SavedSessionsGuard::SessionGuardWrapper SessionGuardWrapper;

// The kept sessions of all ports, and their lock.
std::map<SessionKey, std::unique_ptr<SessionGuardWrapper>>& SavedSessions()
{
    static auto* sessions = new std::map<SessionKey, std::unique_ptr<SessionGuardWrapper>>();
    return *sessions;
}

Library::Thread::Mutex& SavedSessionsLock()
{
    static auto* lock = new Library::Thread::Mutex();
    return *lock;
}

// Reads the boolean options of a long-session request.
void ReadSessionOptions(MHDX& request, bool& unique)
{
    CAlert options;
    options.SetData(std::vector<char>(request.sessionOptions.get_data(),
                                      request.sessionOptions.get_data() + request.sessionOptions.get_size()));
    while (options.get_fields_count() > 0)
    {
        CAlert option;
        options >> option;
        std::string key;
        option >> key;
        bool value = false;
        if (key == SESSION_OPTIONS_KEEP_ALIVE)
        {
            option >> value;
            request.keepAlive = value;
        }
        else if (key == SESSION_OPTIONS_IS_UNIQUE)
        {
            option >> value;
            unique = value;
        }
        else if (key == SESSION_OPTIONS_ABORT)
        {
            option >> value;
            request.abort = value;
        }
    }
}
} // namespace

// ------------------------------------------------------------ transaction

TMIVODB::CGuardDBTransaction::CGuardDBTransaction(int user, IConnector::Connection& connection, SqlReturn& code,
                                                  IConnector* connector)
    : m_code(&code), m_connection(connection), m_connector(connector)
{
    SetAutoCommit(m_connection, false);
    const std::string id = std::to_string(user);
    std::string sql;
    if (m_connector != nullptr && m_connector->IsPostgres())
        sql = "select set_config('audit.admin_id', '" + id + "', false); ";
    else
        sql = "DECLARE @context_info binary(128); SET @context_info = CAST(" + id +
              " AS binary(128)); SET CONTEXT_INFO @context_info; ";
    RunGuardStatement(m_connector, m_connection, sql, __LINE__);
}

TMIVODB::CGuardDBTransaction::~CGuardDBTransaction()
{
    End();
}

bool TMIVODB::CGuardDBTransaction::End()
{
    if (m_ended)
        return m_committed;
    m_ended = true;
    const bool postgres = m_connector != nullptr && m_connector->IsPostgres();
    const bool commit = m_handlerSucceeded && m_code->Ran() && m_code->Succeeded();
    if (commit && postgres)
        RunGuardStatement(m_connector, m_connection, "reset audit.admin_id;", __LINE__);
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_connection.GetHandle(),
                                    static_cast<SQLSMALLINT>(commit ? SQL_COMMIT : SQL_ROLLBACK));
    if (!SQL_SUCCEEDED(rc))
    {
        m_endFailed = true;
        // The connection is left as it is and not used again by this guard.
        devent(0, "Error DataBase: %s transaction end failed: %s", commit ? "commit" : "rollback",
               m_connection.GetError().c_str());
        return false;
    }
    SetAutoCommit(m_connection, true);
    // A rolled-back transaction took its administrator setting with it;
    // the reset leaves the session in the same state as after a commit
    // (and cannot meet an aborted transaction here).
    if (!commit && postgres)
        RunGuardStatement(m_connector, m_connection, "reset audit.admin_id;", __LINE__);
    m_committed = commit;
    return m_committed;
}

// ----------------------------------------------------------- long sessions

TMIVODB::SavedSessionsGuard::SessionKey::SessionKey(const MHDX& request)
    : userId(request.userId), port(request.module != nullptr ? request.module->GetPort() : 0),
      name(request.command + request.tableName), operation(static_cast<int>(request.operation))
{
}

bool TMIVODB::SavedSessionsGuard::SessionKey::operator<(const SessionKey& other) const
{
    if (userId != other.userId)
        return userId < other.userId;
    if (name != other.name)
        return name < other.name;
    if (operation != other.operation)
        return operation < other.operation;
    return port < other.port;
}

TMIVODB::SavedSessionsGuard::SessionGuardWrapper::SessionGuardWrapper(MHDX& request)
{
    TMIVODB* module = request.module;
    if (!module->CheckConnection(request.userId, request.connectionName, false))
        ThrowDatabaseLost(DB_DISCONNECT);
    session = module->GetConnector()->OpenSession(request.connectionName);
    if (!session || session->IsEmpty())
        ThrowDatabaseLost(module->GetConnector()->GetError());
    transaction = std::make_unique<CGuardDBTransaction>(request.userId, *session, code, module->GetConnector());
}

TMIVODB::SavedSessionsGuard::SessionGuardWrapper::~SessionGuardWrapper()
{
    // The transaction ends before its connection goes.
    transaction.reset();
}

TMIVODB::SavedSessionsGuard::SavedSessionsGuard(MHDX& request) : m_request(request)
{
    bool unique = false;
    ReadSessionOptions(request, unique);
    Library::Thread::Lock lock(SavedSessionsLock());
    const auto held = SavedSessions().find(SessionKey(request));
    const bool inUse = held != SavedSessions().end() && held->second->lent;
    if (inUse || !CheckForOccupation(unique))
    {
        // Refused: the reply says so, and the request counts as failed.
        if (request.errorText.empty())
            request.errorText = DB_BUSY;
        request.CreateModifyDataReply(false, 0, -1, -1);
        CAlert busy;
        busy << std::string(DB_BUSY);
        request.alert << busy;
        const std::string line =
            std::string(DB_BUSY) + ", " + request.GetFunction() + ", " + request.command + ", " + request.tableName;
        devent(10, "%s", line.c_str());
        return;
    }
    const SessionKey key(request);
    auto& sessions = SavedSessions();
    auto it = sessions.find(key);
    if (it == sessions.end())
        it = sessions.emplace(key, std::make_unique<SessionGuardWrapper>(request)).first;
    SessionGuardWrapper& wrapper = *it->second;
    // While lent, the transaction ends by the request's own code.
    request.sqlResult = wrapper.code;
    wrapper.transaction->SetCode(request.sqlResult);
    wrapper.lent = true;
    request.session = wrapper.session;
    m_init = true;
}

TMIVODB::SavedSessionsGuard::~SavedSessionsGuard()
{
    Finish();
}

bool TMIVODB::SavedSessionsGuard::Finish()
{
    if (!m_init || m_finished)
        return m_result;
    m_finished = true;
    Library::Thread::Lock lock(SavedSessionsLock());
    auto& sessions = SavedSessions();
    const auto it = sessions.find(SessionKey(m_request));
    if (it == sessions.end())
    {
        // Dropped meanwhile (module unload): nothing of the series is kept.
        m_result = false;
        return m_result;
    }
    SessionGuardWrapper& wrapper = *it->second;
    wrapper.lent = false;
    wrapper.code = m_request.sqlResult;
    wrapper.transaction->SetCode(wrapper.code);
    if (wrapper.dropped)
    {
        // Its user was reset meanwhile: the series is rolled back.
        wrapper.transaction->SetHandlerResult(false);
        sessions.erase(it);
        m_result = false;
        return m_result;
    }
    const bool good = m_handlerSucceeded && (wrapper.code.Succeeded() || !wrapper.code.Ran());
    if (good && m_request.keepAlive && !m_request.abort)
    {
        m_result = true;
        return m_result;
    }
    const bool ranStatements = wrapper.code.Ran();
    if (m_request.abort)
        wrapper.code = -1;
    wrapper.transaction->SetHandlerResult(m_handlerSucceeded);
    const bool committed = wrapper.transaction->End();
    const bool endFailed = wrapper.transaction->EndFailed();
    sessions.erase(it);
    // An abort is what the client asked for; anything else succeeded when
    // its series was committed, or had nothing to commit.
    if (m_request.abort)
        m_result = m_handlerSucceeded;
    else
        m_result = committed || (m_handlerSucceeded && !ranStatements && !endFailed);
    return m_result;
}

bool TMIVODB::SavedSessionsGuard::CheckForOccupation(bool isUnique)
{
    if (!isUnique)
        return true;
    const SessionKey key(m_request);
    return IsInMap(key) || !IsSameLongSessionInMap(key);
}

bool TMIVODB::SavedSessionsGuard::IsInMap(const SessionKey& key)
{
    Library::Thread::Lock lock(SavedSessionsLock());
    return SavedSessions().count(key) != 0;
}

bool TMIVODB::SavedSessionsGuard::IsSameLongSessionInMap(const SessionKey& key)
{
    Library::Thread::Lock lock(SavedSessionsLock());
    for (const auto& entry : SavedSessions())
        if (entry.first.name == key.name)
            return true;
    return false;
}

void TMIVODB::SavedSessionsGuard::OnReset(int user, int port)
{
    Library::Thread::Lock lock(SavedSessionsLock());
    auto& sessions = SavedSessions();
    for (auto it = sessions.begin(); it != sessions.end();)
    {
        if (it->first.userId == user && it->first.port == port)
        {
            it->second->transaction->SetHandlerResult(false);
            if (it->second->lent)
            {
                it->second->dropped = true;
                ++it;
                continue;
            }
            it->second->code = -1;
            it = sessions.erase(it);
        }
        else
            ++it;
    }
}

void TMIVODB::SavedSessionsGuard::DropAll()
{
    Library::Thread::Lock lock(SavedSessionsLock());
    auto& sessions = SavedSessions();
    for (auto& entry : sessions)
    {
        entry.second->code = -1;
        entry.second->transaction->SetHandlerResult(false);
    }
    sessions.clear();
}

std::size_t TMIVODB::SavedSessionsGuard::Count()
{
    Library::Thread::Lock lock(SavedSessionsLock());
    return SavedSessions().size();
}
