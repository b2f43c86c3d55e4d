// What the margin engine asks of the discount settings for a client
// context: the settings of a security's discounts and their effective
// values, discount types, the securities with discounts, the main margin
// classes first among the class identifiers, the security-params cache,
// correlation lines and security coefficients.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubEffectiveDiscounts.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstring>

namespace DL
{
namespace
{
// Where TEffectiveDiscounts keeps the third base coefficient and the
// minimum discount rates.
constexpr std::size_t kThirdCoeff = 3;

// Records map a limit kind to its body, and kind 0 serves below as the base that other kinds fall
// back to. A null record and a missing kind both give null, so callers need one check. The pointer
// refers into the map and lasts as long as that entry does.
const TClientMarginRestrictionsBody* BodyOf(const TClientMarginRestrictions* record, int limitKind)
{
    if (record == nullptr)
        return nullptr;
    const auto body = record->find(limitKind);
    return body == record->end() ? nullptr : &body->second;
}

// The writable twin of BodyOf, used where const queries fill caches held inside the body.
TClientMarginRestrictionsBody* MutableBodyOf(TClientMarginRestrictions* record, int limitKind)
{
    if (record == nullptr)
        return nullptr;
    const auto body = record->find(limitKind);
    return body == record->end() ? nullptr : &body->second;
}

// One positive coefficient out of three is enough: {0, 0, 0.1} counts as set, {0, 0, 0} does not.
// Zero is judged with the tolerance helpers.
bool IsCoeffSet(const TClientMarginRestrictionsBody& body)
{
    const double* coeffs = body.m_discountParams.m_baseDiscCoeff;
    return MIsGTZero(coeffs[0]) || MIsGTZero(coeffs[1]) || MIsGTZero(coeffs[2]);
}
} // namespace

// ---- Settings of a security's discounts ----

bool TStorageHub::GetCurrentDiscountsSettings(const char* name, const char* secCode, int scheme, int limitKind,
                                              const TClientMarginRestrictionsBody& body, bool allowPrefix,
                                              bool useBaseCoeff, TEffectiveDiscounts& out)
{
    // Two independent steps write to out: the security's own entry, then the base coefficients as
    // a fill-in. When no entry matches, the fields from the first step keep what the caller had in
    // them, yet the second step may still set the coefficients.
    const TSecurityDiscounts* found = FindSecurityDiscountsWithPrefix(
        body.m_securityDiscounts, body.m_securityDiscountsByPrefix, allowPrefix, secCode);
    const double* coeffs = body.m_discountParams.m_baseDiscCoeff;
    if (found != nullptr)
    {
        out.queryCode = name == nullptr ? "" : name;
        out.secCode = secCode;
        out.KLong = found->KLong;
        out.KShort = found->KShort;
        out.limitKind = limitKind;
        out.otherValues[kThirdCoeff] = coeffs[2];
        out.DLong = found->DLong;
        out.DShort = found->DShort;
        out.DLong_min = found->DLong_min;
        out.DShort_min = found->DShort_min;
        out.currency = found->currency;
        out.flags[eefIsCollateral] = found->flag1;
        out.flags[eefIsShortPosAllowed] = found->flag2;
    }
    // Base coefficients fill gaps and do not replace positive values. With coeffs {0.2, 0.3, 0}
    // and an entry of KLong 0, KShort 0.5, the result is KLong 0.2 and KShort 0.5. The third
    // coefficient is written here as well because no entry may have been found above.
    if (scheme == 5 && useBaseCoeff && IsCoeffSet(body))
    {
        if (!MIsGTZero(out.KLong) && MIsGTZero(coeffs[0]))
            out.KLong = coeffs[0];
        if (!MIsGTZero(out.KShort) && MIsGTZero(coeffs[1]))
            out.KShort = coeffs[1];
        out.otherValues[kThirdCoeff] = coeffs[2];
    }
    // Reports a matching entry alone; coefficients filled in without one still give false, which
    // lets the caller go on to the global settings.
    return found != nullptr;
}

// Goes from the specific to the general: the class table of the client's kind 0 body, then the
// global class table, then the general type of the context's body. Type 3 is the answer when there
// is no class code or no kind 0 body, and in those cases the global table is not consulted.
int TStorageHub::GetDiscountType(const char* classCode, const TClientSettingsData& context) const
{
    if (IsNullOrEmpty(classCode))
        return 3;
    // The tables are searched by the upper-cased code, so a key stored in another case would not
    // match.
    const std::string upper = StrUpper(classCode);
    const TClientMarginRestrictionsBody* base = BodyOf(GetPClientMarginRestrictions(context), 0);
    if (base == nullptr)
        return 3;
    if (const auto own = base->m_discountsTypeByClass.find(upper); own != base->m_discountsTypeByClass.end())
        return own->second;
    if (const TClientMarginRestrictionsBody* global = BodyOf(m_clientMarginCache->GetGlobalSettings(), 0))
        if (const auto found = global->m_discountsTypeByClass.find(upper);
            found != global->m_discountsTypeByClass.end())
            return found->second;
    // The context's limit kind matters just for this last step; if it has no body, the kind 0 body
    // supplies the general type.
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    return (body != nullptr ? body : base)->m_discountParams.m_useDiscountsType;
}

// Picks the body that supplies the discounts (own limit kind, kind 0 or global) and combines it
// with the switches and minimum rates of the client's body. A null record or security gives a
// default-constructed result.
TEffectiveDiscounts TStorageHub::GetActualEffectiveDiscountsSettings(const char* client, const char* security,
                                                                     const char* classCode, int limitKind,
                                                                     bool allowPrefix,
                                                                     const TClientSettingsData& context) const
{
    TEffectiveDiscounts result;
    const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    if (record == nullptr || security == nullptr)
        return result;
    const TClientMarginRestrictions* globalRecord = m_clientMarginCache->GetGlobalSettings();
    const bool isGlobalRecord = record == globalRecord;
    const TClientMarginRestrictionsBody* base = BodyOf(record, 0);
    const TClientMarginRestrictionsBody* body = BodyOf(record, limitKind);
    if (body == nullptr)
        body = base;
    const int scheme = CreditLag(client);
    const std::string& mainCurrency = m_baseCurrency;
    const bool isMainCurrency = mainCurrency == security;
    const auto take = [&](const TClientMarginRestrictionsBody& from, bool useBaseCoeff) {
        return GetCurrentDiscountsSettings(client, security, scheme, limitKind, from, allowPrefix, useBaseCoeff,
                                           result);
    };
    // Runs after take on the client's path, so the third coefficient ends up as that of the body
    // passed here. The discount type is the exception: it is resolved from the context and class
    // code, not from this body.
    const auto settingsOf = [&](const TClientMarginRestrictionsBody& from)
    {
        result.flags[eefUseSecurityDiscounts] = from.m_useSecurityDiscounts;
        result.discountType = GetDiscountType(classCode, context);
        result.otherValues[kThirdCoeff] = from.m_discountParams.m_baseDiscCoeff[2];
        result.further[0] = from.m_discountParams.m_minDiscRateLong;
        result.further[1] = from.m_discountParams.m_minDiscRateShort;
        result.flags[eefUseDiscCoeffForCHRates] = from.m_discountParams.m_useDiscCoeffForCHRates;
        result.flags[eefUseCHSecurityDiscounts] = from.m_discountParams.m_useCHSecurityDiscounts;
    };

    bool found = false;
    bool coeffSet = false;
    if (body != nullptr)
    {
        // Source 2 reads the body of the requested limit kind, source 1 the kind 0 body. Any other
        // value, or source 1 without a kind 0 body, leaves found false and moves on to the global
        // checks.
        const int32_t source = body->m_discountParams.m_discountsSource;
        if (source == 2)
            found = take(*body, true);
        else if (source == 1 && base != nullptr)
        {
            found = take(*base, true);
            // Rebinding makes the switches, the minimum rates and the global-discount ban below
            // come from the same body as the discounts.
            body = base;
        }
        settingsOf(*body);
        bool ownMain = false;
        if (!isGlobalRecord)
        {
            // Remembers that the client has base coefficients of its own, which later keeps the
            // global ones from taking their place. For the global record itself this stays false.
            coeffSet = base != nullptr && IsCoeffSet(*base);
            ownMain = body->m_securityDiscounts.count(mainCurrency) != 0;
        }
        // Without a limit-kind-0 body nothing forbids the global discounts.
        const bool noGlobal = body->m_discountParams.m_doNotUseGlobalDiscounts && base != nullptr &&
                              base->m_discountParams.m_doNotUseGlobalDiscounts && (ownMain || !isMainCurrency);
        if (noGlobal || found)
        {
            if (!result.flags[eefUseSecurityDiscounts])
                result.currency.clear();
            return result;
        }
    }
    if (const TClientMarginRestrictionsBody* global = BodyOf(globalRecord, 0))
    {
        // Global base coefficients normally fill gaps just when the client has none. For the main
        // currency an entry in the global table overrides that rule: a positive DLong or DLong_min
        // turns the filling on, and neither being positive turns it off.
        bool useBaseCoeff = !coeffSet;
        if (isMainCurrency)
            if (const auto main = global->m_securityDiscounts.find(mainCurrency);
                main != global->m_securityDiscounts.end())
                useBaseCoeff = MIsGTZero(main->second.DLong) || MIsGTZero(main->second.DLong_min);
        if (!found)
            take(*global, useBaseCoeff);
        // The client's own coefficients replace whatever the global settings gave, zeros included:
        // {0.3, 0, 0} sets KLong to 0.3 and KShort to 0. This must follow take, which would
        // otherwise overwrite them. coeffSet implies that base is not null.
        if (scheme == 5 && coeffSet)
        {
            result.KLong = base->m_discountParams.m_baseDiscCoeff[0];
            result.KShort = base->m_discountParams.m_baseDiscCoeff[1];
            result.otherValues[kThirdCoeff] = base->m_discountParams.m_baseDiscCoeff[2];
        }
        // A client body has already supplied its switches and minimum rates, and these stay in
        // force even when the discounts themselves are global.
        if (isGlobalRecord || body == nullptr)
            settingsOf(*global);
    }
    // An empty currency makes GetEffectiveDiscountsEx2 leave its output currency untouched, so
    // clearing it here is what switches that copy off.
    if (!result.flags[eefUseSecurityDiscounts])
        result.currency.clear();
    return result;
}

// Works in layers, each able to overwrite the one before: computed discounts, unit values, second
// values, currency, and finally zeros for a currency measured against itself. Each path returns 1.
int TStorageHub::GetEffectiveDiscountsEx2(const TEffectiveDiscounts& settings, const std::string& currency,
                                          const char* clientCode, bool forceUnit, bool rateGiven, double longRate,
                                          double shortRate, MDepoCount longCount, MDepoCount shortCount,
                                          TDiscountsEx& out) const
{
    const int scheme = CreditLag(clientCode);
    // Taken from the settings, not from out, so it still tells that the security had no discounts
    // after the steps below have changed out.
    const bool noOwn = MIsZero(settings.DLong) && MIsZero(settings.DShort);
    const bool ownWithoutCoeff = scheme == 5 && m_doNotApplyCoeffToOwnDiscounts;
    if (scheme == 5 && m_useMarginalSignsFromDiscSettings && !noOwn)
    {
        // The long side is computed before the short one because the bound check below reads
        // out.DLong as well.
        GetEffectiveDiscountsLongEx(settings, rateGiven, longRate, longCount, ownWithoutCoeff, out);
        GetEffectiveDiscountsShortEx(settings, rateGiven, shortRate, shortCount, ownWithoutCoeff, out);
        // A short discount above the bound becomes 1 and clears bS; bC is cleared too if the long
        // discount equals 1. Whenever bS survives, bC is raised with it, so this branch never ends
        // with bS set and bC clear.
        if (MIsGT(out.DShort, kShortBound))
        {
            out.bS = false;
            out.DShort = 1;
            out.shortValue2 = 1;
            if (MIsEqual(out.DLong, 1))
                out.bC = false;
        }
        if (out.bS)
            out.bC = true;
    }
    else
    {
        GetEffectiveDiscountsLong(scheme, settings, rateGiven, longRate, longCount, ownWithoutCoeff, out);
        GetEffectiveDiscountsShort(scheme, settings, rateGiven, shortRate, shortCount, ownWithoutCoeff, out);
        out.bC = out.bS = false;
    }
    const bool special = scheme == 5 && clientCode != nullptr;
    // Non-positive discounts become 1, and so does a short one above the bound: DLong 0 with
    // DShort 0.4, if within the bound, gives 1 and 0.4. Both flags are raised whatever the branch
    // above decided.
    if (scheme == 5 && forceUnit)
    {
        if (MIsLEZero(out.DLong))
            out.DLong = 1;
        if (MIsLEZero(out.DShort) || MIsGT(out.DShort, kShortBound))
            out.DShort = 1;
        out.bC = out.bS = true;
        // With scheme 5 and a client code the second values are fixed constants; without a code
        // they are computed from the settings' minimums.
        if (special)
        {
            out.longValue2 = 1;
            out.shortValue2 = kNoShort;
        }
        else
        {
            GetEffectiveDiscountsLongMin(settings, out);
            GetEffectiveDiscountsShortMin(settings, out);
        }
    }
    else if (special)
    {
        out.longValue2 = 1;
        out.shortValue2 = kNoShort;
    }
    else
    {
        GetEffectiveDiscountsLongMin(settings, out);
        GetEffectiveDiscountsShortMin(settings, out);
        // Other schemes end here, so neither the currency copy nor the zeroing for a matching
        // currency applies to them.
        if (scheme != 5)
            return 1;
    }
    if (!settings.currency.empty())
    {
        // Zero filling and copying at most the size less one keep the text terminated; a longer
        // code is cut.
        std::memset(out.currency, 0, sizeof out.currency);
        std::memcpy(out.currency, settings.currency.data(),
                    std::min(settings.currency.size(), sizeof out.currency - 1));
    }
    // Has to come last: with forceUnit, zero discounts have just been turned into 1, and here a
    // currency held against itself goes back to 0.
    if (noOwn && IsEqualCurrencies(settings.secCode.c_str(), currency.c_str(), true))
    {
        out.DLong = out.DShort = 0;
        if (m_useMarginalSignsFromDiscSettings)
            out.bC = out.bS = true;
    }
    return 1;
}

int TStorageHub::GetEffectiveDiscountsEx(const char* client, const char* security, const char* classCode,
                                         const std::string& currency, bool forceUnit, bool rateGiven, int limitKind,
                                         double longRate, double shortRate, MDepoCount longCount, MDepoCount shortCount,
                                         const TClientSettingsData& context, TDiscountsEx& out) const
{
    // forceUnit is also passed as allowPrefix, so one flag governs both the prefix lookup and the
    // unit values.
    const TEffectiveDiscounts settings =
        GetActualEffectiveDiscountsSettings(client, security, classCode, limitKind, forceUnit, context);
    return GetEffectiveDiscountsEx2(settings, currency, client, forceUnit, rateGiven, longRate, shortRate, longCount,
                                    shortCount, out);
}

// The set is a member of the hub that is refilled on each call. The returned reference therefore
// changes with the next call, even for another context; copy it to keep the result.
const std::unordered_set<std::string>& TStorageHub::GetSecCodesWithDiscounts(const TClientSettingsData& context) const
{
    m_secCodesWithDiscounts.clear();
    const auto add = [this](const TClientMarginRestrictionsBody* body)
    {
        if (body == nullptr)
            return;
        for (const auto& [code, discounts] : body->m_securityDiscounts)
            m_secCodesWithDiscounts.insert(code);
        // Prefix entries are marked with a star, so prefix "AB" is listed as "AB*" and stays
        // distinct from a security coded "AB".
        for (const auto& [prefix, discounts] : body->m_securityDiscountsByPrefix)
            m_secCodesWithDiscounts.insert(prefix + "*");
    };
    add(GetPClientMarginRestrictionsBody(context));
    add(BodyOf(m_clientMarginCache->GetGlobalSettings(), 0));
    return m_secCodesWithDiscounts;
}

// ---- Main margin classes ----

void TStorageHub::MakeMainMarginClassesIDs(std::vector<int>& list, int& count, const char* mainClasses,
                                           const std::unordered_map<std::string, int>& classIds)
{
    // Keying by identifier counts distinct identifiers, even if two codes share one. The list is
    // then filled with 0 to n-1, so the identifiers are expected to run from 0 without gaps.
    std::map<int, std::string> byId;
    for (const auto& [code, id] : classIds)
        byId.emplace(id, code);
    list.clear();
    count = 0;
    for (int id = 0; id < static_cast<int>(byId.size()); ++id)
        list.push_back(id);
    if (mainClasses == nullptr)
        return;
    std::size_t front = 0;
    // Each known main class is swapped into the next front slot. With A=0, B=1, C=2 and "C,A" the
    // list goes 0,1,2 to 2,1,0 to 2,0,1, and count is 2. Swapping may disturb the order of the
    // remaining classes.
    for (const std::string& code : BoardListToVectorWithoutDuplicates(mainClasses, true, ','))
    {
        const auto id = classIds.find(code);
        if (id == classIds.end())
            continue;
        // The search starts past the slots already filled, so a second code with the same
        // identifier is skipped and not counted twice.
        const auto at = std::find(list.begin() + static_cast<std::ptrdiff_t>(front), list.end(), id->second);
        if (at == list.end())
            continue;
        std::iter_swap(list.begin() + static_cast<std::ptrdiff_t>(front), at);
        ++front;
    }
    count = static_cast<int>(front);
}

// Prefers the list of the client's kind 0 body and otherwise uses the hub's. Either is built on
// first use and kept, so a later call with different classIds gets the earlier list until it is
// emptied. The first count entries are the main classes.
const std::vector<int>& TStorageHub::GetMainMarginClassesIDs(const TClientSettingsData& context,
                                                             const std::unordered_map<std::string, int>& classIds,
                                                             int& count) const
{
    TClientMarginRestrictionsBody* base = MutableBodyOf(GetPClientMarginRestrictions(context), 0);
    if (base != nullptr && !base->m_mainMarginClasses.empty())
    {
        if (base->m_mainMarginClassIds.empty())
            MakeMainMarginClassesIDs(base->m_mainMarginClassIds, base->m_mainMarginClassIdsCount,
                                     base->m_mainMarginClassesText.c_str(), classIds);
        count = base->m_mainMarginClassIdsCount;
        return base->m_mainMarginClassIds;
    }
    if (m_mainMarginClassIds.empty())
        MakeMainMarginClassesIDs(m_mainMarginClassIds, m_mainMarginClassIdsCount, GetMainMarginClassesText().c_str(),
                                 classIds);
    count = m_mainMarginClassIdsCount;
    return m_mainMarginClassIds;
}

// ---- Security-params cache ----

void TStorageHub::AddSecurityParamsInCache(const TClientSettingsData& context, const char* security,
                                           const char* classCode, const TSecurityMarginParams& params) const
{
    // Entries live in the kind 0 body, so contexts of one record share them whatever their limit
    // kind. A null class code is stored under the empty string, and an existing entry is
    // overwritten.
    if (IsNullOrEmpty(security))
        return;
    TClientMarginRestrictionsBody* base = MutableBodyOf(GetPClientMarginRestrictions(context), 0);
    if (base == nullptr)
        return;
    // Storing does not mark the cache valid. An entry added while the flag is down is wiped by the
    // next read, so the working order is a read that misses, then the add.
    base->m_securityParamsCache[classCode == nullptr ? "" : classCode][security] = params;
}

bool TStorageHub::GetCachedSecurityParams(const TClientSettingsData& context, const char* security,
                                          const char* classCode, TSecurityMarginParams& params) const
{
    if (IsNullOrEmpty(security))
        return false;
    // Placed ahead of the lookups, so it runs on misses too.
    m_clientMarginCache->SetSecurityParamsResetDone(false);
    TClientMarginRestrictionsBody* base = MutableBodyOf(GetPClientMarginRestrictions(context), 0);
    if (base == nullptr)
        return false;
    // Invalidation is lazy: lowering the flag is enough, and the next read drops the old entries,
    // raises the flag and reports a miss. On any miss params is left unchanged.
    if (!base->m_securityParamsCacheValid)
    {
        base->m_securityParamsCache.clear();
        base->m_securityParamsCacheValid = true;
        return false;
    }
    const auto byClass = base->m_securityParamsCache.find(classCode == nullptr ? "" : classCode);
    if (byClass == base->m_securityParamsCache.end())
        return false;
    const auto found = byClass->second.find(security);
    if (found == byClass->second.end())
        return false;
    params = found->second;
    return true;
}

void TStorageHub::ClearSecurityParamsCache(const TClientSettingsData& context, const char* security) const
{
    TClientMarginRestrictionsBody* base = MutableBodyOf(GetPClientMarginRestrictions(context), 0);
    if (base == nullptr)
        return;
    // Null means the whole cache. A given security is removed under each class code, since the
    // outer map is keyed by class; the validity flag is not touched.
    if (security == nullptr)
    {
        base->m_securityParamsCache.clear();
        return;
    }
    for (auto& [classCode, securities] : base->m_securityParamsCache)
        securities.erase(security);
}

// ---- Correlations and security coefficients ----

const TCorrelationLine* TStorageHub::FindLongSecInList(const std::vector<TCorrelationLine>& lines, const char* secCode)
{
    // Comparing a std::string with a null pointer is undefined, hence the guard. The first
    // matching line wins, and the pointer returned refers into the caller's vector, so changing
    // that vector can invalidate it.
    if (secCode == nullptr)
        return nullptr;
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [secCode](const TCorrelationLine& line) { return line.m_longSecurity == secCode; });
    return found == lines.end() ? nullptr : &*found;
}

const TCorrelationLine* TStorageHub::FindShortSecInList(const std::vector<TCorrelationLine>& lines, const char* secCode)
{
    if (secCode == nullptr)
        return nullptr;
    const auto found =
        std::find_if(lines.begin(), lines.end(),
                     [secCode](const TCorrelationLine& line) { return line.m_shortSecurity == secCode; });
    return found == lines.end() ? nullptr : &*found;
}

// The source selects one list: 2 the body's own, 1 the kind 0 body's, anything else the global
// one. Source 1 without a kind 0 body also goes to the global list. A security absent from the
// selected list gives null; the other lists are not tried.
const TCorrelationLine* TStorageHub::GetAddCorrelation(const TClientSettingsData& context, const char* secCode,
                                                       bool byLong) const
{
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    if (body == nullptr || !body->m_useCorrelation)
        return nullptr;
    const std::vector<TCorrelationLine>* lines = nullptr;
    if (body->m_correlationSource == 2)
        lines = &body->m_correlationLines;
    else if (const TClientMarginRestrictionsBody* base = BodyOf(GetPClientMarginRestrictions(context), 0);
             body->m_correlationSource == 1 && base != nullptr)
        lines = &base->m_correlationLines;
    else if (const TClientMarginRestrictionsBody* global = BodyOf(m_clientMarginCache->GetGlobalSettings(), 0))
        lines = &global->m_correlationLines;
    if (lines == nullptr)
        return nullptr;
    return byLong ? FindLongSecInList(*lines, secCode) : FindShortSecInList(*lines, secCode);
}

const TCorrelationLine* TStorageHub::GetAddCorrelationByLong(const TClientSettingsData& context,
                                                             const char* secCode) const
{
    return GetAddCorrelation(context, secCode, true);
}

const TCorrelationLine* TStorageHub::GetAddCorrelationByShort(const TClientSettingsData& context,
                                                              const char* secCode) const
{
    return GetAddCorrelation(context, secCode, false);
}

const TMarginSecurityCoef* TStorageHub::FindCoefsInList(const std::map<std::string, TMarginSecurityCoef>& coefs,
                                                        const char* secCode)
{
    if (secCode == nullptr)
        return nullptr;
    const auto found = coefs.find(secCode);
    return found == coefs.end() ? nullptr : &found->second;
}

// Selects its source like GetAddCorrelation, with one difference: a context without a body still
// gets the global coefficients here, while correlations give null.
const TMarginSecurityCoef* TStorageHub::GetMarginSecurityCoef(const TClientSettingsData& context,
                                                              const char* secCode) const
{
    if (const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context))
    {
        // Returning directly means that a miss in the client's own list stays a miss and does not
        // reach the global list.
        if (body->m_securityCoefsSource == 2)
            return FindCoefsInList(body->m_securityCoefs, secCode);
        const TClientMarginRestrictionsBody* base = BodyOf(GetPClientMarginRestrictions(context), 0);
        if (body->m_securityCoefsSource == 1 && base != nullptr)
            return FindCoefsInList(base->m_securityCoefs, secCode);
    }
    const TClientMarginRestrictionsBody* global = BodyOf(m_clientMarginCache->GetGlobalSettings(), 0);
    return global == nullptr ? nullptr : FindCoefsInList(global->m_securityCoefs, secCode);
}

// Scheme 5 rules this out before the settings are read, so m_usePgo has no effect for such
// clients. A context without a body gives false.
bool TStorageHub::DoUsePGO(const char* clientCode, const TClientSettingsData& context) const
{
    if (CreditLag(clientCode) == 5)
        return false;
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    return body != nullptr && body->m_usePgo;
}
} // namespace DL
