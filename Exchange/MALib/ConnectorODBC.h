// The ODBC connector: the only implementation of IConnector.
//
// Connections are named after the user of their settings, so a module with
// several database logins keeps one connection per login here. The first
// connection asked for the DBMS name fixes the kind for the connector's
// life.
//
// Threads: every operation may be called from any thread. Connect,
// CheckAndRestoreConnection and CloseConnection are serialised with each
// other by the connector itself, so two threads never reopen the same
// connection twice; reading a stored connection never waits for a
// reconnect. A connection being replaced or closed is disconnected only
// after the last statement running on it has ended (see Connector.h).
// Session connections belong to the worker that opened them.
//
// Failures answer false or an empty connection, never an exception, with
// one log line through devent.
#pragma once

#include "Connector.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CConnectorODBC : public IConnector
{
public:
    enum DBMSKind : int
    {
        DBMS_UNKNOWN = 0,
        DBMS_MSSQL = 1,
        DBMS_POSTGRES = 2,
    };

    // How often and with which pause CheckAndRestoreConnection tries when
    // not asked for a single attempt.
    static constexpr int DefaultRestoreAttempts = 300;
    static constexpr int DefaultRestorePauseMs = 1000;

    CConnectorODBC() = default;
    CConnectorODBC(const CConnectorODBC&) = delete;
    CConnectorODBC& operator=(const CConnectorODBC&) = delete;
    // Disconnects and frees every stored connection (each when its last
    // running statement ends).
    ~CConnectorODBC() override;

    bool IsPostgres() const override;
    // "Microsoft SQL Server", "PostgreSQL" or empty while unknown.
    std::string GetDBMSName() const;
    DBMSKind GetDBMSKind() const { return static_cast<DBMSKind>(m_kind.load()); }

    Connection& GetConnection(const std::string& name) const override;
    // A copy of the settings stored under the name, or default settings.
    stDBInitialize GetSettings(const std::string& name) const;

    // Opens and registers the connection of the settings under their user.
    bool Connect(const stDBInitialize& settings);
    bool CheckAndRestoreConnection(const stDBInitialize& settings, bool once) override;
    // True when the named connection answers a test statement and the
    // driver does not report it dead.
    bool IsConnected(const std::string& name);

    std::shared_ptr<Connection> OpenSession(const std::string& name) override;
    void CloseConnection(const std::string& name, bool all) override;

    std::string GetConnectionString() const override;
    void SetError(const std::string& text) override;
    std::string GetError() const override;

    // The attempts and pause of CheckAndRestoreConnection without once
    // (defaults 300 and 1000 ms); values below 1 and 0 are raised to them.
    void SetRestorePolicy(int attempts, int pauseMs);

    // Logs the installed ODBC drivers and data sources; false, without a log
    // line, when the ODBC environment cannot be made.
    static bool DumpDriversAndDataSources();

private:
    // A new connection from the settings; empty on failure.
    Connection CreateConnection(const stDBInitialize& settings);
    bool ResolveDBMSType(Connection& connection);
    bool SetPostgreSchema(Connection& connection, const std::string& schema);
    std::string GetConnectedInetAddr(Connection& connection);

    std::atomic<int> m_kind{DBMS_UNKNOWN};
    bool m_kindResolved = false;
    std::mutex m_kindLock;

    // Guards the maps' structure, the connection string and the last error.
    mutable std::mutex m_dataLock;
    // Serialises the operations that open or close stored connections.
    std::recursive_mutex m_restoreLock;
    // Entries are never removed while the connector lives, so references
    // handed out stay valid; a closed entry is empty.
    std::map<std::string, std::unique_ptr<Connection>> m_connections;
    std::map<std::string, stDBInitialize> m_settings;
    std::string m_connectionString;
    std::string m_lastError;

    std::atomic<int> m_restoreAttempts{DefaultRestoreAttempts};
    std::atomic<int> m_restorePauseMs{DefaultRestorePauseMs};
};
