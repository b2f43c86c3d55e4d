// The own-rights request against the real server: run by a script that
// starts hestor and passes its facts in the environment (as for the
// PluginServer tests); elsewhere skipped. VELCORE_SERVER_ROLE tells what
// the script granted the administrator who logs on: "none" (no role rows)
// or "1=1,101=3" (a role with these permissions).
#include "velcore/MyRolePerms.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using server_test::Env;

class RightsServer : public testing::Test
{
protected:
    void SetUp() override
    {
        if (Env("VELCORE_SERVER_PORT").empty() || Env("VELCORE_SERVER_ROLE").empty())
            GTEST_SKIP() << "runs under the server script";
        ASSERT_TRUE(server_test::ConnectToServer());
    }
    void TearDown() override { MA_Destroy(); }
};

TEST_F(RightsServer, TheAdministratorsRightsComeFromTheServer)
{
    MyRolePerms& perms = MyRolePerms::Instance();
    perms.RequestServer();
    EXPECT_TRUE(perms.IsInitialized());
    EXPECT_TRUE(perms.IsTarvel());
    EXPECT_TRUE(perms.CanRunMA());
    EXPECT_FALSE(perms.IsSubbroker());
    EXPECT_TRUE(perms.CanRead(101));
    EXPECT_FALSE(perms.CanRead(150));
    if (Env("VELCORE_SERVER_ROLE") == "1=1,101=3")
        EXPECT_TRUE(perms.CanEdit(101, false));
    else
        EXPECT_FALSE(perms.CanEdit(101, false));
}

} // namespace
