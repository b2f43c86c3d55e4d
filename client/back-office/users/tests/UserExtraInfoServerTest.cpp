// One user's extra information against the real server:
// winless_server_test.sh seeds a row of dbo.USER_EXTRA_INFO for user 5001
// (none for the administrator) and runs this with WINLESS_SERVER_PHASE=full;
// elsewhere it is skipped.
#include "tests/PanelServerSupport.h"

#include "velcore/records/UserRecords.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace korrin_test;

namespace
{
class UserExtraInfoServer : public PanelServerTest
{
protected:
    void SetUp() override { StartOnServer("WINLESS_SERVER_PHASE", "winless_server_test.sh"); }
};

TEST_F(UserExtraInfoServer, ASeededRowIsReadAndAUserWithoutOneGetsTheEmptyRecord)
{
    if (Stopped() || phase != "full")
        GTEST_SKIP() << "the full administrator's phase";
    const int listed = plugin.CountOfType(16);
    CInfoUserExtra record;
    record.m_email = "untouched";
    EXPECT_FALSE(plugin.GetUserExtraInfo(-1, &record));
    EXPECT_EQ(record.m_email, "untouched");

    const int admin = std::atoi(server_test::Env("WINLESS_ADMIN_ID").c_str());
    ASSERT_GT(admin, 0);
    ASSERT_TRUE(plugin.GetUserExtraInfo(admin, &record)) << "a user without a row";
    EXPECT_EQ(record.m_userId, -1);
    EXPECT_EQ(record.m_phone + "|" + record.m_sms + "|" + record.m_email, "||");

    ASSERT_TRUE(plugin.GetUserExtraInfo(5001, &record));
    EXPECT_EQ(record.m_userId, 5001);
    EXPECT_EQ(record.m_phone, "+7 495 000-00-01");
    EXPECT_EQ(record.m_sms, "+7 916 000-00-02");
    EXPECT_EQ(record.m_email, "petrov@example.org");
    EXPECT_EQ(plugin.CountOfType(16), listed) << "the one-call catalog leaves the list";
}
} // namespace
