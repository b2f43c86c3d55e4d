// The Windows version names by version numbers.
#include "WinVersion.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using hestor::win::FindWinVersion;

TEST(WinVersions, EveryKnownVersionHasItsName)
{
    struct Case
    {
        std::uint16_t major, minor, servicePack;
        const char* name;
        const char* pack;
    } cases[] = {
        {5, 1, 0, "Windows XP", ""},
        {5, 1, 1, "Windows XP", "Service Pack 1"},
        {5, 1, 2, "Windows XP", "Service Pack 2"},
        {5, 1, 3, "Windows XP", "Service Pack 3"},
        {6, 0, 0, "Windows Vista", ""},
        {6, 0, 1, "Windows Vista", "Service Pack 1"},
        {6, 0, 2, "Windows Vista", "Service Pack 2"},
        {6, 1, 0, "Windows 7", ""},
        {6, 1, 1, "Windows 7", "Service Pack 1"},
        {6, 2, 0, "Windows 8", ""},
        {6, 3, 0, "Windows 8.1", ""},
        {10, 0, 0, "Windows 10", ""},
    };
    std::size_t count = 0;
    const hestor::win::WinVersionEntry* table = hestor::win::WinVersionTable(count);
    ASSERT_EQ(count, std::size(cases));
    for (std::size_t i = 0; i < count; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name + std::string(" ") + c.pack);
        // Filled before main, in this order.
        EXPECT_EQ(table[i].valid, 1);
        EXPECT_EQ(table[i].major, c.major);
        EXPECT_EQ(table[i].minor, c.minor);
        EXPECT_EQ(table[i].servicePack, c.servicePack);
        const auto* entry = FindWinVersion(c.major, c.minor, c.servicePack);
        ASSERT_EQ(entry, &table[i]);
        EXPECT_STREQ(entry->versionName, c.name);
        EXPECT_STREQ(entry->servicePackText, c.pack);
    }
}

TEST(WinVersions, UnknownVersionsHaveNoName)
{
    EXPECT_EQ(FindWinVersion(6, 1, 2), nullptr);
    EXPECT_EQ(FindWinVersion(10, 0, 1), nullptr);
    EXPECT_EQ(FindWinVersion(5, 0, 0), nullptr);
    EXPECT_EQ(FindWinVersion(0, 0, 0), nullptr);
}

} // namespace
