/*
 * Checks the requests that look up cached ini settings, the keys made from them, and the cache
 * itself. A request turns into a key of text, number and type; the cache searches by that key and
 * calls the parser on a miss. The kind the parser returns decides whether the record is stored.
 * The converters between them turn the special values -1 and -2 into defaults or inherited
 * settings.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "IniSettingCache.h"

using namespace DL;

TEST(IniCacheKeys, RequestsAndTheirKeys)
{
    const TIniCacheItemID plan("C1", "B1", "P1", 2.5);
    EXPECT_EQ(plan.CombinedItemId(), "ccC1_bnB1_tnP1_sn");
    EXPECT_EQ(plan.ItemType(), TIniCacheItemID::eitLeverage);
    // Leverage is kept in hundredths, so 2.5 becomes 250 and keys compare whole numbers.
    EXPECT_EQ(plan.LeverageInt(), 250);

    // A null client code becomes "<EMPTY>", while the default request below keeps an empty one, so
    // the two get different keys.
    const TIniCacheItemID empty(nullptr, "B", "", nullptr, -1.0);
    EXPECT_EQ(empty.ClientCode(), "<EMPTY>");
    EXPECT_EQ(empty.CombinedItemId(), "cc<EMPTY>_bnB_tn_sn");
    EXPECT_EQ(empty.ItemType(), TIniCacheItemID::eitCombined);
    EXPECT_EQ(TIniCacheItemID().CombinedItemId(), "cc_bn_tn_sn");

    const TIniCacheItemID negative("C", -3.0);
    // Every negative leverage here turns into -1, so that -3 and -1 do not make separate entries.
    // 1e12 does not fit int32_t in hundredths and becomes -1 too.
    EXPECT_EQ(negative.LeverageInt(), -1);
    EXPECT_DOUBLE_EQ(negative.Leverage(), -1.0);
    EXPECT_EQ(negative.ItemID().number, -1);
    EXPECT_EQ(TIniCacheItemID("C", 1e12).LeverageInt(), -1);

    const uint16_t id = 7;
    const TIniCacheItemID byId("C", "B", "T", &id, 3.0);
    EXPECT_EQ(byId.ItemType(), TIniCacheItemID::eitTemplateId);
    EXPECT_EQ(byId.ItemID().number, 7);
    // A given template id wins over the leverage: the 3.0 is dropped.
    EXPECT_EQ(byId.LeverageInt(), -1);
}

TEST(IniCacheKeys, LeverageAndTemplateIdNeverShareAnEntry)
{
    const TIniCacheItemKey byLeverage = TIniCacheItemID("C", 1.0).ItemID();
    const TIniCacheItemKey byTemplate = TIniCacheItemID("C", static_cast<uint16_t>(100)).ItemID();
    // Leverage 1.0 in hundredths and template 100 give the same text and the same number, so only
    // the type keeps the two entries apart.
    EXPECT_EQ(byLeverage.text, byTemplate.text);
    EXPECT_EQ(byLeverage.number, byTemplate.number);
    EXPECT_FALSE(byLeverage == byTemplate);
    EXPECT_NE(hasher()(byLeverage), hasher()(byTemplate));
    std::unordered_set<TIniCacheItemKey, hasher> set = {byLeverage, byTemplate};
    EXPECT_EQ(set.size(), 2u);
    // The number is compared before the text, and the type decides last.
    EXPECT_TRUE(TIniCacheItemKey("b", 1) < TIniCacheItemKey("a", 2));
    EXPECT_TRUE(byLeverage < byTemplate);
}

TEST(IniCacheKeys, HashIsFnvOverTheTextXorTwiceTheNumber)
{
    // The 32-bit FNV constants run in 64-bit arithmetic here, so the high bits are kept.
    uint64_t h = 2166136261u;
    for (unsigned char c : std::string("ab"))
    {
        h = (h ^ c) * 16777619u;
    }
    // Twice 5 is the 10 mixed in; for -1 it is -2, widened to 64 bits.
    EXPECT_EQ(hasher()(TIniCacheItemKey("ab", 5)), static_cast<size_t>(h ^ 10u));
    EXPECT_EQ(hasher()(TIniCacheItemKey("ab", -1)), static_cast<size_t>(h ^ static_cast<uint64_t>(-2)));
}

TEST(IniCacheKeys, ConvertersTable)
{
    struct Case
    {
        int32_t value;
        bool base;
        int32_t expected;
    };
    // Outside the base section -2 takes the second argument, 7, and -1 the third, 3. In the base
    // section -2 takes 3 and -1 stays. Other values pass unchanged.
    const Case cases[] = {{-2, false, 7}, {-2, true, 3}, {-1, false, 3}, {-1, true, -1}, {5, false, 5}, {5, true, 5}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ConvertIniValueToIntSetting(c.value, 7, 3, c.base), c.expected) << c.value << c.base;
        EXPECT_DOUBLE_EQ(ConvertIniValueToDoubleSetting(c.value, 7, 3, c.base), c.expected) << c.value << c.base;
    }
    EXPECT_TRUE(ConvertIniValueToBoolSetting(-1, false, false, true));
    EXPECT_FALSE(ConvertIniValueToBoolSetting(-1, true, false, false));
    EXPECT_TRUE(ConvertIniValueToBoolSetting(-2, true, false, false));
    EXPECT_EQ(InheritIntSettingFromBaseSection(-2, 4), 4);
    EXPECT_EQ(InheritIntSettingFromBaseSection(-1, 4), -1);
    // An explicit 0 is a setting of its own and must not be replaced by the inherited true.
    EXPECT_FALSE(InheritBoolSettingFromBaseSection(0, true));
    EXPECT_TRUE(InheritBoolSettingFromBaseSection(-2, true));
}

namespace
{
struct Record
{
    int source;
};

class TestCache : public AIniSettingCacheMaster<Record>
{
public:
    TestCache() : AIniSettingCacheMaster<Record>(nullptr, nullptr) { m_global = &global; }
    // Counts the calls of the const parser below, hence mutable.
    mutable int parses = 0;
    Record global{0};
    Record personal{1};
    Record shared{2};

protected:
    // The client code picks the kind of record, so that one cache can be tried with all three.
    std::pair<Record*, EParsedRecordKind> ParseSettingsForClient(const TIniCacheItemID& request) const override
    {
        ++parses;
        if (request.ClientCode() == "own")
        {
            return {const_cast<Record*>(&personal), eprkPersonal};
        }
        if (request.ClientCode() == "tmpl")
        {
            return {const_cast<Record*>(&shared), eprkShared};
        }
        return {nullptr, eprkGlobal};
    }
};
} // namespace

TEST(IniCacheKeys, CacheKeepsOnlyRecordsOfTheClientsOwn)
{
    TestCache cache;
    EXPECT_EQ(cache.FindOrParse(TIniCacheItemID("own", 1.0))->source, 1);
    EXPECT_EQ(cache.FindOrParse(TIniCacheItemID("own", 1.0))->source, 1);
    EXPECT_EQ(cache.parses, 1);
    EXPECT_EQ(cache.FindOrParse(TIniCacheItemID("tmpl", 1.0))->source, 2);
    EXPECT_EQ(cache.FindOrParse(TIniCacheItemID("tmpl", 1.0))->source, 2);
    // The own record was parsed once and then found. The shared one is parsed at both calls, which
    // makes 3.
    EXPECT_EQ(cache.parses, 3);
    // The parser returns null here, and the cache answers with the record behind m_global.
    EXPECT_EQ(cache.FindOrParse(TIniCacheItemID("x", 1.0))->source, 0);
    EXPECT_EQ(cache.GetCache().size(), 1u);
    // With true as second argument a shared record is stored as well.
    cache.FindOrParse(TIniCacheItemID("tmpl", 1.0), true);
    EXPECT_EQ(cache.GetCache().size(), 2u);
}
