// What the start of a port makes of its settings: the administrators and
// users of the old [Users] section, the sub-broker file, personal database
// logins, and requests of many threads at once.
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vanmoortest;

namespace
{
class VanmoorStart : public ::testing::Test
{
protected:
    // The tests share one module, so it is uninitialized before and after each of them; a port
    // left from another test would otherwise still be there.
    VanmoorStart() : database(folder), log(folder) { Module().ModuleUnInit(); }
    ~VanmoorStart() override { Module().ModuleUnInit(); }

    // Starts port 7001, the one the calls below use, with the extra settings in the instance file.
    // Returns 1 for a started instance and 0 for one that was refused.
    int Start(const std::string& extra)
    {
        const std::string instance = database.WriteInstance("instance.ini", extra);
        return Module().InitDB(instance, folder.Write("hestor.ini", "[General]\n"), 7001);
    }
    // The mode is pasted into the statement as it is, so the caller doubles an apostrophe: a''b is
    // stored as a'b.
    void AddUser(int id, const std::string& mode)
    {
        database.Exec("INSERT INTO dbo.USERS (USER_ID, MODE, DISABLED) VALUES (" + std::to_string(id) + ", '" + mode +
                      "', 'n')");
    }
    // The users of a role in ascending order, such as "1,2,3". string_agg gives NULL when there
    // are no rows, which coalesce turns into an empty text.
    std::string Roles(int role)
    {
        return database.Query("SELECT coalesce(string_agg(USER_ID::text, ',' ORDER BY USER_ID), '') FROM "
                              "dbo.USER_ROLES WHERE ROLE_ID = " +
                              std::to_string(role));
    }
    // The reply begins with a text, which has to be read past before the nested pairs. An
    // administrator is known by the presence of the Admin key, whatever its value.
    bool IsAdmin(int user)
    {
        Fields fields(Call(7001, user, "GetOptions", "\"MivoOptions\"").data);
        fields.Text();
        return Pairs(fields.Nested()).count("Admin") == 1;
    }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
};

TEST_F(VanmoorStart, UsersSectionMovesIntoTheDatabaseOnce)
{
    AddUser(1, "a''b");
    AddUser(2, "");
    AddUser(3, "");
    // The blank entry between 1 and 2 is skipped. Both administrators get the letter q added to
    // their mode; user 3 gets only the role that all three share.
    ASSERT_EQ(Start("[Users]\nAdmin= 1, ,2\nUsual=3\n[Other]\nKey=Value\n"), 1);
    // MODE comes from the database and goes back bound, apostrophe and all.
    EXPECT_EQ(database.Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 1"), "a'bq");
    EXPECT_EQ(database.Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 2"), "q");
    EXPECT_EQ(database.Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 3"), "");
    EXPECT_EQ(Roles(1000), "1,2,3");
    const std::string settings = folder.Read("instance.ini");
    EXPECT_EQ(settings.find("[Users]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[Other]"), std::string::npos) << settings;
    EXPECT_TRUE(IsAdmin(1));
    EXPECT_TRUE(IsAdmin(2));
    EXPECT_FALSE(IsAdmin(3));
}

// User 1 already has the letter q, and this is enough for the whole section to be ignored: user 2
// gains neither the letter nor the role, and the section stays in the file.
TEST_F(VanmoorStart, UsersSectionStaysWhenTheDatabaseKnowsItsAdministrators)
{
    AddUser(1, "q");
    AddUser(2, "");
    ASSERT_EQ(Start("[Users]\nAdmin=2\n"), 1);
    EXPECT_EQ(database.Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 2"), "");
    EXPECT_EQ(Roles(1000), "");
    EXPECT_NE(folder.Read("instance.ini").find("[Users]"), std::string::npos);
    EXPECT_TRUE(IsAdmin(1));
    EXPECT_FALSE(IsAdmin(2));
}

TEST_F(VanmoorStart, SubBrokerRoleIsRebuiltFromTheFile)
{
    database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE) VALUES (1, 10)");
    // User 77 is in the role that is rebuilt and has to disappear; user 78 is in another role and
    // has to stay.
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (1001, 77), (1000, 78)");
    for (int id : {3, 4, 5})
        AddUser(id, "");
    // User 5 is listed in a section whose name is not of the SubBroker_ form and must not get the
    // role. Organization 99 doesn't exist, which costs a warning but not the start.
    folder.Write("brokers.ini", "[SubBroker_1]\nBrokerUsers=3, 4\nOrgCodes=10, 99\nClientCodes= A1 ,,B2\n"
                                "[NotABroker]\nBrokerUsers=5\n");
    ASSERT_EQ(Start("[SubBrokers]\nSubBrokerFile=" + folder.File("brokers.ini") + "\n"), 1);
    EXPECT_EQ(Roles(1001), "3,4");
    EXPECT_EQ(Roles(1000), "78");
    EXPECT_NE(log.Read().find("WARNING: organization [99] for the sub-broker is not listed."), std::string::npos);
    Fields fields(Call(7001, 4, "GetOptions", "\"MivoOptions\"").data);
    fields.Text();
    EXPECT_EQ(Pairs(fields.Nested()).find("SubBroker")->second, "SubBroker_1");
}

TEST_F(VanmoorStart, WithoutASubBrokerFileTheRoleIsEmptied)
{
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (1001, 77)");
    ASSERT_EQ(Start("[SubBrokers]\nSubBrokerFile=" + folder.File("missing.ini") + "\n"), 1);
    EXPECT_EQ(Roles(1001), "");
}

TEST_F(VanmoorStart, TooManySubBrokersStopTheInstanceNotTheProcess)
{
    std::string file;
    // One section more than the 1024 allowed.
    for (int i = 1; i <= 1025; ++i)
        file += "[SubBroker_" + std::to_string(i) + "]\nBrokerUsers=" + std::to_string(i) + "\n";
    folder.Write("brokers.ini", file);
    EXPECT_EQ(Start("[SubBrokers]\nSubBrokerFile=" + folder.File("brokers.ini") + "\n"), 0);
    EXPECT_NE(log.Read().find("Too many subbroker sections (max count=1024)"), std::string::npos);
    // The refused port answers 0, and the call itself shows that the module still serves requests.
    EXPECT_EQ(Call(7001, 1, "CheckBase", "").result, 0);
}

TEST_F(VanmoorStart, PersonalLoginsChooseTheDatabaseLogin)
{
    AddUser(5, "");
    AddUser(6, "");
    AddUser(7, "");
    ASSERT_EQ(Start("UsePersonalLogin=1\n[DataBaseLogin_1]\nUser=nosuchlogin\nUsers= 5, ,7\n"), 1);
    const std::string version = ProjectVersion3();
    // The second number of the Init reply is the status: 1 when the user's database login works, 3
    // when it doesn't. The instance itself starts either way.
    auto status = [&](int user)
    {
        Fields fields(
            Call(7001, user, "Init", "\"" + version + "\" 1033 [[\"client\" \"" + version + "\" \"\"]]").data);
        EXPECT_EQ(fields.Int(), 1);
        return fields.Int();
    };
    // Users 5 and 7 connect as their own login (which the database does not
    // know), everybody else as the instance's login.
    EXPECT_EQ(status(5), 3);
    EXPECT_EQ(status(6), 1);
    EXPECT_EQ(status(7), 3);
    const std::string text = log.Read();
    EXPECT_NE(text.find("user=nosuchlogin"), std::string::npos) << text;
    EXPECT_NE(text.find("ERROR: user[5] is not connected to database."), std::string::npos) << text;
    EXPECT_NE(text.find("ERROR: user[7] is not connected to database."), std::string::npos) << text;
    EXPECT_EQ(text.find("ERROR: user[6] is not connected"), std::string::npos) << text;
}
TEST_F(VanmoorStart, RequestThreadsOfOnePortRunAtOnce)
{
    AddUser(1, "q");
    ASSERT_EQ(Start("[MivoOptions]\nPageSize=5\n"), 1);
    TempFolder otherFolder;
    ModuleDatabase other(otherFolder);
    const std::string otherInstance = other.WriteInstance("other.ini");
    const std::string server = folder.File("hestor.ini");

    // The threads only count their mismatches here; the total is checked once, after all have
    // ended.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // A later port starts while the first one serves.
    threads.emplace_back(
        [&]
        {
            if (Module().InitDB(otherInstance, server, 7002) != 1)
                ++wrong;
        });
    for (int t = 0; t < 8; ++t)
    {
        // The loop variable is captured by value because it changes while the thread runs. Each
        // thread has a user of its own, 100 to 107, so no thread changes the language another one
        // expects.
        threads.emplace_back(
            [&wrong, t]
            {
                const int user = 100 + t;
                for (int i = 0; i < 12; ++i)
                {
                    // Every four rounds form a cycle: Init with 1033 makes the answers English at
                    // i = 0, they stay so for 1 and 2, and Reset at i = 3 takes the language away
                    // until the next Init at i = 4.
                    const bool english = i % 4 != 3;
                    if (i % 4 == 0)
                        Call(7001, user, "Init", "\"0\" 1033 []");
                    if (i % 4 == 3)
                        Module().Reset(user, 7001, "127.0.0.1");
                    Fields nope(Call(7001, user, "Nope", "").data);
                    nope.Text();
                    nope.Text();
                    nope.Int();
                    // Counts a mismatch in both directions: an English text after Reset is as
                    // wrong as another text after Init.
                    if ((nope.Text() == "Unknown type of request") != english)
                        ++wrong;
                    if (Call(7001, user, "GetOptions", "\"MivoOptions\"").result != 1)
                        ++wrong;
                }
            });
    }
    // All threads must be joined before the count is read, and before the locals they refer to are
    // destroyed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(Call(7002, 1, "CheckBase", "").result, 1);
}
} // namespace
