// The registry of running report statements and their cancellation.
#include "ReportController.h"

#include <ravek/events.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace
{
// A refused cancel is tried again after a second, this many times in all;
// the registry waits meanwhile, so the count stays small.
constexpr int kCancelAttempts = 5;
} // namespace

std::mutex ReportController::m_mutexReport;
std::multimap<ReportKey, ReportController::StatementSlot> ReportController::m_mapReportsInProcess;

void* ReportController::StatementSlot::Current() const
{
    if (slot != nullptr)
        return *slot;
    if (command != nullptr)
        return command->GetStatementToCancel();
    return nullptr;
}

bool ReportController::Add(const StatementSlot& statement, bool exclusive)
{
    std::lock_guard<std::mutex> lock(m_mutexReport);
    if (exclusive && m_mapReportsInProcess.count(*this) != 0)
        return false;
    m_mapReportsInProcess.emplace(static_cast<const ReportKey&>(*this), statement);
    return true;
}

bool ReportController::AddToReports(const CODBC::CCommandBase& command)
{
    StatementSlot statement;
    statement.command = &command;
    return Add(statement, true);
}

bool ReportController::AddToReports(void* const& statementHandle)
{
    StatementSlot statement;
    statement.slot = &statementHandle;
    return Add(statement, true);
}

bool ReportController::CheckContinueReport() const
{
    std::lock_guard<std::mutex> lock(m_mutexReport);
    return m_mapReportsInProcess.count(*this) != 0;
}

void ReportController::CancelCommand() const
{
    std::lock_guard<std::mutex> lock(m_mutexReport);
    const auto range = m_mapReportsInProcess.equal_range(*this);
    for (auto it = range.first; it != range.second; ++it)
    {
        bool cancelled = false;
        for (int attempt = 1; attempt <= kCancelAttempts && !cancelled; ++attempt)
        {
            void* const handle = it->second.Current();
            if (handle == nullptr)
                break;
            const SQLRETURN rc = SQLCancel(static_cast<SQLHSTMT>(handle));
            cancelled = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
            if (!cancelled && attempt < kCancelAttempts)
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            else if (!cancelled)
                devent(0, "ERROR: the statement of report %s of user %d could not be cancelled",
                       GetReportName().c_str(), GetUserId());
        }
    }
}

void ReportController::RemoveFromReports() const
{
    std::lock_guard<std::mutex> lock(m_mutexReport);
    m_mapReportsInProcess.erase(*this);
}

void ReportController::OnExit(CAlert& reply, ReportsStatus status, const std::string& text) const
{
    if (status == STOPPED)
        devent(10, "Report %s is stopped, user %d", GetReportName().c_str(), GetUserId());
    if (status != REFUSED)
    {
        CancelCommand();
        RemoveFromReports();
    }
    reply.clear();
    CAlert result;
    result << static_cast<int>(status) << text;
    reply << GetReportName() << 1 << result;
}

void ReportController::OnUserDisconnect(int userId, int port)
{
    std::lock_guard<std::mutex> lock(m_mutexReport);
    auto it = m_mapReportsInProcess.lower_bound(ReportKey(userId, port, std::string()));
    while (it != m_mapReportsInProcess.end() && it->first.GetUserId() == userId && it->first.GetPort() == port)
    {
        if (void* const handle = it->second.Current())
            SQLCancel(static_cast<SQLHSTMT>(handle));
        it = m_mapReportsInProcess.erase(it);
    }
}

bool ReportController::WasCancelled(const CCommandDynamic& command)
{
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        SQLGetDiagRec(SQL_HANDLE_STMT, command.GetStatement(), 1, state, &native, message, sizeof message, &length);
    if (!SQL_SUCCEEDED(rc))
        return false;
    const bool postgres = command.GetConnector() != nullptr && command.GetConnector()->IsPostgres();
    return std::strcmp(reinterpret_cast<const char*>(state), postgres ? "57014" : "HY008") == 0;
}

std::size_t ReportController::Count()
{
    std::lock_guard<std::mutex> lock(m_mutexReport);
    return m_mapReportsInProcess.size();
}

ReportStatementWrapper::ReportStatementWrapper(int userId, int port, const std::string& name,
                                               void* const& statementHandle)
    : ReportController(userId, port, name)
{
    m_statement.slot = &statementHandle;
    Add(m_statement, false);
}

ReportStatementWrapper::ReportStatementWrapper(int userId, int port, const std::string& name, int number,
                                               void* const& statementHandle)
    : ReportController(userId, port, name, number)
{
    m_statement.slot = &statementHandle;
    Add(m_statement, false);
}

ReportStatementWrapper::ReportStatementWrapper(int userId, int port, const std::string& name,
                                               const CODBC::CCommandBase& command)
    : ReportController(userId, port, name)
{
    m_statement.command = &command;
    Add(m_statement, false);
}

ReportStatementWrapper::ReportStatementWrapper(int userId, int port, const std::string& name, int number,
                                               const CODBC::CCommandBase& command)
    : ReportController(userId, port, name, number)
{
    m_statement.command = &command;
    Add(m_statement, false);
}

bool ReportStatementWrapper::IsRegistered() const
{
    std::lock_guard<std::mutex> lock(m_mutexReport);
    const auto range = m_mapReportsInProcess.equal_range(*this);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == m_statement)
            return true;
    return false;
}

ReportStatementWrapper::~ReportStatementWrapper()
{
    std::lock_guard<std::mutex> lock(m_mutexReport);
    const auto range = m_mapReportsInProcess.equal_range(*this);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == m_statement)
        {
            m_mapReportsInProcess.erase(it);
            return;
        }
}
