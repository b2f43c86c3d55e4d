// The plug-in base against the real server: the script plugin_server_test.sh
// starts hestor on a database of the throwaway cluster and runs these with
// the facts in the environment; elsewhere they are skipped. The script
// checks the database afterwards (the log-on row, the stored firm).
#include "PluginTestSupport.h"

#include "velcore/plugin/RequestCounter.h"

#include "ServerTestSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

using namespace plugin_test;

namespace
{
using server_test::Env;

class LibraryPlugin : public TestPlugin
{
public:
    LibraryPlugin() { m_instance = win32ui::ModuleOf(reinterpret_cast<const void*>(&GetUniqueRequestNumber)); }
};

class PluginServer : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        if (Env("VELCORE_SERVER_PORT").empty())
            GTEST_SKIP() << "runs under plugin_server_test.sh";
        ProgramLog::Instance().Reset();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        ASSERT_TRUE(server_test::ConnectToServer());

        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        // The client program's version is read from its file beside the
        // library: a program of the project there carries the project's
        // version, as the client program does.
        std::snprintf(module.exeName, sizeof module.exeName, "%s", "hestor");
        handle = plugin.Init(&out, &program, &module, nullptr, false);
        ASSERT_NE(handle, nullptr);
        plugin.Table().EventNotify(handle, EVENT_NOTIFY_CONNECT, 0, 0, 0);
    }

    void TearDown() override
    {
        MA_Destroy();
        ModelTest::TearDown();
    }

    LibraryPlugin plugin;
    void* handle = nullptr;
};

// The server's log-ons so far: its log's lines "User[N] connected.".
int LogOnsInServerLog(const std::string& log)
{
    std::ifstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("User[") != std::string::npos && line.find("] connected.") != std::string::npos)
            ++count;
    return count;
}

// A connection made again after a disconnection is a new session of the
// server's: the plug-in announces itself there as at start, and the server
// logs the user on again.
TEST_F(PluginServer, AConnectionAfterADisconnectionAnnouncesThePluginAgain)
{
    const std::string log = Env("VELCORE_SERVER_LOG");
    ASSERT_FALSE(log.empty()) << "the script names the server's log";
    const auto logOnsReach = [&](int wanted)
    {
        // The server's log is written behind its replies.
        for (int i = 0; i < 100 && LogOnsInServerLog(log) < wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return LogOnsInServerLog(log);
    };
    // The fixture's log-on is written behind its reply too: wait for it, or
    // it would be counted as the second session's.
    const int before = logOnsReach(1);
    ASSERT_GT(before, 0);

    EXPECT_EQ(plugin.Table().EventNotify(handle, EVENT_NOTIFY_DISCONNECT, 0, 0, 0), 1);
    MA_Destroy();
    // The server lets the user in again once it has closed the old session.
    ::testing::AssertionResult connected = ::testing::AssertionFailure();
    for (int i = 0; i < 50 && !connected; ++i)
    {
        connected = server_test::ConnectToServer();
        if (!connected)
        {
            MA_Destroy();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_TRUE(connected);
    EXPECT_EQ(plugin.Table().EventNotify(handle, EVENT_NOTIFY_CONNECT, 0, 0, 0), 1);
    EXPECT_EQ(logOnsReach(before + 1), before + 1);
    EXPECT_EQ(plugin.Table().CheckDataBase(handle), 1);

    // A second connect notice without a disconnection announces nothing.
    EXPECT_EQ(plugin.Table().EventNotify(handle, EVENT_NOTIFY_CONNECT, 0, 0, 0), 1);
    EXPECT_EQ(plugin.Table().CheckDataBase(handle), 1);
    EXPECT_EQ(LogOnsInServerLog(log), before + 1);
}

TEST_F(PluginServer, InitAndCheckBaseAreAccepted)
{
    EXPECT_EQ(plugin.Table().CheckDataBase(handle), 1);
    ASSERT_EQ(ProgramLog::Instance().checkBase.size(), 1u);
    EXPECT_EQ(ProgramLog::Instance().checkBase[0], std::make_tuple(static_cast<void*>(&plugin), 1, 1));
}

TEST_F(PluginServer, TheMarketsCatalogGetsEveryRow)
{
    auto* markets = new TestCatalog(plugin.GetPluginGlobalInfo(), 2, "MARKETS");
    plugin.AddCatalog(markets);
    _CATALOG_FILTER* noFilter = nullptr;
    EXPECT_TRUE(plugin.QueryCatalog(markets->GetCatalogReqInfo(), true, noFilter, 1));
    EXPECT_EQ(markets->filled, 1);
    EXPECT_EQ(markets->lastCount, std::atoi(Env("VELCORE_EXPECT_MARKETS").c_str()));
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

TEST_F(PluginServer, AnInsertedFirmGivesItsNewId)
{
    auto* firms = new TestCatalog(plugin.GetPluginGlobalInfo(), 4, "MIVO.ORGANIZATIONS");
    plugin.AddCatalog(firms);
    CRequestInfo request(4, "MIVO", "InsertIntoTable", "MIVO.ORGANIZATIONS", firms);
    plugin.RegisterAlert(&request);

    CAlert code;
    code << "ORG_CODE" << 5;
    CAlert name;
    name << "ORG_NAME"
         << "O'Brien";
    CAlert row;
    row << code << name;
    CAlert table;
    table << "TABLENAME"
          << "MIVO.ORGANIZATIONS";
    CAlert newRow;
    newRow << "NEWROW" << row;
    CAlert body;
    body << table << newRow;
    CAlert alert;
    alert << std::string("MIVO") << "InsertIntoTable" << request.GetRequestID() << body;

    void* reply = nullptr;
    std::int32_t size = 0;
    ASSERT_EQ(MA_SendRecv(alert.get_data(), static_cast<std::int32_t>(alert.get_size()), &reply, &size, 60000), 1);
    int result = -1;
    EXPECT_TRUE(plugin.ParseAlert(static_cast<char*>(reply), size, &result));
    MA_FreeRdata(reply);
    EXPECT_GT(result, 0);
    EXPECT_EQ(firms->modifiedRows, std::vector<int>{result});
    EXPECT_EQ(plugin.PendingCount(), 0u);
    std::printf("new firm id %d\n", result);
}
} // namespace
