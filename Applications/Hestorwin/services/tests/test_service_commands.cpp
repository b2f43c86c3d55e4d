// The dispatch of the service functions that this library answers.
#include "ServiceCommands.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

using platform_test::TempDir;

using namespace hestor::services;

TEST(ServiceCommands, OwnFunctionsRunAndOthersAreLeftToTheServer)
{
    TempDir dir;
    dir.Write("frontend/release/x.dll", "");
    ServiceContext context;
    context.userId = 501;
    context.port = 7101;
    context.settingsPath = dir.Write("hestor.ini", "");
    // This folder is not created here; the statistics call at the end has to do it.
    context.statistics.folder = dir.File("stats/users");

    // The lower-case "get_files_version" shows that function names are matched by exact letter
    // case.
    for (const char* other : {"CHECK_USER_BLOCK_STATUS", "get_files_version", "ANYTHING"})
    {
        CAlert data;
        data << std::string("kept");
        // A value that no call here sets, so a write to the flag would be noticed.
        int flag = -5;
        EXPECT_FALSE(RunServiceFunction(other, context, data, flag)) << other;
        EXPECT_EQ(flag, -5);
        EXPECT_EQ(data.get_fields_count(), 1u);
    }

    CAlert list;
    int flag = -1;
    // The return value says that the function is handled here; the flag carries its outcome. The
    // settings file is empty, so the default release folder is used.
    ASSERT_TRUE(RunServiceFunction("GET_FILES_VERSION", context, list, flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(list.get_fields_count(), 1u);

    CAlert fetch;
    fetch << std::string("x.dll");
    fetch.set_begin();
    // Depends on the list call above with the same user and port. Still true although the file is
    // refused, as the refusal is told by flag 1.
    ASSERT_TRUE(RunServiceFunction("GET_FILE_CONTENT", context, fetch, flag));
    EXPECT_EQ(flag, 1) << "an empty file is not sent";

    CAlert stat;
    stat << std::string(Statistics::m_alertSign) << 1 << 20 << std::string("addr");
    stat.set_begin();
    ASSERT_TRUE(RunServiceFunction("STAT_WRITE_INFO_CONNECT", context, stat, flag));
    EXPECT_EQ(flag, 0) << "written";
    // The file is named after the user id of the context.
    EXPECT_TRUE(std::filesystem::exists(dir.File("stats/users/501.sta")));
}
