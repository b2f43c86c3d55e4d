/*
 * Checks the records for roles, templates and market rights, mostly what their equality overlooks
 * and how their lookups match. The role tests compare in both directions where one side may hold
 * extra entries. Numbers of client entries come from a counter shared by the whole process, so the
 * first two are captured in a global environment before any test, and the other tests rely only on
 * differences between numbers.
 */
#include "velcore/records/RoleRecords.h"

#include <gtest/gtest.h>

namespace
{

// Entries are keyed by their right, so a repeated right keeps the last one. The role is always 2,
// while each entry keeps the role it was given.
CInfoUsersRole RoleWith(std::initializer_list<UserPermData> perms)
{
    CInfoUsersRole role(2);
    role.m_roleName = "Dealers";
    role.m_users = {1, 2};
    for (const UserPermData& p : perms)
        role.m_perms[p.m_permId] = p;
    return role;
}

// An entry present on one side only is harmless if its value is 0: right 11 with 0 equals no right
// 11, but with 3 it does not. When both sides hold the right, the entries themselves are compared,
// so roles 2 and 3 differ even at value 0.
TEST(CInfoUsersRole, ARightOfValueZeroCountsAsAbsent)
{
    const struct
    {
        const char* name;
        std::initializer_list<UserPermData> a;
        std::initializer_list<UserPermData> b;
        bool equal;
    } cases[] = {
        {"a zero entry in one only", {{2, 10, 1}, {2, 11, 0}}, {{2, 10, 1}}, true},
        {"a zero entry in the other only", {{2, 10, 1}}, {{2, 10, 1}, {2, 12, 0}}, true},
        {"a set entry in one only", {{2, 10, 1}, {2, 11, 3}}, {{2, 10, 1}}, false},
        {"different values", {{2, 10, 1}}, {{2, 10, 2}}, false},
        {"zero against an entry of another role", {{2, 10, 0}}, {{3, 10, 0}}, false},
        {"both empty", {}, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoleWith(c.a) == RoleWith(c.b), c.equal);
        // The reverse comparison catches an equality that walks only the entries of its left side.
        EXPECT_EQ(RoleWith(c.b) == RoleWith(c.a), c.equal);
    }
}

// The lists {1, 2} and {1, 3} differ in each round, so the result depends on the scope alone:
// equal for -2 and -1, unequal for 0 and 5.
TEST(CInfoUsersRole, TheClassListCountsOnlyForAScopeOtherThanMinusTwoAndMinusOne)
{
    for (const int scope : {-2, -1, 0, 5})
    {
        SCOPED_TRACE(scope);
        CInfoUsersRole a(1), b(1);
        a.m_classScope = b.m_classScope = scope;
        a.m_classes = {1, 2};
        b.m_classes = {1, 3};
        EXPECT_EQ(a == b, scope == -2 || scope == -1);
    }
    CInfoUsersRole a(1), b(1);
    b.m_users = {9};
    EXPECT_TRUE(a != b);
}

// The new id must also reach right 11, whose value 0 counts as absent in comparisons. Flags 3 and
// 2 differ only in the lowest bit, and that decides IsSubbroker.
TEST(CInfoUsersRole, SetRoleIdReachesEveryRight)
{
    CInfoUsersRole role = RoleWith({{2, 10, 1}, {2, 11, 0}, {2, 12, 5}});
    role.SetRoleIdAndUpdateItInPerms(7);
    EXPECT_EQ(role.m_roleId, 7);
    ASSERT_EQ(role.m_perms.size(), 3u);
    for (const auto& [id, data] : role.m_perms)
        EXPECT_EQ(data.m_roleId, 7) << id;
    role.m_flags = 3;
    EXPECT_TRUE(role.IsSubbroker());
    role.m_flags = 2;
    EXPECT_FALSE(role.IsSubbroker());
}

TEST(CInfoTemplate, FindsClassesInAnyCaseAndMarketsByNumber)
{
    CInfoTemplate t("Traders");
    EXPECT_EQ(t.m_name, "Traders");
    CInfoTemplate::CLASS_PERMS_FIRMID entry;
    entry.m_class = "EQBR";
    entry.m_perms = "vS";
    t.m_classPerms.insert(entry);
    // Only the case of the name changes; the rejected insert leaves the stored entry and its
    // rights as they were.
    entry.m_class = "eqbr";
    // The same class in another case is the same entry.
    EXPECT_FALSE(t.m_classPerms.insert(entry).second);
    ASSERT_NE(t.FindClass("Eqbr"), nullptr);
    EXPECT_EQ(t.FindClass("Eqbr")->m_perms, "vS");
    // A mere prefix of a stored name must not match.
    EXPECT_EQ(t.FindClass("EQB"), nullptr);

    CInfoTemplate::MARKET_PERMS_FIRMID market;
    market.m_market = 4;
    market.m_firmId = "F1";
    t.m_marketPerms.insert(market);
    ASSERT_NE(t.FindMarket(4), nullptr);
    EXPECT_EQ(t.FindMarket(4)->m_firmId, "F1");
    EXPECT_EQ(t.FindMarket(5), nullptr);
}

// States 0 and 1 map to themselves, anything else to 2, negative numbers included.
TEST(CInfoTemplate, CheckStatesOfTheAccessSettings)
{
    const struct
    {
        int state;
        int check;
    } cases[] = {{0, 0}, {1, 1}, {-1, 2}, {2, 2}, {77, 2}};
    for (const auto& c : cases)
    {
        CInfoTemplate t;
        t.m_webState = c.state;
        // Kept opposite to a web state of 0 or 1, so mixing up the two fields would show.
        t.m_mivoState = c.state == 1 ? 0 : 1;
        EXPECT_EQ(t.GetCheckStateForWebMivo(), c.check) << c.state;
        EXPECT_EQ(t.GetCkeckStateForMivo(), c.state == 1 ? 0 : 1);
    }
}

TEST(CClassRights, BuildsFromPointersAndTakesNullAsEmpty)
{
    const std::string code = "TQBR", perms = "vc";
    const CClassRights rights(&code, &perms, nullptr);
    EXPECT_EQ(rights.m_class, "TQBR");
    EXPECT_EQ(rights.m_perms, "vc");
    EXPECT_EQ(rights.m_firmId, "");
}

TEST(CInfoMarketsPerm, EqualityFindsEachMarketInAnyOrder)
{
    CMarketPerm m1, m2;
    m1.m_marketId = 1;
    m2.m_marketId = 2;
    CInfoMarketsPerm a, b;
    a.m_markets = {m1, m2};
    b.m_markets = {m2, m1};
    EXPECT_TRUE(a == b);
    // The sizes still match, but market 2 of a finds no partner, so the lists are unequal.
    b.m_markets = {m1, m1};
    EXPECT_FALSE(a == b);
    b.m_markets = {m2, m1};
    b.m_userId = 5;
    EXPECT_FALSE(a == b);

    ASSERT_NE(a.GetMarketPerm(2), nullptr);
    EXPECT_EQ(a.GetMarketPerm(2)->m_marketId, 2);
    EXPECT_TRUE(a.DeleteMarketPerm(1));
    // Deleting the same market again reports false, as it is already gone.
    EXPECT_FALSE(a.DeleteMarketPerm(1));
    EXPECT_EQ(a.GetMarketPerm(1), nullptr);

    const CMarketPerm copied(static_cast<const CMarketPerm*>(nullptr));
    EXPECT_TRUE(copied == CMarketPerm());
}

CMarketClientPerm ClientPerm(int market, const char* code)
{
    CMarketClientPerm perm(market);
    perm.m_clientCode = code;
    return perm;
}

// The numbers of the process's very first two entries, taken before any
// test runs so that the order of the tests does not matter.
int g_firstNumbers[2] = {-1, -1};
// These hold the numbers written back into the caller's own objects; -1 marks that nothing was
// recorded, since 0 is a real number here.
int g_callersNumbers[2] = {-1, -1};

class FirstClientPerms : public testing::Environment
{
public:
    void SetUp() override
    {
        CInfoMarketsClientsPerm perms;
        CMarketClientPerm first = ClientPerm(1, "A");
        CMarketClientPerm second = ClientPerm(1, "B");
        // The number is read from the returned pointer at once, so no pointer is kept across the
        // next insertion.
        g_firstNumbers[0] = perms.AddMarketClientPerm(first)->m_id;
        g_firstNumbers[1] = perms.AddMarketClientPerm(second)->m_id;
        g_callersNumbers[0] = first.m_id;
        g_callersNumbers[1] = second.m_id;
    }
};

// Registration happens during static initialisation, ahead of the test run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const auto* const g_firstClientPerms = testing::AddGlobalTestEnvironment(new FirstClientPerms);

TEST(CInfoMarketsClientsPerm, TheFirstTwoOfTheProcessAreNumberedZeroAndOne)
{
    EXPECT_EQ(g_firstNumbers[0], 0);
    EXPECT_EQ(g_firstNumbers[1], 1);
    // The caller's entries carry the numbers too.
    EXPECT_EQ(g_callersNumbers[0], 0);
    EXPECT_EQ(g_callersNumbers[1], 1);
}

TEST(CInfoMarketsClientsPerm, AddsFindsAndDeletes)
{
    CInfoMarketsClientsPerm perms;
    CMarketClientPerm a = ClientPerm(1, "A"), b = ClientPerm(2, "B"), c = ClientPerm(1, "C"), d = ClientPerm(3, "D"),
                      e = ClientPerm(1, "E");
    for (CMarketClientPerm* p : {&a, &b, &c, &d, &e})
        perms.AddMarketClientPerm(*p);
    // Only the step between two numbers is checked, because their start depends on what the
    // process added earlier.
    EXPECT_EQ(b.m_id, a.m_id + 1);
    ASSERT_NE(perms.GetMarketClientPerm(c.m_id), nullptr);
    EXPECT_EQ(perms.GetMarketClientPerm(c.m_id)->m_clientCode, "C");
    ASSERT_NE(perms.GetMarketClientPerm(3, "D"), nullptr);
    EXPECT_EQ(perms.GetMarketClientPerm(3, "A"), nullptr);

    // The argument is a fresh object that was never added, so the match rests on market and code,
    // not on the number; a second try finds nothing.
    EXPECT_TRUE(perms.DeleteMarketClientPerm(ClientPerm(3, "D")));
    EXPECT_FALSE(perms.DeleteMarketClientPerm(ClientPerm(3, "D")));
    // Market 1 sits at three places that are not next to each other.
    perms.DeleteMarketClientPermForMarket(1);
    ASSERT_EQ(perms.m_clientPerms.size(), 1u);
    EXPECT_EQ(perms.m_clientPerms[0].m_clientCode, "B");
}

// The counter runs on across containers, so equal contents get different numbers, and equality
// must look past them.
TEST(CInfoMarketsClientsPerm, EqualityIgnoresTheNumbers)
{
    CInfoMarketsClientsPerm a, b;
    CMarketClientPerm x = ClientPerm(1, "A"), y = ClientPerm(1, "A");
    a.AddMarketClientPerm(x);
    b.AddMarketClientPerm(y);
    EXPECT_NE(a.m_clientPerms[0].m_id, b.m_clientPerms[0].m_id);
    EXPECT_TRUE(a == b);
}

} // namespace
