/*
 * Builds margin settings from short ini texts and checks both what the keys turn into and which
 * settings a lookup selects. Library parses the text and creates the cache over the parser and a
 * fake hub; a test then asks the cache for client, template, prefix or global settings and takes
 * the body of one limit kind with bodyOf. Bodies inherit from one another, so many checks read a
 * value that the body's own section does not contain. Lookup tests compare pointers, which shows
 * that the very same settings object is returned and not an equal one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeHub.h"
#include "MdlTypes.h"
#include "TIniSettingCacheMargin.h"

using DL::TCacheOfClientMarginRestrictions;
using DL::TClientMarginRestrictions;
using DL::TClientMarginRestrictionsBody;

namespace
{
// The cache is constructed with the parser and the hub, so both are declared before it: members
// are destroyed in reverse order, and the cache goes first.
struct Library
{
    explicit Library(const std::string& text) : reader(std::make_unique<TIniParser>())
    {
        reader->InitFromText(text, ';');
        cache = std::make_unique<TCacheOfClientMarginRestrictions>(*reader, nullptr, &hub);
    }

    FakeHub hub;
    std::unique_ptr<TIniParser> reader;
    std::unique_ptr<TCacheOfClientMarginRestrictions> cache;
};

// The body stored under exactly this limit kind, or null.
const TClientMarginRestrictionsBody* bodyOf(const TClientMarginRestrictions* settings, int32_t kind)
{
    if (settings == nullptr)
    {
        return nullptr;
    }
    // Walking the entries shows just what is stored, so an absent limit kind comes out as null and
    // not as a body borrowed from another kind.
    for (auto it = settings->begin(); it != settings->end(); ++it)
    {
        if (it->first == kind)
        {
            return &it->second;
        }
    }
    return nullptr;
}

// A null value leaves the key out altogether, which differs from a key written with an empty
// value.
std::string line(const char* key, const char* value)
{
    return value == nullptr ? std::string() : std::string(key) + "=" + value + "\n";
}

// The first two fields are the texts of the key in the client's plain section and in its
// limit-kind-2 section, null when absent. The other two are the values expected in the bodies of
// kinds 0 and 2.
struct InheritCase
{
    const char* kind0;
    const char* kind2;
    bool expected0;
    bool expected2;
};
} // namespace

TEST(MarginSections, InheritanceOfASingleValue)
{
    // The global value is true; a null text leaves the key out.
    const InheritCase cases[] = {
        {nullptr, nullptr, true, true}, {"0", nullptr, false, false}, {"0", "-1", false, true},
        {"-1", nullptr, true, true},    {"0", "1", false, true},      {nullptr, "0", true, false},
        {"-2", nullptr, true, true},
    };
    // Without a text of its own, kind 2 takes the result of kind 0, and kind 0 takes the global
    // value: "0" with no second text gives false for both. A text in the kind-2 section overrides
    // what it would inherit, so "0" with "1" gives false and true. The negative texts all end at
    // true here, which is also the global value.
    for (const InheritCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind0 ? c.kind0 : "absent") + " / " + (c.kind2 ? c.kind2 : "absent"));
        // The key is spelled in mixed case in one section and in capitals in the others, so
        // matching has to ignore case. The X and Y lines keep both sections from being empty when
        // the tested key is left out.
        Library library("[General]\nSHORTMONEYTOBUYLONG=1\n[clC1_Margin]\nX=1\n" +
                        line("ShortMoneyToBuyLong", c.kind0) + "[clC1_Margin_LimitKind_2]\nY=1\n" +
                        line("SHORTMONEYTOBUYLONG", c.kind2));
        const TClientMarginRestrictions* settings = library.cache->GetClientSettings("C1");
        ASSERT_NE(bodyOf(settings, 0), nullptr);
        ASSERT_NE(bodyOf(settings, 2), nullptr);
        EXPECT_EQ(bodyOf(settings, 0)->m_shortMoneyToBuyLong, c.expected0);
        EXPECT_EQ(bodyOf(settings, 2)->m_shortMoneyToBuyLong, c.expected2);
    }
}

TEST(MarginSections, SingleValueKeys)
{
    Library library("[clC1_Margin]\nMDPlusDefaultNettingType=2\nNegativeMoneyToShort=2,TQBR\n"
                    "MainMarginClasses=A,B,A\nBaseDiscCoeff=4,6,7\nDoNotUseGlobalDiscounts=1\n"
                    "[clC1_Margin_LimitKind_1]\nBaseDiscCoeff=5\nMDPlusDefaultNettingType=0\nNegativeMoneyToShort=3\n"
                    "[clC2_Margin]\nX=1\n");
    const TClientMarginRestrictions* c1 = library.cache->GetClientSettings("C1");
    const TClientMarginRestrictionsBody* zero = bodyOf(c1, 0);
    const TClientMarginRestrictionsBody* one = bodyOf(c1, 1);
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(one, nullptr);
    // The netting type is stored one higher than written: 2 becomes 3 and 0 becomes 1. That leaves
    // 0 for a key that is absent, as the C2 client shows below.
    EXPECT_EQ(zero->m_mdPlusDefaultNettingType, 3);
    EXPECT_EQ(one->m_mdPlusDefaultNettingType, 1);
    EXPECT_EQ(zero->m_negativeMoneyToShort, 2);
    // The list keeps every element of the text, the leading number included.
    EXPECT_EQ(zero->m_negativeMoneyToShortList, (std::vector<std::string>{"2", "TQBR"}));
    // The 3 written for this kind is not taken over, nor is the 2 of kind 0 inherited in its
    // place; the value ends at 0.
    EXPECT_EQ(one->m_negativeMoneyToShort, 0);
    // The repeated A is dropped from the comma text, the set and the bar-separated text alike.
    EXPECT_EQ(zero->m_mainMarginClassesText, "A,B");
    EXPECT_EQ(zero->m_mainMarginClasses, (std::set<std::string>{"A", "B"}));
    EXPECT_EQ(zero->m_mainMarginClassesBar, "A|B");
    // Coefficients are inherited one position at a time: the kind-1 text "5" replaces the first of
    // 4,6,7 and leaves 6 and 7 in place.
    EXPECT_EQ(one->m_discountParams.m_baseDiscCoeff[0], 5);
    EXPECT_EQ(one->m_discountParams.m_baseDiscCoeff[1], 6);
    EXPECT_EQ(one->m_discountParams.m_baseDiscCoeff[2], 7);
    EXPECT_TRUE(zero->m_discountParams.m_doNotUseGlobalDiscounts);
    // Unlike the coefficients, this switch does not pass from the kind-0 section to kind 1.
    EXPECT_FALSE(one->m_discountParams.m_doNotUseGlobalDiscounts);

    const TClientMarginRestrictionsBody* c2 = bodyOf(library.cache->GetClientSettings("C2"), 0);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->m_mdPlusDefaultNettingType, 0);
    // With the key absent, the raw field holds -1 while the effective switch is on.
    EXPECT_TRUE(c2->m_useCorrelation);
    EXPECT_EQ(c2->m_useCorrelationRaw, -1);
}

TEST(MarginSections, ListAndCodeKeys)
{
    Library library("[clC1_Margin]\nClassToLimitKind_2=tqbr,TQTF\nClassToLimitKind_3=TQBR\n"
                    "SettleCodeToLimitKind_1,EQ,FX=Y0,Y1\nSettleCodeToLimitKind_1=Z\n"
                    "TQBR=<ALL>\nSECURITY_SBER_ASSET=<all>\nABC*_DISC=0.5,0.5\n*_DISC=0.5\n"
                    "ABCDEFGHIJKLM_DISC=0.5\nInstrumentsWithoutCurrencyRisk_TQBR=<ALL>\n"
                    "InstrumentsWithoutCurrencyRisk_<ALL>=EUR,USD\nCalcNegDeal_X=1\nFoo=1,2\n"
                    "InformClientsAboutShortPos=1\nTemplateDescription=d\nMDPlusDefaultNettingType=1\n"
                    "USECOMMONTRDACC=0\nADDCOMMONTRDACC_A=T1\nSBER_CORRELATION=GAZP,0.5\nSBER_COEF=0.5,2\n"
                    "[clC1_Margin_LimitKind_1]\nUseCorrelation=1\n");
    const TClientMarginRestrictions* c1 = library.cache->GetClientSettings("C1");
    const TClientMarginRestrictionsBody* b = bodyOf(c1, 0);
    ASSERT_NE(b, nullptr);
    // TQBR is listed for kinds 2 and 3. The map from class to kind keeps 2, while the map from
    // kind to classes still has it under 3. The lower-case "tqbr" was raised to capitals on the
    // way.
    EXPECT_EQ(b->m_classLimitKinds.first.at("TQBR"), 2);
    EXPECT_EQ(b->m_classLimitKinds.first.at("TQTF"), 2);
    EXPECT_EQ(b->m_classLimitKinds.second.at(3), std::vector<std::string>{"TQBR"});
    const std::vector<std::string> classes{"EQ", "FX"};
    // One row is kept per key, under its kind and its list of classes. The key with a kind but no
    // classes adds no row.
    EXPECT_EQ(b->m_settleCodeRows.at({1, classes}), (std::vector<std::string>{"Y0", "Y1"}));
    EXPECT_EQ(b->m_settleCodeRows.size(), 1u);
    // The same row spread out into pairs: two classes times two settle codes.
    EXPECT_EQ(b->m_settleCodeLimitKinds.size(), 4u);
    EXPECT_EQ(b->m_settleCodeLimitKinds.at({"FX", "Y1"}), 1);
    EXPECT_TRUE(b->m_limitSecuritiesByClass.at("TQBR").m_all);
    // The mark stays in the list as text besides setting the flag, so code that walks the list
    // will meet it.
    EXPECT_EQ(b->m_limitSecuritiesByClass.at("TQBR").m_securities, std::vector<std::string>{"<ALL>"});
    EXPECT_TRUE(b->m_assetSecuritiesBySecurity.at("SBER").m_all);
    // The star is removed from the stored prefix. Neither the lone star nor the code of 13
    // characters ends up among the exact discounts, which stay empty.
    EXPECT_EQ(b->m_securityDiscountsByPrefix.count("ABC"), 1u);
    EXPECT_EQ(b->m_securityDiscounts.size(), 0u);
    // Here <ALL> as the value is stored as a class entry with an empty set, so an empty set must
    // not be read as "no instruments"; at() would throw if the class had no entry.
    EXPECT_TRUE(b->m_instrumentsWithoutCurrencyRiskByClass.at("TQBR").empty());
    EXPECT_TRUE(b->m_allClassesWithoutCurrencyRisk);
    EXPECT_EQ(b->m_instrumentsWithoutCurrencyRisk, (std::set<std::string>{"EUR", "USD"}));
    // A key that matches no known name is taken as a class code and raised to capitals.
    EXPECT_EQ(b->m_limitSecuritiesByClass.at("FOO").m_securities, (std::vector<std::string>{"1", "2"}));
    // Only the class entries written: no phantom class from a longer key.
    EXPECT_EQ(b->m_limitSecuritiesByClass.size(), 2u);
    // The zero switch suppresses the account, although a key for it is present.
    EXPECT_TRUE(b->m_commonTradeAccounts.empty());
    ASSERT_EQ(b->m_correlationLines.size(), 1u);
    EXPECT_EQ(b->m_correlationLines[0].m_longSecurity, "GAZP");
    EXPECT_EQ(b->m_correlationLines[0].m_firstCoef, 0.5);
    // Omitted numbers read as 0 in a correlation line, whereas the omitted third coefficient of a
    // security further down reads as -1.
    EXPECT_EQ(b->m_correlationLines[0].m_secondCoef, 0);
    EXPECT_EQ(b->m_correlationLines[0].m_flag, 0);
    EXPECT_EQ(b->m_securityCoefs.at("SBER").m_coef[0], 0.5);
    EXPECT_EQ(b->m_securityCoefs.at("SBER").m_coef[1], 2);
    EXPECT_EQ(b->m_securityCoefs.at("SBER").m_coef[2], -1);
    EXPECT_EQ(b->m_assetByClassSource, 0);
    EXPECT_EQ(b->m_limitByClassSource, 2);

    const TClientMarginRestrictionsBody* one = bodyOf(c1, 1);
    ASSERT_NE(one, nullptr);
    // The kind-1 section has no class lists of its own, and its source reads 1 where the kind-0
    // body, which has them, reads 2.
    EXPECT_EQ(one->m_limitByClassSource, 1);
    EXPECT_EQ(one->m_discountParams.m_discountsSource, 1);
    EXPECT_EQ(one->m_classLimitKinds.first.at("TQBR"), 2);
}

TEST(MarginGlobal, GlobalSettings)
{
    Library plain("[General]\nBaseDiscCoeff=150,50\nLimitKinds=2,-1,2,5\nUseCorrelation=0\n"
                  "[ADDCORRELATION]\nSBER=GAZP,1,X,1,1\n");
    const TClientMarginRestrictions* global = plain.cache->GetGlobalSettings();
    const TClientMarginRestrictionsBody* body = bodyOf(global, 0);
    ASSERT_NE(body, nullptr);
    // SUR has an entry even though the text gives it no discount. IsAssignedSurDiscounts tells
    // this default from a value that was really written, as in the second library.
    const auto& rubles = body->m_securityDiscounts.at("SUR");
    EXPECT_EQ(rubles.DLong, 0);
    EXPECT_EQ(rubles.DShort, 0);
    EXPECT_EQ(rubles.KLong, -1);
    EXPECT_TRUE(rubles.flag1);
    EXPECT_FALSE(plain.cache->IsAssignedSurDiscounts());
    // The 150 is refused and leaves -1 in its place, without moving the 50 forward. The third
    // position, not written at all, is -1 as well.
    EXPECT_EQ(body->m_discountParams.m_baseDiscCoeff[0], -1);
    EXPECT_EQ(body->m_discountParams.m_baseDiscCoeff[1], 50);
    EXPECT_EQ(body->m_discountParams.m_baseDiscCoeff[2], -1);
    EXPECT_EQ(body->m_limitKinds, (std::vector<int32_t>{2, -1, 2, 5}));
    // The body keeps the list as written, while the settings as a whole drop the negative kind and
    // the repeated 2.
    EXPECT_EQ(global->m_limitKinds, (std::vector<int32_t>{2, 5}));
    // UseCorrelation=0 discards a row that is otherwise well formed; the same row is accepted in
    // the second library.
    EXPECT_TRUE(body->m_correlationLines.empty());

    Library own("[SecurityDiscounts]\nSUR=0.5,0.5\n[ADDCORRELATION]\nSBER=GAZP,1,X,1,1\nLKOH=GAZP,1,X,1\n");
    const TClientMarginRestrictionsBody* ownBody = bodyOf(own.cache->GetGlobalSettings(), 0);
    EXPECT_TRUE(own.cache->IsAssignedSurDiscounts());
    EXPECT_EQ(ownBody->m_securityDiscounts.at("SUR").KLong, 0.5);
    // The second row has four fields instead of five and is left out.
    ASSERT_EQ(ownBody->m_correlationLines.size(), 1u);
    EXPECT_EQ(ownBody->m_correlationLines[0].m_shortSecurity, "SBER");
}

TEST(MarginCache, LookupOrder)
{
    Library library("[clC1_Margin]\nX=1\n"
                    "[clT_Margin_Template]\nIncludeClientsWithLeverage=2\nClients=C2\nTemplateDescription=d\n"
                    "[cl5_Margin_Template]\nTemplateDescription=five\n"
                    "[clAB*_Margin]\nX=1\n[clABC*_Margin]\nX=1\n"
                    "[cl<GENERAL>_Margin]\nX=1\n");
    TCacheOfClientMarginRestrictions& cache = *library.cache;
    TClientMarginRestrictions* own = cache.GetClientSettings("C1");
    TClientMarginRestrictions* byTemplate = cache.GetTemplateSettings("T");
    TClientMarginRestrictions* general = cache.GetGlobal_General_Settings();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(byTemplate, nullptr);
    ASSERT_NE(general, nullptr);
    // A leverage of -1 stands for none given, so the client's own section decides.
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("C1", -1.0)), own);
    // A given leverage comes before the client's own section: 2.0 selects the template that lists
    // leverage 2.
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("C1", 2.0)), byTemplate);
    // C2 has no section of its own and is found through the template's Clients list.
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("C2", -1.0)), byTemplate);
    // An integer argument is a template number and not a leverage, so its type must stay explicit.
    // It too passes over C1's own section, and 0 means the global settings.
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("C1", uint16_t{0})), cache.GetGlobalSettings());
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("C1", uint16_t{5})), cache.GetTemplateSettings("5"));
    // ABCD fits both AB* and ABC*, and the longer prefix wins; ABX fits just the shorter one.
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("ABCD", -1.0)), cache.GetPrefixClientSettings("ABC"));
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("ABX", -1.0)), cache.GetPrefixClientSettings("AB"));
    // "A" is shorter than either prefix, so the search falls through to the <GENERAL> section.
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("A", -1.0)), general);
    // A request without a client code gets the global settings; the
    // empty-code mark is no prefix of anything and ends at the general ones.
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID()), cache.GetGlobalSettings());
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("", -1.0)), general);
    EXPECT_EQ(cache.GetClientGlobalOrPrefixSettings("<general>"), general);
    EXPECT_EQ(cache.GetClientGlobalOrPrefixSettings("AB*"), cache.GetPrefixClientSettings("AB"));
    EXPECT_EQ(cache.GetClientGlobalOrPrefixSettings("C1"), own);
    // An empty name gives null here, while GetIniSetting answers an empty client code with the
    // general settings.
    EXPECT_EQ(cache.GetClientGlobalOrPrefixSettings(""), nullptr);
}

TEST(MarginCache, GroupsAndTemplates)
{
    Library library("[clC1_Margin_LimitKind_2]\nSHORTMONEYTOBUYLONG=1\n"
                    "[clC2_Margin]\nLimitKinds=1,2\n[clC2_Margin_LimitKind_2]\nLimitKinds=2,3\n"
                    "[clT_Margin_Template]\nIncludeClientsWithLeverage=2\n[clU_Margin_Template]\nX=1\n");
    TCacheOfClientMarginRestrictions& cache = *library.cache;
    // A group without its limit-kind-0 section keeps its other bodies.
    const TClientMarginRestrictions* c1 = cache.GetClientSettings("C1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(bodyOf(c1, 0), nullptr);
    ASSERT_NE(bodyOf(c1, 2), nullptr);
    EXPECT_TRUE(bodyOf(c1, 2)->m_shortMoneyToBuyLong);
    EXPECT_EQ(cache.GetIniSetting(DL::TIniCacheItemID("C1", -1.0)), c1);
    // The kinds named in the sections of one client are merged without repeats: 1,2 and 2,3 give
    // 1,2,3.
    EXPECT_EQ(cache.GetClientSettings("C2")->m_limitKinds, (std::vector<int32_t>{1, 2, 3}));

    TClientMarginRestrictions* t = cache.GetTemplateSettings("T");
    TClientMarginRestrictions* u = cache.GetTemplateSettings("U");
    // Renaming onto a name in use is refused and must leave both templates where they were.
    EXPECT_EQ(cache.RenameParsedTemplate("T", "U"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(cache.GetTemplateSettings("T"), t);
    EXPECT_EQ(cache.GetTemplateSettings("U"), u);
    EXPECT_EQ(cache.RenameParsedTemplate("X", "Y"), MDL_TEMPLATE_MISSING);
    EXPECT_EQ(cache.RenameParsedTemplate("T", "T2"), MDL_OK);
    // Leverage is looked up in hundredths, so the 2 in the text is found as 200. The link survives
    // the rename and leads to the same object.
    EXPECT_EQ(cache.GetTemplateWithLeverageSettings(200), t);
    EXPECT_EQ(cache.RemoveParsedTemplateSettings("T2"), MDL_OK);
    // Removing a template has to clear its leverage link as well, or this lookup would return a
    // template that is gone.
    EXPECT_EQ(cache.GetTemplateWithLeverageSettings(200), nullptr);
    EXPECT_EQ(cache.RemoveParsedTemplateSettings("T2"), MDL_TEMPLATE_MISSING);
    cache.AddTemplate("NEW");
    ASSERT_NE(cache.GetTemplateSettings("NEW"), nullptr);

    cache.ResetValidStatusOfSecurityParamsCache();
    // This body was null above. After the reset it exists and is marked invalid, so callers cannot
    // take its absence for granted.
    ASSERT_NE(bodyOf(c1, 0), nullptr);
    EXPECT_FALSE(bodyOf(c1, 0)->m_securityParamsCacheValid);
    EXPECT_FALSE(bodyOf(cache.GetGlobalSettings(), 0)->m_securityParamsCacheValid);
}

TEST(MarginRecord, CopyIsIndependent)
{
    TClientMarginRestrictionsBody source;
    EXPECT_TRUE(source.m_securityParamsCacheValid);
    EXPECT_EQ(source.m_mainMarginClassIdsCount, 0);
    TClientMarginRestrictionsBody copy = source;
    // Inserting into the copy's map must not show in the source; a copy that shared its containers
    // would fail here.
    copy.m_boardTags["T"].insert("X");
    EXPECT_TRUE(source.m_boardTags.empty());
}

TEST(MarginSections, NumbersThatDoNotReadAreZero)
{
    Library library("[ClassToLimitKind]\nz=B\n[SettleCodeToLimitKind]\nq,C=S1\n"
                    "[clC1_Margin]\nClassToLimitKind_x=TQBR\nDiscountsTypeByClasses_y=A\n"
                    "SettleCodeToLimitKind_w,EQ=Y0\n");
    const TClientMarginRestrictionsBody* global = bodyOf(library.cache->GetGlobalSettings(), 0);
    ASSERT_NE(global, nullptr);
    // A limit kind that is not a number does not discard the entry: the class is stored under kind
    // 0. The client keys below, where the number is a suffix of the key name, behave the same way.
    EXPECT_EQ(global->m_classLimitKinds.first.at("B"), 0);
    EXPECT_EQ(global->m_settleCodeLimitKinds.at({"C", "S1"}), 0);
    const TClientMarginRestrictionsBody* b = bodyOf(library.cache->GetClientSettings("C1"), 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_classLimitKinds.first.at("TQBR"), 0);
    EXPECT_EQ(b->m_discountsTypeByClass.at("A"), 0);
    EXPECT_EQ(b->m_settleCodeLimitKinds.at({"EQ", "Y0"}), 0);
}
