// The group statements as SQL Server and PostgreSQL get them, and the rule
// by which two trade roles conflict on a security class.
#include "TMIVODB.h"
#include "TradeRoleStatements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks the exact text, blanks included, that MakeRequest leaves in request. SQL Server takes the
// limit as TOP (n) right after SELECT, PostgreSQL as LIMIT n at the very end, and a limit of -1
// leaves the clause out on both.
TEST(TradeRoleStatements, GroupListsCarryTheirLimitInTheDialectsForm)
{
    const struct
    {
        // One number serves both statements: it is the ROLE_ID for the group list and the GROUP_ID
        // for the user list. The row with -7 shows that a negative id is written out as it is.
        int id;
        bool postgres;
        int limit;
        const char* groups;
        // This text ends in a blank of its own, so the PostgreSQL limit follows after two blanks:
        // "GROUP_ID = 5  LIMIT 1".
        const char* users;
    } cases[] = {
        {5, false, 1, "SELECT TOP (1) GROUP_ID FROM dbo.USER_TRADEROLEGROUPS WITH(NOLOCK) WHERE ROLE_ID = 5",
         "SELECT TOP (1) USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE (BEHAVIOR = 0 OR BEHAVIOR IS NULL) AND DISABLED = "
         "'n' AND GROUP_ID = 5 "},
        {5, true, 1, "SELECT GROUP_ID FROM dbo.USER_TRADEROLEGROUPS WITH(NOLOCK) WHERE ROLE_ID = 5 LIMIT 1",
         "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE (BEHAVIOR = 0 OR BEHAVIOR IS NULL) AND DISABLED = 'n' AND "
         "GROUP_ID = 5  LIMIT 1"},
        {-7, false, -1, "SELECT GROUP_ID FROM dbo.USER_TRADEROLEGROUPS WITH(NOLOCK) WHERE ROLE_ID = -7",
         "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE (BEHAVIOR = 0 OR BEHAVIOR IS NULL) AND DISABLED = 'n' AND "
         "GROUP_ID = -7 "},
        {12, true, -1, "SELECT GROUP_ID FROM dbo.USER_TRADEROLEGROUPS WITH(NOLOCK) WHERE ROLE_ID = 12",
         "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE (BEHAVIOR = 0 OR BEHAVIOR IS NULL) AND DISABLED = 'n' AND "
         "GROUP_ID = 12 "},
    };
    for (const auto& c : cases)
    {
        CGetRoleGroupIDsWithRole groups;
        groups.MakeRequest(c.id, c.postgres, c.limit);
        EXPECT_EQ(groups.request, c.groups) << c.id << " " << c.postgres << " " << c.limit;
        CGetNUserIDsForGroup users;
        users.MakeRequest(c.id, c.postgres, c.limit);
        EXPECT_EQ(users.request, c.users) << c.id << " " << c.postgres << " " << c.limit;
    }
}

// Builds a role that holds class 3 alone, so two roles made here share a class and can be
// compared. A tag is written as {id, {value, bit mask or not}}.
TMIVODB::RoleInfo Role(int id, const std::string& letters, const std::string& firm,
                       const TMIVODB::ClassInfo::Tags& tags = {})
{
    TMIVODB::RoleInfo role;
    role.roleId = id;
    TMIVODB::ClassInfo info;
    info.letters = letters;
    info.firm = firm;
    info.tags = tags;
    role.classes[3] = info;
    return role;
}

// The conflicts of a pair on class 3 as "kind/tag" texts.
std::vector<std::string> Kinds(const Mivo::RoleConflicts& pair)
{
    // The class id is not part of the text, so the result is clear only for pairs that meet on a
    // single class.
    std::vector<std::string> kinds;
    for (const auto& ofClass : pair.GetConflictClasses())
        for (const auto& param : ofClass.GetConflictParams())
            kinds.push_back(std::to_string(static_cast<int>(param.ConflictID())) + "/" + std::to_string(param.TagID()));
    return kinds;
}

// Kind 2 stands for different firms, 3 for the letter C on one side only, 4 for S on one side only
// and 6 for a tag. The order of the letters does not count: "CS" equals "SC".
TEST(TradeRoleConflicts, RolesConflictOnFirmsUpperLettersAndPlainTags)
{
    const struct
    {
        TMIVODB::RoleInfo a;
        TMIVODB::RoleInfo b;
        // The order matters, as the vectors are compared whole: the firm comes before the letters.
        // "V" against "SV" with one firm empty gives just "4/0".
        std::vector<std::string> kinds;
    } cases[] = {
        {Role(5, "CS", "F1"), Role(9, "SC", "F1"), {}},
        // Lower-case letters and other letters are never compared.
        {Role(5, "Cc", ""), Role(9, "Cx", ""), {}},
        {Role(5, "C", ""), Role(9, "c", ""), {"3/0"}},
        {Role(5, "C", "F1"), Role(9, "", "F2"), {"2/0", "3/0"}},
        // An empty firm code conflicts with none.
        {Role(5, "V", ""), Role(9, "SV", "F2"), {"4/0"}},
        // A bit-mask tag never conflicts; a plain one does when it differs.
        {Role(5, "", "", {{1, {10, false}}, {4, {1, false}}}),
         Role(9, "", "", {{1, {11, false}}, {4, {2, true}}}),
         {"6/1"}},
        {Role(5, "", "", {{1, {10, false}}}), Role(9, "", "", {{1, {10, false}}, {2, {3, false}}}), {}},
    };
    for (const auto& c : cases)
    {
        Mivo::RoleConflicts pair(c.a.roleId, c.b.roleId);
        TMIVODB::GetConflictClasses(c.a, c.b, pair);
        EXPECT_EQ(Kinds(pair), c.kinds) << c.a.classes.at(3).letters << " / " << c.b.classes.at(3).letters;
        // IsEmpty has to agree with the list, so a pair without conflicts must not keep an empty
        // class entry that counts as one.
        EXPECT_EQ(pair.IsEmpty(), c.kinds.empty());
    }

    // A class only one role holds never conflicts.
    TMIVODB::RoleInfo other = Role(9, "", "F2");
    // Copied before the erase, so that class 4 still gets the firm F2. On a shared class these two
    // roles would give "2/0" and "3/0", as in the table above.
    other.classes[4] = other.classes[3];
    other.classes.erase(3);
    Mivo::RoleConflicts pair(5, 9);
    TMIVODB::GetConflictClasses(Role(5, "C", "F1"), other, pair);
    EXPECT_TRUE(pair.IsEmpty());
}

TEST(TradeRoleConflicts, NewTagsAreComparedWithTheStoredPlainTagsOfOtherRoles)
{
    TMIVODB::RoleSnapshot snapshot;
    snapshot.insert(Role(5, "", "", {{1, {10, false}}}));
    snapshot.insert(Role(9, "", "", {{1, {11, false}}, {2, {0, true}}}));
    snapshot.insert(Role(12, "", "", {{1, {99, false}}}));
    std::vector<TMIVODB::UserSTParams> rows(3);
    // Tag 1 gets the new value 11. Role 5 stores 10 and role 12 stores 99, so both conflict with
    // it.
    rows[0].SECURITY_CLASS_ID = 3;
    rows[0].TAG_ID = 1;
    rows[0].VALUE = 11;
    rows[1].SECURITY_CLASS_ID = 3;
    // Neither role 5 nor role 12 stores tag 2, so this row adds no conflict.
    rows[1].TAG_ID = 2;
    rows[1].VALUE = 7;
    // A class that no other role holds.
    rows[2].SECURITY_CLASS_ID = 8;
    rows[2].TAG_ID = 1;
    rows[2].VALUE = 1;
    Mivo::ConflictRolesInfo conflicts;
    TMIVODB::FindConflictInfoForRoleByTags(9, rows, snapshot, conflicts);
    std::vector<int> others;
    for (const auto& pair : conflicts.GetConflictRolesColl(9))
    {
        // Given one role of the pair, GetConflictRoleID returns the other one.
        others.push_back(pair->GetConflictRoleID(9));
        EXPECT_EQ(Kinds(*pair), std::vector<std::string>{"6/1"});
    }
    // Descending pairs; the role's own stored tags play no part.
    EXPECT_EQ(others, (std::vector<int>{12, 5}));
}
} // namespace
