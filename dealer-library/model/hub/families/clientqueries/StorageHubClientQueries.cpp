// Client queries of the hub: the records of a client context, the
// effective commission of a class, REPO commission rates, write-off
// currencies, order maximum values, allowed securities and trade accounts,
// and the multi-currency lists and rates in force for a client.
#include "StorageHub.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "StringUtils.h"
#include "TCommScaleParser.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheRepo.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
using P = TIniParser;

// The row name applyFirstRow looks up when a class has no row of its own. The map lookups are
// exact, so the spelling and case must match the key held in the commission rows.
const std::string DEFAULT_ROW = "DEFAULT";
const std::string BROKER_KEY = "BROKER";
// Rate ClientCommSettings falls back to when no row applies, the commission is not by scale and
// the commission section has no BROKER key.
constexpr double DEFAULT_BROKER_RATE = 0.5;
// Longest accepted code, not counting the terminator: 12 characters pass isCode and 13 do not. The
// currency copies below add one to it for the terminating zero.
constexpr size_t MAX_CODE = 12;
// These numbers are the values kept in m_commissionType. SCALE_TYPE has no case in applyRow,
// because a scale is looked up through the scale caches and not through the rows.
constexpr int32_t FIXED_TYPE = 1;
constexpr int32_t SCALE_TYPE = 2;
constexpr int32_t TRADE_TYPE = 3;
constexpr int32_t TRADE_MAX_TYPE = 4;
constexpr int32_t ONE_SEC_TYPE = 5;
constexpr int32_t TRADE_LOT_TYPE = 6;
constexpr int32_t TRADE_MAX_ONE_SEC_TYPE = 7;
// Amount that marks an order maximum as not set. Zero is therefore a real limit, and
// GetMaxOrderValue returns it instead of going on to the next level.
constexpr double UNSET_ORDER_VALUE = -100;
constexpr double ORDER_VALUE_TOLERANCE = 1e-7;

// True for a non-empty text of at most MAX_CODE characters. The null test has to stay first, since
// the other two read through the pointer.
bool isCode(const char* code)
{
    return code != nullptr && *code != '\0' && std::strlen(code) <= MAX_CODE;
}

// The row of one commission kind for a name: sets the type and the rates
// as a row of that kind gives them; false when the kind has no row.
bool applyRow(TClientCommSettings& record, int32_t type, const std::string& name)
{
    // The rows are those of the record being changed, so the record must already be a copy of the
    // client's settings when this is called. Only rate and type fields are written below, which
    // leaves the rows intact for a further lookup.
    const TBoardComm& rows = record.m_boardComm;
    switch (type)
    {
    case FIXED_TYPE:
        if (const auto it = rows.fixed.find(name); it != rows.fixed.end())
        {
            record.m_brokerCommission = it->second;
            break;
        }
        return false;
    case TRADE_TYPE:
        if (const auto it = rows.trade.find(name); it != rows.trade.end())
        {
            record.m_tradeCommission = it->second;
            break;
        }
        return false;
    case TRADE_MAX_TYPE:
        if (const auto it = rows.tradeMax.find(name); it != rows.tradeMax.end())
        {
            // A combined row fills two rates at once. The other kinds write only their own rate,
            // and the remaining rate fields keep what the client's record held, so a reader has to
            // go by m_commissionType.
            record.m_brokerCommission = it->second.fixed;
            record.m_tradeCommission = it->second.trade;
            break;
        }
        return false;
    case ONE_SEC_TYPE:
        if (const auto it = rows.oneSec.find(name); it != rows.oneSec.end())
        {
            record.m_oneSecCommission = it->second;
            break;
        }
        return false;
    case TRADE_LOT_TYPE:
        if (const auto it = rows.tradeLot.find(name); it != rows.tradeLot.end())
        {
            record.m_tradeLotCommission = it->second;
            break;
        }
        return false;
    case TRADE_MAX_ONE_SEC_TYPE:
        if (const auto it = rows.tradeMaxOneSec.find(name); it != rows.tradeMaxOneSec.end())
        {
            record.m_oneSecCommission = it->second.oneSec;
            record.m_tradeCommission = it->second.trade;
            break;
        }
        return false;
    default:
        return false;
    }
    // Reached only when a row was found. A miss returns earlier with the record untouched, which
    // lets applyFirstRow try one kind after another on the same record.
    record.m_commissionType = type;
    return true;
}

// A class's own row is looked for kind by kind in this order; the
// "DEFAULT" row in the second, so that a combined rate wins over its parts.
constexpr int32_t CLASS_ROW_ORDER[] = {FIXED_TYPE,   TRADE_TYPE,     TRADE_MAX_TYPE,
                                       ONE_SEC_TYPE, TRADE_LOT_TYPE, TRADE_MAX_ONE_SEC_TYPE};
// For example, if the rows hold both a fixed and a trade-max entry, the class's own name takes the
// fixed one, while "DEFAULT" takes the trade-max one.
constexpr int32_t DEFAULT_ROW_ORDER[] = {TRADE_MAX_TYPE, TRADE_MAX_ONE_SEC_TYPE, FIXED_TYPE,
                                         TRADE_TYPE,     ONE_SEC_TYPE,           TRADE_LOT_TYPE};

// Relies on any_of stopping at the first true result: the first kind with a row is applied and
// later kinds cannot overwrite it. The array size is part of the parameter type, so a new kind
// means changing both order tables and this signature.
bool applyFirstRow(TClientCommSettings& record, const int32_t (&order)[6], const std::string& name)
{
    return std::any_of(std::begin(order), std::end(order), [&](int32_t type) { return applyRow(record, type, name); });
}

// An empty list without the isAll mark matches nothing, so callers read it as "no security
// listed", not as "no limit".
bool matchesAny(const TRowListWithAll& list, const std::string& code)
{
    return list.isAll ||
           std::any_of(list.rows.begin(), list.rows.end(),
                       [&code](const std::string& pattern) { return IsStringsEqualOrMatchByPrefix(pattern, code); });
}
} // namespace

// ---- Records of a client context ----

void TStorageHub::ForgetClientCommSettings()
{
    // The contexts that hold a record of this cache hold the cache with it.
    m_clientCommCache.reset();
}

const TClientSecurityRestrictions& TStorageHub::GlobalSecurityRestrictions() const
{
    return *m_securityRestrictionsCache->GetGlobalSettings();
}

// ---- Commission ----

TClientCommSettings* TStorageHub::ClientCommSettings(TClientSettingsData& context, const char* clientCode,
                                                     const char* classCode, const std::vector<std::string>& groups,
                                                     bool flag)
{
    // The context's own record is only read here. All adjustments go to a copy, so the cached
    // settings stay as they were for later calls with another class.
    const TClientCommSettings* cached = GetPClientCommSettings(context);
    if (m_clientCommCache == nullptr)
        m_clientCommCache = std::make_shared<TCacheOfClientSettings>(m_parser.get(), this);
    const TClientCommSettings* global = m_clientCommCache->GetGlobalRecord();
    // A context filled before the records were read again may hold the
    // global record of an earlier reading, that of the cache it holds.
    const bool cachedIsGlobal =
        cached == global || (context.commCache != nullptr && context.commCache->GetGlobalRecord() == cached);
    // The effective record and the board list belong to the hub and are reused by each call. The
    // returned pointer therefore shows the result of the latest call, and a caller that needs two
    // results at once must copy the first.
    if (m_effectiveCommSettings == nullptr)
        m_effectiveCommSettings = std::make_shared<TClientCommSettings>();
    if (m_commScaleBoardList == nullptr)
        m_commScaleBoardList = std::make_shared<TBoardListForIteration>();
    TClientCommSettings& record = *m_effectiveCommSettings;
    // A whole copy replaces what the previous call left, so no rate, flag or scale of another
    // client or class carries over.
    record = *cached;
    const std::string classOne = classCode == nullptr ? std::string() : classCode;
    const std::string client = clientCode == nullptr ? std::string() : clientCode;

    bool defaultUsed = false;
    bool rowUsed = false;
    // The client has no REPO rate of its own when the rate is zero or was taken from the global
    // record, and there are no rates by term either. This must be worked out before the REPO
    // fields are filled from the global record further down.
    const bool ownRepoAbsent = (MIsZero(record.m_repoBrokerCommission) || record.m_repoBrokerCommissionInherited) &&
                               record.m_repoBrokerByTerm.empty();
    // The class's own row comes first. The "DEFAULT" row is tried only after that, and when flag
    // is set, only for a client without a REPO rate of its own.
    if (applyFirstRow(record, CLASS_ROW_ORDER, classOne))
    {
        record.m_hasClassCommissions = true;
        rowUsed = true;
    }
    else if ((!flag || ownRepoAbsent) && applyFirstRow(record, DEFAULT_ROW_ORDER, DEFAULT_ROW))
    {
        record.m_hasClassCommissions = true;
        defaultUsed = true;
        rowUsed = true;
    }
    else
    {
        record.m_hasClassCommissions = false;
        // A record already set to a scale keeps that type. Any other type is replaced by the hub's
        // general setting, since no row supports it for this class.
        if (record.m_commissionType != SCALE_TYPE)
        {
            // The setting as last set, which the text holds only once saved.
            if (m_useCommissionScale)
            {
                record.m_commissionType = SCALE_TYPE;
                record.m_brokerCommission = 0;
            }
            else
            {
                record.m_commissionType = FIXED_TYPE;
                record.m_brokerCommission =
                    m_parser->GetIniParamDouble(P::GetIniSectCode(iscCommission), BROKER_KEY, DEFAULT_BROKER_RATE);
            }
        }
    }
    // Cleared because the copy may carry a value from the cached record. It is set again only for
    // the group that ends the search below.
    record.m_tpScaleSectionExists = false;

    const TCommScale* scale = nullptr;
    // Kept to tell a found scale from the global one. The comparison is by address, so a separate
    // scale with the same steps as the global one still counts as different.
    const TCommScale* globalScale = m_commScalesCache->GetGlobalRecord();
    if (record.m_commissionType == SCALE_TYPE)
    {
        // Null when the context has no template ids; otherwise it points at the first element of
        // the id array inside the context.
        const uint16_t* templateId = context.templateIds.has_value() ? &context.templateIds->ids[0] : nullptr;
        // The groups are tried in the order given. If none has a board list of kind 1, the scale
        // and m_scaleBoard of the last group stay in the record; with no groups at all, scale
        // stays null and the copied m_commScale is kept.
        for (const std::string& group : groups)
        {
            record.m_scaleBoard = group;
            scale = m_commScalesCache->GetIniSetting(
                TIniCacheItemID(client, group, record.m_tpName, templateId, context.leverage));
            if (scale != globalScale)
                record.m_commissionFlag = true;
            m_commScalesBoardsCache->GetIniSetting(TIniCacheItemID("", group.c_str(), record.m_tpName.c_str(), -1.0),
                                                   *m_commScaleBoardList);
            // Kind 1 ends the search: this group's scale is the one used, and m_scaleBoard names
            // it for CommissionScaleBoards.
            if (m_commScaleBoardList->m_kind == 1)
            {
                record.m_tpScaleSectionExists =
                    m_parser->IsSectionExist(P::GetTPScaleSectionName(record.m_tpName, group));
                break;
            }
        }
    }

    // Taking values over from the global record makes sense only for a client that has a record of
    // its own. A context that holds the global record already carries them.
    if (!cachedIsGlobal)
    {
        if (MIsZero(record.m_repoBrokerCommission) || record.m_repoBrokerCommissionInherited)
        {
            // The inherited mark goes with the value, so that later tests can tell a global rate
            // from the client's own even when both are above zero.
            record.m_repoBrokerCommission = global->m_repoBrokerCommission;
            record.m_repoBrokerCommissionInherited = true;
            // A "DEFAULT" row together with an inherited REPO rate does not count as class
            // commissions, so the mark set when the row was applied is withdrawn.
            if (defaultUsed)
                record.m_hasClassCommissions = false;
        }
        else if (!rowUsed)
        {
            // The client has its own REPO rate but no commission row applied. This comes after the
            // scale search, so it overrides the flag set there; the volume-based and scale tests
            // below may still set it again.
            record.m_commissionFlag = false;
        }
        // The rates by term are taken over separately from the single rate: a client with its own
        // rate but no terms still gets the global terms.
        if (record.m_repoBrokerByTerm.empty())
            record.m_repoBrokerByTerm = global->m_repoBrokerByTerm;
        if (record.m_volumeBasedCommission != nullptr &&
            IsVolumeBasedCommForClass(*record.m_volumeBasedCommission, classOne))
            record.m_commissionFlag = true;
    }

    if (scale != nullptr)
    {
        // Has the last word on the flag when a separate scale starts with a rate above zero. With
        // a first step of 0.03 and an own REPO rate of 0.01 the flag becomes false; with a REPO
        // rate of zero it becomes true. An inherited rate also gives true if template commission
        // has priority for REPO.
        if (scale != globalScale && !scale->scale.empty() && MIsGTZero(scale->scale.begin()->second))
            record.m_commissionFlag = record.m_repoBrokerCommissionInherited && m_priorityTemplateCommForRepo
                                          ? true
                                          : MIsZero(record.m_repoBrokerCommission);
        // The scale is copied by value, so the record does not point into the scale cache.
        record.m_commScale = *scale;
    }
    return &record;
}

TBoardListForIteration& TStorageHub::CommissionScaleBoards(TClientSettingsData& context, const char* classCode,
                                                           const char* secCode, const char* clientCode, bool flag)
{
    std::vector<std::string> groups;
    // With a security the groups are those of the class and security pair; without one the class
    // text itself is split at commas. If both are missing the list stays empty and no scale is
    // searched.
    if (secCode != nullptr)
        groups = GetAllSubStrings(
            m_groupsOfInstrumentsAndClasses.GetGroupsList(classCode == nullptr ? "" : classCode, secCode), ',');
    else if (!IsEmptyText(classCode))
        groups = GetAllSubStrings(classCode, ',');
    const TClientCommSettings* record = ClientCommSettings(context, clientCode, classCode, groups, flag);
    // Must follow the call above, which creates the board list when there is none. Dereferencing
    // it earlier could hit a null pointer on first use.
    TBoardListForIteration& boards = *m_commScaleBoardList;
    // Reads the boards again for the group named in the finished record. For other commission
    // types the shared list would still hold the kind of an earlier call, so it is set to 0.
    if (record->m_commissionType == SCALE_TYPE)
        m_commScalesBoardsCache->GetIniSetting(
            TIniCacheItemID("", record->m_scaleBoard.c_str(), record->m_tpName.c_str(), -1.0), boards);
    else
        boards.m_kind = 0;
    boards.m_secondFlag = !MIsZero(record->m_repoBrokerCommission);
    // Cleared after the lookup above, which fills the same object, so the list ends up holding
    // just the user ids of m_userIdSettings.
    boards.m_list.clear();
    for (const auto& [user, settings] : m_userIdSettings)
        boards.m_list.push_back(user);
    return boards;
}

const std::map<std::string, int32_t>& TStorageHub::GetMinOrderQuantityFromComissionTemplate(
    TClientSettingsData& context) const
{
    // The reference leads into the client's commission record, so it must not be used after that
    // record is gone.
    return GetPClientCommSettings(context)->m_minOrderQuantities;
}

bool TStorageHub::GetRepoPerDayCommissionSettings(TClientSettingsData& context, const char* classCode,
                                                  TRepoCommRates* out) const
{
    if (classCode == nullptr || out == nullptr)
        return false;
    // Only a result of exactly 1 counts as rates found; other results are reported as false.
    return GetPClientCommSettings(context)->m_repoPerDayCommission.GetCommissionRates(classCode, out) == 1;
}

bool TStorageHub::GetRepoScaleByClassesSettings(TClientSettingsData& context, const char* classCode, short term,
                                                TRepoCommRates* out) const
{
    if (classCode == nullptr || out == nullptr)
        return false;
    return GetPClientCommSettings(context)->m_repoScaleCommission.GetCommissionScaleRates(classCode, term, out) == 1;
}

bool TStorageHub::GetRepoCommByClass(TClientSettingsData& context, const std::string& classCode, int term,
                                     TRepoCommRates& out) const
{
    // A term beyond the scale's 16 bits is longer than any step: it keeps
    // the longest step rather than wrapping round to a short one.
    const int clamped =
        std::clamp(term, int{std::numeric_limits<short>::min()}, int{std::numeric_limits<short>::max()});
    TRepoCommRates rates;
    // The scale by term is asked first, and the per-day rates only when it has none for the class.
    // If both fail, out is left as the caller passed it.
    if (!GetRepoScaleByClassesSettings(context, classCode.c_str(), static_cast<short>(clamped), &rates) &&
        !GetRepoPerDayCommissionSettings(context, classCode.c_str(), &rates))
        return false;
    // The first rate is per day and is multiplied by the term as given, not by the clamped one. A
    // rate of 0.01 with a term of 7 gives 0.07; a term of 0 takes the rate as it stands, so the
    // commission does not become zero.
    const double byTerm = term == 0 ? rates.m_first : rates.m_first * term;
    switch (rates.m_type.code)
    {
    // The type decides which of the two rates is passed on; the unused one is set to zero so that
    // no earlier value of out remains. The second rate is not multiplied by the term.
    case erctRepoFixed:
        out.m_first = byTerm;
        out.m_second = 0;
        break;
    case erctRepoTrade:
        out.m_first = 0;
        out.m_second = rates.m_second;
        break;
    case erctRepoTradeMax:
    case erctRepoTradeSum:
        out.m_first = byTerm;
        out.m_second = rates.m_second;
        break;
    default:
        // An unknown type clears out and returns false, unlike the early return above, which does
        // not touch it.
        out.m_type = TREPOCommTypeEnum(int32_t{0});
        out.m_first = 0;
        out.m_second = 0;
        return false;
    }
    out.m_type = TREPOCommTypeEnum(rates.m_type.ToBaseCommType());
    return true;
}

// ---- Security restrictions ----

void TStorageHub::GetCommissionWriteOffCurrency(TClientSettingsData& context, const char* classCode,
                                                const char* secCode, char* brokerCurrency, char* tsCurrency,
                                                TCommWriteOffCurrencyFlags* flags) const
{
    if (flags == nullptr)
        return;
    *flags = TCommWriteOffCurrencyFlags{false, false, false, false, false};
    // The flags are already cleared here, so with a missing or overlong code the caller gets all
    // flags false and unchanged currency buffers.
    if (!isCode(classCode) || !isCode(secCode))
        return;
    const TCommissionWriteOffCurrency& own = GetPClientSecurityRestrictions(context)->m_commissionWriteOffCurrency;
    const TCommissionWriteOffCurrency& global = GlobalSecurityRestrictions().m_commissionWriteOffCurrency;
    const std::vector<std::string> groups =
        GetAllSubStrings(m_groupsOfInstrumentsAndClasses.GetGroupsList(classCode, secCode), ',');

    using TGetter = bool (TCommissionWriteOffCurrency::*)(const std::string&, std::string&) const;
    // Asks one setting for each group in turn and stops at the first that has a currency. The
    // getter is passed as a member pointer so that the same search serves both currencies and both
    // levels.
    const auto firstOf = [&groups](const TCommissionWriteOffCurrency& setting, TGetter getter, std::string& currency)
    {
        return std::any_of(groups.begin(), groups.end(),
                           [&](const std::string& group) { return (setting.*getter)(group, currency); });
    };
    std::string broker;
    const bool ownBroker = firstOf(own, &TCommissionWriteOffCurrency::GetBrokerCommissionWriteOffCurrency, broker);
    const bool foundBroker =
        ownBroker || firstOf(global, &TCommissionWriteOffCurrency::GetBrokerCommissionWriteOffCurrency, broker);
    std::string ts;
    bool ownTs = firstOf(own, &TCommissionWriteOffCurrency::GetTSCommissionWriteOffCurrency, ts);
    // A client's own broker currency also stands for the second currency, ahead of the global
    // setting. If the client has only a broker currency "USD" and the global setting gives "EUR"
    // for the second, both results are "USD".
    if (!ownTs && ownBroker)
    {
        ts = broker;
        ownTs = true;
    }
    const bool foundTs = ownTs || firstOf(global, &TCommissionWriteOffCurrency::GetTSCommissionWriteOffCurrency, ts);
    (ownBroker || ownTs ? own : global).GetFlags(*flags);
    if (foundBroker && brokerCurrency != nullptr)
    {
        // The caller's buffer must have room for 13 characters, the longest code and its
        // terminator. The flag is raised after GetFlags, which fills the same structure and could
        // otherwise overwrite it.
        strncpy_0(brokerCurrency, broker, MAX_CODE + 1);
        flags->flag1 = true;
    }
    if (foundTs && tsCurrency != nullptr)
    {
        strncpy_0(tsCurrency, ts, MAX_CODE + 1);
        flags->flag2 = true;
    }
}

bool TStorageHub::IsClassWithoutTSCommission(TClientSettingsData& context, const char* classCode) const
{
    if (!isCode(classCode))
        return false;
    return GetPClientSecurityRestrictions(context)->m_classesWithoutTSCommission.IsInSettings(classCode);
}

bool TStorageHub::IsInCurrBoards(TClientSettingsData& context, const char* board) const
{
    if (board == nullptr)
        return false;
    const std::vector<std::string>& own = GetPClientSecurityRestrictions(context)->m_currBoards;
    // The client's list replaces the hub's list as a whole; the two are not merged. An empty
    // client list means the hub's list applies.
    const std::vector<std::string>& boards = own.empty() ? m_currBoards : own;
    // The lists stand as written, which is byte order only for the usual
    // codes: a search that does not rely on the order answers every list.
    return std::find(boards.begin(), boards.end(), board) != boards.end();
}

const std::vector<std::string>& TStorageHub::GetIgnoreCheckLimits(TClientSettingsData& context) const
{
    return GetPClientSecurityRestrictions(context)->m_ignoreCheckLimits;
}

TMaxOrderValue TStorageHub::GetMaxOrderValue(TClientSettingsData& context) const
{
    return GetPClientSecurityRestrictions(context)->m_orderMaxValue;
}

// Searches from the narrowest level to the widest: user, client, class, then global. The first
// limit found is returned even if a wider level is stricter. A userId of -1 skips both the user
// and the client level.
TMaxOrderValue TStorageHub::GetMaxOrderValue(int userId, TClientSettingsData& context, const char* classCode) const
{
    if (userId != -1)
    {
        const TUserIdSettings* user = GetUserInfo(userId);
        if (user != nullptr && !MIsEqual(user->orderMaxValue.m_amount, UNSET_ORDER_VALUE, ORDER_VALUE_TOLERANCE))
            return user->orderMaxValue;
        if (m_checkClient)
        {
            // The client limit needs both an amount other than the unset mark and the explicit set
            // flag; either one missing passes the search on to the class.
            const TClientSecurityRestrictions* own = GetPClientSecurityRestrictions(context);
            if (!MIsEqual(own->m_orderMaxValue.m_amount, UNSET_ORDER_VALUE) && own->m_isOrderMaxValueSet)
                return own->m_orderMaxValue;
        }
    }
    if (classCode != nullptr)
        if (const auto listed = m_orderMaxValues.find(classCode); listed != m_orderMaxValues.end())
            return listed->second;
    return GlobalSecurityRestrictions().m_orderMaxValue;
}

bool TStorageHub::IsSecurityAllowed(TClientSettingsData& context, const char* classCode, const char* secCode) const
{
    if (classCode == nullptr || secCode == nullptr)
        return false;
    const TClientSecurityRestrictions& global = GlobalSecurityRestrictions();
    const TClientSecurityRestrictions* own = GetPClientSecurityRestrictions(context);
    // The client's own list counts only when client checks are on, it is not told to use the
    // global one, and it is not empty. Otherwise the global list decides.
    const bool ownInForce = m_checkClient && !own->m_useGlobalAllowedSecurities && !own->m_allowedSecurities.empty();
    const auto& allowed = ownInForce ? own->m_allowedSecurities : global.m_allowedSecurities;
    // A class found in the list in force is decided here, and the client's restricted list is then
    // not consulted for it.
    if (const auto entry = allowed.find(classCode); entry != allowed.end())
        return matchesAny(entry->second, secCode);
    if (m_checkClient)
        if (const auto entry = own->m_restrictedSecurities.find(classCode); entry != own->m_restrictedSecurities.end())
            return !matchesAny(entry->second, secCode);
    // The class is in neither list. Under a client's own list this means refused, since that list
    // names what is allowed; under the global list an unnamed class is open.
    return !ownInForce;
}

bool TStorageHub::IsTemplateSecurityAllowedTrdAcc(TClientSettingsData& context, const char* secCode,
                                                  const char* tradeAccount) const
{
    if (secCode == nullptr || tradeAccount == nullptr)
        return false;
    if (!m_checkClient)
        return true;
    const auto& entries = GetPClientSecurityRestrictions(context)->m_tradeAccountSecurities;
    // Separates two cases that both end without a match: an account no pattern covers is
    // unrestricted, while a covered account whose lists lack the security is refused.
    bool patternMatched = false;
    for (const auto& [pattern, securities] : entries)
    {
        if (!IsStringsEqualOrMatchByPrefix(pattern, tradeAccount))
            continue;
        // A list without the security does not end the loop, because a later pattern may cover the
        // same account and allow it.
        if (matchesAny(securities, secCode))
            return true;
        patternMatched = true;
    }
    return !patternMatched;
}

bool TStorageHub::IsSecurityAllowedTrdAcc(TClientSettingsData& context, const char* secCode, const char* tradeAccount,
                                          char) const
{
    if (secCode == nullptr || tradeAccount == nullptr)
        return false;
    return IsTemplateSecurityAllowedTrdAcc(context, secCode, tradeAccount) &&
           IsGlobalSecurityAllowedTrdAcc(secCode, tradeAccount);
}

bool TStorageHub::CheckSecurityPermission(int userId, TClientSettingsData& context, const char* tradeAccount,
                                          const char* classCode, const char* settleCode, const char* secCode,
                                          char side) const
{
    // All four checks must pass. They run from left to right and stop at the first refusal, so
    // later ones are not called after it.
    return IsSecurityAllowedForUser(userId, tradeAccount, classCode, settleCode, secCode) &&
           IsSecurityAllowed(context, classCode, secCode) && IsSecurityTimeRestrict(classCode, secCode) &&
           IsSecurityAllowedTrdAcc(context, secCode, tradeAccount, side);
}

// ---- Multi-currency ----

const std::map<std::string, std::set<std::string>>& TStorageHub::AddMultiCurrencyInForce(
    TClientSettingsData& context) const
{
    const TClientSecurityRestrictions* own = GetPClientSecurityRestrictions(context);
    // A client that has its own lists uses them alone, even if a given name is found only among
    // the hub's lists.
    return own->m_hasAddMultiCurrency ? own->m_addMultiCurrency : m_addMultiCurrency;
}

const std::set<std::string>& TStorageHub::AddMultiCurrency(const char* listName, TClientSettingsData& context) const
{
    // Static because the function returns a reference: a missing name or an unknown list must
    // still refer to a set that outlives the call.
    static const std::set<std::string> none;
    if (listName == nullptr)
        return none;
    const auto& lists = AddMultiCurrencyInForce(context);
    const auto list = lists.find(listName);
    return list == lists.end() ? none : list->second;
}

bool TStorageHub::IsAddMultiCurrencyFilled(const char* listName, TClientSettingsData& context)
{
    if (IsEmptyText(listName))
        return m_addMultiCurrencyFilled;
    return GetPClientSecurityRestrictions(context)->m_hasAddMultiCurrency;
}

bool TStorageHub::DoesSupportMultiCurrency(TClientSettingsData& context, const char* listName, const char* currency1,
                                           const char* currency2)
{
    if (listName == nullptr || currency1 == nullptr || currency2 == nullptr)
        return false;
    const auto& lists = AddMultiCurrencyInForce(context);
    const auto list = lists.find(listName);
    if (list == lists.end())
        return false;
    // Each currency is first turned into its main currency, and that result is looked up in the
    // list. Both must be present, so one listed currency is not enough.
    return list->second.count(GetMainMultiCurrency(this, currency1)) != 0 &&
           list->second.count(GetMainMultiCurrency(this, currency2)) != 0;
}

const std::map<std::string, std::map<std::string, double>>* TStorageHub::CurrencyRatesInForce(
    const char* clientCode, TClientSettingsData& context, const char* currency) const
{
    // Null means that multi-currency does not apply to this client or currency. It differs from an
    // empty map, which means that it applies but has no rates, and GetCurrencyDiscount answers the
    // two cases differently.
    if (IsEmptyText(currency) || !m_supportMultiCurrency || !DoesClientSupportMultiCurrency(clientCode))
        return nullptr;
    const TClientSecurityRestrictions* own = GetPClientSecurityRestrictions(context);
    return own->m_hasCurrencyRates ? &own->m_currencyRates : &m_currencyReplacement;
}

const char* TStorageHub::GetMainCurrency(const char* clientCode, TClientSettingsData& context,
                                         const char* currency) const
{
    const auto* rates = CurrencyRatesInForce(clientCode, context, currency);
    if (rates == nullptr)
        return nullptr;
    // With "USD" mapped to {"EUR": 0.9}, both "USD" and "EUR" give "USD", and "GBP" gives null. A
    // currency listed under several main ones gets the first in key order. The returned text
    // belongs to the map key, so it must not outlive the rates.
    for (const auto& [main, replaced] : *rates)
        if (main == currency || replaced.count(currency) != 0)
            return main.c_str();
    return nullptr;
}

// With "USD" mapped to {"EUR": 0.9}, "USD" gives 1.0, "EUR" gives 0.9 and an unlisted "GBP" gives
// 1.0. The result 0 is returned when no rates are in force, though a stored rate of zero would
// look the same.
double TStorageHub::GetCurrencyDiscount(TClientSettingsData& context, const char* clientCode, const char* currency)
{
    const auto* rates = CurrencyRatesInForce(clientCode, context, currency);
    if (rates == nullptr)
        return 0;
    for (const auto& [main, replaced] : *rates)
    {
        if (main == currency)
            return 1.0;
        if (const auto rate = replaced.find(currency); rate != replaced.end())
            return rate->second;
    }
    return 1.0;
}
} // namespace DL
