#include "velcore/records/UserRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The number that the process's very first address got, taken before any
// test runs so that the order of the tests does not matter.
std::uint32_t g_firstNumber = 0;

class FirstAddress : public testing::Environment
{
public:
    void SetUp() override
    {
        CInfoAddressIP addresses;
        if (addresses.AddString("192.0.2.1") && !addresses.m_addresses.empty())
            g_firstNumber = addresses.m_addresses.begin()->first;
    }
};

const auto* const g_firstAddress = testing::AddGlobalTestEnvironment(new FirstAddress);

TEST(CInfoAddressIP, TheFirstAddressOfTheProcessIsNumberedOne)
{
    EXPECT_EQ(g_firstNumber, 1u);
}

TEST(CInfoAddressIP, AnExistingTextIsRefusedAndUsesNoNumber)
{
    CInfoAddressIP addresses;
    ASSERT_TRUE(addresses.AddString("10.0.0.1"));
    const std::uint32_t first = addresses.m_addresses.begin()->first;
    EXPECT_FALSE(addresses.AddString("10.0.0.1"));
    EXPECT_EQ(addresses.m_addresses.size(), 1u);

    // Numbering goes on from where it was: the refusal took none.
    ASSERT_TRUE(addresses.AddString("10.0.0.2"));
    EXPECT_EQ(addresses.m_addresses.rbegin()->first, first + 1);
}

TEST(CInfoAddressIP, TextsCompareExactly)
{
    CInfoAddressIP addresses;
    ASSERT_TRUE(addresses.AddString("host.example"));
    EXPECT_TRUE(addresses.AddString("HOST.example"));
    EXPECT_EQ(addresses.m_addresses.size(), 2u);
    EXPECT_NE(addresses.GetConstItByString("HOST.example"), addresses.m_addresses.cend());
    EXPECT_EQ(addresses.GetItByString("other"), addresses.m_addresses.end());
}

TEST(CInfoAddressIP, NumbersAreNeverReused)
{
    CInfoAddressIP a;
    ASSERT_TRUE(a.AddString("10.1.1.1"));
    const std::uint32_t used = a.m_addresses.begin()->first;
    a.ClearMap();
    EXPECT_NE(a.MapEmpty(), 0);
    CInfoAddressIP b;
    ASSERT_TRUE(b.AddString("10.1.1.1"));
    EXPECT_GT(b.m_addresses.begin()->first, used);
}

TEST(CInfoAddressIP, PointerFormsCopyAndSkipAnEqualSource)
{
    CInfoAddressIP source;
    source.m_userId = 4;
    source.AddString("10.2.2.2");
    const CInfoAddressIP copy(&source);
    EXPECT_TRUE(copy == source);

    CInfoAddressIP target;
    target = &source;
    EXPECT_TRUE(target == source);
    const CInfoAddressIP* none = nullptr;
    target = none;
    EXPECT_TRUE(target == source);
    const CInfoAddressIP fromNone(none);
    EXPECT_EQ(fromNone.m_userId, -1);
}

TEST(CInfoClientCode, RemovingTheLastCodeKeepsAnEmptySet)
{
    CInfoClientCode codes;
    codes.AddClientCode(3, "C1");
    codes.DelClientCode(3, "C1");
    const std::set<std::string>* set = codes.GetVecOfClientCodesForClassID(3);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->empty());
    codes.DelClientCode(9, "C1");
    EXPECT_EQ(codes.GetVecOfClientCodesForClassID(9), nullptr);

    codes.ClearClientCodes(3);
    EXPECT_EQ(codes.GetVecOfClientCodesForClassID(3), nullptr);
}

TEST(CInfoClientCode, AddClientCodesReplacesTheClassSet)
{
    CInfoClientCode codes;
    codes.AddClientCode(1, "OLD");
    codes.AddClientCodes(1, {"A", "B"});
    EXPECT_EQ(*codes.GetVecOfClientCodesForClassID(1), (std::set<std::string>{"A", "B"}));
    codes.ClearContainer();
    EXPECT_TRUE(codes.GetMapOfClientCodes().empty());
}

TEST(CInfoUserSecClient, DifferentUsersWithTheSameCodesAreEqual)
{
    CInfoUserSecClient a, b;
    a.m_userId = 1;
    b.m_userId = 2;
    a.m_clientCodes.AddClientCode(5, "CL");
    b.m_clientCodes.AddClientCode(5, "CL");
    EXPECT_TRUE(a == b);
    b.m_clientCodes.AddClientCode(5, "CM");
    EXPECT_FALSE(a == b);
}

TEST(CInfoUserSecFirm, CodeForAClassWithoutEntryAddsNothing)
{
    CInfoUserSecFirm firms;
    firms.AddClientCode(2, "C");
    EXPECT_EQ(firms.GetFirmIdClientCode(2), nullptr);

    firms.AddInfoFirmIdClientCode(2, "F1", "C1");
    firms.AddClientCode(2, "C2");
    const auto* entry = firms.GetFirmIdClientCode(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_classId, 2);
    EXPECT_EQ(entry->m_firmId, "F1");
    EXPECT_EQ(entry->m_clientCode, "C2");

    firms.AddInfoFirmIdClientCode(2, "F2", "C3");
    EXPECT_EQ(firms.GetFirmIdClientCode(2)->m_firmId, "F2");
    EXPECT_EQ(firms.m_firms.size(), 1u);

    firms.DelFirmIdClientCode(2);
    EXPECT_EQ(firms.GetFirmIdClientCode(2), nullptr);
}

struct TypeCase
{
    const char* perms; // null: no entry for the class
    int expected;
};

class UserSecPermType : public testing::TestWithParam<TypeCase>
{
};

TEST_P(UserSecPermType, KindOfTheClassRights)
{
    CInfoUserSecPerm perms;
    if (GetParam().perms)
        perms.AddInfoSecPerm(7, GetParam().perms);
    EXPECT_EQ(static_cast<int>(perms.GetType(7)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Letters, UserSecPermType,
                         testing::Values(TypeCase{"CS", 3}, TypeCase{"C", 2}, TypeCase{"", 0}, TypeCase{nullptr, 0},
                                         TypeCase{"SC", 3}, TypeCase{"S", 3}, TypeCase{"XY", 1}, TypeCase{"cs", 1}));

TEST(CInfoUserSecPerm, AddReplacesAndClearResets)
{
    CInfoUserSecPerm perms;
    perms.m_state = 3;
    perms.m_userId = 9;
    perms.AddInfoSecPerm(1, "C");
    perms.AddInfoSecPerm(1, "S");
    ASSERT_NE(perms.GetClassPerm(1), nullptr);
    EXPECT_EQ(perms.GetClassPerm(1)->m_perms, "S");
    EXPECT_EQ(perms.GetClassPerm(1)->m_classId, 1);
    perms.DelClassPerm(1);
    EXPECT_EQ(perms.GetClassPerm(1), nullptr);
    perms.AddInfoSecPerm(2, "C");
    perms.Clear();
    EXPECT_EQ(perms.m_state, 0);
    EXPECT_EQ(perms.m_userId, -1);
    EXPECT_TRUE(perms.m_classPerms.empty());
}

TEST(CInfoUserPermNews, AgencyLookupAndPointerCopy)
{
    CInfoUserPermNews news;
    news.m_state = 2;
    news.m_agencies = {"AGN"};
    EXPECT_TRUE(news.NewsPermExist("AGN"));
    EXPECT_FALSE(news.NewsPermExist("agn"));
    const CInfoUserPermNews copy(&news);
    EXPECT_EQ(copy.m_state, 2);
    EXPECT_TRUE(copy == news);
}

TEST(CInfoMivo2Auth, ParamsEmptyWithIdentifiersSet)
{
    CInfoMivo2Auth auth;
    auth.m_uid = 4;
    auth.m_methodId = 2;
    auth.m_expireDays = 30;
    EXPECT_TRUE(auth.IsParamEmpty());
    auth.m_codeWord = "word";
    EXPECT_FALSE(auth.IsParamEmpty());
    auth.Clear();
    EXPECT_TRUE(auth == CInfoMivo2Auth());
}

TEST(CInfoUserExtra, ClearGivesTheDefaults)
{
    CInfoUserExtra extra;
    extra.m_userId = 3;
    extra.m_email = "a@example.org";
    extra.Clear();
    EXPECT_TRUE(extra == CInfoUserExtra());
}

} // namespace
