// The merge of trade roles' rights on one security class: letters, the
// lower-case "c" that every role must have, firm codes and tags.
#include "TMIVODB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using ClassInfo = TMIVODB::ClassInfo;

// The tags come by value and are moved into the record, so a const mask from the caller is copied
// first and can serve several roles.
ClassInfo Role(int owner, int type, const std::string& letters, const std::string& firm = "", ClassInfo::Tags tags = {})
{
    ClassInfo info;
    info.ownerId = owner;
    info.classType = type;
    info.letters = letters;
    info.firm = firm;
    info.tags = std::move(tags);
    return info;
}

struct MergeCase
{
    const char* name;
    std::vector<ClassInfo> roles;
    // Expected: error bits (0: merged), failing role, letters, firm, tags.
    unsigned long errors;
    // The ownerId of the role at which the merge is expected to stop, or -1 when all roles merge.
    // With V held by role 3 alone, roles 1 and 2 still agree and 3 is expected.
    int failingRole;
    std::string letters;
    std::string firm;
    ClassInfo::Tags tags;
};

TEST(VanmoorPermsMerge, ClassesMergeOrConflict)
{
    // Tag 10 is flagged true in both masks and its values are expected to combine bitwise: 1 | 4 =
    // 5. Tag 20 is flagged false and has to agree: 3 beside 3 passes, 3 beside the 4 of plain4 is
    // expected to set error bit 4.
    const ClassInfo::Tags mask1 = {{10, {1, true}}, {20, {3, false}}};
    const ClassInfo::Tags mask4 = {{10, {4, true}}, {20, {3, false}}};
    const ClassInfo::Tags plain4 = {{20, {4, false}}};
    const MergeCase cases[] = {
        {"c only when every role has it", {Role(1, 1, "Cc"), Role(2, 1, "C")}, 0, -1, "C", "", {}},
        {"c as any letter on type 11", {Role(1, 11, "Cc"), Role(2, 11, "C")}, 0, -1, "Cc", "", {}},
        {"a NULL type keeps the rule", {Role(1, -1, "cX"), Role(2, -1, "c")}, 0, -1, "Xc", "", {}},
        {"one role: sorted, once", {Role(1, 1, "zCaCc")}, 0, -1, "Cacz", "", {}},
        {"S in one role only", {Role(1, 1, "CS"), Role(2, 1, "C")}, 1ul << 1, 2, "", "", {}},
        {"V in the later role only", {Role(1, 1, "C"), Role(2, 1, "C"), Role(3, 1, "CV")}, 1ul << 2, 3, "", "", {}},
        {"firm taken from the role that has one", {Role(1, 1, "", ""), Role(2, 1, "", "F1")}, 0, -1, "", "F1", {}},
        {"two firms", {Role(1, 1, "", "F1"), Role(2, 1, "", "F2")}, 1ul << 3, 2, "", "", {}},
        {"mask tags or, plain tags agree",
         {Role(1, 1, "", "", mask1), Role(2, 1, "", "", mask4)},
         0,
         -1,
         "",
         "",
         {{10, {5, false}}, {20, {3, false}}}},
        {"plain tags differ", {Role(1, 1, "", "", mask1), Role(2, 1, "", "", plain4)}, 1ul << 4, 2, "", "", {}},
    };
    for (const MergeCase& c : cases)
    {
        ClassInfo merged;
        TMIVODB::MergeError error;
        // The test never sets roleId, yet merged cases compare it with -1, so that value must come
        // from MergeError or from the merge.
        error.classId = 7;
        TMIVODB::MergeSecCPerms(c.roles, merged, error);
        EXPECT_EQ(error.errors.to_ulong(), c.errors) << c.name;
        EXPECT_EQ(error.roleId, c.failingRole) << c.name;
        // After a conflict the merged record is not examined; the empty letters, firm and tags of
        // those cases are fillers.
        if (c.errors != 0)
            continue;
        EXPECT_EQ(merged.letters, c.letters) << c.name;
        EXPECT_EQ(merged.firm, c.firm) << c.name;
        EXPECT_EQ(merged.tags, c.tags) << c.name;
    }
}
} // namespace
