#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeHub.h"
#include "IniText.h"
#include "MdlTypes.h"
#include "TIniSettingCache.h"

using DL::TCacheOfSecurityRestrictions;
using DL::TClientSecurityRestrictions;
using DL::TPartnersAndSettleCodes;

namespace
{
using Strings = std::set<std::string>;
using Items = std::vector<std::pair<std::string, std::string>>;

// The partners filed under one class, side, term and settle-code set, or
// an empty set when there is no such entry.
Strings partnersOf(const DL::m_fromSideToMaxTerm& sides, const std::string& side, int64_t term, const Strings& codes)
{
    const auto s = sides.find(side);
    if (s == sides.end())
    {
        return {};
    }
    const auto t = s->second.find(term);
    if (t == s->second.end())
    {
        return {};
    }
    const auto c = t->second.find(codes);
    return c == t->second.end() ? Strings{} : c->second;
}

Strings partnersOf(const TPartnersAndSettleCodes& r, const std::string& cls, const std::string& side, int64_t term,
                   const Strings& codes)
{
    const auto it = r.m_byClass.find(cls);
    return it == r.m_byClass.end() ? Strings{} : partnersOf(it->second, side, term, codes);
}

bool isEmpty(const TPartnersAndSettleCodes& r)
{
    return r.m_allNdm.empty() && r.m_allNdmCcp.empty() && r.m_allRepo.empty() && r.m_allRepoCcp.empty() &&
           r.m_byClass.empty();
}

struct PartnerCase
{
    const char* what;
    Items items;
    std::function<void(const TPartnersAndSettleCodes&)> check;
};

struct Library
{
    explicit Library(const std::string& text) : reader(fromText(text)), cache(*reader, &hub) {}

    FakeHub hub;
    std::unique_ptr<TIniParser> reader;
    TCacheOfSecurityRestrictions cache;
};
} // namespace

TEST(PartnersAndSettleCodes, ItemsInOrder)
{
    const PartnerCase cases[] = {
        {"no settle codes: every settle code, both sides, no term",
         {{"SPBFUT", "P1,P2"}},
         [](const TPartnersAndSettleCodes& r) {
             EXPECT_EQ(partnersOf(r, "SPBFUT", "<ALL>", -1, {"<ALL>"}), (Strings{"P1", "P2"}));
         }},
        {"an overlapping set is passed over, an equal one replaces the partners",
         {{"SPBFUT,X1,X2_SIDE_B_TERM_30", "P1"},
          {"SPBFUT,X2,X3_SIDE_B_TERM_30", "P2"},
          {"SPBFUT,X2,X1_SIDE_B_TERM_30", "P3"}},
         [](const TPartnersAndSettleCodes& r)
         {
             EXPECT_EQ(partnersOf(r, "SPBFUT", "B", 30, {"X1", "X2"}), Strings{"P3"});
             EXPECT_EQ(r.m_byClass.at("SPBFUT").at("B").at(30).size(), 1u);
         }},
        {"markers",
         {{"SPBFUT_TERM_5_SIDE_S", "P1"}, {"A_SIDE__TERM_5", "P1"}, {"B_SIDE_b", "P1"}},
         [](const TPartnersAndSettleCodes& r)
         {
             EXPECT_EQ(r.m_byClass.count("SPBFUT"), 0u);
             EXPECT_EQ(partnersOf(r, "A", "<ALL>", 5, {"<ALL>"}), Strings{"P1"});
             EXPECT_EQ(partnersOf(r, "B", "<ALL>", -1, {"<ALL>"}), Strings{"P1"});
         }},
        {"terms",
         {{"A_TERM_", "P1"}, {"B_TERM_-7", "P1"}, {"C_TERM_abc", "P1"}},
         [](const TPartnersAndSettleCodes& r)
         {
             EXPECT_EQ(partnersOf(r, "A", "<ALL>", -1, {"<ALL>"}), Strings{"P1"});
             EXPECT_EQ(partnersOf(r, "B", "<ALL>", -1, {"<ALL>"}), Strings{"P1"});
             EXPECT_EQ(partnersOf(r, "C", "<ALL>", 0, {"<ALL>"}), Strings{"P1"});
         }},
        {"family tokens and long class codes",
         {{"<ALL_REPO_CCP>", "P1"}, {"<ALL_NDM>", "P2"}, {"ABCDEFGHIJKLM", "P3"}},
         [](const TPartnersAndSettleCodes& r)
         {
             EXPECT_EQ(partnersOf(r.m_allRepoCcp, "<ALL>", -1, {"<ALL>"}), Strings{"P1"});
             EXPECT_EQ(partnersOf(r.m_allNdm, "<ALL>", -1, {"<ALL>"}), Strings{"P2"});
             EXPECT_TRUE(r.m_byClass.empty());
         }},
        {"settle codes",
         {{"A, ,X1", "P1"}, {"B,,", "P1"}, {"C,X1,<ALL>", "P1"}, {"D,ABCDEFGHIJKLM", "P1"}},
         [](const TPartnersAndSettleCodes& r)
         {
             EXPECT_EQ(partnersOf(r, "A", "<ALL>", -1, {"X1"}), Strings{"P1"});
             EXPECT_EQ(partnersOf(r, "B", "<ALL>", -1, {"<ALL>"}), Strings{"P1"});
             EXPECT_EQ(partnersOf(r, "C", "<ALL>", -1, {"<ALL>"}), Strings{"P1"});
             EXPECT_EQ(r.m_byClass.count("D"), 0u);
         }},
        {"partners",
         {{"A", "P1,<ALL>"}, {"B", "P1,ABCDEFGHIJKLM"}, {"C", ""}, {"D", "P1,,P2"}},
         [](const TPartnersAndSettleCodes& r)
         {
             EXPECT_EQ(partnersOf(r, "A", "<ALL>", -1, {"<ALL>"}), Strings{"<ALL>"});
             EXPECT_EQ(r.m_byClass.count("B"), 0u);
             EXPECT_EQ(r.m_byClass.count("C"), 0u);
             EXPECT_EQ(partnersOf(r, "D", "<ALL>", -1, {"<ALL>"}), (Strings{"", "P1", "P2"}));
         }},
        {"class codes share an entry whatever their case",
         {{"spbfut,X1", "P1"}, {"SPBFUT,X1,X2", "P2"}},
         [](const TPartnersAndSettleCodes& r)
         {
             ASSERT_EQ(r.m_byClass.size(), 1u);
             EXPECT_EQ(r.m_byClass.begin()->first, "spbfut");
             EXPECT_EQ(partnersOf(r, "SPBFUT", "<ALL>", -1, {"X1"}), Strings{"P1"});
             EXPECT_EQ(partnersOf(r, "SPBFUT", "<ALL>", -1, {"X1", "X2"}), Strings{});
         }},
        {"nothing that does not read",
         {{"", "P1"}, {",X1", "P1"}, {"_SIDE_B", "P1"}},
         [](const TPartnersAndSettleCodes& r) { EXPECT_TRUE(isEmpty(r)); }},
    };
    Library library("");
    for (const PartnerCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TPartnersAndSettleCodes record;
        for (const auto& [name, value] : c.items)
        {
            library.cache.ParsePartnersAndSettleCodes(&record, name, value);
        }
        c.check(record);
    }
}

TEST(SecurityRestrictions, ClientSectionRules)
{
    Library library("[General]\nOrderMaxValue=7,EUR\nIGNORECHECKLIMITS=A, B\n"
                    "[PriceLimit]\nMIDDLE=OPEN\nTQBR=3\nTQOB=-2\n"
                    "[clC1]\nUserTemplate=0\nSPBFUT_SECURITY=\n_SECURITY=X\n"
                    "PriceLimit_TQBR_MIDDLE=LAST\nPriceLimit_TQBR=5\nPriceLimit_EQBR_MIDDLE=LAST\n"
                    "SecPriceLimit_SBER_MIDDLE=THEORPRICE\nSecPriceLimit_SBER=1\n"
                    "Soft_PriceLimit_TQOB_MIDDLE=THEORPRICE\nSoft_PriceLimit_TQOB=2\n"
                    "OrderMaxValue=1000.5,USD\n"
                    "CURRENCY_MAIN=SUR\nCURRENCY_USD=95.5\nCURRENCY_EUR,USD=1.08\nCURRENCY2_CNY=12\n"
                    "CURRBOARDS=TQBR, EQBR,,TQOB\n"
                    "AllowedPartnersAndSettleCodes_SPBFUT=P1\nAddMultiCurrency_G=RUB,USD\n"
                    "TSCommission_USD=TQBR\nAllowPositionClosing=1\n"
                    "X_RESTSECURITY=S1,S2\nX_RestrictOpen=<ALL>\n"
                    "[clC2]\nACC1_TRDACC=<ALL>\nPriceLimit_MIDDLE=WAPRICE\nOrderMaxValue=1,2,3\nCURRENCY_USD=95.5\n");
    const TClientSecurityRestrictions* c1 = library.cache.GetClientSettings("C1");
    ASSERT_NE(c1, nullptr);
    EXPECT_TRUE(c1->m_isUserTemplate);
    EXPECT_FALSE(c1->m_useGlobalAllowedSecurities);
    ASSERT_EQ(c1->m_allowedSecurities.size(), 1u);
    EXPECT_FALSE(c1->m_allowedSecurities.at("SPBFUT").isAll);
    EXPECT_TRUE(c1->m_allowedSecurities.at("SPBFUT").rows.empty());
    // A client section's middle comes from its own parameter only.
    EXPECT_EQ(c1->m_priceLimit.middlePriceType, MDL_PRICE_NONE);
    ASSERT_EQ(c1->m_priceLimit.limits.size(), 1u);
    EXPECT_EQ(c1->m_priceLimit.limits.at("TQBR").percent, 5);
    EXPECT_EQ(c1->m_priceLimit.limits.at("TQBR").priceType, MDL_PRICE_LAST);
    EXPECT_EQ(c1->m_secPriceLimit.limits.at("SBER").priceType, MDL_PRICE_NONE);
    EXPECT_EQ(c1->m_softPriceLimit.limits.at("TQOB").priceType, MDL_PRICE_THEORPRICE);
    EXPECT_EQ(c1->m_orderMaxValue.m_amount, 100050);
    EXPECT_EQ(c1->m_orderMaxValue.m_currency, "USD");
    EXPECT_TRUE(c1->m_isOrderMaxValueSet);
    EXPECT_TRUE(c1->m_hasCurrencyRates);
    EXPECT_EQ(c1->m_currencyRates.at("SUR").at("USD"), 95.5);
    EXPECT_EQ(c1->m_currencyRates.at("EUR").at("USD"), 1.08);
    EXPECT_EQ(c1->m_currencyRates.size(), 2u);
    EXPECT_EQ(c1->m_currBoards, (std::vector<std::string>{"", "EQBR", "TQBR", "TQOB"}));
    EXPECT_EQ(partnersOf(c1->m_allowedPartnersAndSettleCodes, "SPBFUT", "<ALL>", -1, {"<ALL>"}), Strings{"P1"});
    EXPECT_EQ(c1->m_addMultiCurrency.at("G"), (Strings{"SUR", "USD"}));
    EXPECT_EQ(c1->m_commissionWriteOffCurrency.tsCurrencies.at("USD"), Strings{"TQBR"});
    EXPECT_TRUE(c1->m_commissionWriteOffCurrency.allowPositionClosing);
    EXPECT_EQ(c1->m_restrictedSecurities.at("X").rows, (Strings{"S1", "S2"}));
    EXPECT_TRUE(c1->m_restrictOpenSecurities.GetList().at("X").isAll);

    const TClientSecurityRestrictions* c2 = library.cache.GetClientSettings("C2");
    ASSERT_NE(c2, nullptr);
    EXPECT_FALSE(c2->m_useGlobalAllowedSecurities);
    EXPECT_EQ(c2->m_priceLimit.middlePriceType, MDL_PRICE_WAPRICE);
    EXPECT_TRUE(c2->m_priceLimit.limits.empty());
    EXPECT_EQ(c2->m_orderMaxValue.m_amount, 700);
    EXPECT_FALSE(c2->m_isOrderMaxValueSet);
    EXPECT_TRUE(c2->m_hasCurrencyRates);
    EXPECT_TRUE(c2->m_currencyRates.empty());

    const TClientSecurityRestrictions* global = library.cache.GetGlobalSettings();
    EXPECT_EQ(global->m_orderMaxValue.m_amount, 700);
    EXPECT_EQ(global->m_orderMaxValue.m_currency, "EUR");
    EXPECT_EQ(global->m_ignoreCheckLimits, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(global->m_priceLimit.middlePriceType, MDL_PRICE_OPEN);
    EXPECT_EQ(global->m_priceLimit.limits.size(), 1u);
    EXPECT_TRUE(global->m_useGlobalAllowedSecurities);
}

// A name that meets several rules is read by the first of the table: the
// suffix rules stand before the prefix and equality rules.
TEST(SecurityRestrictions, ANameMeetingSeveralRulesTakesTheFirst)
{
    Library library("[clC1]\nPriceLimit_TQBR_SECURITY=SBER\nCurrency_USD_TRDACC=<ALL>\n"
                    "OrderMaxValue_RestrictOpen=GAZP\nsoft_pricelimit_TQOB=2\n");
    const TClientSecurityRestrictions* c1 = library.cache.GetClientSettings("C1");
    ASSERT_NE(c1, nullptr);
    ASSERT_EQ(c1->m_allowedSecurities.count("PriceLimit_TQBR"), 1u);
    EXPECT_EQ(c1->m_allowedSecurities.at("PriceLimit_TQBR").rows, Strings{"SBER"});
    EXPECT_TRUE(c1->m_priceLimit.limits.empty());
    ASSERT_EQ(c1->m_tradeAccountSecurities.count("Currency_USD"), 1u);
    EXPECT_TRUE(c1->m_tradeAccountSecurities.at("Currency_USD").isAll);
    EXPECT_FALSE(c1->m_hasCurrencyRates);
    EXPECT_EQ(c1->m_restrictOpenSecurities.GetList().count("ORDERMAXVALUE"), 1u);
    EXPECT_FALSE(c1->m_isOrderMaxValueSet);
    // The prefixes are met whatever the letter case of the name.
    ASSERT_EQ(c1->m_softPriceLimit.limits.count("TQOB"), 1u);
    EXPECT_EQ(c1->m_softPriceLimit.limits.at("TQOB").percent, 2);
}

TEST(SecurityRestrictions, ClientWithoutOrderMaxValueTakesTheGlobalOne)
{
    Library library("[General]\nOrderMaxValue=7,EUR\n[clC1]\nX_SECURITY=S\n");
    const TClientSecurityRestrictions* c1 = library.cache.GetClientSettings("C1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->m_orderMaxValue.m_amount, 700);
    EXPECT_EQ(c1->m_orderMaxValue.m_currency, "EUR");
    EXPECT_FALSE(c1->m_isOrderMaxValueSet);
}

TEST(SecurityRestrictions, GlobalSections)
{
    Library library("[AddMultiCurrency]\nG=RUR, EUR\n"
                    "[AllowedSecurity]\nTQBR=S1\n[RestrictSecurity]\nTQBR=<ALL>\n"
                    "[RestrictOpenSecurity]\ntqbr=S2\n"
                    "[ProhibitedPartnersAndSettleCodes]\nSPBFUT_SIDE_S=P1\n"
                    "[Soft_SecPriceLimit]\nSBER=2\nSBER_MIDDLE=LAST\n"
                    "[CommissionWriteOffCurrency]\nCommissionWriteOffCurrency_USD=A\nBrokerCommission_EUR=B\n"
                    "WithinAvailableCurrencyBalance=1\nCNY=C\n"
                    "[clC1]\nX=1\n");
    const TClientSecurityRestrictions* g = library.cache.GetGlobalSettings();
    EXPECT_TRUE(g->m_hasAddMultiCurrency);
    EXPECT_EQ(g->m_addMultiCurrency.at("G"), (Strings{"EUR", "SUR"}));
    EXPECT_EQ(g->m_allowedSecurities.at("TQBR").rows, Strings{"S1"});
    EXPECT_TRUE(g->m_restrictedSecurities.at("TQBR").isAll);
    EXPECT_EQ(g->m_restrictOpenSecurities.GetList().at("TQBR").rows, Strings{"S2"});
    EXPECT_EQ(partnersOf(g->m_prohibitedPartnersAndSettleCodes, "SPBFUT", "S", -1, {"<ALL>"}), Strings{"P1"});
    EXPECT_EQ(g->m_softSecPriceLimit.limits.at("SBER").percent, 2);
    EXPECT_EQ(g->m_softSecPriceLimit.limits.at("SBER").priceType, MDL_PRICE_LAST);
    const auto& writeOff = g->m_commissionWriteOffCurrency;
    EXPECT_EQ(writeOff.brokerCurrencies.at("USD"), Strings{"A"});
    EXPECT_EQ(writeOff.brokerCurrencies.at("CNY"), Strings{"C"});
    EXPECT_EQ(writeOff.brokerCommissionCurrencies.at("EUR"), Strings{"B"});
    EXPECT_TRUE(writeOff.withinAvailableCurrencyBalance);
    EXPECT_FALSE(g->m_hasCurrencyRates);
    // A client's own section does not mix into the global record.
    EXPECT_TRUE(g->m_tradeAccountSecurities.empty());
}

TEST(SecurityRestrictionCache, ClientsAndTemplatesByName)
{
    Library library("[clC1]\nX_SECURITY=S\n"
                    "[cl123_Client_Template]\nTemplateDescription=d\n"
                    "[cl12A_Client_Template]\nTemplateDescription=d\n"
                    "[cl70000_Client_Template]\nTemplateDescription=d\n"
                    "[cl124_Client_Template]\nX=1\n");
    EXPECT_EQ(library.cache.GetClientSettings("NONE"), nullptr);
    library.reader->AddIniSection("clNONE", DL::TSettingsSection{{"X_SECURITY", "S"}});
    // A missing section is remembered.
    EXPECT_EQ(library.cache.GetClientSettings("NONE"), nullptr);
    EXPECT_TRUE(library.cache.IsClientSectionExists("NONE"));
    EXPECT_EQ(library.cache.GetParsedClientSettings().size(), 1u);

    for (const char* name : {"123", "12A", "70000", "124"})
    {
        EXPECT_NE(library.cache.GetTemplateSettings(name), nullptr) << name;
    }
    EXPECT_EQ(library.cache.GetTemplateSettings("MISSING"), nullptr);
    TClientSecurityRestrictions* t123 = library.cache.GetTemplateSettings("123");
    EXPECT_EQ(library.cache.GetTemplateSettingsByTemplateID(123), t123);
    EXPECT_EQ(library.cache.GetTemplateSettingsByTemplateID(4464), nullptr); // 70000 wrapped
    EXPECT_EQ(library.cache.GetTemplateSettingsByTemplateID(124), nullptr);
    EXPECT_EQ(library.cache.GetTemplateSettingsByTemplateID(12), nullptr);

    EXPECT_EQ(library.cache.RenameParsedTemplate("123", "124"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(library.cache.RenameParsedTemplate("999", "998"), MDL_TEMPLATE_MISSING);
    EXPECT_EQ(library.cache.RenameParsedTemplate("123", "456"), MDL_OK);
    EXPECT_EQ(library.cache.GetTemplateSettingsByTemplateID(123), t123);
    EXPECT_EQ(library.cache.GetParsedTemplateSettings().at("456").get(), t123);

    const DL::TIniCacheItemID byId("C9", uint16_t{123});
    EXPECT_EQ(library.cache.FindOrParse(byId), t123);
    EXPECT_EQ(library.cache.RemoveParsedTemplateSettings("456"), MDL_OK);
    EXPECT_EQ(library.cache.RemoveParsedTemplateSettings("456"), MDL_TEMPLATE_MISSING);
    EXPECT_EQ(library.cache.GetTemplateSettingsByTemplateID(123), nullptr);
    EXPECT_EQ(library.cache.FindOrParse(byId), library.cache.GetGlobalSettings());
}

TEST(SecurityRestrictionCache, RecordThatAppliesToAClient)
{
    Library library("[clAB12]\nX_SECURITY=S\n"
                    "[clT_Client_Template]\nClients=C2\nIncludeClientsWithLeverage=3\nY_SECURITY=S\n"
                    "[clPR*]\nZ_SECURITY=S\n"
                    "[cl7_Client_Template]\nTemplateDescription=d\n");
    DL::TCacheOfSecurityRestrictions& cache = library.cache;
    // Edits through the by-name record are what a client query sees: one
    // record per section whatever the case of the name asked for.
    TClientSecurityRestrictions* own = cache.GetClientSettings("AB12");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(cache.FindOrParse(DL::TIniCacheItemID("AB12", -1.0)), own);

    TClientSecurityRestrictions* byTemplate = cache.FindOrParse(DL::TIniCacheItemID("C2", -1.0));
    EXPECT_EQ(byTemplate->m_allowedSecurities.count("Y"), 1u);
    EXPECT_EQ(cache.FindOrParse(DL::TIniCacheItemID("AB12", 3.0)), byTemplate);
    EXPECT_EQ(cache.FindOrParse(DL::TIniCacheItemID("PRX", -1.0))->m_allowedSecurities.count("Z"), 1u);
    EXPECT_EQ(cache.FindOrParse(DL::TIniCacheItemID("OTHER", -1.0)), cache.GetGlobalSettings());
    EXPECT_EQ(cache.FindOrParse(DL::TIniCacheItemID("AB12", uint16_t{0})), cache.GetGlobalSettings());
    // Only a request by name indexes a template's identifier.
    EXPECT_EQ(cache.FindOrParse(DL::TIniCacheItemID("AB12", uint16_t{7})), cache.GetGlobalSettings());
    TClientSecurityRestrictions* seven = cache.GetTemplateSettings("7");
    EXPECT_EQ(cache.FindOrParse(DL::TIniCacheItemID("AB12", uint16_t{7})), seven);
}
