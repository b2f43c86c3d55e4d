// Connection settings for the throwaway cluster of the hestor_db fixture,
// and a cluster of a test's own that it may stop and start again.
#pragma once

#include "Command.h"
#include "ConnectorODBC.h"
#include "DBInitialize.h"
#include "HestorTestDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace dbtest
{
// The settings a database module would fill for a private database of the
// shared cluster: the driver file named directly, the schema dbo.
inline stDBInitialize SettingsFor(const hestor::testdb::ScratchDatabase& db)
{
    const hestor::testdb::ClusterInfo& info = db.Info();
    stDBInitialize s;
    s.Driver = info.driver;
    s.AuthMode = "login";
    s.Server = info.host;
    s.Base = db.Name();
    s.User = info.user;
    s.Password = info.password;
    s.Port = info.port;
    s.Schema = "dbo";
    s.AdditionalParameters = "UseServerSidePrepare=0;" + hestor::testdb::kNoDriverLogs;
    return s;
}

// The cluster's superuser over its unix socket (no password), for what the
// test login may not do (creating roles).
inline std::string SuperuserConnectionString(const hestor::testdb::ClusterInfo& info)
{
    const char* path = std::getenv("HESTOR_PG_INFO");
    std::ifstream in(path ? path : "");
    std::string line, socketDir;
    while (std::getline(in, line))
        if (line.rfind("HESTOR_PG_SOCKET_DIR=", 0) == 0)
            socketDir = line.substr(std::string("HESTOR_PG_SOCKET_DIR=").size());
    if (socketDir.empty())
        throw std::runtime_error("no socket folder in the cluster facts");
    return "Driver=" + info.driver + ";Server=" + socketDir + ";Port=" + info.port +
           ";Database=postgres;Uid=postgres;" + hestor::testdb::kNoDriverLogs;
}

// The first column of the first row of statement, as text.
inline std::string Scalar(CConnectorODBC& connector, const std::string& name, const std::string& statement)
{
    CCommandDynamic command(&connector);
    const SQLRETURN rc = command.Open(name, statement);
    EXPECT_TRUE(SQL_SUCCEEDED(rc)) << statement << ": " << command.GetError();
    if (!command.MoveNext())
        return "<no row>";
    bool isNull = true;
    const std::string value = command.GetString(1, &isNull);
    return isNull ? "<null>" : value;
}

inline int Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// A cluster of this test alone, started by the project's cluster script and
// removed when the object goes. Its superuser connects over the unix socket
// without a password.
class OwnCluster
{
public:
    OwnCluster()
    {
        std::string state = (std::filesystem::temp_directory_path() / "malib_pg_XXXXXX").string();
        if (::mkdtemp(state.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_state = state;
        if (Run("bash " HESTOR_PGCLUSTER_SCRIPT " start " + m_state) != 0)
            throw std::runtime_error("own cluster did not start");
        std::ifstream in(m_state + "/cluster.env");
        std::map<std::string, std::string> facts;
        std::string line;
        while (std::getline(in, line))
        {
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                facts[line.substr(0, eq)] = line.substr(eq + 1);
        }
        m_port = facts["HESTOR_PG_PORT"];
        m_socketDir = facts["HESTOR_PG_SOCKET_DIR"];
        m_clusterDir = facts["HESTOR_PG_CLUSTER_DIR"];
        m_driver = facts["HESTOR_PG_DRIVER"];
        if (m_port.empty() || m_clusterDir.empty())
            throw std::runtime_error("own cluster facts missing");
        hestor::testdb::UseClusterDriverList(facts);
    }
    ~OwnCluster()
    {
        Run("bash " HESTOR_PGCLUSTER_SCRIPT " stop " + m_state);
        std::error_code ec;
        std::filesystem::remove_all(m_state, ec);
    }
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    // The superuser over the socket, database postgres.
    stDBInitialize Settings() const
    {
        stDBInitialize s;
        s.Driver = m_driver;
        s.AuthMode = "login";
        s.Server = m_socketDir;
        s.Base = "postgres";
        s.User = "postgres";
        s.Port = m_port;
        s.Schema = "public";
        s.AdditionalParameters = hestor::testdb::kNoDriverLogs;
        return s;
    }

    bool Stop() const { return PgCtl("-m fast -w -t 60 stop") == 0; }
    bool Start() const
    {
        return PgCtl("-l " + m_clusterDir + "/server.log -w -t 60 -o \"-p " + m_port + "\" start") == 0;
    }

private:
    int PgCtl(const std::string& arguments) const
    {
        const std::string pgctl = "/usr/lib/postgresql/15/bin/pg_ctl -D " + m_clusterDir + "/data " + arguments;
        const std::string asPostgres = ::geteuid() == 0 ? "cd / && runuser -u postgres -- " : "";
        return Run(asPostgres + pgctl);
    }

    std::string m_state;
    std::string m_port;
    std::string m_socketDir;
    std::string m_clusterDir;
    std::string m_driver;
};
} // namespace dbtest
