// The small value types with which the engine describes its settings:
// sides and commission types with their texts and function-layer codes,
// the settings section (IniSection.h, with the case-insensitive order of
// settings dictionaries), times of day, code
// lists that may stand for every code ("<ALL>"), per-side and exchange fee
// rates, discount records and a few records that only carry defaults.
// All are plain values owned by whoever holds them; none takes a lock.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "IniSection.h"
#include "MdlTypes.h"

namespace DL
{
// The parameters of one settings section: name to value text, names
// compared without regard to case, each kept in its first spelling.
using TSettingsSection = TIniSection;

enum ESide : int32_t
{
    esBoth = 0,
    esBuy = 1,
    esSell = 2,
    esUndefined = 3,
};

enum ECommType : int32_t
{
    ectFixed = 0,
    ectTradeMax = 1,
    ectTradeMin = 2,
    ectUndefined = 3,
};

// Which of the three exchange fee rates: board, organiser, clearing.
enum ETSCommType : int32_t
{
    etsBoard = 0,
    etsOrg = 1,
    etsClearing = 2,
};

// REPO commission type codes of the settings text.
enum EREPOCommType : int32_t
{
    erctRepoFixed = 0,
    erctRepoTrade = 1,
    erctRepoTradeMax = 2,
    erctRepoTradeSum = 3,
    erctOther = 4,
};

struct TSide
{
    explicit TSide(const std::string& text);
    explicit TSide(char character);
    TSide& operator=(const std::string& text);
    std::string ToString() const;

    ESide side;
};

struct TCommType
{
    explicit TCommType(const std::string& text);
    TCommType& operator=(const std::string& text);
    std::string ToString() const;

    ECommType type;
};

ESide CharToEnumSide(char character);
ESide StrToEnumSide(const std::string& text);
const std::string& EnumSideToStr(ESide side);
EREPOCommType StrToEnumREPOCommType(const std::string& text);
// -2 for a text that is no asset type; the empty text for an unknown type.
MDL_AssetType AssetTypeToEnum(const std::string& text);
const std::string& EnumToAssetType(int32_t type);
ESide EnumMDLtoDL(MDL_OperationSide side);
MDL_OperationSide EnumDLtoMDL(ESide side);
ECommType EnumMDLtoDL(MDL_CommissionType type);
MDL_CommissionType EnumDLtoMDL(ECommType type);

struct TDate
{
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 1970;
};

struct TTime
{
    TTime() = default;
    TTime(int32_t h, int32_t m) : hour(h), minute(m) {}

    int32_t hour = 0;
    int32_t minute = 0;
};

struct TTimeInterval
{
    bool IsDefValue() const;
    // Both ends included; an interval whose end is before its start runs
    // over midnight.
    bool IsTTimeInInterval(const TTime& time) const;

    TTime from;
    TTime to;
};

bool operator<(const TTime& a, const TTime& b);
bool operator<(const TTimeInterval& a, const TTimeInterval& b);

// A code list that may stand for every code.
struct TRowListWithAll
{
    // "<ALL>" as the first entry means every code and the rest is ignored;
    // otherwise every entry is a code, upper-cased unless keepCase.
    void FillFromArrayStrings(const MDL_Array<char*>* list, bool keepCase);
    // "<ALL>" exactly, or codes split at "," with spaces around them dropped.
    void FillFromStr(const std::string& text);
    std::string ToStr() const;
    bool IsInSettings(const std::string& code) const;

    bool isAll = false;
    std::set<std::string> rows;
};

// The class, security and partner forms: classes are upper-cased when
// filled from a function-layer list, securities and partners keep case.
template <class Tag, bool KeepCase>
struct TRowListWithAllOf : TRowListWithAll
{
    void FillFromArrayStrings(const MDL_Array<char*>* list) { TRowListWithAll::FillFromArrayStrings(list, KeepCase); }
};
struct TClassListTag;
struct TSecListTag;
struct TPartnerListTag;
using TClassListWithAll = TRowListWithAllOf<TClassListTag, false>;
using TSecListWithAll = TRowListWithAllOf<TSecListTag, true>;
using TPartnerListWithAll = TRowListWithAllOf<TPartnerListTag, true>;

struct TClassToRowListWithAll
{
    std::map<std::string, TRowListWithAll>& GetList() { return m_list; }
    const std::map<std::string, TRowListWithAll>& GetList() const { return m_list; }
    // The class's list, or the shared empty list.
    const TRowListWithAll& GetElem(const std::string& classCode) const;
    // The class's list, or null.
    TRowListWithAll* GetElem(const std::string& classCode);
    // One line per class: code, suffix, "=", the list, line feed.
    std::string ToStr(const std::string& suffix) const;

private:
    std::map<std::string, TRowListWithAll> m_list;
};

// Rates by side; a rate below zero is not set.
struct TRateWithSide
{
    double GetEffectiveRate(char side) const;
    void SetRate(char side, double value);
    TRateWithSide operator*(double factor) const;
    bool IsSet() const;

    double allRate = -1;
    double buyRate = -1;
    double sellRate = -1;
};

struct TThreeRatesWithSide
{
    TThreeRatesWithSide() = default;
    TThreeRatesWithSide(const TRateWithSide& rate0, const TRateWithSide& rate1, const TRateWithSide& rate2);
    TThreeRatesWithSide operator*(double factor) const;
    // -1 for a kind other than 0, 1, 2.
    double GetEffectiveRate(int32_t kind, char side) const;

    TRateWithSide rates[3];
};

// Three exchange fee rates in percent, in ETSCommType order.
struct TExchCommRate
{
    TExchCommRate(double rate0, double rate1, double rate2) : rates{rate0, rate1, rate2} {}
    // All three within 0.1 of zero.
    bool IsZero() const;

    double rates[3];
};

struct TExchCommValue
{
    TExchCommValue(double value0, double value1, double value2) : values{value0, value1, value2} {}
    TExchCommValue operator*(double factor) const;
    // Caps each component whose limit is at least 1e-7.
    void ApplyMaxValue(const TExchCommValue& limits);
    void ApplyMinValue(const TExchCommValue& limits);
    bool IsZero() const;

    double values[3];
};

struct TUserIDCommRates
{
    bool IsSet() const;
    bool IsTradeComm() const;

    // The third and fourth are the trade commission.
    double values[4];
};

// Discounts of one security; the defaults are those of a security that is
// not marginable.
struct TDiscountsEx
{
    TDiscountsEx();
    TDiscountsEx(double dLong, double dShort, double longValue2, double shortValue2, const char* currency, bool bC,
                 bool bS);
    void ToLog(std::ostream& stream) const;

    double DLong;
    double DShort;
    double longValue2;
    double shortValue2;
    char currency[13];
    bool bC;
    bool bS;
};

// Result of the hub's discount query; the hub writes the values.
struct TEffectiveDiscounts
{
    std::string queryCode;
    std::string secCode;
    std::string currency;
    int32_t limitKind = 0;
    double KLong = -1;
    double KShort = -1;
    double DLong = -1;
    double DShort = -1;
    double DLong_min = -1;
    double DShort_min = -1;
    double otherValues[4] = {-1, -1, -1, -1};
    double further[2] = {0, 0};
    int32_t discountType = 3;
    bool flags[5] = {false, false, false, false, false};
};

struct TClientTemplateIds
{
    bool operator==(const TClientTemplateIds& other) const;
    bool operator!=(const TClientTemplateIds& other) const;

    uint16_t ids[3];
};

struct TDeviationPercentMiddle
{
    MDL_PriceType priceType = MDL_PRICE_NONE;
    double percent = -1;
};

struct TPriceLimit
{
    MDL_PriceType middlePriceType = MDL_PRICE_NONE;
    std::map<std::string, TDeviationPercentMiddle> limits;
};

struct TPreTradeSettings
{
    TPreTradeSettings();
    void reset();

    std::string text;
    double value;
    char code[13];
    bool enabled;
};

struct TFloodControlSettings
{
    void reset();

    int32_t values[3] = {0, 0, 0};
};

struct TSubBrokerData
{
    TSubBrokerData();

    char subBroker[13];
    char globalLimit[13];
    int32_t flag1;
    int32_t flag2;
};

// The discounts of a security that is not marginable.
extern const TDiscountsEx NM_Discs;
} // namespace DL
