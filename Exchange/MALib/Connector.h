// The one door of a server module to its relational database: named ODBC
// connections opened from connection settings, kept alive and reopened
// after a loss, extra connections for long-running sessions, the kind of the
// database (Microsoft SQL Server or PostgreSQL) and the text of the last
// database error. CConnectorODBC (ConnectorODBC.h) is the implementation.
//
// A connector is shared by every request thread of its server port. A
// reference answered by GetConnection stays valid for the connector's life;
// when the connector reopens or closes that connection meanwhile, the
// reference reads as empty from then on, and statements already running on
// the old connection keep it until they end.
#pragma once

#include "DBInitialize.h"
#include "ODBC.h"

#include <memory>
#include <string>

class IConnector
{
public:
    // One ODBC connection; may be empty. Movable, not copied.
    class Connection : public CODBC::CConnection
    {
    public:
        using CODBC::CConnection::CConnection;
        Connection() = default;
        Connection(Connection&&) noexcept = default;
        Connection& operator=(Connection&&) noexcept = default;
    };

    // Keeps one session connection (from OpenSession) alive for as long as
    // the worker that holds it runs.
    class Session
    {
    public:
        Session() = default;
        explicit Session(std::shared_ptr<Connection> connection) : m_connection(std::move(connection)) {}

        bool IsEmpty() const { return !m_connection || m_connection->IsEmpty(); }
        // The session's connection; an empty one when there is none.
        Connection& GetConnection() const;

    private:
        std::shared_ptr<Connection> m_connection;
    };

    virtual ~IConnector() = default;
    virtual bool IsPostgres() const = 0;
    // Makes sure the connection of the settings' user is alive, reopening it
    // when not: one attempt with once, many with pauses without.
    virtual bool CheckAndRestoreConnection(const stDBInitialize& settings, bool once) = 0;
    // The connection stored under the name, or an empty one.
    virtual Connection& GetConnection(const std::string& name) const = 0;
    // The connection string the driver completed on the last successful
    // connect, with every password hidden.
    virtual std::string GetConnectionString() const = 0;
    virtual void SetError(const std::string& text) = 0;
    virtual std::string GetError() const = 0;
    // A new connection with the settings of the name, not registered; empty
    // when the connect failed.
    virtual std::shared_ptr<Connection> OpenSession(const std::string& name) = 0;
    // Forgets the connection and settings of the name, or all of them.
    virtual void CloseConnection(const std::string& name, bool all) = 0;
};
