// The own-rights request against the real server: run by a script that
// starts hestor and passes its facts in the environment (as for the
// PluginServer tests); elsewhere skipped. VELCORE_SERVER_ROLE tells what
// the script granted the administrator who logs on: "none" (no role rows)
// or "1=1,101=3" (a role with these permissions).
#include "velcore/MyRolePerms.h"

#include "parlink/parlink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

class RightsServer : public testing::Test
{
protected:
    void SetUp() override
    {
        if (Env("VELCORE_SERVER_PORT").empty() || Env("VELCORE_SERVER_ROLE").empty())
            GTEST_SKIP() << "runs under the server script";
        std::ifstream file(Env("VELCORE_SERVER_PASSWORD_FILE"));
        std::string password;
        std::getline(file, password);
        MA_InitStructure2 init;
        std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", Env("VELCORE_SERVER_SETTINGS").c_str());
        init.nLanguage = 1033;
        std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", "127.0.0.1");
        init.nServerPort = static_cast<std::uint16_t>(std::atoi(Env("VELCORE_SERVER_PORT").c_str()));
        std::snprintf(init.szAuthName, sizeof init.szAuthName, "%s", "GVUV_JYUHIO");
        ASSERT_EQ(MA_Init2(&init), 1);
        ASSERT_EQ(MA_Connect(Env("VELCORE_SERVER_LOGIN").c_str(), password.c_str()), 1) << MA_GetError();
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
