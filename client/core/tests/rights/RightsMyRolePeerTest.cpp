// The own-rights request against the connection library's test peer, which
// answers "GetTable" from the rows a test scripts. Built when the test
// program links the peer (parlink_test_server_lib) and the connection
// library.
#if __has_include("TestServer.h") && __has_include("CryptoTestSupport.h") && __has_include("parlink/parlink.h")

#include "velcore/rights/MyRolePerms.h"

#include "Alert.h"
#include "SuitePeerSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// What the peer answers and what it was asked.
struct Script
{
    // Guards the other members, which both the answering callback and the test bodies use.
    std::mutex mutex;
    std::vector<std::string> rows;
    std::string errorText; // not empty: an error reply
    std::vector<std::string> requests;
};

// Plays the server's part: records the request as text, then packs either an error or the scripted
// rows. It holds the script's mutex throughout, so a test must not hold that mutex while it sends
// a request.
std::string Answer(Script& script, const std::string& target, std::int32_t number, CAlert& data)
{
    std::lock_guard<std::mutex> lock(script.mutex);
    CAlert pair;
    data >> pair;
    std::string key;
    std::string value;
    pair >> key >> value;
    // The field count is taken after the key pair was read, so it tells how many further fields
    // came with the request; 0 means the table name was the only one.
    script.requests.push_back(target + "|" + key + "=" + value + "|" + std::to_string(data.get_fields_count()));

    CAlert reply;
    // Target, function name and request number are sent back ahead of the status and the body.
    reply << target << "GetTable" << number;
    if (!script.errorText.empty())
    {
        CAlert error;
        error << "GetTable"
              << "MY_ROLE" << 2 << script.errorText;
        // Status 1 goes with an error alert whose last field is the text; status 0 goes with the
        // table body.
        reply << 1 << error;
    }
    else
    {
        CAlert rows;
        for (const std::string& row : script.rows)
            rows << row;
        CAlert body;
        // The row count precedes the rows and is taken from the script, so the two always agree.
        body << "MY_ROLE" << 0 << static_cast<int>(script.rows.size()) << 0 << rows;
        reply << 0 << body;
    }
    return std::string(reply.get_data(), reply.get_size());
}

class MyRolePeer : public testing::Test
{
protected:
    // One connection serves the whole suite; SetUp resets only the script between tests. The
    // rights object is shared too, so each test loads rows of its own before relying on any right.
    static void SetUpTestSuite()
    {
        s_peer.Start("velcore-rights", {{"GetTable", [](const std::string& target, std::int32_t number, CAlert& data)
                                         { return Answer(s_script, target, number, data); }}});
    }
    static void TearDownTestSuite() { s_peer.Stop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_peer.connected) << MA_GetError();
        std::lock_guard<std::mutex> lock(s_script.mutex);
        s_script.rows.clear();
        s_script.errorText.clear();
        s_script.requests.clear();
    }
    static void Rows(std::vector<std::string> rows)
    {
        std::lock_guard<std::mutex> lock(s_script.mutex);
        s_script.rows = std::move(rows);
    }
    // Runs a request that is expected to fail and returns the exception's text. The fixed string
    // for success lets a test compare against it as well.
    static std::string Refusal(std::vector<std::string> rows)
    {
        // Rows releases the mutex before the request goes out; holding it any longer would block
        // Answer.
        Rows(std::move(rows));
        try
        {
            MyRolePerms::Instance().RequestServer();
        }
        catch (const std::runtime_error& refused)
        {
            return refused.what();
        }
        return "no exception";
    }

    static inline Script s_script;
    static inline peer_test::SuitePeer s_peer;
};

TEST_F(MyRolePeer, AnAdministratorWithTheModuleRightEditsUsers)
{
    // Row "1=1" is the module right that, with Admin, lets the grant on 101 count for editing.
    // Being an administrator does not by itself make 150 readable.
    Rows({"Admin=1", "NoRights=0", "1=1", "101=3"});
    MyRolePerms& perms = MyRolePerms::Instance();
    perms.RequestServer();
    EXPECT_TRUE(perms.IsInitialized());
    EXPECT_TRUE(perms.IsTarvel());
    EXPECT_TRUE(perms.CanRunMA());
    EXPECT_TRUE(perms.CanEdit(101, false));
    EXPECT_FALSE(perms.CanRead(150));
    std::lock_guard<std::mutex> lock(s_script.mutex);
    ASSERT_EQ(s_script.requests.size(), 1u);
    EXPECT_EQ(s_script.requests[0], "MIVO|TABLENAME=MY_ROLE|0");
}

// The administrator's own grants do not reach past the module right.
TEST_F(MyRolePeer, WithoutTheModuleRightAnAdministratorOnlyReadsAndInserts)
{
    // The same grant on 101 but no row for 1: editing and deleting 101 fail, while passing true to
    // CanEdit succeeds. 103 and 218 have no rows and are still allowed.
    Rows({"Admin=1", "101=3"});
    MyRolePerms& perms = MyRolePerms::Instance();
    perms.RequestServer();
    EXPECT_FALSE(perms.CanEdit(101, false));
    EXPECT_FALSE(perms.CanDelete(101));
    EXPECT_TRUE(perms.CanRead(101));
    EXPECT_TRUE(perms.CanEdit(101, true));
    EXPECT_TRUE(perms.CanDelete(103));
    EXPECT_TRUE(perms.CanRead(218));
}

TEST_F(MyRolePeer, RowsAreReadByTheirRules)
{
    // A doubled equals sign reads as one, so "101==3" grants 3. "1=0" comes second and is ignored,
    // and "NoRights=1" is what makes CanRunMA false.
    Rows({"101==3", "1=1", "1=0", "151=1", "NoRights=1", "SubBroker=1", "2=1", "137=3", "120=1"});
    MyRolePerms& perms = MyRolePerms::Instance();
    perms.RequestServer();
    EXPECT_FALSE(perms.IsTarvel());
    EXPECT_FALSE(perms.CanRunMA());
    EXPECT_TRUE(perms.IsSubbroker());
    EXPECT_TRUE(perms.CheckPerm(101, 3));
    // The first of two rows of one id holds.
    EXPECT_TRUE(perms.CheckPerm(1, 1));
    EXPECT_TRUE(perms.CheckPerm(151, 1));
    EXPECT_TRUE(perms.CanRead(120));
    EXPECT_EQ(perms.GetBrlRights(), 3);

    // A new reply replaces the earlier rights as a whole. 151 and 120 are granted as before, but
    // without rows 1 and 2 they no longer count, and 137 falls back to 0.
    Rows({"151=1", "120=1"});
    perms.RequestServer();
    // Viewing news needs the users right; reading a report its module's.
    EXPECT_FALSE(perms.CheckPerm(151, 1));
    EXPECT_FALSE(perms.CanRead(120));
    EXPECT_EQ(perms.GetBrlRights(), 0);
    EXPECT_TRUE(perms.CanRunMA());
}

TEST_F(MyRolePeer, MalformedRowsAreRefused)
{
    const std::string format =
        "Can't parse Alert rows from MY_ROLE request answer. The expected string format is [PERMISSION]=[VALUE].";
    // A second value, a missing value and a missing name all give the format message. A name that
    // is no number, or the number 0, gives the integer message instead.
    EXPECT_EQ(Refusal({"101=3=4"}), format);
    EXPECT_EQ(Refusal({"Admin="}), format);
    EXPECT_EQ(Refusal({"="}), format);
    EXPECT_EQ(Refusal({"abc=1"}), "Can't parse integer value from MY_ROLE request answer row.");
    EXPECT_EQ(Refusal({"0=1"}), "Can't parse integer value from MY_ROLE request answer row.");
}

TEST_F(MyRolePeer, ARefusedReplyLeavesTheRightsAsTheyWere)
{
    Rows({"101=3", "NoRights=1"});
    MyRolePerms::Instance().RequestServer();
    const MyRolePerms& perms = MyRolePerms::Instance();
    ASSERT_TRUE(perms.CheckPerm(101, 2));
    ASSERT_FALSE(perms.CanRunMA());
    // The flags and a right come before the row that is refused.
    EXPECT_NE(Refusal({"Admin=1", "SubBroker=1", "120=3", "101=3=4"}), "no exception");
    EXPECT_FALSE(perms.IsTarvel());
    EXPECT_FALSE(perms.IsSubbroker());
    EXPECT_FALSE(perms.CheckPerm(120, 1));
    EXPECT_TRUE(perms.CheckPerm(101, 2));
    EXPECT_FALSE(perms.CanRunMA());
    {
        std::lock_guard<std::mutex> lock(s_script.mutex);
        s_script.errorText = "no role";
    }
    // With an error text set, the rows are not sent at all, so the empty list has no influence.
    // The grant on 101 from the first request still stands.
    EXPECT_EQ(Refusal({}), "no role");
    EXPECT_TRUE(perms.CheckPerm(101, 2));
}

TEST_F(MyRolePeer, AnErrorReplyGivesTheServersText)
{
    {
        // The lock ends with this block, before the request is sent, because Answer takes the same
        // mutex.
        std::lock_guard<std::mutex> lock(s_script.mutex);
        s_script.errorText = "no role";
    }
    EXPECT_EQ(Refusal({}), "no role");
}

} // namespace

#endif
