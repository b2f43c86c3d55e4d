// The rights cache of administrative roles: what it answers from the role
// rows of a real database, that a port has it loaded as soon as it starts,
// refreshes on a request's own session, and the permission checks.
#include "RoleUsersRights.h"
#include "TMIVODB.h"

#include "Command.h"

#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace vanmoortest;

namespace
{
constexpr int kPort = 7411;

class RightsCache : public ::testing::Test
{
protected:
    RightsCache() : database(folder), log(folder)
    {
        // Roles 3 to 10 exist; 99 has member and class rows but no role.
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3, 'r3', 0), (5, 'r5', 0), "
                      "(7, 'r7', 0), (8, 'r8', 0), (9, 'r9', 0), (10, 'r10', 0)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3, 20), (3, 21), (5, 20), (5, 22), "
                      "(7, 23), (99, 24)");
        database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (3, -1), (5, 10), (5, 12), "
                      "(7, -2), (8, -1), (8, -2), (99, -1)");
    }

    // A module object of the test's own on the database, started as InitDB
    // starts one; no request has reached it.
    std::unique_ptr<TMIVODB> Start()
    {
        auto module = std::make_unique<TMIVODB>();
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        EXPECT_TRUE(module->Initialize(record, kPort)) << log.Read();
        return module;
    }
    static IConnector::Connection& DefaultConnection(TMIVODB& module)
    {
        return module.GetConnector()->GetConnection(module.LoginName(0));
    }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
};

struct RoleCase
{
    int user;
    int role;
};
struct ClassCase
{
    int role;
    int classId;
    bool present;
};

// The answers for the rows of the fixture.
const RoleCase kRoles[] = {
    {20, 3},                            // in roles 3 and 5: the smallest id
    {21, 3}, {22, 5}, {23, 7}, {24, 0}, // only in a role that does not exist
    {25, 0},                            // in no role
};
const ClassCase kClasses[] = {
    {3, 10, true},   {3, 999, true},  {3, -2, true},                                                  // -1: every class
    {5, 10, true},   {5, 12, true},   {5, 11, false}, {5, -1, false}, {7, 10, false}, {7, -2, false}, // -2: no class
    {8, 10, true},   {8, -2, true},                                                                   // -1 wins over -2
    {9, 10, false},                                                                                   // no class rows
    {99, 10, false},                  // rows of a role that does not exist
    {0, 10, false},  {42, -1, false}, // unknown roles
};

// The cache answers as the rows of the fixture say.
void ExpectFixtureAnswers(CRoleUsersRights& rights)
{
    for (const RoleCase& c : kRoles)
        EXPECT_EQ(rights.FindRole(c.user), c.role) << "user " << c.user;
    for (const ClassCase& c : kClasses)
        EXPECT_EQ(rights.ClassIdPresent(c.role, c.classId), c.present) << "role " << c.role << " class " << c.classId;
}

TEST_F(RightsCache, LoadedWhenThePortStarts)
{
    auto module = Start();
    CRoleUsersRights& rights = module->GetRoleUsersRights();
    ExpectFixtureAnswers(rights);
    // Roles say nothing of permissions: nobody handed his in yet.
    EXPECT_EQ(rights.CheckUserRights(20, 153, 1), 0);
    EXPECT_EQ(rights.CheckUserRightsForCryptoType(20, "openssl"), 0);
}

TEST_F(RightsCache, EmptyUntilLoaded)
{
    CRoleUsersRights rights(nullptr);
    for (const RoleCase& c : kRoles)
        EXPECT_EQ(rights.FindRole(c.user), 0);
    for (const ClassCase& c : kClasses)
        EXPECT_FALSE(rights.ClassIdPresent(c.role, c.classId));
    // A module object that never started has the same empty cache.
    TMIVODB module;
    EXPECT_EQ(module.GetRoleUsersRights().FindRole(20), 0);
    EXPECT_FALSE(module.GetRoleUsersRights().ClassIdPresent(3, 10));
}

TEST_F(RightsCache, RefreshReadsTheGivenSessionAndKeepsPermissions)
{
    auto module = Start();
    CRoleUsersRights& rights = module->GetRoleUsersRights();
    rights.UpdateRights(20, {{153, 1}, {106, 3}});
    rights.UpdateRights(22, {{153, 0}});

    // A request's session sees its own uncommitted rows: the classes of
    // role 5 replaced and a new role with a member.
    std::shared_ptr<IConnector::Connection> session = module->GetConnector()->OpenSession(module->LoginName(0));
    ASSERT_TRUE(session);
    {
        SqlReturn code;
        TMIVODB::CGuardDBTransaction transaction(1, *session, code, module->GetConnector());
        for (const char* sql : {"DELETE FROM dbo.ROLE_CLASSES WHERE ROLE_ID = 5",
                                "INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (5, 14)",
                                "INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2, 'r2', 0)",
                                "INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2, 22), (2, 25)"})
        {
            CCommandDynamic command(module->GetConnector());
            code = command.Open(*session, sql, true);
            ASSERT_TRUE(code.Succeeded()) << sql << "\n" << log.Read();
        }
        rights.Update(*session);
        EXPECT_FALSE(rights.ClassIdPresent(5, 10));
        EXPECT_FALSE(rights.ClassIdPresent(5, 12));
        EXPECT_TRUE(rights.ClassIdPresent(5, 14));
        EXPECT_EQ(rights.FindRole(22), 2);
        EXPECT_EQ(rights.FindRole(25), 2);
        EXPECT_EQ(rights.FindRole(20), 3);
        // The work is not kept.
        transaction.SetHandlerResult(false);
    }
    rights.Update(DefaultConnection(*module));
    ExpectFixtureAnswers(rights);

    // Neither refresh touched what the administrators handed in.
    EXPECT_EQ(rights.CheckUserRights(20, 153, 1), 1);
    EXPECT_EQ(rights.CheckUserRights(20, 106, 2), 2);
    EXPECT_EQ(rights.CheckUserRights(22, 153, 1), 0);
}

TEST_F(RightsCache, FailedLoadKeepsThePreviousRolesAndAsksAgain)
{
    // Never loaded: no role is known, and the cache asks for a load.
    database.Exec("ALTER TABLE dbo.ROLE_CLASSES RENAME TO ROLE_CLASSES_AWAY");
    auto module = Start();
    CRoleUsersRights& rights = module->GetRoleUsersRights();
    EXPECT_FALSE(rights.IsLoaded());
    EXPECT_TRUE(rights.NeedsReload());
    for (const RoleCase& c : kRoles)
        EXPECT_EQ(rights.FindRole(c.user), 0) << "user " << c.user;
    for (const ClassCase& c : kClasses)
        EXPECT_FALSE(rights.ClassIdPresent(c.role, c.classId)) << "role " << c.role << " class " << c.classId;
    EXPECT_NE(log.Read().find("could not be reloaded"), std::string::npos);

    // Back again, the next load finds everything.
    database.Exec("ALTER TABLE dbo.ROLE_CLASSES_AWAY RENAME TO ROLE_CLASSES");
    EXPECT_TRUE(rights.Update(DefaultConnection(*module)));
    EXPECT_TRUE(rights.IsLoaded());
    EXPECT_FALSE(rights.NeedsReload());
    ExpectFixtureAnswers(rights);

    // A failing reload of changed rows keeps what was loaded, whichever
    // statement fails.
    database.Exec("DELETE FROM dbo.USER_ROLES");
    for (const char* table : {"ROLE_CLASSES", "USER_ROLES"})
    {
        database.Exec(std::string("ALTER TABLE dbo.") + table + " RENAME TO AWAY");
        EXPECT_FALSE(rights.Update(DefaultConnection(*module))) << table;
        EXPECT_TRUE(rights.NeedsReload()) << table;
        ExpectFixtureAnswers(rights);
        database.Exec(std::string("ALTER TABLE dbo.AWAY RENAME TO ") + table);
    }
    EXPECT_TRUE(rights.Update(DefaultConnection(*module)));
    EXPECT_EQ(rights.FindRole(20), 0);
}

// Checks run while the roles are reloaded never see a half-loaded cache.
TEST_F(RightsCache, ChecksDuringRefreshSeeWholeMaps)
{
    auto module = Start();
    CRoleUsersRights& rights = module->GetRoleUsersRights();
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back(
            [&]
            {
                while (!done.load())
                {
                    if (rights.FindRole(22) != 5 || !rights.ClassIdPresent(5, 12) || rights.ClassIdPresent(7, 1))
                        ++wrong;
                }
            });
    for (int i = 0; i < 25; ++i)
        rights.Update(DefaultConnection(*module));
    done.store(true);
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(RightsCachePermissions, MasksOfStoredValues)
{
    CRoleUsersRights rights(nullptr);
    rights.UpdateRights(7, {{131, 3}, {132, 2}, {153, 1}});
    struct Case
    {
        int user;
        int permission;
        int mask;
        int answer;
    } cases[] = {
        {7, 131, 1, 1}, {7, 131, 2, 2}, {7, 131, 0xFF, 3},
        {7, 132, 1, 0}, {7, 132, 2, 2}, {7, 999, 1, 0}, // not among his permissions
        {8, 131, 1, 0},                                 // never handed in
    };
    for (const Case& c : cases)
        EXPECT_EQ(rights.CheckUserRights(c.user, c.permission, c.mask), c.answer)
            << c.user << "/" << c.permission << "/" << c.mask;

    // A later hand-in replaces the whole map, an empty one included.
    rights.UpdateRights(7, {{153, 1}});
    EXPECT_EQ(rights.CheckUserRights(7, 131, 1), 0);
    EXPECT_EQ(rights.CheckUserRights(7, 153, 1), 1);
    rights.UpdateRights(7, {});
    EXPECT_EQ(rights.CheckUserRights(7, 153, 1), 0);
}

// The client's own rules, on rights the module merged: an administrator's
// override, the module right and the levels.
TEST(RightsCachePermissions, ReadAndEditRules)
{
    CRoleUsersRights rights(nullptr);
    const unsigned generation = rights.RightsGeneration();
    // 1: an administrator without permissions; 2: module 1 read, users
    // read only, classes edit, news of users without users; 3: classes
    // edit without the module right; 4: no administrator, keys edit.
    rights.UpdateRights(1, {}, 1, generation);
    rights.UpdateRights(2, {{1, 1}, {101, 1}, {128, 3}, {151, 3}}, 1, generation);
    rights.UpdateRights(3, {{128, 3}}, 1, generation);
    rights.UpdateRights(4, {{1, 1}, {105, 2}}, 0, generation);
    struct Case
    {
        int user;
        int permission;
        bool read;
        bool insert;
        bool edit;
    } cases[] = {
        {1, 101, true, true, false},   {1, 103, true, true, true},    {1, 104, true, true, true},
        {1, 218, true, true, true},    {1, -1, true, true, true},     {1, 128, false, false, false},
        {2, 101, true, true, false},   {2, 128, true, true, true},    {2, 151, true, false, false},
        {2, 152, false, false, false}, {3, 128, false, false, false}, {4, 105, false, true, true},
        {4, 104, false, false, false}, {4, -1, false, false, false},  {5, 104, false, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(rights.CanRead(c.user, c.permission), c.read) << c.user << "/" << c.permission;
        EXPECT_EQ(rights.CanEdit(c.user, c.permission, true), c.insert) << c.user << "/" << c.permission;
        EXPECT_EQ(rights.CanEdit(c.user, c.permission, false), c.edit) << c.user << "/" << c.permission;
    }
    EXPECT_TRUE(rights.MayAdminister(1));
    EXPECT_TRUE(rights.MayAdminister(4));
    EXPECT_FALSE(rights.MayAdminister(5));
    rights.UpdateRights(6, {{101, 0}}, 0, generation);
    EXPECT_FALSE(rights.MayAdminister(6));

    // A disconnection forgets one user, a change of roles everyone; rights
    // read before that change are not kept.
    rights.DropRights(4);
    EXPECT_FALSE(rights.HasMergedRights(4));
    EXPECT_TRUE(rights.HasMergedRights(2));
    rights.DropAllRights();
    EXPECT_FALSE(rights.HasMergedRights(2));
    rights.UpdateRights(2, {{128, 3}}, 1, generation);
    EXPECT_FALSE(rights.HasMergedRights(2));
    rights.UpdateRights(2, {{128, 3}}, 1, rights.RightsGeneration());
    EXPECT_TRUE(rights.HasMergedRights(2));
}

TEST(RightsCachePermissions, CryptoTypesAndModuleKinds)
{
    CRoleUsersRights rights(nullptr);
    std::map<int, int> all;
    for (int permission : {105, 106, 107, 108, 109, 110, 111, 131, 132, 153})
        all[permission] = 1;
    rights.UpdateRights(1, all);
    rights.UpdateRights(2, {{153, 3}, {132, 2}});

    struct Case
    {
        const char* type;
        int all;
        int opensslOnly;
    } cases[] = {
        {"cryptopro", 1, 0},
        {"CryptoPro", 1, 0},
        {"signalcom", 1, 0},
        {"ccert pki", 1, 0},
        {"EUSICEX", 1, 0},
        {"ka", 1, 0},
        {"KA", 1, 0},
        {"cspsspi", 1, 0},
        {"openssl", 1, 1},
        {"OpenSSL", 1, 1},
        // Not a type name the system knows.
        {"verba", 0, 0},
        {"", 0, 0},
        {"openssl ", 0, 0},
        {"open'ssl", 0, 0},
        {"ccertpki", 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(rights.CheckUserRightsForCryptoType(1, c.type), c.all) << c.type;
        EXPECT_EQ(rights.CheckUserRightsForCryptoType(2, c.type), c.opensslOnly) << c.type;
        EXPECT_EQ(rights.CheckUserRightsForCryptoType(3, c.type), 0) << c.type;
    }

    EXPECT_EQ(rights.CheckUserRightsForModuleKind(1, 0), 1);
    EXPECT_EQ(rights.CheckUserRightsForModuleKind(1, 1), 1);
    EXPECT_EQ(rights.CheckUserRightsForModuleKind(2, 0), 0);
    EXPECT_EQ(rights.CheckUserRightsForModuleKind(2, 1), 0); // value 2, mask 1
    for (int kind : {2, -1})
        EXPECT_EQ(rights.CheckUserRightsForModuleKind(1, kind), 0) << kind;
}
} // namespace
