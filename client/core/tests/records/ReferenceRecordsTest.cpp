/*
 * Checks the rules of the reference records that a plain table of fields cannot express:
 * assignment that does nothing between equal objects, maps compared entry by entry, fallback
 * texts, ordering and conversion. Small builders supply equal starting objects, and a test then
 * changes one thing at a time, so a failure points at a single field. The language cases alter the
 * locale of the running thread, which their fixture puts back afterwards.
 */
#include "velcore/records/ReferenceRecords.h"

#include "win32ui/winuser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Every call returns an equal, independent object, so a test can alter one copy and use a further
// call as the untouched reference.
CInfoDataSource StoredSource()
{
    CInfoDataSource source(12);
    source.m_dataType = "ODBC";
    source.m_login = "reader";
    source.m_password = "secret";
    source.m_param1 = "p1";
    source.m_param2 = "p2";
    source.m_param3 = "p3";
    source.m_param4 = "p4";
    return source;
}

// The parameter is a pointer to a member, so a single test body serves each string field that
// equality ignores.
class DataSourceIgnoredField : public testing::TestWithParam<std::string CInfoDataSource::*>
{
};

TEST_P(DataSourceIgnoredField, AssigningASourceThatDiffersOnlyThereChangesNothing)
{
    CInfoDataSource target = StoredSource();
    CInfoDataSource source = StoredSource();
    source.*GetParam() = "changed";
    // The key differs too, which makes a skipped assignment visible: an unconditional copy would
    // turn 12 into 99.
    source.m_baseId = 99;

    EXPECT_TRUE(target == source);
    target = source;
    EXPECT_EQ(target.m_baseId, 12);
    EXPECT_EQ(target.*GetParam(), StoredSource().*GetParam());
}

INSTANTIATE_TEST_SUITE_P(Params, DataSourceIgnoredField,
                         testing::Values(&CInfoDataSource::m_param1, &CInfoDataSource::m_param2,
                                         &CInfoDataSource::m_param3, &CInfoDataSource::m_param4));

// With only the key differing, 12 against 40, the objects are equal and assignment returns without
// copying, so the target stays at 12.
TEST(CInfoDataSource, OnlyTheKeyDifferingLeavesTheTargetsKey)
{
    CInfoDataSource target = StoredSource();
    CInfoDataSource source = StoredSource();
    source.m_baseId = 40;
    target = source;
    EXPECT_EQ(target.m_baseId, 12);
}

// The counterpart of the ignored fields: once a compared field differs, the copy takes m_param2
// along, although m_param2 alone would not have triggered it.
TEST(CInfoDataSource, ADifferingPasswordCopiesTheParametersAlong)
{
    CInfoDataSource target = StoredSource();
    CInfoDataSource source = StoredSource();
    source.m_password = "other";
    source.m_param2 = "new";
    target = source;
    EXPECT_EQ(target.m_password, "other");
    EXPECT_EQ(target.m_param2, "new");
}

TEST(CInfoDataSource, ANewOneHoldsTheHiddenPasswordMarker)
{
    const CInfoDataSource fresh;
    EXPECT_EQ(fresh.m_password, std::string("\x01\x01\x01\x01\x01\x01\x01\x01"));
    EXPECT_EQ(fresh.m_password.size(), 8u);
    EXPECT_EQ(fresh.m_baseId, EMPTY_ROW_KEY);
    // The constant is pinned as a number because it is easily misread: it lies 1000 below the
    // largest 32-bit int.
    EXPECT_EQ(EMPTY_ROW_KEY, 2147482647);
}

// Keys the map by the given ids and stores ten times the id as value, so id 4 carries 40. The
// description keeps its default.
CInfoMivoModule ModuleWith(std::initializer_list<int> permIds)
{
    CInfoMivoModule module(7);
    module.m_moduleId = 3;
    for (int id : permIds)
    {
        PLUGIN_PERM perm;
        perm.m_userId = 7;
        perm.m_value = id * 10;
        module.m_perms[id] = perm;
    }
    return module;
}

// Both maps hold two entries, so comparing sizes is not enough: key 2 has no partner in the other
// map, nor has key 5. Both directions are asked.
TEST(CInfoMivoModule, EqualSizedMapsWithDifferentKeysAreUnequal)
{
    const CInfoMivoModule a = ModuleWith({1, 2});
    const CInfoMivoModule b = ModuleWith({1, 5});
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
    EXPECT_TRUE(a != b);
}

TEST(CInfoMivoModule, EntriesCompareByUserAndValueOnly)
{
    const CInfoMivoModule a = ModuleWith({1, 2});
    CInfoMivoModule b = ModuleWith({1, 2});
    b.m_perms[2].m_desc = "another description";
    EXPECT_TRUE(a == b);
    b.m_perms[2].m_value = 0;
    EXPECT_FALSE(a == b);
    // Rebuilding b undoes the changed value, so the user is the only difference left for the last
    // check.
    b = ModuleWith({1, 2});
    b.m_perms[1].m_userId = 8;
    EXPECT_FALSE(a == b);
}

TEST(CInfoMivoModule, DescriptionFallsBackToTheName)
{
    CInfoMivoModule module;
    module.m_name = "Back office";
    EXPECT_EQ(module.GetDesc(), "Back office");
    module.SetDesc("Operations");
    EXPECT_EQ(module.GetDesc(), "Operations");
}

TEST(CInfoMivoModule, FindPermAndUserValue)
{
    CInfoMivoModule module = ModuleWith({4});
    ASSERT_NE(module.FindPerm(4), nullptr);
    EXPECT_EQ(module.FindPerm(4)->m_value, 40);
    EXPECT_EQ(module.FindPerm(5), nullptr);
    module.SetUserIDAndValue(EMPTY_ROW_KEY, 2);
    EXPECT_EQ(module.m_userId, EMPTY_ROW_KEY);
    EXPECT_EQ(module.m_value, 2);
}

// The types are chosen against the ids: 1 with type 9 must come before 2 with type 0. Once the ids
// tie at 1, type 0 puts b first.
TEST(CInfoMivoModule, OrdersByIdThenType)
{
    CInfoMivoModule a, b;
    a.m_moduleId = 1;
    a.m_moduleType = 9;
    b.m_moduleId = 2;
    b.m_moduleType = 0;
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    b.m_moduleId = 1;
    EXPECT_TRUE(b < a);
}

// A refresh for user 6 is ignored while 5 is set. Setting 5 again keeps the raised flag; changing
// to 6 drops it.
TEST(CInfoRefresh, SetUidKeepsTheFlagForTheSameUserAndClearsItForAnother)
{
    CInfoRefresh refresh;
    refresh.SetUID(5);
    refresh.SetRefreshByUid(6);
    EXPECT_FALSE(refresh.GetRefresh());
    refresh.SetRefreshByUid(5);
    EXPECT_TRUE(refresh.GetRefresh());
    refresh.SetUID(5);
    EXPECT_TRUE(refresh.GetRefresh());
    refresh.SetUID(6);
    EXPECT_FALSE(refresh.GetRefresh());
    EXPECT_EQ(refresh.m_uid, 6);
}

struct LangCase
{
    LCID locale;
    const char* info;
    const char* infoEng;
    const char* expected;
};

// The thread locale outlives a test, so it is saved before and restored after each case; TearDown
// also runs when the ASSERT in the body ends the test early.
class SecClassLanguage : public testing::TestWithParam<LangCase>
{
protected:
    void SetUp() override { saved_ = GetThreadLocale(); }
    void TearDown() override { SetThreadLocale(saved_); }
    LCID saved_ = 0;
};

TEST_P(SecClassLanguage, PicksTheThreadsLanguageThenTheOther)
{
    const LangCase& c = GetParam();
    ASSERT_TRUE(SetThreadLocale(c.locale));
    CInfoSecClass secClass(1);
    secClass.m_info = c.info;
    secClass.m_infoEng = c.infoEng;
    EXPECT_EQ(secClass.GetClassInfoLang(), c.expected);
}

// 1049 prefers m_info, while 1033 and 1031 prefer m_infoEng. An empty preferred text gives way to
// the other one.
INSTANTIATE_TEST_SUITE_P(Locales, SecClassLanguage,
                         testing::Values(LangCase{1049, "ru", "en", "ru"}, LangCase{1049, "", "en", "en"},
                                         LangCase{1033, "ru", "en", "en"}, LangCase{1033, "ru", "", "ru"},
                                         LangCase{1031, "ru", "en", "en"}));

TEST(CInfoSecClass, BuiltFromTheCatalogFormDropsTheFlagAndOrdersById)
{
    CInfoSecClassInternal internal(4);
    internal.m_code = "EQBR";
    // Bit 40 does not fit in 32 bits, so a conversion that narrowed the value would be caught.
    internal.m_behavior = 1LL << 40;
    internal.m_disabled = "y";
    const CInfoSecClass secClass(internal);
    EXPECT_EQ(secClass.m_id, 4);
    EXPECT_EQ(secClass.m_code, "EQBR");
    EXPECT_EQ(secClass.m_behavior, 1LL << 40);

    CInfoSecClass other(3);
    EXPECT_TRUE(other < secClass);
    EXPECT_FALSE(secClass < other);
}

// The context must point to an int, which the cast takes for granted; the count shows whether
// anyone called.
int WINAPI CountingCallback(void* context, const CInfoSecClass*)
{
    ++*static_cast<int*>(context);
    return 1;
}

TEST(DataClassParams, CarriesItsMembersWithoutCallingTheCallback)
{
    int calls = 0;
    _DATA_CLASS_PARAMS params("TQBR", &CountingCallback, &calls);
    params.m_result = 5;
    const _DATA_CLASS_PARAMS copy(params);
    EXPECT_EQ(copy.m_text, "TQBR");
    EXPECT_EQ(copy.m_callback, &CountingCallback);
    EXPECT_EQ(copy.m_context, &calls);
    EXPECT_EQ(copy.m_result, 5);
    EXPECT_EQ(_DATA_CLASS_PARAMS("x", nullptr, nullptr).m_result, 0);
    EXPECT_EQ(calls, 0);
}

// The order in which the organisations are listed does not matter, their values do. After Clear
// the record equals a default one, despite having been built with 8.
TEST(CInfoSendMsg, ClearAndSetEquality)
{
    CInfoSendMsg a(8);
    a.m_traderOrgs = {1, 2};
    a.m_backRights = 1;
    CInfoSendMsg b(8);
    b.m_traderOrgs = {2, 1};
    b.m_backRights = 1;
    EXPECT_TRUE(a == b);
    b.m_traderOrgs = {1, 3};
    EXPECT_FALSE(a == b);
    a.Clear();
    EXPECT_TRUE(a == CInfoSendMsg());
}

} // namespace
