/*
 * Checks the fixed tables, level bits, names and CAlert form of UserPerm, and the state
 * MyRolePerms is in when its request gets no answer. The id tables are driven by parameterised
 * rows; the other rules are checked call by call. Names depend on the thread's locale, so each
 * test that reads them sets it first through a scope guard. MyRolePerms is reached through one
 * shared instance, so its untouched state is tested in a child process: one test starts it, and
 * the other skips itself unless the mark is in the environment.
 */
#include "velcore/rights/MyRolePerms.h"
#include "velcore/rights/UserPerm.h"

#include "Alert.h"
#include "OwnProcess.h"
#include "Win32Linux.h"
#include "win32ui/winuser.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <stdexcept>

namespace
{

// The thread's language for one test.
class Language
{
public:
    // The initialiser reads the old locale before the body sets the new one; the other way round,
    // the destructor would restore the test's own language and leak it into later tests.
    explicit Language(LCID language) : m_before(GetThreadLocale()) { SetThreadLocale(language); }
    ~Language() { SetThreadLocale(m_before); }

private:
    LCID m_before;
};

// The literals here are UTF-8, while names come back in code page 1251, so any expected text with
// a character outside ASCII must go through this before comparing. Plain ASCII is the same in both
// and is compared directly.
std::string Cp1251(const char* utf8)
{
    return IconvConvert(utf8, false);
}

// One expected row: a permission id and the id of the module permission above it, where 0 means
// that it has none.
struct ModuleCase
{
    int permId;
    int module;
};

class ModuleOfPermission : public testing::TestWithParam<ModuleCase>
{
};

TEST_P(ModuleOfPermission, IsTheTablesRow)
{
    EXPECT_EQ(UserPerm::GetModulePermIdByPermId(GetParam().permId), GetParam().module);
}

// Most rows stand at the edges of a run, where a shifted range would show: 136 gives 1, 137 gives
// 2 and 138 gives 3. Runs are not in order of module: 150 to 153 go back to 1 between two
// stretches of 3. Ids 4 and 7 are their own module, while 1, 2, 3 and 8 give 0.
INSTANTIATE_TEST_SUITE_P(Ids, ModuleOfPermission,
                         testing::Values(ModuleCase{4, 4}, ModuleCase{7, 7}, ModuleCase{1, 0}, ModuleCase{2, 0},
                                         ModuleCase{3, 0}, ModuleCase{8, 0}, ModuleCase{101, 1}, ModuleCase{111, 1},
                                         ModuleCase{112, 0}, ModuleCase{113, 1}, ModuleCase{136, 1}, ModuleCase{137, 2},
                                         ModuleCase{138, 3}, ModuleCase{149, 3}, ModuleCase{150, 1}, ModuleCase{153, 1},
                                         ModuleCase{154, 3}, ModuleCase{157, 3}, ModuleCase{158, 1}, ModuleCase{159, 8},
                                         ModuleCase{174, 8}, ModuleCase{175, 3}, ModuleCase{176, 8}, ModuleCase{179, 8},
                                         ModuleCase{180, 0}, ModuleCase{187, 3}, ModuleCase{188, 3},
                                         ModuleCase{189, 10}, ModuleCase{193, 10}, ModuleCase{194, 0},
                                         ModuleCase{195, 11}, ModuleCase{217, 11}, ModuleCase{218, 1},
                                         ModuleCase{223, 1}, ModuleCase{224, 0}, ModuleCase{-1, 0}));

struct CategoryCase
{
    int permId;
    _PermissionCategory category;
};

class CategoryOfPermission : public testing::TestWithParam<CategoryCase>
{
};

TEST_P(CategoryOfPermission, IsTheTablesRow)
{
    EXPECT_EQ(UserPerm::GetPermCategoryById(GetParam().permId), GetParam().category);
}

// Having no module above and having no category are different things: 1 and 8 gave module 0 in the
// rows before, yet are in the module category here, while 112, 194 and 224 have neither.
INSTANTIATE_TEST_SUITE_P(
    Ids, CategoryOfPermission,
    testing::Values(CategoryCase{1, PERMISSION_CATEGORY_MODULE}, CategoryCase{8, PERMISSION_CATEGORY_MODULE},
                    CategoryCase{9, PERMISSION_CATEGORY_NONE}, CategoryCase{10, PERMISSION_CATEGORY_MODULE},
                    CategoryCase{11, PERMISSION_CATEGORY_MODULE}, CategoryCase{12, PERMISSION_CATEGORY_NONE},
                    CategoryCase{101, PERMISSION_CATEGORY_CATALOG}, CategoryCase{112, PERMISSION_CATEGORY_NONE},
                    CategoryCase{114, PERMISSION_CATEGORY_CATALOG}, CategoryCase{115, PERMISSION_CATEGORY_PERMISSION},
                    CategoryCase{117, PERMISSION_CATEGORY_REPORT}, CategoryCase{127, PERMISSION_CATEGORY_REPORT},
                    CategoryCase{128, PERMISSION_CATEGORY_CATALOG}, CategoryCase{135, PERMISSION_CATEGORY_PERMISSION},
                    CategoryCase{137, PERMISSION_CATEGORY_OPTIONS}, CategoryCase{150, PERMISSION_CATEGORY_PERMISSION},
                    CategoryCase{151, PERMISSION_CATEGORY_CATALOG}, CategoryCase{158, PERMISSION_CATEGORY_REPORT},
                    CategoryCase{179, PERMISSION_CATEGORY_CATALOG}, CategoryCase{186, PERMISSION_CATEGORY_NONE},
                    CategoryCase{194, PERMISSION_CATEGORY_NONE}, CategoryCase{222, PERMISSION_CATEGORY_CATALOG},
                    CategoryCase{223, PERMISSION_CATEGORY_REPORT}, CategoryCase{224, PERMISSION_CATEGORY_NONE}));

TEST(UserPerm, LevelsAreBitsThatMustAllBeSet)
{
    // The first argument is what is asked for, the second what is held: asking 3 of 1 fails
    // because bit 2 is missing, and asking 0 passes with nothing held.
    EXPECT_FALSE(UserPerm::CheckPermsIn(3, 1));
    EXPECT_TRUE(UserPerm::CheckPermsIn(0, 0));
    EXPECT_TRUE(UserPerm::CheckPermsIn(1, 3));
    EXPECT_FALSE(UserPerm::CheckPermsIn(2, 1));

    UserPerm perm(5, 101, 0);
    // Modify alone is the value 2 and does not bring read with it, so the check for 1 still fails.
    perm.AddPerm(PERMISSION_LEVEL_MODIFY);
    EXPECT_TRUE(perm.CheckPerms(2));
    EXPECT_FALSE(perm.CheckPerms(1));
    // The value goes from 2 to 3 and, with the modify bit taken out, to 1.
    perm.AddPerm(PERMISSION_LEVEL_READ);
    perm.RemovePerm(PERMISSION_LEVEL_MODIFY);
    EXPECT_EQ(perm.GetValue(), 1);
    // SetValue returns the value it replaces, here 1, not the new one.
    EXPECT_EQ(perm.SetValue(3), 1);
    EXPECT_EQ(perm.GetValue(), 3);
    EXPECT_EQ(perm, UserPerm(5, 101, 3));
    EXPECT_NE(perm, UserPerm(5, 102, 3));
    EXPECT_NE(perm, UserPerm(6, 101, 3));
}

TEST(UserPerm, NamesComeInTheThreadsLanguage)
{
    {
        // The inner block ends this guard, and so restores the locale, before the Russian one is
        // made.
        Language english(1033);
        EXPECT_EQ(UserPerm::GetPermNameById(101), "Users");
        EXPECT_EQ(UserPerm::GetPermNameById(137), "Access to Limits Calculation Libraries");
        // The curly apostrophe is not ASCII, so even this English name needs the conversion.
        EXPECT_EQ(UserPerm::GetPermNameById(199), Cp1251("Trader’s books"));
        EXPECT_EQ(UserPerm::GetPermNameById(1), "Module 1");
        EXPECT_EQ(UserPerm::GetPermNameById(11), "Module 11");
        EXPECT_EQ(UserPerm::GetPermCategoryNameByCategoryId(PERMISSION_CATEGORY_REPORT), "Report");
        EXPECT_EQ(UserPerm(1, 158, 1).GetPermCategoryName(), "Report");
        EXPECT_EQ(UserPerm(1, 153, 1).GetPermName(), "OpenSSL keys");
    }
    Language russian(1049);
    EXPECT_EQ(UserPerm::GetPermNameById(101), Cp1251("Пользователи"));
    EXPECT_EQ(UserPerm::GetPermNameById(10), Cp1251("Модуль 10"));
    EXPECT_EQ(UserPerm::GetPermCategoryNameByCategoryId(PERMISSION_CATEGORY_CATALOG), Cp1251("Справочник"));
}

TEST(UserPerm, IdsWithoutANameHaveNone)
{
    Language english(1033);
    // 50001 is a text of the table, but no permission.
    for (const int id : {0, 9, 12, 100, 112, 180, 186, 194, 224, 50001, -1})
        EXPECT_EQ(UserPerm::GetPermNameById(id), "") << id;
}

TEST(UserPerm, AnUnknownCategoryIsRefusedByName)
{
    Language english(1033);
    for (const int category : {0, 6, -1})
    {
        try
        {
            // Reaching the next line means nothing was thrown. The message is compared whole, so
            // the category number and the function's name in it are part of what is expected.
            UserPerm::GetPermCategoryNameByCategoryId(category);
            ADD_FAILURE() << "no exception for " << category;
        }
        catch (const std::runtime_error& refused)
        {
            EXPECT_EQ(std::string(refused.what()), "Unsupported user role permission ID '" + std::to_string(category) +
                                                       "' in function <UserPerm::GetPermCategoryNameByCategoryId>.");
        }
    }
}

TEST(UserPerm, APluginsOwnPermissionIsLookedUpFirstAndKeepsItsFirstEntries)
{
    UserPerm::InitPerm(900, "Own right", PERMISSION_CATEGORY_CATALOG, 3);
    // A second entry for the same id changes neither name, category nor module.
    UserPerm::InitPerm(900, "Second", PERMISSION_CATEGORY_REPORT, 4);
    EXPECT_EQ(UserPerm::GetPermNameById(900), "Own right");
    EXPECT_EQ(UserPerm::GetPermCategoryById(900), PERMISSION_CATEGORY_CATALOG);
    EXPECT_EQ(UserPerm::GetModulePermIdByPermId(900), 3);
    // The three maps are static and outlive the test; an entry left in any of them would still be
    // there for later tests in this process.
    UserPerm::m_mapParentPerm.erase(900);
    UserPerm::m_mapPermName.erase(900);
    UserPerm::m_mapPermCategory.erase(900);
}

TEST(UserPerm, TravelsNamedAndIsReadPlain)
{
    CAlert alert;
    // The two directions use different forms: writing makes three nested alerts, each a name and
    // its value, while reading takes three bare numbers in the order role, permission, value.
    UserPerm(4, 101, 3).ToAlert(alert);
    CAlert expected;
    for (const auto& [name, value] : {std::pair<const char*, int>{"ROLE_ID", 4}, {"PERM_ID", 101}, {"VALUE", 3}})
    {
        CAlert pair;
        pair << name << value;
        expected << pair;
    }
    // Pointer and size are both passed so that the comparison does not stop at a zero byte in the
    // data.
    EXPECT_EQ(std::string(alert.get_data(), alert.get_size()), std::string(expected.get_data(), expected.get_size()));

    CAlert plain;
    plain << 8 << 150 << 1;
    plain.set_begin();
    UserPerm read;
    read.FromAlert(plain);
    EXPECT_EQ(read, UserPerm(8, 150, 1));
}

TEST(MyRolePerms, ThePermissionOfEachProviderType)
{
    // The order is not regular: type 1 gives 107, 2 gives 106 and 6 gives 105, and 8 is a gap
    // between 7 and 9. A type without a permission gives 0.
    const std::pair<int, int> cases[] = {{1, 107}, {2, 106}, {3, 108}, {4, 109}, {5, 110}, {6, 105},
                                         {7, 111}, {9, 153}, {8, 0},   {0, 0},   {-1, 0},  {10, 0}};
    for (const auto& [type, perm] : cases)
        EXPECT_EQ(MyRolePerms::GetPermIdByCryptoType(static_cast<_CRYPTO_TYPE>(type)), perm) << type;
}

} // namespace

namespace
{

constexpr const char* ALONE_MARK = "VELCORE_RIGHTS_ALONE";

// Runs in a process of its own (started by the test below), where no other
// test has asked for the rights or opened a connection.
TEST(MyRolePermsAlone, NoAnswerKeepsTheRightsAndCountsAsInitialised)
{
    // Only the presence of the variable counts, not its value. In an ordinary run the shared
    // instance may already have been asked, so the test is skipped there.
    if (std::getenv(ALONE_MARK) == nullptr)
        GTEST_SKIP() << "runs only in a process of its own";
    MyRolePerms& perms = MyRolePerms::Instance();
    // Stops the test here if the rights were already asked for, as the checks below would then
    // prove nothing about the first request.
    ASSERT_FALSE(perms.IsInitialized());
    perms.RequestServer();
    EXPECT_TRUE(perms.IsInitialized());
    EXPECT_FALSE(perms.IsTarvel());
    EXPECT_TRUE(perms.CanRunMA());
    EXPECT_FALSE(perms.IsSubbroker());
    EXPECT_FALSE(perms.CanRead(101));
    EXPECT_FALSE(perms.CanEdit(101, true));
    // Permission 0 passes at level 3 even though no rights are held; 0 is also what
    // GetPermIdByCryptoType gives for a type without a permission.
    EXPECT_TRUE(perms.CheckPerm(0, 3));
    EXPECT_EQ(perms.GetBrlRights(), 0);
}

// Without a connection the request gets no answer: the rights stay as they
// were (at first: none, no administrator, may run) and count as asked.
TEST(MyRolePerms, NoAnswerKeepsTheRightsAndCountsAsInitialised)
{
    // The filter takes in only the Alone suite, so the child does not run this test and start yet
    // another process.
    own_process::ExpectPassAlone(ALONE_MARK, "MyRolePermsAlone.*");
}

} // namespace
