// The own-rights request against the real server: run by a script that
// starts hestor and passes its facts in the environment (as for the
// PluginServer tests); elsewhere skipped. VELCORE_SERVER_ROLE tells what
// the script granted the administrator who logs on: "none" (no role rows)
// or "1=1,101=3" (a role with these permissions).
#include "velcore/rights/MyRolePerms.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using server_test::Env;

class RightsServer : public server_test::ConnectedTest
{
protected:
    RightsServer() : ConnectedTest("VELCORE_SERVER_ROLE") {}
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
