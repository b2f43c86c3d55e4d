/*
 * Checks how settings text becomes TRestrictions records and how TCacheOfRestrictions finds, hands
 * out and maintains them. The parsing members are first called directly through member pointers, a
 * fresh record for each case, which pins down the rules for repeated, malformed and empty lines.
 * Where a whole cache is needed, a test builds a library with fromText and gives the cache a raw
 * pointer to the reader, so the reader is declared first and outlives the cache. Records are often
 * compared by address, because callers get pointers and the same template must keep giving the
 * same record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Errors.h"
#include "IniText.h"
#include "MdlTypes.h"
#include "TIniSettingCache.h"

using DL::TCacheOfRestrictions;
using DL::TRestrictions;

namespace
{
using Entries = std::vector<std::pair<std::string, std::string>>;
using Strings = std::set<std::string>;

// A cache over an empty library, for calling the workers directly.
struct Workers
{
    // Must stay above cache: members are initialised in order of declaration, and the cache is
    // built from this pointer.
    std::unique_ptr<TIniParser> reader = fromText("");
    TCacheOfRestrictions cache{reader.get()};
};

struct WorkerCase
{
    const char* what;
    // The member the entries go through, in this order.
    void (TCacheOfRestrictions::*member)(TRestrictions*, const std::string&, const std::string&) const;
    Entries entries;
    // Runs once, after the last entry, so it sees the combined result and not the effect of a
    // single line.
    std::function<void(const TRestrictions&)> check;
};
} // namespace

TEST(RestrictionParsers, EntriesInOrder)
{
    using C = TCacheOfRestrictions;
    // The order of entries within a case matters, since many cases repeat a key to show whether
    // the first or the last line is kept. Lookups in the checks use at(), which throws and so
    // fails the test when an expected key was not stored.
    const WorkerCase cases[] = {
        {"restricted: first list of a side wins; <ALL> sets the flag only",
         &C::ParseSecurityRestricted,
         {{"SEC1,B", "CLS1"}, {"SEC1,B", "CLS2"}, {"SEC1", "<ALL>"}},
         [](const TRestrictions& r)
         {
             const auto& sides = r.m_securityRestricted.at("SEC1").m_bySide;
             // The second B line, with CLS2, is ignored and not merged. The line without a side
             // goes to ersAny and leaves the buy side alone.
             EXPECT_EQ(sides[DL::ersBuy].rows, Strings{"CLS1"});
             EXPECT_FALSE(sides[DL::ersBuy].isAll);
             EXPECT_TRUE(sides[DL::ersAny].isAll);
             EXPECT_TRUE(sides[DL::ersAny].rows.empty());
         }},
        {"restricted: a bad side, three items, an empty value, long codes only",
         &C::ParseSecurityRestricted,
         {{"SEC1,X", "CLS1"},
          {"SEC1,B,1", "CLS1"},
          {"SEC1", ""},
          {"SEC1", "ABCDEFGHIJKLM, NOPQRSTUVWXYZ1"},
          {"ABCDEFGHIJKLM", "CLS1"},
          {",B", "CLS1"}},
         [](const TRestrictions& r) { EXPECT_TRUE(r.m_securityRestricted.empty()); }},
        {"restricted: <ALL> beside a code that sorts before it still means every class",
         &C::ParseSecurityRestricted,
         {{"SEC1,S", "1ABC,<ALL>"}},
         [](const TRestrictions& r) { EXPECT_TRUE(r.m_securityRestricted.at("SEC1").m_bySide[DL::ersSell].isAll); }},
        {"restricted: codes trimmed, empty and long ones dropped",
         &C::ParseSecurityRestricted,
         {{"SEC1", " CLS1 ,, ABCDEFGHIJKLM,CLS 2"}},
         [](const TRestrictions& r) {
             // Only blanks around a code are removed, so "CLS 2" keeps its inner one. The code of
             // 13 characters is dropped without spoiling the rest of the list.
             EXPECT_EQ(r.m_securityRestricted.at("SEC1").m_bySide[DL::ersAny].rows, (Strings{"CLS 2", "CLS1"}));
         }},
        {"allowed: one security only, first list wins",
         &C::ParseSecurityAllowed,
         {{"SEC1,B", "CLS1"}, {"SEC2", "CLS1"}, {"SEC2", "CLS2"}, {"SEC3", "<ALL>"}},
         [](const TRestrictions& r)
         {
             // The two are SEC2 and SEC3. A key with a side, "SEC1,B", is refused here, although
             // the restricted list takes it.
             EXPECT_EQ(r.m_securityAllowed.size(), 2u);
             EXPECT_EQ(r.m_securityAllowed.at("SEC2").rows, Strings{"CLS1"});
             EXPECT_TRUE(r.m_securityAllowed.at("SEC3").isAll);
         }},
        {"REPO by side: side needed, last list wins",
         &C::ParseRestrictRepoByFirstPartSide,
         {{"CLS1", "SEC1"}, {"CLS1,X", "SEC1"}, {"CLS1,S", "SEC1"}, {"CLS1,S", "SEC2"}, {"CLS1,B", "<ALL>"}},
         [](const TRestrictions& r)
         {
             const auto& entry = r.m_restrictRepoByFirstPartSide.at("CLS1");
             // Here a later line replaces the earlier one, the reverse of the security lists: SEC1
             // was read first and is gone.
             EXPECT_EQ(entry.m_sell.rows, Strings{"SEC2"});
             EXPECT_TRUE(entry.m_buy.isAll);
             // A key without a side and one with the unknown side X are refused, and neither
             // leaves an entry under another name.
             EXPECT_EQ(r.m_restrictRepoByFirstPartSide.size(), 1u);
         }},
        {"REPO by side and term",
         &C::ParseProhibitRepoByFirstPartSideAndTerm,
         {{"SEC1,S,7", "<ALL>"},
          {"SEC1,,-1", "CLS9"},
          {"SEC1", "CLS1"},
          {"SEC1", "CLS2"},
          {"SEC1,B,30", "CLS3"},
          {"SEC1,B,30", "CLS4"},
          {"SEC1,B,4294967297", "CLS5"},
          {"SEC1,Q", "CLS6"},
          {"SEC1,B,", "<ALL>"}},
         [](const TRestrictions& r)
         {
             const auto& sides = r.m_prohibitRepoByFirstPartSideAndTerm.at("SEC1").m_bySide;
             // <ALL> with a term bars that term for every class, so 7 goes into terms while the
             // flag for the whole side stays off.
             EXPECT_EQ(sides[DL::ersSell].terms, (std::set<int32_t>{7}));
             EXPECT_FALSE(sides[DL::ersSell].all);
             EXPECT_EQ(sides[DL::ersAny].classes, Strings{"CLS1"});
             // The line with term -1 would have put CLS9 here; a negative term is refused and not
             // taken as "no term".
             EXPECT_TRUE(sides[DL::ersAny].classesByTerm.empty());
             // 4294967297 is 2^32 + 1 and would become term 1 if cut to 32 bits. A single entry,
             // for 30, shows that the line is refused instead.
             EXPECT_EQ(sides[DL::ersBuy].classesByTerm.size(), 1u);
             EXPECT_EQ(sides[DL::ersBuy].classesByTerm.at(30), Strings{"CLS3"});
             // An empty term after the second comma counts as no term, so <ALL> covers the whole
             // buy side.
             EXPECT_TRUE(sides[DL::ersBuy].all);
         }},
        {"order quantity",
         &C::ParseMaxOrderQuantity,
         {{"CLS1_INSTR_SEC1", "100"}, {"CLS2", "1e3"}, {"<ALL>", "5"}, {"CLS1_INSTR_SEC1", "200"}},
         [](const TRestrictions& r)
         {
             const auto& q = r.m_maxOrderQuantity;
             // The first quantity for a class and security stays: 100, not the later 200.
             EXPECT_EQ(q.qtyByClassAndSec.at({"CLS1", "SEC1"}), 100);
             // "1e3" is not read as 1000. The class still gets an entry, holding -1.
             EXPECT_EQ(q.qtyByClass.at("CLS2"), -1);
             EXPECT_TRUE(q.all);
             EXPECT_EQ(q.qtyForAll, 5);
             // Maximum and minimum have the same shape but separate fields; a line for one must
             // not reach the other.
             EXPECT_TRUE(r.m_minOrderQuantity.qtyByClass.empty());
         }},
        {"position limit",
         &C::ParseMaxPositionLimit,
         {{"<all>", "10"}, {"SEC1", ",20"}, {"SEC1", "30,40"}, {"SEC2", ""}, {"", "5"}},
         [](const TRestrictions& r)
         {
             const auto& p = r.m_maxPositionLimit;
             EXPECT_TRUE(p.all);
             // <ALL> is recognised in lower case too. A single number is the long limit, and the
             // short one stays at -1.
             EXPECT_EQ(p.longLimitForAll, 10);
             EXPECT_EQ(p.shortLimitForAll, -1);
             // ",20" gives only the short limit. It came first, so the later "30,40" does not fill
             // in the missing long one.
             EXPECT_EQ(p.limitsBySecurity.at("SEC1"), std::make_pair(int64_t{-1}, int64_t{20}));
             // An empty value still makes an entry with both limits at -1, whereas an empty
             // security code makes none, hence the size of 2.
             EXPECT_EQ(p.limitsBySecurity.at("SEC2"), std::make_pair(int64_t{-1}, int64_t{-1}));
             EXPECT_EQ(p.limitsBySecurity.size(), 2u);
         }},
        {"price limit by time",
         &C::ParsePriceLimitByTime,
         {{"CLS1_TIME_10:00,12:00", "5,LAST,1"},
          {"CLS1", "5"},
          {"CLS1", "7"},
          {"cls2_instr_sec1", "3,open"},
          {"<ALL>", "1"},
          {"<ALL>", "2,WAPRICE"},
          {"CLS3_TIME_25:00,12:00", "9"},
          {"CLS4_TIME_10:00", "9"},
          {"<ALL>_INSTR_SEC2_TIME_09:30,10:00", ""}},
         [](const TRestrictions& r)
         {
             const auto& p = r.m_priceLimitByTime;
             const auto& timed = p.m_timedByClass.at("CLS1");
             // Lines with a time range are kept apart from those without, so CLS1 has one timed
             // entry here and its own plain entry in m_byClass.
             ASSERT_EQ(timed.size(), 1u);
             EXPECT_EQ(timed[0].first.from.hour, 10);
             EXPECT_EQ(timed[0].first.to.hour, 12);
             EXPECT_EQ(timed[0].second.deviation, 5);
             EXPECT_EQ(timed[0].second.priceType, 2u);
             EXPECT_TRUE(timed[0].second.flag);
             // For a class the first plain line wins: 5 stays and 7 is ignored.
             EXPECT_EQ(p.m_byClass.at("CLS1").deviation, 5);
             EXPECT_FALSE(p.m_byClass.at("CLS1").flag);
             // Class, security and price type are all matched from lower case, and the codes are
             // stored in capitals.
             EXPECT_EQ(p.m_byClassAndSecurity.at("CLS2").at("SEC1").priceType, 3u);
             EXPECT_TRUE(p.m_hasAll);
             // For <ALL> the last line wins, unlike for a class: "2,WAPRICE" replaces the
             // deviation 1 read before it.
             EXPECT_EQ(p.m_all.deviation, 2);
             EXPECT_EQ(p.m_all.priceType, 1u);
             // Hour 25 is out of range and CLS4 has no end time, so both lines are refused.
             EXPECT_EQ(p.m_timedByClass.count("CLS3"), 0u);
             EXPECT_EQ(p.m_timedByClass.count("CLS4"), 0u);
             // A line with a bad time must not turn into a limit that holds all day.
             EXPECT_EQ(p.m_byClass.count("CLS3"), 0u);
             ASSERT_EQ(p.m_timedBySecurity.at("SEC2").size(), 1u);
             // An empty value still stores an entry for the range, with deviation -1 and price
             // type 2, the values a new record starts with.
             EXPECT_EQ(p.m_timedBySecurity.at("SEC2")[0].second.deviation, -1);
             EXPECT_EQ(p.m_timedBySecurity.at("SEC2")[0].second.priceType, 2u);
         }},
        {"resting order volume",
         &C::ParseTemplateRestOrdVolumeByAvgTurnover,
         {{"<ALL>", "10"}, {"CLS1", "10,5,eqbr"}, {"CLS1", "20"}, {"CLS2_INSTR_SEC1", "1,2"}, {"CLS3", ",5"}},
         [](const TRestrictions& r)
         {
             const auto& v = r.m_restOrdVolumeByAvgTurnover;
             // Neither <ALL> nor CLS3, whose first percentage is empty, gets an entry among the
             // classes.
             EXPECT_EQ(v.m_byClass.size(), 1u);
             EXPECT_EQ(v.m_byClass.at("CLS1").m_restPercent, 20);
             // The later line replaces the whole entry: "20" names no alert percentage, so the 5
             // from the earlier line falls back to 0.
             EXPECT_EQ(v.m_byClass.at("CLS1").m_alertPercent, 0);
             EXPECT_EQ(v.m_byClassAndSecurity.at("CLS2").at("SEC1").m_alertPercent, 2);
             EXPECT_TRUE(r.m_softRestOrdVolumeByAvgTurnover.m_byClass.empty());
         }},
        {"qualified investors: only 1",
         &C::ParseQualifiedInvestors,
         {{"", "1"}, {"", "true"}},
         [](const TRestrictions& r) { EXPECT_FALSE(r.m_qualifiedInvestors); }},
        {"complex instruments and ISIN prefixes",
         &C::ParseAccessToComplexInstruments,
         {{"", "bond, fut,"}},
         [](const TRestrictions& r) {
             // Items are trimmed and put in capitals. The trailing comma yields an empty item,
             // which is kept.
             EXPECT_EQ(r.m_accessToComplexInstruments, (Strings{"", "BOND", "FUT"}));
         }},
    };
    for (const WorkerCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both are built anew for each case; a shared record would let one case's lines decide
        // another's first-wins result.
        Workers w;
        TRestrictions record;
        for (const auto& [key, value] : c.entries)
        {
            (w.cache.*c.member)(&record, key, value);
        }
        c.check(record);
    }
}

// An untouched record must look the same as one that read an empty value, so that code using m_all
// need not tell the two apart.
TEST(RestrictionParsers, NewRecordPriceLimitStartsAtReadDefault)
{
    TRestrictions record;
    EXPECT_EQ(record.m_priceLimitByTime.m_all.deviation, -1);
    EXPECT_EQ(record.m_priceLimitByTime.m_all.priceType, 2u);
    EXPECT_FALSE(record.m_priceLimitByTime.m_all.flag);
}

TEST(RestrictionCache, GlobalSectionsAnyCase)
{
    auto reader = fromText("[securityrestricted]\nSEC1,B=CLS1\n"
                           "[Soft_SecurityRestricted]\nSEC2=<ALL>\n"
                           "[SecurityAllowed]\nSEC3=CLS1\n"
                           "[PriceLimitByTime]\nReferencePrice_SEC1=250.5,last\nreferenceprice_SEC2=\nCLS1=5\n"
                           "[RestOrdVolumeByAvgTurnover]\nBasePeriod=5\nCLS1=10,5,eqbr\n"
                           "[Soft_RestOrdVolumeByAvgTurnover]\nCLS2=1\n"
                           "[AllowedISINPrefix]\nOther=XX\nallowedisinprefix=RU, US\n"
                           "[AccessToComplexInstruments]\na=x1\nb=x2\n"
                           "[ThresMarginCoeff]\nA=1\n"
                           "[MaxOrderQuantity]\nCLS1=7\n[MinOrderQuantity]\nCLS1=3\n"
                           "[RestrictMaxValueForSettlementCurrency]\nSettlementCurrency_USD_ClassList_A_Side_B=10\n"
                           "[ProhibitREPOByFirstPartSideAndTerm]\nSEC1,S,7=<ALL>\n");
    TCacheOfRestrictions cache(reader.get());
    const TRestrictions& g = *cache.GetGlobalSettings();
    EXPECT_EQ(g.m_securityRestricted.at("SEC1").m_bySide[DL::ersBuy].rows, Strings{"CLS1"});
    EXPECT_TRUE(g.m_softSecurityRestricted.at("SEC2").m_bySide[DL::ersAny].isAll);
    // SecurityAllowed has no effect as a firm-wide section; the list is filled from templates
    // only.
    EXPECT_TRUE(g.m_securityAllowed.empty());
    EXPECT_EQ(g.m_referencePrice.at("SEC1"), std::make_pair(250.5, std::string("LAST")));
    // An empty reference price is stored as -1 with no price type, not skipped.
    EXPECT_EQ(g.m_referencePrice.at("SEC2"), std::make_pair(-1.0, std::string()));
    EXPECT_EQ(g.m_priceLimitByTime.m_byClass.at("CLS1").deviation, 5);
    // ReferencePrice_ lines share the section with the limits but go to their own map. Were they
    // read as class codes, the size would be 3.
    EXPECT_EQ(g.m_priceLimitByTime.m_byClass.size(), 1u);
    // BasePeriod is likewise a parameter of the section and must not show up as a class.
    EXPECT_EQ(g.m_restOrdVolumeByAvgTurnover.m_byClass.size(), 1u);
    EXPECT_EQ(g.m_restOrdVolumeByAvgTurnover.m_byClass.at("CLS1").m_valuationClass, "EQBR");
    EXPECT_EQ(g.m_softRestOrdVolumeByAvgTurnover.m_byClass.count("CLS2"), 1u);
    // Only the key named like the section counts here, in any case, so XX under Other is left out.
    EXPECT_EQ(g.m_allowedIsinPrefix, (Strings{"RU", "US"}));
    // In this section the keys do not matter: the values of a and b are joined into one set.
    EXPECT_EQ(g.m_accessToComplexInstruments, (Strings{"X1", "X2"}));
    EXPECT_EQ(g.m_maxOrderQuantity.qtyByClass.at("CLS1"), 7);
    EXPECT_EQ(g.m_minOrderQuantity.qtyByClass.at("CLS1"), 3);
    EXPECT_EQ(g.m_restrictMaxValueForSettlementCurrency.GetConstRestriction().size(), 1u);
    EXPECT_TRUE(g.m_softRestrictMaxValueForSettlementCurrency.GetConstRestriction().empty());
    EXPECT_EQ(g.m_prohibitRepoByFirstPartSideAndTerm.at("SEC1").m_bySide[DL::ersSell].terms, std::set<int32_t>{7});
    EXPECT_TRUE(cache.GetParsedTemplateSettings().empty());
}

TEST(RestrictionCache, TemplateParsedOnFirstRequest)
{
    auto reader = fromText("[clT1_Restriction_Template]\nClients=C1,C2\n"
                           "securityrestricted_Sec1,B=CLS1\nSoft_SecurityAllowed_sec2=CLS2\n"
                           "QualifiedInvestorsExtra=1\nTemplateDescription=first one\n"
                           "MaxSettleDateByAssetType_ClassList_A_AssetType_SPOT_Side_B=20250101\n"
                           "ThresMarginCoeff=3\n"
                           "RestrictREPOByFirstPartSide_CLS1,B=SEC1\n");
    TCacheOfRestrictions cache(reader.get());
    // The cache lists templates by name when it is built, but reads their lines later.
    ASSERT_EQ(cache.GetParsedTemplateSettings().size(), 1u);
    const auto it = cache.GetTemplateIterator("T1");
    ASSERT_TRUE(cache.IsTemplateExist(it));
    // A null m_parsed means the template was found but not yet read. Looking it up by iterator
    // does not read it; the first GetTemplateSettings does.
    EXPECT_EQ(it->second.m_parsed, nullptr);
    TRestrictions* record = cache.GetTemplateSettings("T1");
    ASSERT_NE(record, nullptr);
    // The iterator was taken before the parse and is still valid after it, and it leads to the
    // same record as the name.
    EXPECT_EQ(cache.GetTemplateSettings(it), record);
    // The parameter name matches in any case, but the security code after it keeps its spelling:
    // "Sec1", not "SEC1".
    EXPECT_EQ(record->m_securityRestricted.at("Sec1").m_bySide[DL::ersBuy].rows, Strings{"CLS1"});
    EXPECT_EQ(record->m_softSecurityAllowed.at("sec2").rows, Strings{"CLS2"});
    // The parameter is matched by the start of its name, so QualifiedInvestorsExtra sets the flag
    // too.
    EXPECT_TRUE(record->m_qualifiedInvestors);
    EXPECT_EQ(record->m_templateDescription, "first one");
    EXPECT_EQ(record->m_restrictRepoByFirstPartSide.at("CLS1").m_buy.rows, Strings{"SEC1"});
    EXPECT_EQ(record->m_maxSettleDateByAssetType.GetConstRestriction().size(), 1u);
    // The global record never sees template settings.
    EXPECT_TRUE(cache.GetGlobalSettings()->m_securityRestricted.empty());

    // Asking for an unknown name does not return null: it registers an empty template under that
    // name, and later requests give the same record. Use IsTemplateExist to test for a template
    // without creating it.
    TRestrictions* unknown = cache.GetTemplateSettings("NEW");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->m_securityRestricted.empty());
    EXPECT_TRUE(cache.IsTemplateExist("NEW"));
    EXPECT_EQ(cache.GetTemplateSettings("NEW"), unknown);
}

TEST(RestrictionCache, RecordOfAClient)
{
    auto reader = fromText("[clLEV_Restriction_Template]\nIncludeClientsWithLeverage=2\nSecurityRestricted_S=C\n"
                           "[clLIST_Restriction_Template]\nClients=C1,<EMPTY>\nSecurityRestricted_L=C\n"
                           "[cl7_Restriction_Template]\nTemplateDescription=seven\nSecurityRestricted_I=C\n");
    TCacheOfRestrictions cache(reader.get());
    // C9 is in no client list, so only the leverage of 2 can have led to this template.
    TRestrictions* byLeverage = cache.GetSettings(DL::TIniCacheItemID("C9", 2.0));
    ASSERT_NE(byLeverage, nullptr);
    EXPECT_EQ(byLeverage->m_securityRestricted.count("S"), 1u);
    // A leverage without a template falls back to the client lists.
    TRestrictions* listed = cache.GetSettings(DL::TIniCacheItemID("C1", 3.0));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->m_securityRestricted.count("L"), 1u);
    // <EMPTY> in a Clients list stands for the empty client code, so this lookup ends at the same
    // record as C1.
    EXPECT_EQ(cache.GetSettings(DL::TIniCacheItemID("", -1.0)), listed);
    EXPECT_EQ(cache.GetSettings(DL::TIniCacheItemID("C2", -1.0)), nullptr);

    // The uint16_t makes 7 a template identifier, not a leverage. It picks the cl7 section even
    // though C1 is listed in another template.
    TRestrictions* byId = cache.GetSettings(DL::TIniCacheItemID("C1", uint16_t{7}));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->m_securityRestricted.count("I"), 1u);
    // A template identifier never falls back to the client lists.
    EXPECT_EQ(cache.GetSettings(DL::TIniCacheItemID("C1", uint16_t{8})), nullptr);
    // Identifier 0 is looked up like any other and does not mean "none given", so C1 is not found
    // through its list.
    EXPECT_EQ(cache.GetSettings(DL::TIniCacheItemID("C1", uint16_t{0})), nullptr);
}

TEST(RestrictionCache, EmptyLibraryAnswersNothing)
{
    auto reader = fromText("");
    TCacheOfRestrictions cache(reader.get());
    // The global record exists even with nothing to read, while client lookups give null.
    ASSERT_NE(cache.GetGlobalSettings(), nullptr);
    EXPECT_TRUE(cache.GetParsedTemplateSettings().empty());
    EXPECT_EQ(cache.GetSettings(DL::TIniCacheItemID("C1", 1.0)), nullptr);
    EXPECT_EQ(cache.GetSettings(DL::TIniCacheItemID("C1", uint16_t{3})), nullptr);
    EXPECT_EQ(cache.GetSettings(DL::TIniCacheItemID("", -1.0)), nullptr);
}

TEST(RestrictionCache, TemplateMaintenance)
{
    auto reader = fromText("[clA_Restriction_Template]\nClients=C1\nSecurityRestricted_S=C\n"
                           "[clB_Restriction_Template]\nClients=C2\nSecurityRestricted_Q=C\n");
    TCacheOfRestrictions cache(reader.get());

    // Adding a name already in use changes nothing, as the count of 2 on the next line shows.
    EXPECT_EQ(cache.AddTemplate("A"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(cache.GetParsedTemplateSettings().size(), 2u);
    EXPECT_EQ(cache.AddTemplate("N"), MDL_OK);
    // The new template is also written to the library, with an empty Clients entry, so it applies
    // to nobody yet.
    const DL::TSettingsSection* added = reader->SectionOf("clN_Restriction_Template");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->size(), 1u);
    EXPECT_EQ(added->at("Clients"), "");
    EXPECT_TRUE(cache.GetTemplateSettings("N")->m_securityRestricted.empty());

    // Kept to show that renaming moves the parsed record: pointers taken earlier stay good, and a
    // refused rename leaves it in place.
    TRestrictions* a = cache.GetTemplateSettings("A");
    EXPECT_EQ(cache.RenameTemplate("A", "B"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(cache.GetTemplateSettings("A"), a);
    EXPECT_EQ(cache.RenameTemplate("Z", "Y"), MDL_NOT_FOUND);
    EXPECT_EQ(cache.RenameTemplate("A", "A2"), MDL_OK);
    EXPECT_FALSE(cache.IsTemplateExist("A"));
    EXPECT_EQ(cache.GetTemplateSettings("A2"), a);

    // The client memo holds the record; removal must take it out.
    EXPECT_EQ(cache.RemoveTemplate("X"), MDL_NOT_FOUND);
    // This lookup by client makes the cache remember the record for C2, which sets up the removal
    // below.
    TRestrictions* b = cache.GetSettings(DL::TIniCacheItemID("C2", -1.0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_securityRestricted.count("Q"), 1u);
    EXPECT_EQ(cache.RemoveTemplate("B"), MDL_OK);
    EXPECT_FALSE(cache.IsTemplateExist("B"));
    // Removal empties the section in the reader but leaves its heading.
    EXPECT_TRUE(reader->IsSectionExist("clB_Restriction_Template"));
    EXPECT_TRUE(reader->SectionOf("clB_Restriction_Template")->empty());
    // The emptied section lists nobody: the client finds no template, and
    // never the freed record.
    EXPECT_EQ(cache.GetSettings(DL::TIniCacheItemID("C2", -1.0)), nullptr);
    // The lookup just made must not bring the removed template back into the list.
    EXPECT_FALSE(cache.IsTemplateExist("B"));
}

TEST(RestrictionCache, IncompleteTablesAreReported)
{
    auto globalParsers = TCacheOfRestrictions::MakeGlobalParsers();
    auto templateParsers = TCacheOfRestrictions::MakeTemplateParsers();
    EXPECT_FALSE(TCacheOfRestrictions::CheckParserTables(globalParsers, templateParsers).IsErrorOccurred());

    // The tables are keyed by names in capitals, while the messages below give the usual spelling.
    globalParsers.erase("MAXPOSITIONLIMIT");
    templateParsers.erase("SOFT_SECURITYALLOWED_");
    const CErrors errors = TCacheOfRestrictions::CheckParserTables(globalParsers, templateParsers);
    const std::vector<std::string> messages(errors.GetListErrorsBegin(), errors.GetListErrorsEnd());
    // The comparison is exact in text and order: the gaps in the global table are reported before
    // those in the template table.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "Not mapped CacheOfRestrictions global parsing function for section \"MaxPositionLimit\".\n",
                  "Not mapped CacheOfRestrictions template parsing function for param "
                  "\"Soft_SecurityAllowed_\".\n"}));
}
