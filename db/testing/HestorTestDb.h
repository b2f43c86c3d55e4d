// Test helper for the throwaway PostgreSQL cluster (scripts/pgcluster.sh,
// cmake/HestorDb.cmake).
//
// A test that requires the CTest fixture "hestor_db" finds the cluster's
// facts in the file named by HESTOR_PG_INFO. Each test process should work
// in a database of its own: ScratchDatabase clones the loaded template
// (CREATE DATABASE ... TEMPLATE), which takes a fraction of a second and
// isolates tests that run in parallel, and drops it again when destroyed.
//
// Header-only; link the INTERFACE library hestor_testdb (unixODBC).
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace hestor::testdb
{

// The driver's own logs off: Debian's odbcinst.ini turns the PostgreSQL
// driver's communication log on, which leaves a file in /tmp for every
// process that connects. Every connection string of the tests carries it
// (the driver list of ClusterInfo::Load turns it off when the last
// connection closes too).
inline const std::string kNoDriverLogs = "CommLog=0;Debug=0";

// Points the driver manager at a cluster's driver list (the fact
// HESTOR_PG_ODBCSYSINI of its facts), whose drivers keep no log files
// (scripts/quiet-odbcinst.sh), for this process and the processes it
// starts. The driver reads it at the process's first connection.
inline void UseClusterDriverList(const std::map<std::string, std::string>& facts)
{
    const auto folder = facts.find("HESTOR_PG_ODBCSYSINI");
    if (folder != facts.end() && !folder->second.empty())
    {
        ::setenv("ODBCSYSINI", folder->second.c_str(), 1);
    }
}

// The text of every diagnostic record of an ODBC handle, one per line.
inline std::string DiagText(SQLSMALLINT type, SQLHANDLE handle)
{
    std::string out;
    SQLCHAR state[6];
    SQLCHAR message[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1;
         SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length) == SQL_SUCCESS; ++i)
    {
        out += "[";
        out += reinterpret_cast<const char*>(state);
        out += "] ";
        out += reinterpret_cast<const char*>(message);
        out += "\n";
    }
    return out;
}

// The facts that the fixture's setup wrote.
struct ClusterInfo
{
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    std::string database; // shared database, loaded with the schema
    std::string templ;    // template to clone private databases from
    std::string driver;   // file of the PostgreSQL ODBC driver
    std::string odbc;     // connection string to `database`

    // Throws std::runtime_error when HESTOR_PG_INFO is unset or the file
    // cannot be read (the test then does not run under the fixture). Points
    // the driver manager at the cluster's driver list, whose drivers keep no
    // log files (scripts/quiet-odbcinst.sh), for this process and the
    // servers it starts: call it before the process's first connection.
    static ClusterInfo Load()
    {
        const char* path = std::getenv("HESTOR_PG_INFO");
        if (path == nullptr || *path == '\0')
        {
            throw std::runtime_error("HESTOR_PG_INFO is not set: the test needs the hestor_db fixture");
        }
        std::ifstream in(path);
        if (!in)
        {
            throw std::runtime_error(std::string("cannot read the cluster facts file ") + path);
        }
        std::map<std::string, std::string> facts;
        std::string line;
        while (std::getline(in, line))
        {
            const auto eq = line.find('=');
            if (eq != std::string::npos)
            {
                facts.emplace(line.substr(0, eq), line.substr(eq + 1));
            }
        }
        ClusterInfo info;
        info.host = facts["HESTOR_PG_HOST"];
        info.port = facts["HESTOR_PG_PORT"];
        info.user = facts["HESTOR_PG_USER"];
        info.password = facts["HESTOR_PG_PASSWORD"];
        info.database = facts["HESTOR_PG_DATABASE"];
        info.templ = facts["HESTOR_PG_TEMPLATE"];
        info.driver = facts["HESTOR_PG_DRIVER"];
        info.odbc = facts["HESTOR_PG_ODBC"];
        UseClusterDriverList(facts);
        if (info.port.empty() || info.user.empty() || info.driver.empty())
        {
            throw std::runtime_error(std::string("incomplete cluster facts in ") + path);
        }
        return info;
    }

    // A connection string to another database of the cluster, in the same
    // form as `odbc`.
    std::string ConnectionString(const std::string& db) const
    {
        return "Driver=" + driver + ";Server=" + host + ";Port=" + port + ";Database=" + db + ";Uid=" + user +
               ";Pwd=" + password + ";UseServerSidePrepare=0;" + kNoDriverLogs;
    }
};

// One ODBC connection in auto-commit mode; enough for test set-up.
class Connection
{
public:
    explicit Connection(const std::string& connectionString)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        const SQLRETURN rc =
            SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str())),
                             SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc))
        {
            const std::string why = DiagText(SQL_HANDLE_DBC, dbc_);
            Release();
            throw std::runtime_error("cannot connect: " + why);
        }
        connected_ = true;
    }
    ~Connection() { Release(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    SQLHDBC Handle() const { return dbc_; }

    // Runs one statement without parameters; throws with the diagnostics
    // when it fails.
    void Exec(const std::string& sql)
    {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt);
        const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        std::string why;
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        {
            why = DiagText(SQL_HANDLE_STMT, stmt);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (!why.empty() || (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA))
        {
            throw std::runtime_error("statement failed: " + sql + "\n" + why);
        }
    }

private:
    void Release()
    {
        if (connected_)
        {
            SQLDisconnect(dbc_);
            connected_ = false;
        }
        if (dbc_ != SQL_NULL_HDBC)
        {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
            dbc_ = SQL_NULL_HDBC;
        }
        if (env_ != SQL_NULL_HENV)
        {
            SQLFreeHandle(SQL_HANDLE_ENV, env_);
            env_ = SQL_NULL_HENV;
        }
    }

    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
};

// A private database cloned from the template, dropped on destruction.
class ScratchDatabase
{
public:
    // `prefix`: lower-case letters, digits and '_', at most 30 characters.
    explicit ScratchDatabase(const std::string& prefix = "test") : info_(ClusterInfo::Load())
    {
        for (char c : prefix)
        {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
            if (!ok || prefix.size() > 30)
            {
                throw std::invalid_argument("database prefix must be lower-case letters, digits, _");
            }
        }
        static std::atomic<unsigned> counter{0};
        std::random_device rd;
        name_ = prefix + "_" + std::to_string(static_cast<long>(getpid())) + "_" + std::to_string(counter++) + "_" +
                std::to_string(rd() % 1000000u);
        Connection admin(info_.ConnectionString("postgres"));
        admin.Exec("CREATE DATABASE " + name_ + " TEMPLATE " + info_.templ);
        connectionString_ = info_.ConnectionString(name_);
    }
    ~ScratchDatabase()
    {
        try
        {
            Connection admin(info_.ConnectionString("postgres"));
            admin.Exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        }
        catch (...)
        {
            // The cluster is thrown away at the end of the run anyway.
        }
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& ConnectionString() const { return connectionString_; }
    const ClusterInfo& Info() const { return info_; }

private:
    ClusterInfo info_;
    std::string name_;
    std::string connectionString_;
};

} // namespace hestor::testdb
