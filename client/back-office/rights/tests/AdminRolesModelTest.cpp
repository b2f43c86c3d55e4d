// The rights model of the administrative roles: levels granted and revoked
// together, module members removed with their module, availability by the
// module marks, the registered modules of other plug-ins and the notices
// the role dialog hears.
#include "tests/KorrinTestSupport.h"

#include "rights/UserRolesModel.h"

#include "velcore/records/RoleRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// What a dialog would do with the notices: count them, keep the changed right.
class Listener
{
public:
    // Counts notices only; the tests read the new state from the model itself.
    void OnReloaded() { ++reloads; }
    // The right is copied, so the checks after the call do not depend on how long the pointer
    // stays valid. A null pointer is kept as a default right and still counts as a notice.
    void OnChanged(UserPerm* perm) { changes.push_back(perm ? UserPerm(*perm) : UserPerm()); }

    int reloads = 0;
    std::vector<UserPerm> changes;
};

// A model on an offline plug-in with both notices connected to one listener. Most tests set role 4
// through Role4, call the model and then compare its rights and the notices counted since.
class AdminRolesModel : public korrin_test::KorrinModelTest
{
protected:
    // The plug-in is started before the model is built from its global info. The model is given
    // the addresses of the two slots, so the slots have to stay in place while they are
    // subscribed.
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        plugin.StartOffline();
        model = std::make_unique<UserRolesModel>(plugin.GetPluginGlobalInfo());
        reloadSlot = std::make_unique<Container<Listener, void (Listener::*)()>>(&listener, &Listener::OnReloaded);
        changeSlot =
            std::make_unique<Container<Listener, void (Listener::*)(UserPerm*)>>(&listener, &Listener::OnChanged);
        model->SubscribeReloaded(&reloadSlot);
        model->SubscribePermChanged(&changeSlot);
    }
    // Subscriptions end before the model goes, while the slots still exist. Members are destroyed
    // in reverse order, so without this the slots would be gone before the model.
    void TearDown() override
    {
        model->SubscribeReloaded(nullptr);
        model->SubscribePermChanged(nullptr);
        model.reset();
        KorrinModelTest::TearDown();
    }
    // Role 4 current with the rights given (right, value); the notice of
    // the switch is not counted.
    void Role4(const std::vector<std::pair<int, int>>& rights)
    {
        RolePermMap perms;
        for (const auto& [right, value] : rights)
            perms.emplace(right, UserPerm(4, right, value));
        model->SetRole(CInfoUsersRole(4), perms);
        // Assigning a fresh value clears the counts but keeps the object's address, which both
        // slots hold.
        listener = Listener();
    }
    // -1 means that the role or the right has no entry, as after a drop; 0 means an entry whose
    // levels are all revoked. The tests rely on this difference.
    int Value(int right) const
    {
        const auto& all = model->GetRights();
        const auto role = all.find(4);
        if (role == all.end())
            return -1;
        const auto found = role->second.find(right);
        return found == role->second.end() ? -1 : found->second.GetValue();
    }
    static std::vector<int> Keys(const RolePermMap& map)
    {
        std::vector<int> keys;
        for (const auto& entry : map)
            keys.push_back(entry.first);
        return keys;
    }

    // Declared before the model, so it is destroyed after it.
    korrin_test::TestMivo plugin;
    std::unique_ptr<UserRolesModel> model;
    Listener listener;
    UserRolesModel::DelegateSlot reloadSlot;
    UserRolesModel::DelegateSlot changeSlot;
};

// A level is one bit, 1 for access and 2 for modification; a value joins them, so 3 is both.
struct ChangeCase
{
    const char* name;
    std::vector<std::pair<int, int>> before;
    int right;
    int level;
    bool grant;
    int value;   // of the right afterwards
    int changes; // change notices
    int reloads; // reload notices
};

// Granting 2 brings 1 along (0 becomes 3), and revoking 1 takes 2 along (3 becomes 0), so this
// path leaves no modification without access. Revoking 2 from 3 leaves 1. Revoking from a missing
// right sends no notice, yet the right then reads 0 and not -1.
TEST_F(AdminRolesModel, ChangingOneRightSetsItsLevelsAndTellsTheChange)
{
    const ChangeCase cases[] = {
        {"granting modification gives access too", {}, 150, 2, true, 3, 1, 0},
        {"revoking access takes modification too", {{150, 3}}, 150, 1, false, 0, 1, 0},
        {"revoking modification keeps access", {{150, 3}}, 150, 2, false, 1, 1, 0},
        {"granting access alone", {}, 150, 1, true, 1, 1, 0},
        {"a held level changes nothing", {{150, 1}}, 150, 1, true, 1, 0, 0},
        {"revoking what is not there changes nothing", {}, 150, 1, false, 0, 0, 0},
        {"granting a module right has no members to drop", {}, 3, 2, true, 3, 1, 0},
    };
    for (const ChangeCase& c : cases)
    {
        Role4(c.before);
        model->ChangePerm(c.right, c.level, c.grant);
        EXPECT_EQ(Value(c.right), c.value) << c.name;
        EXPECT_EQ(static_cast<int>(listener.changes.size()), c.changes) << c.name;
        EXPECT_EQ(listener.reloads, c.reloads) << c.name;
        // The notice must carry the right as it is after the change, under the current role.
        if (c.changes == 1)
        {
            EXPECT_EQ(listener.changes[0].GetPermId(), c.right) << c.name;
            EXPECT_EQ(listener.changes[0].GetRoleId(), 4) << c.name;
            EXPECT_EQ(listener.changes[0].GetValue(), c.value) << c.name;
        }
    }
}

// Revoking modification alone is enough to drop the members: module 3 goes from 3 to 1 and keeps
// access, but 138 and 154 lose their entries. The one reload replaces the change notice, since
// more than one right has changed.
TEST_F(AdminRolesModel, RevokingAModuleRightDropsItsMembersWithAReloadOnly)
{
    // 138 and 154 belong to module 3, 150 to module 1.
    Role4({{3, 3}, {138, 3}, {154, 1}, {150, 3}});
    model->ChangePerm(3, 2, false);
    EXPECT_EQ(Value(3), 1);
    EXPECT_EQ(Value(138), -1);
    EXPECT_EQ(Value(154), -1);
    EXPECT_EQ(Value(150), 3);
    EXPECT_EQ(listener.reloads, 1);
    EXPECT_TRUE(listener.changes.empty());

    // Module 9 has no right 101-223: revoking it is a plain change.
    Role4({{9, 3}});
    model->ChangePerm(9, 1, false);
    EXPECT_EQ(Value(9), 0);
    EXPECT_EQ(listener.reloads, 0);
    EXPECT_EQ(listener.changes.size(), 1u);
}

// Registered groups are treated like the built-in modules when they are revoked, except that an
// empty group reloads too, where module 9 sends a plain change.
TEST_F(AdminRolesModel, ARegisteredModuleTakesItsMembersAlongAndAlwaysReloads)
{
    const int members[] = {1001, 1002};
    korrin::ModuleGroupRecord group{1000, 2, members};
    plugin.RegisterModuleGroup(group);
    // An array cannot have zero elements in C++, so it holds one, and the count 0 in the record
    // says that it is no member.
    const int none[] = {0};
    korrin::ModuleGroupRecord empty{2000, 0, none};
    plugin.RegisterModuleGroup(empty);

    Role4({{1000, 3}, {1001, 3}, {1002, 1}});
    model->ChangePerm(1000, 1, false);
    EXPECT_EQ(Value(1000), 0);
    EXPECT_EQ(Value(1001), -1);
    EXPECT_EQ(Value(1002), -1);
    EXPECT_EQ(listener.reloads, 1);

    // Role 4 has only level 1 here, so revoking level 2 takes nothing from the right itself, and
    // the reload still comes.
    Role4({{2000, 1}});
    model->ChangePerm(2000, 2, false);
    EXPECT_EQ(listener.reloads, 1) << "a module without members still counts as a change of members";
    EXPECT_TRUE(listener.changes.empty());

    RolePermMap perms;
    model->GetPerms(1000, perms);
    EXPECT_EQ(Keys(perms), (std::vector<int>{1001, 1002}));
    // The same map is passed again and again: each query replaces what the one before left in it,
    // as the exact key lists show.
    model->GetModulesPerms(perms);
    EXPECT_EQ(Keys(perms), (std::vector<int>{1, 2, 1000, 2000}));
    model->GetAllPerms(perms);
    EXPECT_EQ(perms.count(1001), 1u);
    EXPECT_EQ(perms.count(223), 1u);
    // 11 modules, 123 rights from 101 to 223 and the 4 registered numbers 1000, 1001, 1002 and
    // 2000 make 138.
    EXPECT_EQ(perms.size(), 11u + 123u + 4u);
}

// Equal bounds are accepted and give one right. From 10 to 102 the result holds 10, 11, 101 and
// 102, because the numbers between the last module and right 101 are skipped.
TEST_F(AdminRolesModel, TheRangeQueryWalksModulesThenRightsAndRefusesAReversedRange)
{
    RolePermMap perms;
    try
    {
        model->GetPermsForRole(101, 100, perms, false, 0);
        FAIL() << "a reversed range must be refused";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Invalid argument value for UserRolesModel::GetPermsForRole function. The value of "
                                   "the first argument must be less than the second.");
    }
    model->GetPermsForRole(1, 1, perms, false, 0);
    EXPECT_EQ(Keys(perms), (std::vector<int>{1}));
    model->GetPermsForRole(10, 102, perms, false, 0);
    EXPECT_EQ(Keys(perms), (std::vector<int>{10, 11, 101, 102}));
    // A right the role lacks comes as 0 under the current role.
    Role4({});
    model->GetPermsForRole(150, 150, perms, false, 0);
    ASSERT_EQ(perms.size(), 1u);
    EXPECT_EQ(perms.at(150), UserPerm(4, 150, 0));
}

// Modules 1 and 2 are there without any mark. The three marks together add modules 3 and 11, and
// with module 3 its member 138 becomes available; 150 stays out of that answer because it belongs
// to module 1.
TEST_F(AdminRolesModel, TheModuleMarksDecideWhatIsAvailable)
{
    RolePermMap perms;
    model->GetModulesPerms(perms);
    EXPECT_EQ(Keys(perms), (std::vector<int>{1, 2}));
    model->GetPerms(3, perms);
    EXPECT_TRUE(perms.empty()) << "module 3 is not available without mark 101";

    model->SetModuleMarks({101, 451, 999});
    EXPECT_EQ(listener.reloads, 1);
    model->GetModulesPerms(perms);
    EXPECT_EQ(Keys(perms), (std::vector<int>{1, 2, 3, 11}));
    model->GetPerms(3, perms);
    EXPECT_EQ(perms.count(138), 1u);
    EXPECT_EQ(perms.count(150), 0u);

    model->SetModuleMarks({101, 451, 999});
    EXPECT_EQ(listener.reloads, 1) << "an equal set does not notify";

    model->GetMainModulePerm(perms);
    EXPECT_EQ(Keys(perms), (std::vector<int>{1}));
}

// These commands work on many rights but notify once, so a dialog refreshes once and not 123
// times.
TEST_F(AdminRolesModel, TheDialogCommandsSetWholeModulesWithOneReload)
{
    Role4({{150, 1}});
    // Module 0 stands for all modules: rights the role did not have are set to 3 as well.
    model->AllowModifying(0);
    for (int right = 101; right <= 223; ++right)
        ASSERT_EQ(Value(right), 3) << right;
    EXPECT_EQ(listener.reloads, 1);
    EXPECT_TRUE(listener.changes.empty());

    Role4({{138, 3}, {150, 3}});
    // The command sets the value instead of adding a level, so 138 goes down from 3 to 1.
    model->AllowAccessing(3);
    EXPECT_EQ(Value(138), 1);
    EXPECT_EQ(Value(150), 3);
    // The member stays in the map with 0 here, whereas revoking the module right by ChangePerm
    // erases it.
    model->DenyModule(3);
    EXPECT_EQ(Value(138), 0);

    Role4({{150, 3}});
    model->AllowAll();
    for (int right = 1; right <= 11; ++right)
        EXPECT_EQ(Value(right), 3) << right;
    EXPECT_EQ(Value(150), 3) << "allowing the modules leaves the rights";
    EXPECT_EQ(listener.reloads, 1);
    model->DenyAll();
    for (int right = 1; right <= 11; ++right)
        EXPECT_EQ(Value(right), 0) << right;
    EXPECT_EQ(Value(150), -1) << "denying module 1 drops its rights";
    EXPECT_EQ(listener.reloads, 2);
    EXPECT_TRUE(listener.changes.empty());
}

// The map given for role 4 replaces its whole entry, so 150 and 151 go and role 5 keeps its right.
// The value 2 is stored as given; SetRole does not add access to it as a grant through ChangePerm
// does.
TEST_F(AdminRolesModel, SettingARoleReplacesOnlyThatRolesEntry)
{
    AllRolesPerms all;
    all[4][150] = UserPerm(4, 150, 3);
    all[4][151] = UserPerm(4, 151, 1);
    all[5][150] = UserPerm(5, 150, 1);
    model->SetAllPerms(all);
    EXPECT_EQ(listener.reloads, 1);

    RolePermMap perms{{152, UserPerm(4, 152, 2)}};
    model->SetRole(CInfoUsersRole(4), perms);
    EXPECT_EQ(model->GetCurrentRole(), 4);
    EXPECT_EQ(Value(150), -1) << "the old rights of the role go";
    EXPECT_EQ(Value(152), 2);
    EXPECT_EQ(model->GetRights().at(5).at(150).GetValue(), 1);
    EXPECT_EQ(listener.reloads, 2);
}

// An empty pack is refused by an exception before the listener is called, which is why its changes
// are still empty at the end.
TEST_F(AdminRolesModel, ADelegateGivenTheWrongPackRefusesIt)
{
    IArguments none;
    try
    {
        changeSlot->Invoke(&none);
        FAIL() << "a change delegate needs the changed right";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Invalid delegate argument.");
    }
    // Without subscriptions nothing is delivered and nothing breaks.
    model->SubscribeReloaded(nullptr);
    // With both slots taken off, the two calls below must run without a subscriber, one for each
    // kind of notice.
    model->SubscribePermChanged(nullptr);
    model->ChangePerm(150, 2, true);
    model->AllowAll();
    EXPECT_EQ(listener.reloads, 0);
    EXPECT_TRUE(listener.changes.empty());
}
} // namespace
