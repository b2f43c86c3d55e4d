/*
 * Opens ODBC connections from settings, stores them by user name, and tests and reopens them on
 * request. A restore first runs a test statement on the stored connection, and when that fails it
 * closes the entry, builds a new connection and puts it into the same entry. Building one also
 * settles the database kind, which the schema and address steps and every command on this
 * connector then rely on. One lock serialises opening and closing, while a second, held briefly,
 * guards the maps and texts. Where both are needed, the restore lock is taken first, and that
 * order must be kept to avoid deadlock.
 */
#include "ConnectorODBC.h"

#include "Command.h"
#include "ODBCConnectionStringBuilder.h"

#include <ravek/events.h>

#include <cctype>
#include <chrono>
#include <clocale>
#include <set>
#include <thread>
#include <vector>

namespace
{
// Compared exactly, case included, with the name the driver reports in ResolveDBMSType, and also
// returned by GetDBMSName; changing the spelling would leave the kind unknown and make
// CreateConnection fail.
const char* const MSSQLName = "Microsoft SQL Server";
const char* const PostgresName = "PostgreSQL";

// Stands in wherever a reference must be returned but no connection exists. All callers share this
// one object, so nothing may ever be opened into it.
IConnector::Connection& emptyConnection()
{
    static IConnector::Connection none;
    return none;
}

// The set has already sorted the names and dropped duplicates, so {"B", "A", "B"} gives "A, B"; an
// empty set gives an empty text.
std::string joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
    {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}
} // namespace

IConnector::Connection& IConnector::Session::GetConnection() const
{
    return m_connection ? *m_connection : emptyConnection();
}

// Destroys the entries themselves, unlike CloseConnection, so references obtained from
// GetConnection end here.
CConnectorODBC::~CConnectorODBC()
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    m_connections.clear();
    m_settings.clear();
}

bool CConnectorODBC::IsPostgres() const
{
    return m_kind.load() == DBMS_POSTGRES;
}

std::string CConnectorODBC::GetDBMSName() const
{
    switch (m_kind.load())
    {
    case DBMS_MSSQL:
        return MSSQLName;
    case DBMS_POSTGRES:
        return PostgresName;
    default:
        return std::string();
    }
}

// The lock covers the lookup alone. The reference may leave it because entries live on the heap
// and stay in the map until the destructor runs. An unknown name gives the shared empty connection
// and adds no entry.
IConnector::Connection& CConnectorODBC::GetConnection(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    const auto it = m_connections.find(name);
    return it == m_connections.end() ? emptyConnection() : *it->second;
}

stDBInitialize CConnectorODBC::GetSettings(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    const auto it = m_settings.find(name);
    return it == m_settings.end() ? stDBInitialize() : it->second;
}

void CConnectorODBC::SetError(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    m_lastError = text;
}

std::string CConnectorODBC::GetError() const
{
    std::lock_guard<std::mutex> guard(m_dataLock);
    return m_lastError;
}

std::string CConnectorODBC::GetConnectionString() const
{
    std::string stored;
    {
        // Copied under the lock and masked outside it, so threads looking up connections don't
        // wait for the text work. The stored member itself is unmasked and should not be logged
        // directly.
        std::lock_guard<std::mutex> guard(m_dataLock);
        stored = m_connectionString;
    }
    return CODBCConnectionStringBuilder::MaskSecrets(stored);
}

// SetRestorePolicy(0, -5) stores 1 attempt and a pause of 0 ms. A restore already running keeps
// its attempt count but reads the pause anew each round.
void CConnectorODBC::SetRestorePolicy(int attempts, int pauseMs)
{
    m_restoreAttempts.store(attempts < 1 ? 1 : attempts);
    m_restorePauseMs.store(pauseMs < 0 ? 0 : pauseMs);
}

// The steps depend on their order: the timeout must precede the connect, and the kind must be
// known before the schema and address steps, which ask IsPostgres. A failure in any step but the
// address lookup gives an empty connection. Must be called without m_dataLock, which it takes
// itself through SetError and when storing the completed string.
IConnector::Connection CConnectorODBC::CreateConnection(const stDBInitialize& settings)
{
    const SQLHENV env = CODBC::CEnvironment::Get();
    SQLHDBC handle = SQL_NULL_HDBC;
    if (env == SQL_NULL_HENV || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &handle)))
    {
        const std::string text =
            env == SQL_NULL_HENV ? std::string() : CODBC::CHandle(env, SQL_HANDLE_ENV).GetErrorText(", ");
        devent(0, "CConnection create error: %s", text.c_str());
        return Connection();
    }
    Connection connection(handle);
    // The login timeout is in seconds and has an effect only when set before the connect; it
    // bounds how long one attempt waits for a server that doesn't answer.
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(handle, SQL_ATTR_LOGIN_TIMEOUT,
                                         reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(10)), SQL_IS_UINTEGER)))
    {
        devent(0, "CConnection SetAttr error: %s", connection.GetError().c_str());
        return Connection();
    }

    // Text goes to the driver as it stands: the session's client encoding is
    // set to windows-1251 by the connection string itself, and the driver
    // manager hands the calls to the driver's own one-byte entry points, so
    // nothing is converted by the process's locale and the connect never
    // switches it. The PostgreSQL driver, though, sets the character
    // classification from the environment while it connects; the locale the
    // process chose is put back, so that text functions of other threads
    // keep working on windows-1251 letters.
    const std::string text = CODBCConnectionStringBuilder(settings).ToString(false);
    SQLCHAR completed[4096] = {};
    SQLSMALLINT completedLength = 0;
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text its pointer refers to.
    const std::string localeBefore = current ? current : "";
    const SQLRETURN rc = SQLDriverConnect(handle, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                          static_cast<SQLSMALLINT>(text.size()), completed, sizeof completed,
                                          &completedLength, SQL_DRIVER_NOPROMPT);
    current = std::setlocale(LC_ALL, nullptr);
    if (!localeBefore.empty() && (current == nullptr || localeBefore != current))
        std::setlocale(LC_ALL, localeBefore.c_str());
    if (!SQL_SUCCEEDED(rc))
    {
        const std::string error = connection.GetError();
        SetError(error);
        devent(0, "Couldn't connect to database '%s' [ErrorCode=%d]: %s)", settings.Base.c_str(), static_cast<int>(rc),
               error.c_str());
        return Connection();
    }
    {
        std::lock_guard<std::mutex> guard(m_dataLock);
        m_connectionString = reinterpret_cast<char*>(completed);
    }

    if (!ResolveDBMSType(connection))
    {
        devent(0, "Unable to determine DBMS type.");
        return Connection();
    }
    if (!SetPostgreSchema(connection, settings.Schema))
        return Connection();
    const std::string address = GetConnectedInetAddr(connection);
    if (!address.empty())
        devent(0, "Connected to %s", address.c_str());
    return connection;
}

// The lock lets one thread ask the driver while others opening connections wait for the result.
// Later connections reuse the stored kind without a query, so one connector cannot serve both
// database kinds.
bool CConnectorODBC::ResolveDBMSType(Connection& connection)
{
    std::lock_guard<std::mutex> guard(m_kindLock);
    if (!m_kindResolved)
    {
        std::vector<char> name(1024, '\0');
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetInfo(connection.GetHandle(), SQL_DBMS_NAME, name.data(),
                                  static_cast<SQLSMALLINT>(name.size()), &length);
        // The reported length leaves out the terminating zero, so a length equal to the buffer
        // size already means a cut name. A length of 1024, for example, leads to a second call
        // with 1025 bytes.
        if (SQL_SUCCEEDED(rc) && static_cast<std::size_t>(length) >= name.size())
        {
            name.assign(static_cast<std::size_t>(length) + 1, '\0');
            rc = SQLGetInfo(connection.GetHandle(), SQL_DBMS_NAME, name.data(), static_cast<SQLSMALLINT>(name.size()),
                            &length);
        }
        if (SQL_SUCCEEDED(rc))
        {
            const std::string dbms(name.data());
            if (dbms == MSSQLName)
                m_kind.store(DBMS_MSSQL);
            else if (dbms == PostgresName)
                m_kind.store(DBMS_POSTGRES);
        }
        m_kindResolved = true;
    }
    return m_kind.load() != DBMS_UNKNOWN;
}

// True also means there was nothing to set: SQL Server, or no schema configured. The setting
// belongs to the database session, so it has to be repeated on every new connection, sessions
// included.
bool CConnectorODBC::SetPostgreSchema(Connection& connection, const std::string& schema)
{
    if (!IsPostgres() || schema.empty())
        return true;
    // A plain name goes in as it stands (folded to lower case as always);
    // anything else is quoted as one identifier, so that the setting names a
    // schema and cannot add statements of its own.
    bool plain = !std::isdigit(static_cast<unsigned char>(schema.front()));
    for (char c : schema)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            plain = false;
    std::string name = schema;
    if (!plain)
    {
        name = "\"";
        for (char c : schema)
        {
            // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the
            // identifier early.
            if (c == '"')
                name += '"';
            name += c;
        }
        name += '"';
    }
    CCommandDynamic command(this);
    const SQLRETURN rc = command.Open(connection, "set search_path to " + name + ",public");
    if (!SQL_SUCCEEDED(rc))
    {
        devent(0, "Error set schema: %s", command.GetError().c_str());
        return false;
    }
    return true;
}

std::string CConnectorODBC::GetConnectedInetAddr(Connection& connection)
{
    if (!IsPostgres())
        return std::string();
    CCommandDynamic command(this);
    const SQLRETURN rc = command.Open(connection, "select inet_server_addr();");
    if (!SQL_SUCCEEDED(rc))
        return std::string();
    if (!command.MoveNext())
        return std::string();
    // PostgreSQL answers null when the client came in over a Unix-domain socket. That gives an
    // empty text, as a failed query does, and the caller then just logs no address.
    bool isNull = true;
    const std::string address = command.GetString(1, &isNull);
    return isNull ? std::string() : address;
}

bool CConnectorODBC::IsConnected(const std::string& name)
{
    Connection& connection = GetConnection(name);
    if (connection.IsEmpty())
        return false;
    // Hold the handle for the whole test, whoever replaces it meanwhile.
    const std::shared_ptr<const CODBC::CHandle> share = connection.Share();
    if (!share)
        return false;
    {
        CCommandDynamic command(this);
        const SQLRETURN rc = command.Open(connection, "SELECT 1");
        if (!SQL_SUCCEEDED(rc))
        {
            devent(50, "Test connection error: %s", command.GetError().c_str());
            return false;
        }
    }
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttr(static_cast<SQLHDBC>(share->GetHandle()), SQL_ATTR_CONNECTION_DEAD, &dead,
                                           SQL_IS_UINTEGER, nullptr);
    if (!SQL_SUCCEEDED(rc))
    {
        devent(50, "Get connection status error: %s", share->GetErrorText(", ").c_str());
        return false;
    }
    if (dead == SQL_CD_TRUE)
    {
        devent(50, "No connection");
        return false;
    }
    return true;
}

bool CConnectorODBC::Connect(const stDBInitialize& settings)
{
    std::lock_guard<std::recursive_mutex> restore(m_restoreLock);
    // An empty user is accepted for domain logins, whose connection is then stored under the empty
    // name; two such settings in one connector would replace each other.
    if (settings.User.empty() && settings.AuthMode != "domain")
    {
        devent(0, "No username to connect to the database");
        return false;
    }
    // The old connection goes before the new one is tried. After a failed attempt the name
    // therefore reads as empty and its settings are gone, so callers must pass the settings again,
    // as CheckAndRestoreConnection does.
    CloseConnection(settings.User, false);
    Connection fresh = CreateConnection(settings);
    if (fresh.IsEmpty())
        return false;
    // Taken only now: CreateConnection locks the same non-recursive mutex, and lookups must not
    // wait for a slow connect.
    std::lock_guard<std::mutex> guard(m_dataLock);
    // The first connect for a user creates the entry; later ones fill the existing object, so
    // references handed out earlier still point to it.
    std::unique_ptr<Connection>& entry = m_connections[settings.User];
    if (!entry)
        entry = std::make_unique<Connection>();
    entry->Adopt(std::move(fresh));
    m_settings[settings.User] = settings;
    return true;
}

bool CConnectorODBC::CheckAndRestoreConnection(const stDBInitialize& settings, bool once)
{
    // Connect and CloseConnection take this lock again on the same thread, hence a recursive
    // mutex. It is held through the pauses as well, so another thread's restore waits and then
    // usually finds the connection alive at its first test.
    std::lock_guard<std::recursive_mutex> restore(m_restoreLock);
    const int attempts = once ? 1 : m_restoreAttempts.load();
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (IsConnected(settings.User))
            return true;
        // The pause comes before each reconnect, the first included. With the defaults, a database
        // that stays down costs 300 pauses of 1000 ms, at least five minutes, before false is
        // returned.
        if (!once)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_restorePauseMs.load()));
        devent(10, "Trying to open SQL database %s, user=%s", settings.Base.c_str(), settings.User.c_str());
        if (Connect(settings))
        {
            devent(10, "Database %s [%s] has been opened.", GetDBMSName().c_str(), settings.Base.c_str());
            return true;
        }
    }
    return false;
}

// The pointer is never null, so test the connection with IsEmpty. For an unknown name the connect
// is tried with default settings.
std::shared_ptr<IConnector::Connection> CConnectorODBC::OpenSession(const std::string& name)
{
    return std::make_shared<Connection>(CreateConnection(GetSettings(name)));
}

void CConnectorODBC::CloseConnection(const std::string& name, bool all)
{
    std::lock_guard<std::recursive_mutex> restore(m_restoreLock);
    std::lock_guard<std::mutex> guard(m_dataLock);
    // The entries stay (references to them stay valid); their handles go
    // when the last statement still running on them ends.
    if (all)
    {
        for (auto& [key, connection] : m_connections)
            connection->Reset();
        m_settings.clear();
        return;
    }
    const auto it = m_connections.find(name);
    if (it != m_connections.end())
        it->second->Reset();
    m_settings.erase(name);
}

bool CConnectorODBC::DumpDriversAndDataSources()
{
    const SQLHENV env = CODBC::CEnvironment::Get();
    if (env == SQL_NULL_HENV)
        return false;

    std::set<std::string> drivers;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (true)
    {
        SQLCHAR description[256] = {};
        SQLCHAR attributes[256] = {};
        SQLSMALLINT descriptionLength = 0, attributesLength = 0;
        const SQLRETURN rc = SQLDrivers(env, direction, description, sizeof description, &descriptionLength, attributes,
                                        sizeof attributes, &attributesLength);
        // The end of the list and an error both stop the loop, and the names read so far are still
        // logged. A name too long for the buffer arrives cut, which counts as success, so the
        // listing goes on.
        if (!SQL_SUCCEEDED(rc))
            break;
        drivers.insert(reinterpret_cast<char*>(description));
        direction = SQL_FETCH_NEXT;
    }
    devent(10, "InstalledDrivers: %s", joined(drivers).c_str());

    std::set<std::string> sources;
    direction = SQL_FETCH_FIRST;
    while (true)
    {
        SQLCHAR name[256] = {};
        SQLCHAR description[256] = {};
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        const SQLRETURN rc = SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                                            sizeof description, &descriptionLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        sources.insert(reinterpret_cast<char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    devent(10, "InfoAccessibleDataSources: %s", joined(sources).c_str());
    return true;
}
