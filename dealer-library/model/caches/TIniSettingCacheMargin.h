// The margin settings of a library: one body per limit kind for the global
// sections, the general margin section group, every client, client-code
// prefix and margin template, each group read on first request. A limit
// kind section inherits what it does not write from its group's
// limit-kind-0 body, and that body from the global settings. Like every
// settings cache it takes no lock and its const lookups fill maps: one
// thread at a time, with the reader it was built over.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "IniSettingCache.h"
#include "StorageTypes.h"
#include "TIniLogicParser.h"
#include "TIniParser.h"
#include "ValueTypes.h"

class TUniversalParser;

namespace DL
{
// Five coefficients of one security, in the order written.
struct TMarginSecurityCoef
{
    double m_coef[5] = {1, 1, -1, -1, -1};
};

// Securities of a class or an instrument; "<ALL>" sets the flag and is
// kept in the list too.
struct TSecurityRestrictions
{
    std::vector<std::string> m_securities;
    bool m_all = false;
};

struct TCorrelationLine
{
    std::string m_shortSecurity;
    std::string m_longSecurity;
    std::string m_thirdCode;
    double m_secondCoef = 0;
    double m_firstCoef = 0;
    int32_t m_flag = 0;
};

// Margin parameters the hub computes for a (class or board, security).
struct TSecurityMarginParams
{
    double m_values[4] = {0, 0, 0, 0};
};

// The discount parameters of a margin body.
struct TMarginDiscountParams
{
    double m_minDiscRateLong = 0;
    double m_minDiscRateShort = 0;
    double m_baseDiscCoeff[3] = {-1, -1, -1};
    int32_t m_discountsSource = 0;
    int32_t m_useDiscountsType = 0;
    bool m_useDiscCoeffForCHRates = false;
    bool m_doNotUseGlobalDiscounts = false;
    bool m_useCHSecurityDiscounts = false;
};

using TNamedCodeSets = std::map<std::string, std::set<std::string>, StringMapComparerFunc>;
using TLimitKindsOfCodes = std::pair<std::map<std::string, int32_t>, std::map<int32_t, std::vector<std::string>>>;

// The margin settings of one limit kind of one source.
struct TClientMarginRestrictionsBody
{
    bool m_allClassesWithoutCurrencyRisk = false;
    std::set<std::string> m_instrumentsWithoutCurrencyRisk;
    std::unordered_map<std::string, std::set<std::string>> m_instrumentsWithoutCurrencyRiskByClass;
    std::map<std::string, TMarginSecurityCoef> m_securityCoefs;
    std::map<std::string, TSecurityDiscounts> m_securityDiscounts;
    std::map<std::string, TSecurityDiscounts> m_securityDiscountsByPrefix;
    bool m_useSecurityDiscounts = false;
    TMarginDiscountParams m_discountParams;
    std::map<std::string, std::unordered_map<std::string, TSecurityMarginParams>> m_securityParamsCache;
    TNamedCodeSets m_boardTags;
    TNamedCodeSets m_secToBoard;
    std::set<std::string> m_negDealClasses;
    TFastStringList m_lockedBoardsClasses;
    std::map<std::pair<std::string, std::string>, int32_t> m_settleCodeLimitKinds;
    std::map<std::pair<int32_t, std::vector<std::string>>, std::vector<std::string>> m_settleCodeRows;
    TNamedCodeSets m_commonTradeAccounts;
    TLimitKindsOfCodes m_classLimitKinds;
    TLimitKindsOfCodes m_securityLimitKinds;
    std::unordered_map<std::string, int32_t> m_discountsTypeByClass;
    std::map<std::string, TSecurityRestrictions> m_limitSecuritiesByClass;
    std::map<std::string, TSecurityRestrictions> m_limitSecuritiesBySecurity;
    std::map<std::string, TSecurityRestrictions> m_assetSecuritiesByClass;
    std::map<std::string, TSecurityRestrictions> m_assetSecuritiesBySecurity;
    std::map<std::string, TSecurityRestrictions> m_restShortSecuritiesByClass;
    std::map<std::string, TSecurityRestrictions> m_restShortSecuritiesBySecurity;
    std::vector<TCorrelationLine> m_correlationLines;
    std::vector<std::string> m_classesWithIgnoreRstrTransfer;
    TFastStringList m_classesWithIgnoreRstrNMBuy;
    std::vector<std::string> m_negativeMoneyToShortList;
    std::vector<int32_t> m_limitKinds;
    std::vector<int32_t> m_mainMarginClassIds;
    std::set<std::string> m_mainMarginClasses;
    std::string m_mainMarginClassesText;
    std::string m_mainMarginClassesBar;
    std::string m_templateDescription;
    double m_includeClientsWithLeverage = -1;
    double m_mdPlusMinMarginCalcRate = 0.5;
    int32_t m_mdPlusDefaultNettingType = 0;
    bool m_mdPlusDiffCurrAssetsInSets = false;
    int32_t m_negativeMoneyToShort = 0;
    // Whose list the engine uses: 2 this body's, 1 the limit-kind-0 body's
    // of the same settings, 0 the global one.
    int32_t m_securityCoefsSource = 0;
    int32_t m_correlationSource = 0;
    int32_t m_assetByClassSource = 0;
    int32_t m_assetBySecuritySource = 0;
    int32_t m_limitByClassSource = 0;
    int32_t m_limitBySecuritySource = 0;
    int32_t m_restShortByClassSource = 0;
    int32_t m_restShortBySecuritySource = 0;
    int32_t m_mainMarginClassIdsCount = 0;
    int32_t m_informClientsAboutShortPosRaw = -1;
    int32_t m_useCHSecurityDiscountsRaw = 0;
    int32_t m_useDiscountsTypeRaw = 0;
    int32_t m_useSecurityDiscountsRaw = 0;
    int32_t m_useCorrelationRaw = 0;
    int32_t m_rstrDerivativesRaw = 0;
    int32_t m_rstrTransferRaw = 0;
    int32_t m_useDiscCoeffForCHRatesRaw = 0;
    bool m_ignoreLimitSecurity = false;
    bool m_ignoreAssetSecurity = false;
    bool m_ignoreRestShortSecurity = false;
    bool m_useCommonTradeAccount = false;
    bool m_useCorrelation = false;
    bool m_usePgo = false;
    bool m_shortMoneyToBuyLong = false;
    bool m_longMoneyToSellShort = false;
    bool m_nettingOfCurrRiskInCorrMargin = false;
    bool m_rstrNMBuy = false;
    bool m_restrictMarginalBuys = false;
    bool m_rstrTransfer = false;
    bool m_useOnlyMoneyLimitForOldMargin = false;
    bool m_futuresDiscountFromCollateralAmount = false;
    bool m_checkForAllLimitKinds = false;
    int32_t m_rstrCashDebtForComplexReport = 0;
    int32_t m_calcNegDeal = 0;
    bool m_rstrDerivatives = false;
    bool m_positionKeepingInCalendarDaysForAllMarkets = false;
    bool m_securityParamsCacheValid = true;
};

// A "SettleCodeToLimitKind" line: the first key item (after prefixLength
// characters) is the limit kind, the others the classes, the value the
// settle codes; entries already there keep their first value.
void AddSettleCodeLimitKinds(TClientMarginRestrictionsBody& body, const std::vector<std::string>& keyItems,
                             size_t prefixLength, const std::string& value);

// Limit kind 0 stands for every kind when its body keeps positions in
// calendar days for all markets.
bool IsForAllLimitKinds(const TClientMarginRestrictionsBody& body);

// One line of a global security list section read into a body's lists of
// its setting: a key that begins with "SECURITY" names a security, any
// other a class; upperCase for the section read in upper case, keys and
// values.
void ReadGlobalSecurityListLine(bool upperCase, const std::string& writtenKey, const std::string& writtenValue,
                                std::map<std::string, TSecurityRestrictions>& bySecurity,
                                std::map<std::string, TSecurityRestrictions>& byClass);

// One parsed settings object: a body per limit kind and the limit kinds
// its bodies list.
class TClientMarginRestrictions : public TEffectiveMarginStorage<TClientMarginRestrictionsBody>
{
public:
    std::vector<int32_t> m_limitKinds;
};

class TCacheOfClientMarginRestrictions : public AIniSettingCacheMaster<TClientMarginRestrictions>
{
public:
    using TOwned = std::unique_ptr<TClientMarginRestrictions>;
    using TParsed = std::map<std::string, TOwned>;

    // The main rubles code of the library comes from the hub.
    TCacheOfClientMarginRestrictions(TIniParser& reader, TUniversalParser* params, IHubServices* hub);

    TClientMarginRestrictions* GetGlobalSettings() const { return m_globalSettings.get(); }
    TClientMarginRestrictions* GetGlobal_General_Settings() const { return m_generalSettings.get(); }
    const TParsed& GetParsedClientSettings() const { return m_clients; }
    const TParsed& GetParsedPrefixSettings() const { return m_prefixes; }
    const TParsed& GetParsedTemplateSettings() const { return m_templates; }
    TClientMarginRestrictions* GetClientSettings(const std::string& clientCode) const;
    TClientMarginRestrictions* GetPrefixClientSettings(const std::string& prefix) const;
    TClientMarginRestrictions* GetTemplateSettings(const std::string& name) const;
    // "<GENERAL>" (any case), a prefix followed by "*", or a client code.
    TClientMarginRestrictions* GetClientGlobalOrPrefixSettings(const std::string& code) const;
    // The longest prefix group that covers the code.
    TClientMarginRestrictions* GetPrefixClientSettingsByClientCode(const std::string& clientCode) const;
    TClientMarginRestrictions* GetTemplateSettingsByClientCode(const std::string& clientCode) const;
    TClientMarginRestrictions* GetTemplateWithLeverageSettings(int32_t scaledLeverage) const;
    TClientMarginRestrictions* GetTemplateSettingsByTemplateID(uint16_t id) const;
    // The settings that apply to a request; never null.
    TClientMarginRestrictions* GetIniSetting(const TIniCacheItemID& request) const;
    bool IsAssignedSurDiscounts() const { return m_assignedSurDiscounts; }
    // Set by the hub once it has invalidated the security-params caches,
    // cleared by its next cached-params query.
    bool IsSecurityParamsResetDone() const { return m_securityParamsResetDone; }
    void SetSecurityParamsResetDone(bool done) { m_securityParamsResetDone = done; }
    void SetAssignedSurDiscounts() { m_assignedSurDiscounts = true; }

    // An unparsed entry for a new template; an existing one is kept.
    void AddTemplate(const std::string& name);
    // An unparsed entry for a client whose margin section an edit made; an
    // existing one is kept. The requests resolved before, which may have
    // fallen back past the client, are resolved again.
    void AddClient(const std::string& code);
    // 0, or 15 for a name without an entry.
    int32_t RemoveParsedTemplateSettings(const std::string& name);
    int32_t RenameParsedTemplate(const std::string& oldName, const std::string& newName);
    // The parsed settings of a client or template are read again from its
    // sections at their next request, after the hub edited them; records
    // handed out before are no longer valid.
    void ReparseSettings(const std::string& code, bool isTemplate);
    // The global settings are read again from the general and global
    // sections into the record the cache holds, which keeps its address;
    // its bodies are new, and the parsed records that inherited from the
    // old ones are to be read again (ReparseSettings).
    void ReparseGlobalSettings();
    // The templates by leverage, identifier and client are looked up anew
    // in the reader after the hub edited template sections.
    void ForgetTemplateLookups();
    // The template of one client is looked up anew in the reader's client
    // index, after a client list that names or named the client was edited.
    void RefileTemplateClient(const std::string& clientCode);
    // Every settings object that exists: general, global, then the parsed
    // clients, prefixes and templates.
    void IterateClientMarginRestrictionsCaches(const std::function<void(TClientMarginRestrictions*)>& function) const;
    void ResetValidStatusOfSecurityParamsCache();
    void ClearMainMarginInClassIDsCache();

    // The global settings from the general and global sections.
    TOwned ParseGlobalSettings();
    // A group of limit-kind sections into target; nothing without its
    // limit-kind-0 section.
    void ParseSettingsFromSectionList(const TIniParser::TLimitKindMap& sections,
                                      TClientMarginRestrictions* target) const;
    // One margin section into target, inheriting from base and the global
    // limit-kind-0 body.
    void ParseSettingsFromSection(const TSettingsSection& section, TClientMarginRestrictionsBody& target,
                                  const TClientMarginRestrictionsBody& base, bool isBaseSection) const;
    void ParseGlobalSecurityDiscounts(const TSettingsSection& section, double& minLong, double& minShort,
                                      std::map<std::string, TSecurityDiscounts>& bySecurity,
                                      std::map<std::string, TSecurityDiscounts>& byPrefix);
    static void ParseSecurityDiscountsSetting(const std::string& code, const std::string& value, double minLong,
                                              double minShort, std::map<std::string, TSecurityDiscounts>& bySecurity,
                                              std::map<std::string, TSecurityDiscounts>& byPrefix);
    static void ParceCorrelationCoeffsForSection(const std::string& value, const std::string& shortSecurity,
                                                 TClientMarginRestrictionsBody& body);
    static void ParceSecurityCoeffsForSection(const std::string& value, const std::string& security,
                                              TClientMarginRestrictionsBody& body);
    static void ParseInstrumentsWithoutCurrencyRisk(const std::string& key, const std::string& prefix,
                                                    const std::string& value, TClientMarginRestrictionsBody& body);

protected:
    std::pair<TClientMarginRestrictions*, EParsedRecordKind> ParseSettingsForClient(
        const TIniCacheItemID& request) const override;

private:
    void indexTemplates();
    TClientMarginRestrictions* lazyParse(TParsed& parsed, const TIniParser::TLimitKindsByName& groups,
                                         const std::string& name) const;
    TClientMarginRestrictions* templateOf(const std::string* name) const;
    const TClientMarginRestrictionsBody& defaultBody() const;
    void parseListAndCodeKeys(const TSettingsSection& section, TClientMarginRestrictionsBody& target,
                              const TClientMarginRestrictionsBody& base, bool isBaseSection) const;
    void forgetTemplate(const std::string& name);

    TUniversalParser* m_params;
    std::unique_ptr<TClientMarginRestrictions> m_globalSettings;
    bool m_securityParamsResetDone = false;
    std::unique_ptr<TClientMarginRestrictions> m_generalSettings;
    mutable TParsed m_clients;
    mutable TParsed m_prefixes;
    mutable TParsed m_templates;
    // Index entries name a template of m_templates.
    std::map<int32_t, std::string> m_templatesByLeverage;
    std::map<uint16_t, std::string> m_templatesById;
    std::map<std::string, std::string> m_templatesByClient;
    bool m_assignedSurDiscounts = false;
};
} // namespace DL
