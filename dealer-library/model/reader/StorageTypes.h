// Storage types of the settings hub and its caches: code lists with
// prefixes, tag lists, instrument groups, board commissions, write-off and
// position price currencies, bid share restrictions, currency-risk
// exemptions, discounts, margin settings per limit kind, commission scales,
// bond fees and REPO commission types. Plain values owned by their hub or
// cache; none performs input or output or takes a lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ValueTypes.h"
#include "VolumeBasedCommission.h"

namespace DL
{
class IHubServices;

// Codes and prefixes ("AB*" selects every code that begins with AB).
class TFastStrAndPrefixList
{
public:
    void ParseStrWithSeparators(const std::string& text, const std::string& separator);
    std::string AsString() const;
    bool IsStrInList(const std::string& code) const;
    const std::set<std::string>& GetData() const { return m_codes; }
    void SetData(const std::set<std::string>& codes) { m_codes = codes; }

private:
    std::set<std::string> m_codes;
    std::set<std::string> m_prefixes;
};

class TFastStringList
{
public:
    // Codes cut to at most maxLength bytes; the separator is used only by
    // the text form.
    void ParseString(const std::set<std::string>& codes, size_t maxLength, const std::string& separator);
    void ParseString(const std::string& text, size_t maxLength, const std::string& separator);
    void ParseString(const std::unordered_set<std::string>& codes, size_t maxLength, const std::string& separator);
    std::string ToStr() const;
    std::set<std::string> GetOrderedList() const;
    bool IsStringInList(const std::string& code) const { return m_codes.count(code) != 0; }
    bool IsEmpty() const { return m_codes.empty(); }
    void Clear() { m_codes.clear(); }
    const std::unordered_set<std::string>& Get() const { return m_codes; }

private:
    std::unordered_set<std::string> m_codes;
};

class TTagToStrListStorage
{
public:
    using TStorage = std::map<std::string, TFastStrAndPrefixList>;

    // The entry's key must start with prefix (upper-cased key, exact
    // prefix); the rest, in the key's own case, is the tag.
    void ParseSettingsString(const std::pair<const std::string, std::string>& entry, const std::string& prefix,
                             std::string& tagOut);
    bool IsInSettings(const std::string& tag, const std::string& code) const;
    // An existing tag keeps its list.
    void AddToStorage(const std::string& tag, const std::set<std::string>& codes);
    void SetStorage(const TStorage& storage) { m_storage = storage; }
    const TStorage& GetStorage() const { return m_storage; }
    bool IsEmpty() const { return m_storage.empty(); }
    void Clear() { m_storage.clear(); }

private:
    TStorage m_storage;
};

// A percentage of the deal with a fixed amount, or with a percentage per
// security, that bounds it.
struct TCommFixedTrade
{
    double trade = 0;
    double fixed = 0;
};

struct TCommShareTrade
{
    double trade = 0;
    double oneSec = 0;
};

// Commission rates by group or class name, one map per kind of rate; the
// name "DEFAULT" stands for every class without a row of its own.
struct TBoardComm
{
    // The name when any of the maps holds it, else null.
    const char* GetGroupWithRate(const std::string& name) const;

    std::map<std::string, double> fixed;
    std::map<std::string, double> trade;
    std::map<std::string, TCommFixedTrade> tradeMax;
    std::map<std::string, double> oneSec;
    std::map<std::string, double> tradeLot;
    std::map<std::string, TCommShareTrade> tradeMaxOneSec;
};

class TGroupOfInstrumentsAndClassesStorage
{
public:
    struct TGroup
    {
        TRowListWithAll classes;
        TRowListWithAll securities;
    };
    using TGroups = std::unordered_map<std::string, TGroup>;

    // 0 class and security listed .. 3 any class and any security.
    static uint32_t GetSettingsPriority(bool allClasses, bool allSecurities);
    // The most specific matching group's name (owned here), or "".
    const char* GetEffectiveGroup(const std::string& classCode, const std::string& secCode) const;
    // The first matching group of each priority, then the class code.
    std::string GetGroupsList(const std::string& classCode, const std::string& secCode) const;
    // The first group of that list that has a volume-based commission or a
    // board rate; else the class code.
    std::string GetEffectiveGroup(const std::string& classCode, const std::string& secCode, const TBoardComm& boardComm,
                                  const std::set<TVolumeBasedCommission>* volumeBasedCommission) const;
    TGroups& GetGroups() { return m_groups; }
    const TGroups& GetGroups() const { return m_groups; }

private:
    TGroups m_groups;
};

// The three flags of the write-off settings land in the third to fifth
// fields; the caller sets the first two.
struct TCommWriteOffCurrencyFlags
{
    bool flag1;
    bool flag2;
    bool withinAvailableCurrencyBalance;
    bool allowPositionClosing;
    bool doNotCheckForDiffSettlCurr;
};

struct TCommissionWriteOffCurrency
{
    using TCurrencyToClasses = std::map<std::string, std::set<std::string>>;

    bool GetTSCommissionWriteOffCurrency(const std::string& classCode, std::string& currency) const;
    bool GetBrokerCommissionWriteOffCurrency(const std::string& classCode, std::string& currency) const;
    // The first currency (in currency order) whose classes hold the class.
    static bool GetCommissionWriteOffCurrency(const std::string& classCode, const TCurrencyToClasses& map,
                                              std::string& currency);
    void GetFlags(TCommWriteOffCurrencyFlags& flags) const;

    TCurrencyToClasses tsCurrencies;
    TCurrencyToClasses brokerCurrencies;
    TCurrencyToClasses brokerCommissionCurrencies;
    bool withinAvailableCurrencyBalance = false;
    bool allowPositionClosing = false;
    bool doNotCheckForDiffSettlCurr = false;
};

class TPositionPriceCurrencyStorage
{
public:
    void ParceIniLine(const IHubServices* hub, const std::string& key, const std::string& value);
    const std::string& GetPositionPriceCurrency(const std::string& classCode) const;
    void Clear();
    bool IsFillForBonds() const { return m_fillForBonds; }
    bool IsFillForSecExclBonds() const { return m_fillForSecExclBonds; }

private:
    std::string m_defaultCurrency;
    std::unordered_map<std::string, std::string> m_currencyByClass;
    bool m_fillForBonds = false;
    bool m_fillForSecExclBonds = false;
};

// The "NonCompBidShareRestriction" section.
class TNonCompBidRestrData
{
public:
    using TShares = std::map<std::string, std::map<std::string, double>>;

    void Init(const TSettingsSection& section);
    double GetSecShareVal(const char* classCode, const char* secCode) const;
    bool IsAnyRestrOnClass(const char* classCode) const;
    bool IsTrdAccInExList(const char* tradeAccount) const;
    const std::string& GetDefaultClassShareCode() const { return m_allSecuritiesKey; }
    const TFastStrAndPrefixList& GetExcludedTrdAccs() const { return m_excludedTrdAccs; }
    const TShares& GetRestrictions() const { return m_shares; }

private:
    TFastStrAndPrefixList m_excludedTrdAccs;
    TShares m_shares;
    std::string m_allSecuritiesKey;
};

struct TInstrumentsWithoutCurrencyRisk
{
    bool IsInSettings(const std::string& classCode, const std::string& secCode) const;
    bool IsEmpty() const { return !allClasses && securitiesByClass.empty(); }

    bool allClasses = false;
    std::set<std::string> allClassesSecurities;
    std::unordered_map<std::string, std::set<std::string>> securitiesByClass;
};

struct TRepoTermToClassList
{
    bool all = false;
    std::set<int32_t> terms;
    std::set<std::string> classes;
    std::map<int32_t, std::set<std::string>> classesByTerm;
};

struct TMaxPositionLimitToSecList
{
    bool all = false;
    int64_t longLimitForAll = 0;
    int64_t shortLimitForAll = 0;
    std::map<std::string, std::pair<int64_t, int64_t>> limitsBySecurity;
};

// One sub-broker: its sub-clients, how their orders count against the
// global limit, the client holding that limit, and the sub-broker whose
// list names this one (its code; empty for none).
struct TSubBrokerSettings
{
    std::set<std::string> subClients;
    bool flagNotAffectedOnGlobalLimit = false;
    bool flagAffectedOnGlobalLimit = false;
    char globalLimit[13] = {};
    std::string parent;
};

// Owns one element handed out in a list.
template <class T>
struct TDataWrapper
{
    TDataWrapper() : data(std::make_unique<T>()) {}
    std::unique_ptr<T> data;
};

struct TSecurityDiscounts
{
    bool IsEmpty() const;

    double KLong = -1;
    double KShort = -1;
    double DLong = -1;
    double DLong_min = -1;
    double DShort = -1;
    double DShort_min = -1;
    std::string currency;
    bool flag1 = false;
    bool flag2 = false;
};

struct TSecurityDiscountsExParams
{
    // KLong, KShort or the third coefficient at least 1e-7.
    bool IsCoeffSet() const;

    int64_t leading1 = 0;
    int64_t leading2 = 0;
    double KLong = -1;
    double KShort = -1;
    double KThird = -1;
    int64_t trailing1 = 0;
    int16_t trailing2 = 0;
    bool flag = false;
};

// Margin settings by limit kind. When limit kind 0 applies to all kinds,
// every kind asked for is served by kind 0. TSettings tells that through
// IsForAllLimitKinds(const TSettings&), found by argument lookup.
template <class TSettings>
class TEffectiveMarginStorage
{
public:
    using TMap = std::map<int32_t, TSettings>;

    typename TMap::iterator find(int32_t kind) { return m_map.find(GetEffectiveLK(kind)); }
    typename TMap::const_iterator find(int32_t kind) const { return m_map.find(GetEffectiveLK(kind)); }
    typename TMap::const_iterator end() const { return m_map.end(); }
    typename TMap::iterator end() { return m_map.end(); }
    // The stored kinds in ascending order, without the kind-0 rule.
    typename TMap::const_iterator begin() const { return m_map.begin(); }
    typename TMap::iterator begin() { return m_map.begin(); }
    // The body stored under exactly this kind, created when missing.
    TSettings& AtKind(int32_t kind) { return m_map[kind]; }
    TSettings& operator[](int32_t kind) { return m_map[GetEffectiveLK(kind)]; }
    int32_t GetEffectiveLK(int32_t kind) const
    {
        const auto zero = m_map.find(0);
        return zero != m_map.end() && IsForAllLimitKinds(zero->second) ? 0 : kind;
    }

private:
    TMap m_map;
};

struct TCommScale
{
    double minVolume = 0;
    double minValue = 0;
    double maxValue = 0;
    double tradeCommission = 0;
    bool considerRepoTerm = false;
    std::map<double, double> scale;
};

struct TScaleRate
{
    TScaleRate(double rateValue, double volumeValue) : rate(rateValue), volume(volumeValue) {}
    explicit TScaleRate(const MDL_ScaleRate& record) : TScaleRate(record.rate, record.volume) {}
    // Volume smaller beyond 0.1; rates are not compared.
    bool operator<(const TScaleRate& other) const;

    double rate;
    double volume;
};

class ABondsTariff
{
public:
    ABondsTariff(uint32_t dayLimit, const TExchCommRate& baseRates) : m_dayLimit(dayLimit), m_baseRates(baseRates) {}
    // rates * amount * days / 100 within the day limit, else the base
    // rates * amount / 100.
    void CalcBondsCommValue(double amount, uint32_t days, const TExchCommRate& rates, TExchCommValue& out) const;

private:
    uint32_t m_dayLimit;
    TExchCommRate m_baseRates;
};

struct TREPOCommTypeEnum
{
    explicit TREPOCommTypeEnum(int32_t codeValue) : code(codeValue) {}
    explicit TREPOCommTypeEnum(signed char codeValue) : code(codeValue) {}
    // 0 -> 1, 1 -> 3, 2 -> 4, 3 -> 9, anything else 0.
    int32_t ToBaseCommType() const;

    int32_t code;
};

struct TDataFromSetting
{
    std::vector<std::set<std::string>> sets[3];
    std::vector<int64_t> numbers;
    std::map<std::string, std::string> byKey;
    std::vector<std::vector<std::string>> lists;
    int64_t number = 0;
};
} // namespace DL
