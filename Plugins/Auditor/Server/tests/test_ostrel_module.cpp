// The audit module in this process, loaded from its file as the server
// loads it, on a private database: binding to a port, the version check of
// the database and the answers of a port that is not usable.
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

using namespace vanmoortest;

namespace
{
ModuleLoader& Ostrel()
{
    static ModuleLoader loader(OSTREL_MODULE);
    return loader;
}

Reply Send(int port, const std::string& function, const std::string& payload)
{
    Reply reply;
    reply.data = alerttext::Parse(payload);
    reply.data.set_begin();
    reply.result = Ostrel().Execute2(function, reply.data, 5, port, "127.0.0.1", reply.changes);
    return reply;
}

class OstrelModule : public ::testing::Test
{
protected:
    OstrelModule() : database(folder, "ostrel"), log(folder, 100) {}

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
};

TEST_F(OstrelModule, BindsToAPortOfASupportedDatabase)
{
    std::string key = "previous text";
    int flag = 7;
    EXPECT_EQ(Ostrel().ModuleInit(key, &flag), 1);
    EXPECT_EQ(key, "MIVO_AUDIT");
    EXPECT_EQ(flag, 0);

    const int port = 7101;
    ASSERT_EQ(Ostrel().InitDB(database.WriteInstance("instance.ini"), "hestor.ini", port), 1) << log.Read();
    Reply reply = Send(port, "CheckBase", "\"ignored\"");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(reply.Text(), "1: int 1\n2: text \"\"\n3: int 1\n4: text \"\"\n");
    reply.changes.push_back(ChangeNotification("MIVO", ChangeNotification::_UPDATE, "T", 1, nullptr));
    EXPECT_EQ(Ostrel().Execute2("CheckBase", reply.data, 5, port, "127.0.0.1", reply.changes), 1);
    EXPECT_TRUE(reply.changes.empty()) << "the module never reports a change";
    EXPECT_EQ(Ostrel().Reset(5, port, "127.0.0.1"), 1);

    // A port that was never bound: nothing answered, nothing changed.
    reply = Send(port + 1, "CheckBase", "\"kept\" 12");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.Text(), "1: text \"kept\"\n2: int 12\n");
    EXPECT_EQ(Ostrel().Reset(5, port + 1, "127.0.0.1"), 0);
    EXPECT_EQ(Ostrel().ModuleUnInit(), 1);
}

TEST_F(OstrelModule, RefusesADatabaseOlderThanSix)
{
    database.Exec(
        "INSERT INTO dbo.DBUPDATES (SCRIPT_NUM, UPDATE_DATE, MajVersion, MinVersion) VALUES (196, now(), 5, 99)");
    const int port = 7102;
    EXPECT_EQ(Ostrel().InitDB(database.WriteInstance("instance.ini"), "hestor.ini", port), 0);
    EXPECT_NE(log.Read().find("Detected the attempt to connect plugin[libostrel.so] to the database with unsupported "
                              "version [5.99]. The plugin supports the database version from the [6.0]"),
              std::string::npos)
        << log.Read();
    // The port stays registered and answers nothing.
    const Reply reply = Send(port, "CheckBase", "\"kept\"");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.Text(), "1: text \"kept\"\n");

    // An empty script table cannot be checked.
    database.Exec("DELETE FROM dbo.DBUPDATES");
    EXPECT_EQ(Ostrel().InitDB(database.WriteInstance("instance.ini"), "hestor.ini", port), 0);
    EXPECT_NE(log.Read().find("database version is not supported by the plugin[libostrel.so]"), std::string::npos);
}
} // namespace
