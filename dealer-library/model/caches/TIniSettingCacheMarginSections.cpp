// Reading one margin section into a body: the single-value keys with their
// inheritance, the discount parameters, the list keys and the keys that
// carry a code, and the source fields that tell which body's lists apply.
#include <algorithm>
#include <cstdlib>

#include "CodeLists.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
// -2 means a key is not written and its value is inherited. It has to differ from -1, which a
// section may write on purpose and which the code below treats as a choice of its own.
constexpr int32_t NOT_WRITTEN = -2;
// The longest code accepted, in characters. It bounds the fast lists, the codes of discount rows
// and the leftover keys that may become class entries.
constexpr size_t MAX_CODE = 12;

DL::TIniFound param(const TSettingsSection& section, const std::string& key)
{
    return TIniParser::FindParam(&section, key);
}

// The leading number, or -2 for an absent or empty key.
int32_t number(const TSettingsSection& section, const std::string& key, int32_t absent = NOT_WRITTEN)
{
    // The absent argument decides how a missing key behaves. With the default -2 it enters the
    // inheritance branches. With -1 it looks exactly like a written -1, so only a written -2 still
    // inherits.
    const DL::TIniFound value = param(section, key);
    return value == nullptr || value->empty() ? absent : TIniParser::ReadInt(*value);
}

// The sentinel comes back as -2.0, so a written -2 cannot be told apart from an absent or empty
// key.
double decimal(const TSettingsSection& section, const std::string& key)
{
    const DL::TIniFound value = param(section, key);
    return value == nullptr || value->empty() ? NOT_WRITTEN : TIniParser::ReadDouble(*value);
}

// Absent and empty both come back as an empty string. Callers that must tell the two apart use
// param and test for nullptr instead.
std::string text(const TSettingsSection& section, const std::string& key)
{
    const DL::TIniFound value = param(section, key);
    return value == nullptr ? std::string() : *value;
}

std::vector<std::string> split(const std::string& value)
{
    return BoardListToVector(value.c_str(), ',', false);
}

// Only 1 and 2 are modes of their own; 0, -1, 3 and the rest become 0. It is applied after
// inheritance is resolved, because doing it earlier would turn -1 and -2 into a plain 0.
int32_t negativeMoneyMode(int32_t value)
{
    return value == 1 || value == 2 ? value : 0;
}

bool startsWith(const std::string& text, const std::string& head)
{
    return text.size() >= head.size() && text.compare(0, head.size(), head) == 0;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test must come first: with a tail longer than the text the unsigned subtraction
    // would wrap, and compare would throw for a position past the end.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Returns a reference, and parseListAndCodeKeys holds several of these through its whole loop, so
// the strings must outlive the call. The upper-case form is needed because section keys are
// upper-cased before they are compared.
const std::string& up(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCodeUp(code);
}

// A raw number and its effective flag, where a written -2 inherits both.
void rawAndFlag(int32_t value, bool isBaseSection, int32_t baseRaw, bool baseFlag, bool defaultFlag, int32_t& raw,
                bool& flag)
{
    if (value == NOT_WRITTEN)
    {
        raw = isBaseSection ? -1 : baseRaw;
        flag = isBaseSection ? defaultFlag : baseFlag;
        return;
    }
    raw = value;
    // Outside the base section -1 asks for the default, so raw stays -1 while the flag comes from
    // defaultFlag. Other values speak for themselves: 0 gives false, 5 gives true.
    flag = value == -1 && !isBaseSection ? defaultFlag : value != 0;
}

void restrictionEntry(std::map<std::string, TSecurityRestrictions>& field, const std::string& code,
                      const std::string& value)
{
    TSecurityRestrictions& entry = field[code];
    // ALL counts only when it is the whole value; inside a longer list it is an ordinary item.
    // This branch appends to the entry's list, while the one below replaces it.
    if (value == TIniParser::GetIniParamCode(TIniParser::ipcALL))
    {
        entry.m_all = true;
        entry.m_securities.push_back(value);
        return;
    }
    entry.m_all = false;
    entry.m_securities = split(value);
}

void addLimitKinds(TLimitKindsOfCodes& field, int32_t kind, const std::vector<std::string>& codes)
{
    // The two halves are opposite views of the same data: second goes from kind to codes, first
    // from code to kind. emplace does not overwrite, so a code listed under two kinds keeps the
    // kind met first.
    field.second.emplace(kind, codes);
    for (const std::string& code : codes)
    {
        field.first.emplace(code, kind);
    }
}

// 2 own entries, 1 the group's limit-kind-0 body's, 0 the global body's;
// unchanged when none has any.
template <class Field>
void setSource(int32_t& source, const Field TClientMarginRestrictionsBody::*field,
               const TClientMarginRestrictionsBody& target, const TClientMarginRestrictionsBody& base,
               const TClientMarginRestrictionsBody& global, bool isBaseSection)
{
    // The order of the tests is the order of precedence. The base step is skipped in the base
    // section, where base can be the target itself. Field is a template parameter so that any
    // container with empty() can be tested.
    if (!(target.*field).empty())
    {
        source = 2;
    }
    else if (!isBaseSection && !(base.*field).empty())
    {
        source = 1;
    }
    else if (!(global.*field).empty())
    {
        source = 0;
    }
}

void mainMarginClasses(TClientMarginRestrictionsBody& target, std::string value)
{
    TrimStr(value);
    std::vector<std::string> items;
    for (const std::string& item : split(value))
    {
        // Duplicates are dropped with a linear search so that the written order survives, which a
        // set would lose. "A,B,A" leaves A and B, in that order, for the joined texts.
        if (std::find(items.begin(), items.end(), item) == items.end())
        {
            items.push_back(item);
        }
    }
    // The comma text is also the inherited form: a section without the key parses the global
    // body's text again through this function.
    GetRowWithDelimsFromListRows(target.m_mainMarginClassesText, items.begin(), items.end(), ",");
    target.m_mainMarginClasses = std::set<std::string>(items.begin(), items.end());
    GetRowWithDelimsFromListRows(target.m_mainMarginClassesBar, items.begin(), items.end(), "|");
}

const std::set<std::string>& knownKeys()
{
    // The set is built once, on the first call, by expanding the key table with a macro that keeps
    // just the key and a comma. A key has to be in this table to be skipped by the loop in
    // parseListAndCodeKeys.
    static const std::set<std::string> keys = {
#define MARGIN_KNOWN_KEY(key) key,
#include "MarginKeys.def"
#undef MARGIN_KNOWN_KEY
    };
    return keys;
}
} // namespace

// The key itself is a comma list: its first item is the prefix with the kind number, the others
// are class codes. With kind 3, classes A and B and the value "X,Y", one row (3, [A, B]) is stored
// and the four pairs A-X, A-Y, B-X and B-Y map to 3.
void AddSettleCodeLimitKinds(TClientMarginRestrictionsBody& body, const std::vector<std::string>& keyItems,
                             size_t prefixLength, const std::string& value)
{
    // Without a class after the kind there is nothing to map, so the key is dropped.
    if (keyItems.size() < 2)
    {
        return;
    }
    // substr throws for a start past the end, so the prefix length is capped at the size of the
    // item.
    const int32_t kind = TIniParser::ReadInt(keyItems[0].substr(std::min(prefixLength, keyItems[0].size())));
    const std::vector<std::string> classes(keyItems.begin() + 1, keyItems.end());
    const std::vector<std::string> settleCodes = split(value);
    body.m_settleCodeRows.emplace(std::make_pair(kind, classes), settleCodes);
    for (const std::string& classCode : classes)
    {
        for (const std::string& settleCode : settleCodes)
        {
            body.m_settleCodeLimitKinds.emplace(std::make_pair(classCode, settleCode), kind);
        }
    }
}

bool IsForAllLimitKinds(const TClientMarginRestrictionsBody& body)
{
    return body.m_positionKeepingInCalendarDaysForAllMarkets;
}

// Fills the target from one section, resolving each value against base and global. In the base
// section target and base may be one object, so anything needed from base must be read before the
// target's copy is overwritten. Lists are mostly added to and not cleared here, so entries already
// in the target stay.
void TCacheOfClientMarginRestrictions::ParseSettingsFromSection(const TSettingsSection& section,
                                                                TClientMarginRestrictionsBody& target,
                                                                const TClientMarginRestrictionsBody& base,
                                                                bool isBaseSection) const
{
    const TClientMarginRestrictionsBody& global = defaultBody();
    // These start values are set before the key table is expanded, so a table row for one of these
    // fields would replace them.
    target.m_useSecurityDiscounts = false;
    target.m_ignoreLimitSecurity = false;
    target.m_ignoreAssetSecurity = false;
    target.m_ignoreRestShortSecurity = false;
    target.m_includeClientsWithLeverage = -1;
    target.m_mdPlusMinMarginCalcRate = 0.5;

// Each macro turns a table row into one assignment, so a new single-value key needs only a row in
// the table. Flags and doubles pass through the inheritance helpers.
#define MARGIN_R_FLAG(key, field)                                                                                      \
    target.field = ConvertIniValueToBoolSetting(number(section, key), base.field, global.field, isBaseSection);
#define MARGIN_R_DOUBLE(key, field)                                                                                    \
    target.field = ConvertIniValueToDoubleSetting(decimal(section, key), base.field, global.field, isBaseSection);
// Raw numbers take no part in inheritance: an absent key is stored as -1, whatever base and global
// hold.
#define MARGIN_RAW_NUMBER(key, field) target.field = number(section, key, -1);
#include "MarginKeys.def"
#undef MARGIN_RAW_NUMBER
#undef MARGIN_R_DOUBLE
#undef MARGIN_R_FLAG

    const int32_t negative = number(section, up(TIniParser::ipcNegativeMoneyToShort));
    target.m_negativeMoneyToShort = negativeMoneyMode(ConvertIniValueToIntSetting(
        negative, base.m_negativeMoneyToShort, global.m_negativeMoneyToShort, isBaseSection));
    // The same key is read twice, once for its leading number and once as a list, so the number is
    // also an item of the list: "1,A" gives mode 1 and the items 1 and A.
    target.m_negativeMoneyToShortList = split(text(section, up(TIniParser::ipcNegativeMoneyToShort)));
    // The list falls back straight to the global body, even where the mode above came from base.
    if (target.m_negativeMoneyToShortList.empty())
    {
        target.m_negativeMoneyToShortList = global.m_negativeMoneyToShortList;
    }

    // -1 is passed for an absent key, so outside the base section a missing key takes the global
    // flag. Only a written -2 takes over the base's raw number and flag.
    rawAndFlag(number(section, up(TIniParser::ipcUseCorrelation), -1), isBaseSection, base.m_useCorrelationRaw,
               base.m_useCorrelation, global.m_useCorrelation, target.m_useCorrelationRaw, target.m_useCorrelation);
    rawAndFlag(number(section, up(TIniParser::ipcRstrDerivatives), -1), isBaseSection, base.m_rstrDerivativesRaw,
               base.m_rstrDerivatives, global.m_rstrDerivatives, target.m_rstrDerivativesRaw, target.m_rstrDerivatives);

    // The discount parameters start from their defaults; in the limit-kind-0
    // section the target is the base too.
    const bool baseDoNotUseGlobal = base.m_discountParams.m_doNotUseGlobalDiscounts;
    // This has to be a copy taken before the reset on the next line. When target and base are the
    // same object, a reference would show the freshly reset defaults.
    const TMarginDiscountParams baseDiscounts = base.m_discountParams;
    target.m_discountParams = TMarginDiscountParams();
    TMarginDiscountParams& discounts = target.m_discountParams;
    // Works like rawAndFlag but keeps the number. Outside the base section an absent key takes the
    // base's raw and effective values, -1 stores raw -1 with the global's effective value, and 2
    // is stored as 2 in both.
    const auto typed = [&](const std::string& key, int32_t baseRaw, int32_t baseEffective, int32_t globalEffective,
                           int32_t& raw, int32_t& effective)
    {
        const int32_t value = number(section, key);
        if (value == NOT_WRITTEN)
        {
            raw = isBaseSection ? -1 : baseRaw;
            effective = isBaseSection ? globalEffective : baseEffective;
            return;
        }
        raw = value;
        effective = value == -1 && !isBaseSection ? globalEffective : value;
    };
    typed(up(TIniParser::ipcUseDiscountsType), base.m_useDiscountsTypeRaw, baseDiscounts.m_useDiscountsType,
          global.m_discountParams.m_useDiscountsType, target.m_useDiscountsTypeRaw, discounts.m_useDiscountsType);
    // typed writes through an int32_t reference, so the bool setting goes through a local number
    // and is converted afterwards.
    int32_t useSecurity = 0;
    typed(up(TIniParser::ipcUseSecurityDiscounts), base.m_useSecurityDiscountsRaw, base.m_useSecurityDiscounts ? 1 : 0,
          global.m_useSecurityDiscounts ? 1 : 0, target.m_useSecurityDiscountsRaw, useSecurity);
    target.m_useSecurityDiscounts = useSecurity != 0;
    const int32_t chRates = number(section, up(TIniParser::ipcUseDiscCoeffForCHRates));
    discounts.m_useDiscCoeffForCHRates =
        ConvertIniValueToBoolSetting(chRates, baseDiscounts.m_useDiscCoeffForCHRates,
                                     global.m_discountParams.m_useDiscCoeffForCHRates, isBaseSection);
    // Unlike the settings read through typed, an absent key is recorded here as raw -1 and not as
    // the base's raw number.
    target.m_useDiscCoeffForCHRatesRaw = chRates == NOT_WRITTEN ? -1 : chRates;
    if (!baseDoNotUseGlobal)
    {
        // The literal false stands for the base's value, which the surrounding test has just shown
        // to be false.
        discounts.m_doNotUseGlobalDiscounts =
            ConvertIniValueToBoolSetting(number(section, up(TIniParser::ipcDoNotUseGlobalDiscounts)), false,
                                         global.m_discountParams.m_doNotUseGlobalDiscounts, isBaseSection);
    }
    int32_t chDiscounts = 0;
    typed(up(TIniParser::ipcUseCHSecurityDiscounts), base.m_useCHSecurityDiscountsRaw,
          baseDiscounts.m_useCHSecurityDiscounts ? 1 : 0, global.m_discountParams.m_useCHSecurityDiscounts ? 1 : 0,
          target.m_useCHSecurityDiscountsRaw, chDiscounts);
    discounts.m_useCHSecurityDiscounts = chDiscounts != 0;
    discounts.m_minDiscRateLong = ConvertIniValueToDoubleSetting(
        decimal(section, up(TIniParser::ipcMinDiscRateLong)), baseDiscounts.m_minDiscRateLong,
        global.m_discountParams.m_minDiscRateLong, isBaseSection);
    discounts.m_minDiscRateShort = ConvertIniValueToDoubleSetting(
        decimal(section, up(TIniParser::ipcMinDiscRateShort)), baseDiscounts.m_minDiscRateShort,
        global.m_discountParams.m_minDiscRateShort, isBaseSection);
    // An absent or empty key skips the loop and leaves the three coefficients at their start
    // values.
    const std::string coefficients = text(section, up(TIniParser::ipcBaseDiscCoeff));
    if (!coefficients.empty())
    {
        const std::vector<std::string> items = split(coefficients);
        for (size_t i = 0; i < 3; ++i)
        {
            // A short list is allowed: for "0.5,2" the third position is handed on as not written.
            // The base's coefficient is passed as both fallbacks, so the global body plays no part
            // here.
            const double value = i < items.size() && !items[i].empty() ? TIniParser::ReadDouble(items[i]) : NOT_WRITTEN;
            discounts.m_baseDiscCoeff[i] = ConvertIniValueToDoubleSetting(
                value, baseDiscounts.m_baseDiscCoeff[i], baseDiscounts.m_baseDiscCoeff[i], isBaseSection);
        }
    }

    // This list does not inherit: without the key it is empty.
    const DL::TIniFound ignoreTransfer = param(section, "CLASSESWITHIGNORERSTRTRANSFER");
    target.m_classesWithIgnoreRstrTransfer =
        ignoreTransfer == nullptr ? std::vector<std::string>() : split(StrUpper(*ignoreTransfer));
    // The base section has no base of its own to fall back on, so its lists come from the global
    // body.
    const TClientMarginRestrictionsBody& listSource = isBaseSection ? global : base;
    const auto fastList = [&](TIniParser::EIniParamCodeNum key, TFastStringList TClientMarginRestrictionsBody::*field)
    {
        // The nullptr test matters: a key written with an empty value keeps the list empty, while
        // an absent key takes the fallback's list through its text form.
        const DL::TIniFound value = param(section, up(key));
        (target.*field).ParseString(value != nullptr ? StrUpper(*value) : (listSource.*field).ToStr(), MAX_CODE, ",");
    };
    fastList(TIniParser::ipcClassesWithIgnoreRstrNMBuy, &TClientMarginRestrictionsBody::m_classesWithIgnoreRstrNMBuy);
    fastList(TIniParser::ipcAddLockedBoardsClasses, &TClientMarginRestrictionsBody::m_lockedBoardsClasses);

    const DL::TIniFound description = param(section, up(TIniParser::ipcTemplateDescription));
    // A written but empty description is kept as empty. Only an absent key falls back, and then to
    // global and not to base.
    target.m_templateDescription = description != nullptr ? *description : global.m_templateDescription;
    const int32_t netting = number(section, up(TIniParser::ipcMDPlusDefaultNettingType));
    // Stored one higher than written, which leaves 0 for an absent key in the base section: a
    // written 0 becomes 1 and a written 2 becomes 3.
    target.m_mdPlusDefaultNettingType =
        netting != NOT_WRITTEN ? netting + 1 : (isBaseSection ? 0 : base.m_mdPlusDefaultNettingType);
    const int32_t rstrTransfer = number(section, up(TIniParser::ipcRstrTransfer), -1);
    // An absent key already arrives as -1 and is stored so; only a written -2 takes the base's raw
    // number.
    target.m_rstrTransferRaw =
        rstrTransfer != NOT_WRITTEN ? rstrTransfer : (isBaseSection ? -1 : base.m_rstrTransferRaw);
    const DL::TIniFound mainClasses = param(section, up(TIniParser::ipcMainMarginClasses));
    mainMarginClasses(target, mainClasses != nullptr ? *mainClasses : global.m_mainMarginClassesText);

    // Must stay after the reset of the discount parameters, since it stores the discount source in
    // them. It also reads m_useCommonTradeAccount, which has to be final by then.
    parseListAndCodeKeys(section, target, base, isBaseSection);
}

// Makes one pass over the section, where each key goes to the first branch that matches, so the
// order of the tests is part of the rules. Afterwards it fills empty lists from base or global, or
// records which body's lists apply.
void TCacheOfClientMarginRestrictions::parseListAndCodeKeys(const TSettingsSection& section,
                                                            TClientMarginRestrictionsBody& target,
                                                            const TClientMarginRestrictionsBody& base,
                                                            bool isBaseSection) const
{
    const TClientMarginRestrictionsBody& global = defaultBody();
    const std::string& classToKind = up(TIniParser::ipcClassToLimitKind_);
    const std::string& securityToKind = up(TIniParser::ipcSecurityToLimitKind_);
    const std::string& settleToKind = up(TIniParser::ipcSettleCodeToLimitKind_);
    const std::string& negDeal = up(TIniParser::ipcNegDealClasses);
    const std::string& discountsType = up(TIniParser::ipcDiscountsTypeByClasses_);
    const std::string& withoutRisk = up(TIniParser::ipcInstrumentsWithoutCurrencyRisk_);
    const std::string& calcNegDeal = up(TIniParser::ipcCalcNegDeal);
    static const std::string security = "SECURITY_";
    for (const auto& [key, value] : section)
    {
        // Matching uses the upper-case k, but security codes are mostly cut from key to keep their
        // written case. The offsets fit both strings only as long as upper-casing keeps the
        // length.
        const std::string k = StrUpper(key);
        // Single-value keys are skipped first; otherwise a short one would reach the last branch
        // and be stored as a class.
        if (knownKeys().count(k) != 0)
        {
            continue;
        }
        if (startsWith(k, classToKind))
        {
            addLimitKinds(target.m_classLimitKinds, TIniParser::ReadInt(k.substr(classToKind.size())),
                          split(StrUpper(value)));
        }
        else if (startsWith(k, securityToKind))
        {
            addLimitKinds(target.m_securityLimitKinds, TIniParser::ReadInt(k.substr(securityToKind.size())),
                          split(value));
        }
        else if (startsWith(k, settleToKind))
        {
            // The key is split as well as the value, because the class codes are written in the
            // key. They are therefore upper-case, while the settle codes stay as written.
            AddSettleCodeLimitKinds(target, split(k), settleToKind.size(), value);
        }
        else if (startsWith(k, negDeal))
        {
            for (const std::string& item : split(StrUpper(value)))
            {
                target.m_negDealClasses.insert(item);
            }
        }
        else if (startsWith(k, discountsType))
        {
            const int32_t type = TIniParser::ReadInt(k.substr(discountsType.size()));
            for (const std::string& item : split(StrUpper(value)))
            {
                // A class listed under two types keeps the one met first, since emplace does not
                // overwrite.
                target.m_discountsTypeByClass.emplace(item, type);
            }
        }
        else if (k == "LIMITKINDS")
        {
            target.m_limitKinds = StringListToIntVector(value.c_str(), 0);
        }
        else if (startsWith(k, "ADDCOMMONTRDACC_"))
        {
            for (const std::string& item : split(value))
            {
                // 16 is the length of the prefix. Accounts are collected whether or not the
                // setting is on, and are cleared after the loop when it is off.
                target.m_commonTradeAccounts[k.substr(16)].insert(item);
            }
        }
        else if (endsWith(k, "_TAG"))
        {
            const std::string name = k.substr(0, k.size() - 4);
            // A tag without a name or a value is ignored, and the first entry for a name wins.
            if (!name.empty() && !value.empty() && target.m_boardTags.count(name) == 0)
            {
                const std::vector<std::string> items = split(value);
                target.m_boardTags[name] = std::set<std::string>(items.begin(), items.end());
            }
        }
        else if (startsWith(k, "SECTOBOARD_"))
        {
            const std::vector<std::string> items = split(StrUpper(value));
            target.m_secToBoard.emplace(k.substr(11), std::set<std::string>(items.begin(), items.end()));
        }
        else if (startsWith(k, withoutRisk))
        {
            ParseInstrumentsWithoutCurrencyRisk(key, withoutRisk, value, target);
        }
        else if (endsWith(k, "_ASSET") || endsWith(k, "_RESTSHORT"))
        {
            // Both suffix forms are handled before the plain SECURITY_ branch further down, which
            // would otherwise take the suffix as part of the code.
            const bool asset = endsWith(k, "_ASSET");
            const size_t suffix = asset ? 6 : 10;
            if (startsWith(k, security))
            {
                // The code is what remains between prefix and suffix: SECURITY_ABC_ASSET has 18
                // characters, and 18 - 9 - 6 leaves the 3 of ABC.
                restrictionEntry(asset ? target.m_assetSecuritiesBySecurity : target.m_restShortSecuritiesBySecurity,
                                 key.substr(security.size(), key.size() - security.size() - suffix), StrUpper(value));
            }
            else
            {
                restrictionEntry(asset ? target.m_assetSecuritiesByClass : target.m_restShortSecuritiesByClass,
                                 k.substr(0, k.size() - suffix), value);
            }
        }
        else if (endsWith(k, "_CORRELATION"))
        {
            ParceCorrelationCoeffsForSection(value, k.substr(0, k.size() - 12), target);
        }
        else if (endsWith(k, "_COEF"))
        {
            ParceSecurityCoeffsForSection(value, key.substr(0, key.size() - 5), target);
        }
        else if (endsWith(k, "_DISC"))
        {
            ParseSecurityDiscountsSetting(key.substr(0, key.size() - 5), value,
                                          target.m_discountParams.m_minDiscRateLong,
                                          target.m_discountParams.m_minDiscRateShort, target.m_securityDiscounts,
                                          target.m_securityDiscountsByPrefix);
        }
        else if (k.find(calcNegDeal) != std::string::npos)
        {
            // Matched anywhere in the key and skipped on purpose, so that such a key cannot fall
            // through to the class entries.
            continue;
        }
        else if (startsWith(k, security))
        {
            restrictionEntry(target.m_limitSecuritiesBySecurity, key.substr(security.size()), StrUpper(value));
        }
        // Only what can be a class code becomes a class entry: the longer
        // single-value keys must not leave phantom classes behind.
        else if (k.size() <= MAX_CODE)
        {
            // An unknown key of 12 characters is still taken as a class; one of 13 is dropped
            // silently.
            restrictionEntry(target.m_limitSecuritiesByClass, k, value);
        }
    }

    using B = TClientMarginRestrictionsBody;
    // The sources can be chosen only after the loop, when the target's own entries are complete.
    // The entries are not copied from base or global; only the number saying whose apply is
    // stored.
    setSource(target.m_securityCoefsSource, &B::m_securityCoefs, target, base, global, isBaseSection);
    setSource(target.m_correlationSource, &B::m_correlationLines, target, base, global, isBaseSection);
    setSource(target.m_assetByClassSource, &B::m_assetSecuritiesByClass, target, base, global, isBaseSection);
    setSource(target.m_assetBySecuritySource, &B::m_assetSecuritiesBySecurity, target, base, global, isBaseSection);
    setSource(target.m_limitByClassSource, &B::m_limitSecuritiesByClass, target, base, global, isBaseSection);
    setSource(target.m_limitBySecuritySource, &B::m_limitSecuritiesBySecurity, target, base, global, isBaseSection);
    setSource(target.m_restShortByClassSource, &B::m_restShortSecuritiesByClass, target, base, global, isBaseSection);
    setSource(target.m_restShortBySecuritySource, &B::m_restShortSecuritiesBySecurity, target, base, global,
              isBaseSection);
    // Here the values themselves are copied, first from base and then from global. When target and
    // base are one object the first step copies an empty list onto itself and changes nothing.
    if (target.m_limitKinds.empty())
    {
        target.m_limitKinds = base.m_limitKinds;
    }
    if (target.m_limitKinds.empty())
    {
        target.m_limitKinds = global.m_limitKinds;
    }
    if (target.m_classLimitKinds.first.empty())
    {
        // Only the code-to-kind half is inherited; the kind-to-codes half keeps just the section's
        // own entries.
        target.m_classLimitKinds.first = base.m_classLimitKinds.first;
    }
    if (target.m_classLimitKinds.first.empty())
    {
        target.m_classLimitKinds.first = global.m_classLimitKinds.first;
    }
    if (!target.m_useCommonTradeAccount)
    {
        target.m_commonTradeAccounts.clear();
    }
    // Exact codes and prefixes count together as one set of discounts, which is why setSource,
    // with its single field, is not used. The numbers 2, 1 and 0 mean the same as there.
    const auto anyDiscounts = [](const B& body)
    { return !body.m_securityDiscounts.empty() || !body.m_securityDiscountsByPrefix.empty(); };
    if (anyDiscounts(target))
    {
        target.m_discountParams.m_discountsSource = 2;
    }
    else if (!isBaseSection && anyDiscounts(base))
    {
        target.m_discountParams.m_discountsSource = 1;
    }
    else if (anyDiscounts(global))
    {
        target.m_discountParams.m_discountsSource = 0;
    }
}

void TCacheOfClientMarginRestrictions::ParseSecurityDiscountsSetting(
    const std::string& code, const std::string& value, double, double,
    std::map<std::string, TSecurityDiscounts>& bySecurity, std::map<std::string, TSecurityDiscounts>& byPrefix)
{
    // The length is checked with the star included, so a prefix can have at most 11 characters.
    if (code.size() > MAX_CODE)
    {
        return;
    }
    const TSecurityDiscounts row = StringListToDiscountVector(value.c_str());
    // An empty row must not be stored, because one entry would be enough to make the section the
    // source of its discounts and hide those of base or global.
    if (row.IsEmpty())
    {
        return;
    }
    // A trailing star marks a prefix: "AB*" is stored under AB in byPrefix, "AB" in bySecurity. A
    // lone "*" is dropped, and a repeated code keeps its first row.
    if (code.size() > 1 && code.back() == '*')
    {
        byPrefix.emplace(code.substr(0, code.size() - 1), row);
    }
    else if (code != "*")
    {
        bySecurity.emplace(code, row);
    }
}

void TCacheOfClientMarginRestrictions::ParceCorrelationCoeffsForSection(const std::string& value,
                                                                        const std::string& shortSecurity,
                                                                        TClientMarginRestrictionsBody& body)
{
    const std::vector<std::string> items = split(value);
    // Reading past the end gives an empty string, so a line with fewer than five items is still
    // accepted.
    const auto item = [&items](size_t i) { return i < items.size() ? items[i] : std::string(); };
    TCorrelationLine line;
    line.m_shortSecurity = shortSecurity;
    line.m_longSecurity = item(0);
    line.m_firstCoef = TIniParser::ReadDouble(item(1));
    line.m_thirdCode = item(2);
    // A negative second coefficient becomes 0, while the first is kept as read. The flag is
    // reduced to 0 or 1, so "L,0.8,T,-0.3,5" gives 0.8, 0 and flag 1.
    line.m_secondCoef = std::max(0.0, TIniParser::ReadDouble(item(3)));
    line.m_flag = TIniParser::ReadInt(item(4)) != 0 ? 1 : 0;
    body.m_correlationLines.push_back(line);
}

void TCacheOfClientMarginRestrictions::ParceSecurityCoeffsForSection(const std::string& value,
                                                                     const std::string& security,
                                                                     TClientMarginRestrictionsBody& body)
{
    const std::vector<double> numbers = GetSecurityCoefFromParamString(value.c_str());
    TMarginSecurityCoef coef;
    // At most five numbers are taken; positions that are not written keep the defaults of
    // TMarginSecurityCoef.
    for (size_t i = 0; i < 5 && i < numbers.size(); ++i)
    {
        coef.m_coef[i] = numbers[i];
    }
    // The limits are applied after filling, so they hold for defaults too. The first stays between
    // 0.00001 and 1, hence never zero, and the second is at least 1. Numbers 0, 0.5, -3, 0.2, 7
    // end as 0.00001, 1, -1, 0.2, 7.
    coef.m_coef[0] = std::clamp(coef.m_coef[0], 1e-5, 1.0);
    coef.m_coef[1] = std::max(coef.m_coef[1], 1.0);
    for (size_t i = 2; i < 4; ++i)
    {
        if (coef.m_coef[i] < 0)
        {
            coef.m_coef[i] = -1;
        }
    }
    body.m_securityCoefs.emplace(security, coef);
}

void TCacheOfClientMarginRestrictions::ParseInstrumentsWithoutCurrencyRisk(const std::string& key,
                                                                           const std::string& prefix,
                                                                           const std::string& value,
                                                                           TClientMarginRestrictionsBody& body)
{
    // Must return before the map below is touched: operator[] would create an empty set for the
    // class, which is also how ALL is stored.
    if (value.empty())
    {
        return;
    }
    // The start is capped at the key's length because substr throws beyond it. The name is
    // upper-case, so it can be compared with the ALL code and used as a class code.
    const std::string name = StrUpper(key).substr(std::min(prefix.size(), key.size()));
    const std::string& all = TIniParser::GetIniParamCode(TIniParser::ipcALL);
    std::set<std::string>* target = nullptr;
    if (name == all)
    {
        body.m_allClassesWithoutCurrencyRisk = true;
        target = &body.m_instrumentsWithoutCurrencyRisk;
    }
    else
    {
        target = &body.m_instrumentsWithoutCurrencyRiskByClass[name];
    }
    if (value == all)
    {
        // ALL is kept as an entry with an empty set, which also discards instruments added earlier
        // under the same name. It must be the whole value; within a list it is inserted like any
        // other item.
        target->clear();
        return;
    }
    for (const std::string& item : split(value))
    {
        target->insert(item);
    }
}
} // namespace DL
