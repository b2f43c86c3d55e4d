// The role rights map: the edge cases of its six operations as one table of
// cases, each starting from the same two stored roles.
#include "rights/RoleRightsMap.h"

#include "velcore/records/RoleRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Role 1 holds rights 10 and 11; role 2 holds right 20.
RoleRightsMap TwoRoles()
{
    RoleRightsMap map;
    map.Put(UserPerm(1, 10, 3));
    map.Put(UserPerm(1, 11, 1));
    map.Put(UserPerm(2, 20, 2));
    return map;
}

// The stored rights as "role.perm=value" in map order.
std::vector<std::string> Contents(const RoleRightsMap& map)
{
    std::vector<std::string> out;
    for (const auto& [role, rights] : map.GetRoles())
        for (const auto& [perm, right] : rights)
        {
            EXPECT_EQ(right.GetRoleId(), role);
            EXPECT_EQ(right.GetPermId(), perm);
            out.push_back(std::to_string(role) + "." + std::to_string(perm) + "=" + std::to_string(right.GetValue()));
        }
    return out;
}

CInfoUsersRole Role(int id)
{
    CInfoUsersRole role;
    role.m_roleId = id;
    return role;
}

struct Case
{
    const char* name;
    std::function<void(RoleRightsMap&)> change;
    std::vector<std::string> expected;
};
} // namespace

TEST(RefCatRoleRights, OperationsKeepTheTwoLevels)
{
    const Case cases[] = {
        {"Put on a new role creates it with that one right",
         [](RoleRightsMap& m) { m.Put(UserPerm(5, 7, 9)); },
         {"1.10=3", "1.11=1", "2.20=2", "5.7=9"}},
        {"Put on a stored right replaces it",
         [](RoleRightsMap& m) { m.Put(UserPerm(1, 10, 8)); },
         {"1.10=8", "1.11=1", "2.20=2"}},
        {"Erase of one of two rights keeps the role", [](RoleRightsMap& m) { m.Erase(1, 10); }, {"1.11=1", "2.20=2"}},
        {"Erase of the last right removes the role", [](RoleRightsMap& m) { m.Erase(2, 20); }, {"1.10=3", "1.11=1"}},
        {"Erase of an absent right changes nothing",
         [](RoleRightsMap& m)
         {
             m.Erase(1, 99);
             m.Erase(99, 10);
         },
         {"1.10=3", "1.11=1", "2.20=2"}},
        {"EraseRole removes the role with all its rights", [](RoleRightsMap& m) { m.EraseRole(Role(1)); }, {"2.20=2"}},
        {"EraseRole of an absent role changes nothing",
         [](RoleRightsMap& m) { m.EraseRole(Role(3)); },
         {"1.10=3", "1.11=1", "2.20=2"}},
        {"Merge takes the value of a stored right and adds a new one in order",
         [](RoleRightsMap& m) {
             m.Merge({UserPerm(1, 11, 7), UserPerm(3, 30, 1), UserPerm(3, 30, 4)});
         },
         {"1.10=3", "1.11=7", "2.20=2", "3.30=4"}},
        {"Change through Find reaches the stored right",
         [](RoleRightsMap& m)
         {
             ASSERT_NE(m.Find(2, 20), nullptr);
             m.Find(2, 20)->SetValue(6);
         },
         {"1.10=3", "1.11=1", "2.20=6"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RoleRightsMap map = TwoRoles();
        c.change(map);
        EXPECT_EQ(Contents(map), c.expected);
    }
}

TEST(RefCatRoleRights, GetCopiesOrLeavesTheOutputAlone)
{
    RoleRightsMap map = TwoRoles();
    UserPerm out(9, 9, 9);
    EXPECT_TRUE(map.Get(1, 11, out));
    EXPECT_EQ(out, UserPerm(1, 11, 1));
    map.Erase(1, 11);
    map.Erase(1, 10);
    // Role 1 is gone with its last right: none of its rights is found.
    UserPerm untouched(4, 4, 4);
    EXPECT_FALSE(map.Get(1, 10, untouched));
    EXPECT_FALSE(map.Get(1, 11, untouched));
    EXPECT_EQ(untouched, UserPerm(4, 4, 4));
    EXPECT_EQ(map.Find(1, 10), nullptr);
    EXPECT_EQ(map.GetRoles().count(1), 0u);
}
