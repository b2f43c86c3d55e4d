// The registry of the database statements that running reports execute,
// keyed by user, port and report name. It lets other threads cancel them:
// the reset of a disconnected user cancels all of that user's statements on
// that port, a second export of the same kind by the same user on the same
// port is refused while the first runs, and a stop request cancels a
// running export.
//
// Registrations of one key stack (two requests of one user may run the same
// report at once, and a disconnection must reach both); only the exports
// register exclusively (AddToReports).
//
// Ownership: the registry holds the address of a statement-handle slot (or
// of the query object whose slot it reads), never a copy of the handle, so
// a cancel reaches whatever statement the slot holds at that moment. The
// registering code must remove its entry before the slot or the query
// object goes away, on every path; ReportStatementWrapper does so by
// construction.
//
// Threads: every operation may be called from any thread; one process-wide
// mutex serialises them, and SQLCancel is the only call made out of the
// module while it is held.
#pragma once

#include "Alert.h"
#include "Command.h"

#include <map>
#include <mutex>
#include <string>

// The key of one registered statement. The registry is shared by the module
// objects of all ports; the port keeps one user's connections to two ports
// apart.
class ReportKey
{
public:
    ReportKey(int userId, int port, const std::string& reportName)
        : m_userId(userId), m_port(port), m_reportName(reportName)
    {
    }

    int GetUserId() const { return m_userId; }
    int GetPort() const { return m_port; }
    const std::string& GetReportName() const { return m_reportName; }

    // By user id, then port, then report name byte for byte.
    bool operator<(const ReportKey& other) const
    {
        if (m_userId != other.m_userId)
            return m_userId < other.m_userId;
        if (m_port != other.m_port)
            return m_port < other.m_port;
        return m_reportName < other.m_reportName;
    }

private:
    int m_userId;
    int m_port;
    std::string m_reportName;
};

class ReportController : public ReportKey
{
public:
    // How a report ended through the registry, as its reply tells.
    enum ReportsStatus
    {
        // The request asked to stop the user's export of this name; whatever
        // ran under the key is cancelled and unregistered.
        STOP_SERVED = 1,
        // The running report found its key gone or its query cancelled.
        STOPPED = 2,
        // The user already runs a report under this key.
        REFUSED = 3,
        // The query failed for another reason than a cancellation.
        QUERY_FAILED = 4,
    };

    ReportController(int userId, int port, const std::string& name) : ReportKey(userId, port, name) {}
    // The key name is the name followed by the number in decimal.
    ReportController(int userId, int port, const std::string& name, int number)
        : ReportKey(userId, port, name + std::to_string(number))
    {
    }

    // Registers the query object's statement under this key alone; false
    // (and nothing changes) when the key is taken. The command must outlive
    // the registration.
    bool AddToReports(const CODBC::CCommandBase& command);
    // The same for a statement-handle slot that outlives the registration.
    bool AddToReports(void* const& statementHandle);
    // True while the key is registered: a stop request or a disconnection
    // removes it.
    bool CheckContinueReport() const;
    // Cancels the statements registered under the key, trying again every
    // second while the driver refuses (a few times at most). Nothing when
    // the key is absent or a slot holds no statement yet.
    void CancelCommand() const;
    // Forgets the key's entries, if any.
    void RemoveFromReports() const;
    // Ends a report through the registry: status 2 logs the stop; every
    // status but 3 cancels and unregisters the key's statement. The reply
    // becomes {report name; 1; {status; text}}.
    void OnExit(CAlert& reply, ReportsStatus status, const std::string& text) const;

    // Cancels, once and ignoring failures, every registered statement of
    // the user on the port and forgets them (the user's connection closed).
    static void OnUserDisconnect(int userId, int port);
    // Whether the last call of the command failed because its statement was
    // cancelled: the SQLSTATE of its first diagnostic record is 57014 on
    // PostgreSQL and HY008 on any other database. For use after a call that
    // returned neither SQL_SUCCESS nor SQL_SUCCESS_WITH_INFO.
    static bool WasCancelled(const CCommandDynamic& command);
    // Number of registered statements (for the module's own checks).
    static std::size_t Count();

protected:
    // Where a registered statement is found at the moment of a cancel: a
    // handle slot, or the query object whose statement is read then.
    struct StatementSlot
    {
        void* const* slot = nullptr;
        const CODBC::CCommandBase* command = nullptr;

        void* Current() const;
        bool operator==(const StatementSlot& other) const { return slot == other.slot && command == other.command; }
    };

    // Registers the statement; with exclusive only when the key is free.
    bool Add(const StatementSlot& statement, bool exclusive);

    static std::mutex m_mutexReport;
    static std::multimap<ReportKey, StatementSlot> m_mapReportsInProcess;
};

// Registers one statement for the lifetime of the guard, beside any other
// registered under the same key; its end removes its own entry only.
class ReportStatementWrapper : public ReportController
{
public:
    ReportStatementWrapper(int userId, int port, const std::string& name, void* const& statementHandle);
    ReportStatementWrapper(int userId, int port, const std::string& name, int number, void* const& statementHandle);
    // The same for the statement of a query object.
    ReportStatementWrapper(int userId, int port, const std::string& name, const CODBC::CCommandBase& command);
    ReportStatementWrapper(int userId, int port, const std::string& name, int number,
                           const CODBC::CCommandBase& command);
    ~ReportStatementWrapper();
    ReportStatementWrapper(const ReportStatementWrapper&) = delete;
    ReportStatementWrapper& operator=(const ReportStatementWrapper&) = delete;

    // Whether this guard's statement is still registered (a disconnection
    // may have taken it).
    bool IsRegistered() const;

private:
    StatementSlot m_statement;
};
