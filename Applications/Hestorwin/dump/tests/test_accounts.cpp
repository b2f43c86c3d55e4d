// User and group names from the account files.
#include "Accounts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace hestordump;
using dumptest::TempDir;

TEST(DumpAccounts, NamesFromAFileOfThePasswdFormat)
{
    TempDir dir;
    std::string file = dir / "passwd";
    dumptest::write_file(file, "root:x:0:0:root:/root:/bin/bash\n"
                               "first:x:1000:1000::/home/a:/bin/sh\n"
                               "second:x:1000:1000::/home/b:/bin/sh\n"
                               "nopass::1001:1001::/:/bin/sh\n"
                               "averyveryverylongaccountnamethatgoesonandon:x:1002:1:::\n"
                               "minus:x:-5:1:::\n");
    struct Case
    {
        long id;
        size_t size;
        const char* expected; // nullptr: not found
    };
    const Case cases[] = {
        {0, 32, "root"},
        {1000, 32, "first"},  // the first matching line wins
        {1001, 32, "nopass"}, // an empty second field is still a line
        {1002, 32, "averyveryverylongaccountnamethat"},
        {1002, 6, "avery"}, // cut to size - 1
        {-5, 32, "minus"},
        {4242, 32, nullptr},
    };
    for (const auto& c : cases)
    {
        char buf[64];
        std::strcpy(buf, "untouched");
        bool found = local_getname(file.c_str(), c.id, buf, c.size);
        if (!c.expected)
        {
            EXPECT_FALSE(found) << c.id;
            EXPECT_STREQ(buf, "untouched");
            continue;
        }
        ASSERT_TRUE(found) << c.id;
        EXPECT_STREQ(buf, std::string(c.expected).substr(0, c.size - 1).c_str()) << c.id;
    }
    char buf[8];
    EXPECT_FALSE(local_getname((dir / "missing").c_str(), 0, buf, sizeof buf));
}

TEST(DumpAccounts, SystemFiles)
{
    char buf[32];
    ASSERT_TRUE(local_getuser(0, buf, sizeof buf));
    EXPECT_STREQ(buf, "root");
    ASSERT_TRUE(local_getgroup(0, buf, sizeof buf));
    EXPECT_STREQ(buf, "root");
}
