// The lazily parsed caches of a library's settings and their typed
// records: restrictions by global section and restriction template,
// security restrictions with their partners and settle codes by client and
// client template. A cache reads its global record when it is built and a
// template's or a client's record on first request, then keeps it for its
// own life; the hub edits the records in place. No cache takes a lock and
// even the const lookups fill memos, so a cache is used by one thread at a
// time together with the reader it was built over, which must outlive it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CodeLists.h"
#include "IniSettingCache.h"
#include "RestrictionStorages.h"
#include "StorageTypes.h"
#include "TIniLogicParser.h"
#include "TIniParser.h"
#include "ValueTypes.h"

class CErrors;

namespace DL
{
// The side word of a restriction key: "" any side, "B" buy, "S" sell.
enum ERestrictionSide : int32_t
{
    ersAny = 0,
    ersBuy = 1,
    ersSell = 2,
};

// Class lists of a security by side: any side, buy, sell.
struct TSideToClassListWithAll
{
    std::array<TRowListWithAll, 3> m_bySide;
};

// Security lists of a class by side: buy, sell.
struct TSideToSecListWithAll
{
    TSecListWithAll m_buy;
    TSecListWithAll m_sell;
};

// REPO prohibitions of a security by side: any side, buy, sell.
struct TSideToRepoTermAndClassList
{
    std::array<TRepoTermToClassList, 3> m_bySide;
};

using TTimedDeviations = std::vector<std::pair<TTimeInterval, TDeviationMiddleReject>>;

// The read default of a price deviation: none, the last price, no reject.
TDeviationMiddleReject DefaultDeviationMiddleReject();

struct TPriceLimitToClassListAndSecListAndTime
{
    bool m_hasAll = false;
    TDeviationMiddleReject m_all = DefaultDeviationMiddleReject();
    bool m_hasTimedAll = false;
    TTimedDeviations m_timedAll;
    std::map<std::string, TDeviationMiddleReject> m_byClass;
    std::map<std::string, TDeviationMiddleReject> m_bySecurity;
    std::map<std::string, std::map<std::string, TDeviationMiddleReject>> m_byClassAndSecurity;
    std::map<std::string, TTimedDeviations> m_timedByClass;
    std::map<std::string, TTimedDeviations> m_timedBySecurity;
    std::map<std::string, std::map<std::string, TTimedDeviations>> m_timedByClassAndSecurity;
};

struct TRestOrdVolumeValues
{
    double m_restPercent = 0;
    double m_alertPercent = 0;
    std::string m_valuationClass;
};

struct TRestOrdVolumeByAvgTurnover
{
    std::map<std::string, std::map<std::string, TRestOrdVolumeValues>> m_byClassAndSecurity;
    std::map<std::string, TRestOrdVolumeValues> m_byClass;
};

// The restrictions of the global sections or of one restriction template.
// The "soft" fields hold the additional variant of a setting.
struct TRestrictions
{
    std::map<std::string, TSideToRepoTermAndClassList> m_prohibitRepoByFirstPartSideAndTerm;
    std::map<std::string, TSideToSecListWithAll> m_restrictRepoByFirstPartSide;
    std::map<std::string, TClassListWithAll> m_securityAllowed;
    std::map<std::string, TSideToClassListWithAll> m_securityRestricted;
    TProhibitedCPAndSettlementCurrencyStorage m_prohibitedCPAndSettlementCurrency;
    TRestrictREPOWithCPBasedOnTermStorage m_restrictREPOWithCPBasedOnTerm;
    TRestrictMaxValueForSettlementCurrencyStorage m_restrictMaxValueForSettlementCurrency;
    TMaxSettleDateByAssetTypeAndClassListStorage m_maxSettleDateByAssetType;
    bool m_qualifiedInvestors = false;
    std::set<std::string> m_accessToComplexInstruments;
    std::set<std::string> m_allowedIsinPrefix;
    std::map<std::string, TSideToRepoTermAndClassList> m_softProhibitRepoByFirstPartSideAndTerm;
    std::map<std::string, TClassListWithAll> m_softSecurityAllowed;
    std::map<std::string, TSideToClassListWithAll> m_softSecurityRestricted;
    TProhibitedCPAndSettlementCurrencyStorage m_softProhibitedCPAndSettlementCurrency;
    TRestrictREPOWithCPBasedOnTermStorage m_softRestrictREPOWithCPBasedOnTerm;
    TRestrictMaxValueForSettlementCurrencyStorage m_softRestrictMaxValueForSettlementCurrency;
    TQtyToClassListAndSecList m_maxOrderQuantity;
    TQtyToClassListAndSecList m_minOrderQuantity;
    TMaxPositionLimitToSecList m_maxPositionLimit;
    TPriceLimitToClassListAndSecListAndTime m_priceLimitByTime;
    std::map<std::string, std::pair<double, std::string>> m_referencePrice;
    TRestOrdVolumeByAvgTurnover m_restOrdVolumeByAvgTurnover;
    TRestOrdVolumeByAvgTurnover m_softRestOrdVolumeByAvgTurnover;
    std::string m_templateDescription;
};

// One template of a cache: its section in the reader (not owned, absent
// for a template the reader does not hold) and its record once parsed.
template <class T>
struct TSectContAndParsedData
{
    TSettingsSection* m_section = nullptr;
    std::unique_ptr<T> m_parsed;
};

// Client code to the first section (its name as written, in the order of
// the upper-case names) framed by prefix and suffix whose "Clients" list
// names the client: the answers of the section-name logic's template
// search for every client at once, so that a library of many clients is
// scanned once rather than once per client.
std::unordered_map<std::string, std::string> TemplateSectionsByClient(const TIniParser& reader,
                                                                      const std::string& prefix,
                                                                      const std::string& suffix);

// Adds key with the list of value unless key is empty or present: exactly
// "<ALL>" stands for every code, anything else is a list of codes.
template <class T>
void ParseInMapStrToRowListWithAll(std::map<std::string, T>& map, const std::string& key, const std::string& value)
{
    if (key.empty() || map.count(key) != 0)
    {
        return;
    }
    map[key].FillFromStr(value);
}

// The restrictions of the global sections and of the restriction
// templates of one library. Records handed out stay valid while the cache
// lives, except a template's after RemoveTemplate.
class TCacheOfRestrictions
{
public:
    using TTemplates = std::map<std::string, TSectContAndParsedData<TRestrictions>>;
    using TGlobalParser = void (TCacheOfRestrictions::*)(TRestrictions*, const std::string&,
                                                         const TSettingsSection&) const;
    using TTemplateParser = void (TCacheOfRestrictions::*)(TRestrictions*, const std::string&,
                                                           const std::string&) const;
    using TGlobalParsers = std::map<std::string, TGlobalParser>;
    using TTemplateParsers = std::map<std::string, TTemplateParser>;

    // The reader must have sorted its sections into groups. Throws CErrors
    // when a restriction setting of the group-parameter table has no parse
    // member.
    explicit TCacheOfRestrictions(TIniParser* reader);
    TCacheOfRestrictions(const TCacheOfRestrictions&) = delete;
    TCacheOfRestrictions& operator=(const TCacheOfRestrictions&) = delete;

    // The messages for every restriction setting of the group-parameter
    // table that the given tables leave without a member; empty when both
    // are complete.
    static CErrors CheckParserTables(const TGlobalParsers& globalParsers, const TTemplateParsers& templateParsers);
    // The tables this cache dispatches through.
    static TGlobalParsers MakeGlobalParsers();
    static TTemplateParsers MakeTemplateParsers();

    TRestrictions* GetGlobalSettings() const { return m_globalSettings.get(); }
    const TTemplates& GetParsedTemplateSettings() const { return m_templates; }
    bool IsTemplateExist(const std::string& name) const { return m_templates.count(name) != 0; }
    bool IsTemplateExist(TTemplates::const_iterator it) const { return it != m_templates.end(); }
    TTemplates::const_iterator GetTemplateIterator(const std::string& name) const { return m_templates.find(name); }
    // The template's record, parsed now on its first request.
    TRestrictions* GetTemplateSettings(TTemplates::const_iterator it) const;
    // Never null: a name without a template gets an empty record of its own.
    TRestrictions* GetTemplateSettings(const std::string& name) const;
    TRestrictions* GetTemplateSettingsByLeverage(const TIniCacheItemID& request) const;
    TRestrictions* GetTemplateSettingsByTemplateID(uint16_t id) const;
    // The template record that applies to a request; never the global one.
    TRestrictions* GetSettings(const TIniCacheItemID& request) const;

    // 0, 16 for a name already there, 15 when the reader does not take the
    // new section.
    int32_t AddTemplate(const char* name);
    // 0, 16 when the new name is taken, 4 when the old one has no entry.
    int32_t RenameTemplate(const char* oldName, const char* newName);
    // 0, 4 when the name has no entry.
    int32_t RemoveTemplate(const char* name);
    // The look-ups of templates by client, leverage and identifier are made
    // again from the reader after the hub edited template sections.
    void ForgetTemplateLookups();
    // After a client list that names or named the client was edited: the
    // client's template is section (its name as written; none when empty),
    // the first restriction template section, in the order of the names as
    // written, that lists it.
    void RefileTemplateClient(const std::string& client, const std::string& section);

    // The parse members: one per setting and form; each reads what it can
    // and passes over what does not read.
#define RESTRICTION_PARAM(param, member, worker, field)                                                                \
    void member(TRestrictions* record, const std::string& key, const std::string& value) const;
#define RESTRICTION_SECTION(section, member, worker, field)                                                            \
    void member(TRestrictions* record, const std::string& name, const TSettingsSection& entries) const;
#include "RestrictionDispatch.def"
#undef RESTRICTION_SECTION
#undef RESTRICTION_PARAM
    void ParseNothing(TRestrictions* record, const std::string& key, const std::string& value) const;
    void ParseNothing(TRestrictions* record, const std::string& name, const TSettingsSection& entries) const;
    void ParseNothing(std::set<std::string>& set, const std::string& key, const std::string& value) const;
    void ParseMissingSection(TRestrictions* record, const std::string& name, const TSettingsSection& entries) const;
    void ParseGlobalSecurityAllowed(TRestrictions* record, const std::string& name,
                                    const TSettingsSection& entries) const;
    void ParseGlobalSoftSecurityAllowed(TRestrictions* record, const std::string& name,
                                        const TSettingsSection& entries) const;
    void ParseAllowedIsinPrefix(TRestrictions* record, const std::string& name, const TSettingsSection& entries) const;
    void ParseGlobalPriceLimitByTime(TRestrictions* record, const std::string& name,
                                     const TSettingsSection& entries) const;
    void ParseGlobalRestOrdVolumeByAvgTurnover(TRestrictions* record, const std::string& name,
                                               const TSettingsSection& entries) const;
    void ParseGlobalProhibitedCPAndSettlementCurrencySettings(TRestrictions* record, const std::string& name,
                                                              const TSettingsSection& entries) const;
    void ParseGlobalRestrictREPOWithCPBasedOnTermSettings(TRestrictions* record, const std::string& name,
                                                          const TSettingsSection& entries) const;
    void ParseGlobalRestrictMaxValueForSettlementCurrencySettings(TRestrictions* record, const std::string& name,
                                                                  const TSettingsSection& entries) const;
    void ParseGlobalRestrictMaxSettleDateByAssetTypeSettings(TRestrictions* record, const std::string& name,
                                                             const TSettingsSection& entries) const;

    // The workers over one field.
    void ParseSecurityRestricted(std::map<std::string, TSideToClassListWithAll>& map, const std::string& key,
                                 const std::string& value) const;
    void ParseSecurityAllowed(std::map<std::string, TClassListWithAll>& map, const std::string& key,
                              const std::string& value) const;
    void ParseRestrictRepoByFirstPartSide(std::map<std::string, TSideToSecListWithAll>& map, const std::string& key,
                                          const std::string& value) const;
    void ParseProhibitRepoByFirstPartSideAndTerm(std::map<std::string, TSideToRepoTermAndClassList>& map,
                                                 const std::string& key, const std::string& value) const;
    void ParseMaxPositionLimit(TMaxPositionLimitToSecList& limits, const std::string& key,
                               const std::string& value) const;
    void ParsePriceLimitToClassListAndSecListAndTime(TPriceLimitToClassListAndSecListAndTime& limits,
                                                     const std::string& key, const std::string& value) const;
    void ParseReferencePrice(std::map<std::string, std::pair<double, std::string>>& prices, const std::string& security,
                             const std::string& value) const;
    void ParseRestOrdVolumeByAvgTurnover(TRestOrdVolumeByAvgTurnover& volumes, const std::string& key,
                                         const std::string& value) const;
    void ParseAccessToComplexInstruments(std::set<std::string>& set, const std::string& key,
                                         const std::string& value) const;
    void ParseQualifiedInvestors(bool& flag, const std::string& key, const std::string& value) const;

    // Forward key and value to a storage.
    static void ParseProhibitedCPAndSettlementCurrencySettings(TProhibitedCPAndSettlementCurrencyStorage& storage,
                                                               const std::string& key, const std::string& value);
    static void ParseRestrictREPOWithCPBasedOnTermSettings(TRestrictREPOWithCPBasedOnTermStorage& storage,
                                                           const std::string& key, const std::string& value);
    static void ParseRestrictMaxValueForSettlementCurrencySettings(
        TRestrictMaxValueForSettlementCurrencyStorage& storage, const std::string& key, const std::string& value);
    static void ParseRestrictMaxSettleDateByAssetTypeSettings(TMaxSettleDateByAssetTypeAndClassListStorage& storage,
                                                              const std::string& key, const std::string& value);

    // A fresh global record from the reader's sections.
    void ParseGlobalSettings();
    // Fills a template's record from its section's parameters.
    void ParseSettings(TRestrictions* record, const TSettingsSection& parameters) const;

private:
    // The shared shapes the generated members and the dispatch run through.
    void parseQuantity(TQtyToClassListAndSecList& record, const std::string& key, const std::string& value) const;
    template <class Storage>
    void parseStorageLine(Storage& storage, const std::string& key, const std::string& value) const;
    void parseIsinPrefixes(std::set<std::string>& set, const std::string& key, const std::string& value) const;
    void parseDescription(std::string& description, const std::string& key, const std::string& value) const;
    // The template named after a restriction-template section, or null.
    TRestrictions* templateOfSection(const std::string& sectionName) const;
    // The memos that pointed at record forget it.
    void forgetRecord(const TRestrictions* record);

    TIniParser* m_parser;
    std::unique_ptr<TIniLogicParser> m_logicParser;
    TGlobalParsers m_globalParsers;
    TTemplateParsers m_templateParsers;
    std::unique_ptr<TRestrictions> m_globalSettings;
    mutable TTemplates m_templates;
    mutable std::map<std::string, TRestrictions*> m_byClient;
    mutable std::unordered_map<int32_t, TRestrictions*> m_byLeverage;
    mutable std::unordered_map<uint16_t, TRestrictions*> m_byTemplateId;
    // Built on the first client lookup.
    mutable std::unique_ptr<std::unordered_map<std::string, std::string>> m_templateByClient;
};

// Partners and settle codes: for deals in a class (or a family of classes),
// a side and a maximum term, which partners go with which settle codes.
// Within one class, side and term two different settle-code sets never
// share a code as read from the text.
using m_fromCodesToSetOfPartners = std::map<std::set<std::string>, std::set<std::string>>;
// -1: no term given.
using m_fromMaxTermToSetOfCodes = std::map<int64_t, m_fromCodesToSetOfPartners>;
// "<ALL>" both sides, "B", "S".
using m_fromSideToMaxTerm = std::map<std::string, m_fromMaxTermToSetOfCodes, StringMapComparerFunc>;
using m_fromClassToSide = std::map<std::string, m_fromSideToMaxTerm, StringMapComparerFunc>;

struct TPartnersAndSettleCodes
{
    m_fromSideToMaxTerm m_allNdm;
    m_fromSideToMaxTerm m_allNdmCcp;
    m_fromSideToMaxTerm m_allRepo;
    m_fromSideToMaxTerm m_allRepoCcp;
    m_fromClassToSide m_byClass;
};

// The security-level restrictions of the global level, a client or a
// client template.
struct TClientSecurityRestrictions
{
    std::string m_templateDescription;
    bool m_hasAddMultiCurrency = false;
    std::map<std::string, std::set<std::string>> m_addMultiCurrency;
    bool m_hasCurrencyRates = false;
    // Base currency, then currency, to rate.
    std::map<std::string, std::map<std::string, double>> m_currencyRates;
    std::vector<std::string> m_ignoreCheckLimits;
    std::string m_linkedUserTemplate;
    bool m_isUserTemplate = false;
    std::vector<std::string> m_brokerQuoteBoards;
    std::vector<std::string> m_transferBoards;
    std::vector<std::string> m_currBoards;
    TRowListWithAll m_classesWithoutTSCommission;
    TMaxOrderValue m_orderMaxValue;
    bool m_isOrderMaxValueSet = false;
    bool m_useGlobalAllowedSecurities = true;
    std::map<std::string, TSecListWithAll> m_allowedSecurities;
    std::map<std::string, TSecListWithAll> m_restrictedSecurities;
    std::map<std::string, TSecListWithAll> m_tradeAccountSecurities;
    TClassToRowListWithAll m_restrictOpenSecurities;
    TPartnersAndSettleCodes m_allowedPartnersAndSettleCodes;
    TPartnersAndSettleCodes m_prohibitedPartnersAndSettleCodes;
    TPriceLimit m_priceLimit;
    TPriceLimit m_secPriceLimit;
    TRowListWithAll m_allowedPartners;
    TRowListWithAll m_prohibitedPartners;
    TPartnersAndSettleCodes m_softProhibitedPartnersAndSettleCodes;
    TPriceLimit m_softPriceLimit;
    TPriceLimit m_softSecPriceLimit;
    TCommissionWriteOffCurrency m_commissionWriteOffCurrency;
};

// The security restrictions of one library: the global record, read when
// the cache is built, and the records of clients and client templates,
// read on first request and kept. Raw records handed out stay valid while
// the cache lives and their entry is not removed.
class TCacheOfSecurityRestrictions : public AIniSettingCacheMaster<TClientSecurityRestrictions>
{
public:
    using TRecordPtr = std::shared_ptr<TClientSecurityRestrictions>;
    using TParsedSettings = std::map<std::string, TRecordPtr>;

    TCacheOfSecurityRestrictions(TIniParser& reader, IHubServices* hub);

    TClientSecurityRestrictions* GetGlobalSettings() const { return m_globalSettings.get(); }
    // The record of section "cl" + code, null when there is none.
    TClientSecurityRestrictions* GetClientSettings(const std::string& clientCode) const;
    // The record of section "cl" + name + "_Client_Template", or null.
    TClientSecurityRestrictions* GetTemplateSettings(const std::string& templateName) const;
    // The template indexed under id by an earlier request by name, or null.
    TClientSecurityRestrictions* GetTemplateSettingsByTemplateID(uint16_t id) const;
    const TParsedSettings& GetParsedClientSettings() const { return m_parsedClientSettings; }
    const TParsedSettings& GetParsedTemplateSettings() const { return m_parsedTemplateSettings; }
    bool IsClientSectionExists(const std::string& clientCode) const;
    // 0, 16 when the new name is taken, 15 when the old one is missing.
    int32_t RenameParsedTemplate(const char* oldName, const char* newName);
    // 0, 15 when the name is missing.
    int32_t RemoveParsedTemplateSettings(const char* name);
    // The look-ups of templates by client and leverage are made again from
    // the reader after the hub edited template sections.
    void ForgetTemplateLookups();
    // After a client list that names or named the client was edited: the
    // client's template is section (its name as written; none when empty),
    // the first client template section, in the order of the names as
    // written, that lists it.
    void RefileTemplateClient(const std::string& client, const std::string& section);
    // The record of a section, read once per section whatever the case of
    // the name asked for; empty when the section does not exist.
    TRecordPtr ParseSettingsFromSection(const std::string& sectionName) const;
    // The record of a section as ParseSettingsFromSection gives it, but one
    // not read before is read for the caller alone and not kept: a rendering
    // of the whole library would otherwise keep a record of every section.
    TRecordPtr SettingsOfSection(const std::string& sectionName) const;

    // One partners-and-settle-codes item, or nothing when it does not read
    // or overlaps an earlier different settle-code set.
    void ParsePartnersAndSettleCodes(TPartnersAndSettleCodes* record, const std::string& name,
                                     const std::string& value) const;
    void ParseSectionPartnersAndSettleCodes(TPartnersAndSettleCodes* record, const TSettingsSection& section) const;
    void ParsePriceLimit(TPriceLimit& limit, EClassSettingType level, const std::string& name,
                         const std::string& value) const;
    void ParseGlobalPriceLimit(TPriceLimit& limit, EClassSettingType level, const TSettingsSection& section) const;
    void ParseCommissionWriteOffCurrency(TCommissionWriteOffCurrency& setting, const std::string& name,
                                         const std::string& value,
                                         TCommissionWriteOffCurrency::TCurrencyToClasses& target) const;
    // The order maximum value of a client or template section.
    void ParseOrderMaxValue(TClientSecurityRestrictions* record, const std::string& name,
                            const std::string& value) const;

    // The global sections.
#define SECURITY_SECTION(section, member)                                                                              \
    void member(TClientSecurityRestrictions* record, const TSettingsSection& entries) const;
#define SECURITY_PRICE_SECTION(section, member, field, level) SECURITY_SECTION(section, member)
#include "SecurityRestrictionRules.def"
#undef SECURITY_SECTION
#undef SECURITY_PRICE_SECTION

protected:
    std::pair<TClientSecurityRestrictions*, EParsedRecordKind> ParseSettingsForClient(
        const TIniCacheItemID& request) const override;

private:
    std::unique_ptr<TClientSecurityRestrictions> ParseGlobalSettings() const;
    void parseSection(TClientSecurityRestrictions* record, const TSettingsSection& section) const;

    std::unique_ptr<TClientSecurityRestrictions> m_globalSettings;
    std::unique_ptr<TIniLogicParser> m_logicParser;
    mutable TParsedSettings m_parsedClientSettings;
    mutable std::map<std::string, TRecordPtr, StringMapComparerFunc> m_parsedSections;
    mutable TParsedSettings m_parsedTemplateSettings;
    // Identifier to template name.
    mutable std::map<uint16_t, std::string> m_templateIdIndex;
    TDeviationPercentMiddle m_defaultDeviation;
    // Client templates by client, built on the first client lookup.
    mutable std::unique_ptr<std::unordered_map<std::string, std::string>> m_templateByClient;
};
} // namespace DL
