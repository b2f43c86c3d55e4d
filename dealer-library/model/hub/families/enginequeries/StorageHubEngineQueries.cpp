// The hub's answers to the engine's questions that no settings family
// answers on its own: the MD+ rates and flags of a client's margin bodies,
// main margin classes, board tags, client template leverage, firm-wide
// lists and groups, pre-trade client data, and the upkeep of the margin
// caches between engine passes. Nothing here edits the library text.
#include "../HubFamilyEdits.h"
#include "BoardTariffs.h"
#include "CodeLists.h"
#include "IniSettingCache.h"
#include "StorageHub.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheMargin.h"

#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace DL
{
namespace
{
// Both a null record and a kind the record doesn't hold give null, so callers can pass the result
// of a client lookup straight in. The pointer leads into the record and must not outlive it. Kind
// 0 is what the callers below use as the base body.
const TClientMarginRestrictionsBody* BodyOfKind(const TClientMarginRestrictions* record, int limitKind)
{
    if (record == nullptr)
        return nullptr;
    const auto body = record->find(limitKind);
    return body == record->end() ? nullptr : &body->second;
}

// Constructing a std::string from a null pointer is undefined, so a null code becomes the empty
// string here.
std::string CodeOf(const char* code)
{
    return code == nullptr ? std::string() : std::string(code);
}

// A rate of a margin body that says "not set here".
bool IsUnsetRate(double rate)
{
    // The mark is -1, compared with a small tolerance. A rate of 0 counts as set and stops the
    // search for another one.
    return std::fabs(rate + 1) < 1e-9;
}
} // namespace

// ---- MD+ settings of a client context ----

double TStorageHub::GetEffectiveMDPlusMinMarginCalcRate(const TClientSettingsData& context, int limitKind) const
{
    // The body of the asked kind comes first, then the base body, then the firm-wide rate. With -1
    // in the kind's body and 0.3 in the base the answer is 0.3; with -1 in both, or no record at
    // all, it is the hub's own member. For kind 0 both entries are the same body, which changes
    // nothing.
    const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    for (const TClientMarginRestrictionsBody* body : {BodyOfKind(record, limitKind), BodyOfKind(record, 0)})
    {
        if (body != nullptr && !IsUnsetRate(body->m_mdPlusMinMarginCalcRate))
            return body->m_mdPlusMinMarginCalcRate;
    }
    return m_mdPlusMinMarginCalcRate;
}

bool TStorageHub::IsMDPlusDiffCurrAssetsInSets(const TClientSettingsData& context) const
{
    // Just the base body is asked: a flag set in another kind's body has no effect here, and a
    // client without a base body gets false.
    const TClientMarginRestrictionsBody* base = BodyOfKind(GetPClientMarginRestrictions(context), 0);
    return base != nullptr && base->m_mdPlusDiffCurrAssetsInSets;
}

int32_t TStorageHub::GetMDPlusDefaultNettingType(const TClientSettingsData& context) const
{
    // A 0 in the base body means the client has no type of its own. The firm-wide member can't be
    // confused with that mark, because its reader and its setter store 1 or 2.
    const TClientMarginRestrictionsBody* base = BodyOfKind(GetPClientMarginRestrictions(context), 0);
    return base != nullptr && base->m_mdPlusDefaultNettingType != 0 ? base->m_mdPlusDefaultNettingType
                                                                    : m_mdPlusDefaultNettingType;
}

// ---- Flags of the context's body ----

HUB_CONTEXT_BODY_FLAG(GetUseOnlyMoneyLimitForOldMargin, m_useOnlyMoneyLimitForOldMargin)
HUB_CONTEXT_BODY_FLAG(CheckForAllLimitKinds, m_checkForAllLimitKinds)
HUB_CONTEXT_BODY_FLAG(IsRstrDerivatives, m_rstrDerivatives)

bool TStorageHub::IsAnySecurityAsseted(const TClientSettingsData& context) const
{
    // One non-empty list is enough, whether the securities are given by class or one by one.
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    return body != nullptr && (!body->m_assetSecuritiesByClass.empty() || !body->m_assetSecuritiesBySecurity.empty());
}

// The global tags stand in only when there is no body for the context, or no context. A client
// body whose tag list is empty is still the answer, so the caller then gets an empty list and not
// the global one; GetMoneyTags falls back differently.
const TNamedCodeSets* TStorageHub::GetBoardTag(const TClientSettingsData* context) const
{
    const TClientMarginRestrictionsBody* body =
        context != nullptr ? GetPClientMarginRestrictionsBody(*context) : nullptr;
    if (body == nullptr)
        body = GlobalBaseBody();
    return body == nullptr ? nullptr : &body->m_boardTags;
}

// ---- Main margin classes ----

bool TStorageHub::IsMainMarginClassesSetInTemplate(const TClientSettingsData& context) const
{
    // The general check comes first and spares the client lookup when no template sets these
    // classes.
    if (!IsAnyMainMarginClassesSetInTemplates())
        return false;
    const TClientMarginRestrictionsBody* base = BodyOfKind(GetPClientMarginRestrictions(context), 0);
    return base != nullptr && !base->m_mainMarginClasses.empty();
}

const std::string& TStorageHub::MainMarginClasses(const TClientSettingsData& context, unsigned long& count) const
{
    if (IsMainMarginClassesSetInTemplate(context))
    {
        // The base body isn't tested for null because IsMainMarginClassesSetInTemplate has just
        // found it by the same lookup. The two lookups must stay alike for this to hold.
        const TClientMarginRestrictionsBody* base = BodyOfKind(GetPClientMarginRestrictions(context), 0);
        count = base->m_mainMarginClasses.size();
        return base->m_mainMarginClassesText;
    }
    count = m_mainMarginClasses.size();
    return m_mainMarginClassesText;
}

// Without a template list, the text is rebuilt on each call in a member of the hub and returned by
// reference, so the next such call overwrites what an earlier caller still refers to. Main classes
// "A,B" and additional "B,C" give "A|B|C|", with a bar after the last code too.
const std::string& TStorageHub::GetMainWithAddMainMarginClasses(const TClientSettingsData& context,
                                                                unsigned long& count) const
{
    if (IsMainMarginClassesSetInTemplate(context))
    {
        const TClientMarginRestrictionsBody* base = BodyOfKind(GetPClientMarginRestrictions(context), 0);
        count = base->m_mainMarginClasses.size();
        return base->m_mainMarginClassesBar;
    }
    std::string joined = m_mainMarginClassesText;
    if (!m_addMainMarginClassesText.empty())
        joined += "," + m_addMainMarginClassesText;
    m_mainWithAddMainMarginClassesText.clear();
    std::set<std::string> seen;
    for (const std::string& code : SplitCodesOf(joined))
    {
        // The set only tells repeats apart; the text itself is built in the loop, so the codes
        // keep the order of their first appearance instead of the set's sorted order.
        if (code.empty() || !seen.insert(code).second)
            continue;
        m_mainWithAddMainMarginClassesText += code;
        m_mainWithAddMainMarginClassesText += '|';
    }
    // The member set was filled from the same two texts by ReadGeneralRows, so its size covers the
    // additional classes as well.
    count = m_mainMarginClasses.size();
    return m_mainWithAddMainMarginClassesText;
}

// ---- Client templates ----

double TStorageHub::GetClientTemplateLeverage(const char* clientCode, int limitKind, double leverage) const
{
    // A leverage of 0 or more is already known and is handed back unchanged; a negative one asks
    // for the template's value.
    if (leverage >= 0)
        return leverage;
    const TClientMarginRestrictions* record =
        m_clientMarginCache->GetIniSetting(TIniCacheItemID(clientCode == nullptr ? "" : clientCode, -1.0));
    const TClientMarginRestrictionsBody* body = BodyOfKind(record, limitKind);
    // As with the MD+ rate, a missing body of the kind is replaced by the base body. Here, though,
    // the fallback depends on the body being absent, not on the value in it.
    if (body == nullptr)
        body = BodyOfKind(record, 0);
    // With neither body found, -1 tells the caller that there is still no leverage.
    return body == nullptr ? -1 : body->m_includeClientsWithLeverage;
}

// ---- Firm-wide lists ----

bool TStorageHub::IsBoardInRepoLengthDiscountClasses(const char* board) const
{
    // The null test has to come first, because the lookup would build a string from the pointer.
    return board != nullptr && m_repoLengthDiscountClasses.count(board) != 0;
}

bool TStorageHub::IsEDPSectionsExists() const
{
    return !m_changeFutClientCodesByFirm.empty();
}

const TAddMarketMarginalZadolg* TStorageHub::GetAddMarketMarginalZadolg(const char* code) const
{
    // A null code is looked up as the empty code. The result points into the hub's map and is
    // valid as long as that entry stays.
    const auto found = m_addMarketMarginalZadolg.find(code == nullptr ? "" : code);
    return found == m_addMarketMarginalZadolg.end() ? nullptr : &found->second;
}

// Tells whether the code is a whole item of a comma-separated list. The comparison is exact in
// case, and a missing or blank list matches nothing.
bool TStorageHub::IsZadolgBoardMatched(const char* code, const char* list)
{
    if (list == nullptr)
        return false;
    const std::string_view trimmed = Trim(std::string_view(list));
    if (trimmed.empty())
        return false;
    // Commas around both the list and the code keep a part of an item from matching. The list
    // "AB,CD" becomes ",AB,CD,", where ",CD," is found but ",A," is not. Only the outer blanks
    // were trimmed, so blanks next to an inner comma count as part of the item.
    const std::string items = "," + std::string(trimmed) + ",";
    return items.find("," + std::string(code == nullptr ? "" : code) + ",") != std::string::npos;
}

const char* TStorageHub::GetAddCommonMainSec(const char* secCode, const char* trdAcc) const
{
    if (IsAddCommonSecTrdAccEmpty() || secCode == nullptr)
        return nullptr;
    const TAdditionalSecTrdaccRec* member = FindByLeftSec(secCode, trdAcc);
    // The text belongs to the shared record behind the member, so the caller gets a view and not a
    // copy. A member without such a record is answered like an unknown security.
    return member == nullptr || member->m_common == nullptr ? nullptr : member->m_common->m_mainSecurity.c_str();
}

ABoardTariff* TStorageHub::BoardTariff(const char* board, const char* fallback)
{
    return m_boardTariffs->BoardTariff(board, fallback);
}

// True as soon as one positive percent is found, for the class itself or for one of its
// securities. Zero and negative percents count as not set.
bool TStorageHub::IsAlertPercentSet(const std::string& classCode) const
{
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    if (global == nullptr)
        return false;
    const TRestOrdVolumeByAvgTurnover& volumes = global->m_restOrdVolumeByAvgTurnover;
    const auto byClass = volumes.m_byClass.find(classCode);
    if (byClass != volumes.m_byClass.end() && byClass->second.m_alertPercent > 0)
        return true;
    // Reached also when the class has an entry of its own whose percent isn't positive, so the
    // securities can still turn the answer to true.
    const auto bySecurity = volumes.m_byClassAndSecurity.find(classCode);
    if (bySecurity == volumes.m_byClassAndSecurity.end())
        return false;
    for (const auto& [secCode, values] : bySecurity->second)
    {
        if (values.m_alertPercent > 0)
            return true;
    }
    return false;
}

// ---- Pre-trade settings ----

bool TStorageHub::GetFloodControlPersonalClientDataList(
    int number, std::vector<std::pair<std::string, TFloodControlSettings>>& out) const
{
    // Cleared before the lookup, so that an unknown section number leaves no rows from an earlier
    // call in the caller's list.
    out.clear();
    const auto section = m_floodControlSettings.find(number);
    if (section == m_floodControlSettings.end())
        return false;
    out.reserve(section->second.size());
    for (const auto& [client, settings] : section->second)
    {
        // The "*" entry names no single client and is left out. A section that holds nothing else
        // therefore gives an empty list and false.
        if (client != "*")
            out.emplace_back(client, settings);
    }
    return !out.empty();
}

// ---- Flood control by instrument ----

const TQtyToClassListAndSecListAndInterval* TStorageHub::GetFloodControlByInstrumentUId(const int& userId) const
{
    // Null means the user has no settings at all. A known user without instrument limits gets a
    // pointer to an empty object, so callers need to handle both.
    const auto user = m_userIdSettings.find(userId);
    return user == m_userIdSettings.end() ? nullptr : &user->second.floodControlByInstrument;
}

void TStorageHub::ParseGlobalFloodControlByInstrument()
{
    const TSection* section = FindSection(TIniParser::GetIniSectCodeUp(iscFloodControlByInstrument).c_str());
    // Without the section the member stays as it was; nothing is cleared on this path.
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
        ParseFloodControlByInstrument(&m_floodControlByInstrument, key, value);
}

void TStorageHub::ParseFloodControlByInstrument(TQtyToClassListAndSecListAndInterval* target, const std::string& key,
                                                const std::string& value)
{
    if (target != nullptr)
        Utils::ParseQtyToClassListAndSecListAndInterval(*target, key, value);
}

// ---- Reference prices ----

const std::map<std::string, std::pair<double, std::string>>* TStorageHub::GetReferencePriceGlobal() const
{
    // The map lives inside the global record of the restriction cache, so the pointer must not be
    // kept across a rebuild of that cache.
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    return global == nullptr ? nullptr : &global->m_referencePrice;
}

// ---- Money tags ----

namespace
{
// The first tag, in the map's order, whose codes hold the code.
const char* TagHolding(const TNamedCodeSets& tags, const std::string& code)
{
    for (const auto& [tag, codes] : tags)
    {
        if (codes.count(code) != 0)
            return tag.c_str();
    }
    return nullptr;
}
} // namespace

// Tries four sources in turn: the client's security tags, the global security tags, the client's
// board tags, the global board tags. A tag found by security, even a global one, therefore wins
// over the client's own tag for the board. Null means no source holds either code, or that a code
// was missing.
const char* TStorageHub::GetMoneyTags(const TClientSettingsData& context, const char* classCode, const char* secCode,
                                      int limitKind) const
{
    if (classCode == nullptr || *classCode == '\0' || secCode == nullptr || *secCode == '\0')
        return nullptr;
    // The sets are searched by exact text, so both codes are brought to upper case before the
    // first search.
    const std::string board = StrUpper(classCode);
    const std::string security = StrUpper(secCode);
    // The client's own body only counts while clients are checked; an empty
    // list of a limit kind's body reads its base body's.
    const TClientMarginRestrictionsBody* own = nullptr;
    const TClientMarginRestrictionsBody* ownBase = nullptr;
    if (IsCheckClient())
    {
        const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
        ownBase = BodyOfKind(record, 0);
        own = BodyOfKind(record, limitKind);
        if (own == nullptr)
            own = ownBase;
    }
    // The member pointer lets one rule serve both tag lists, and each list falls back on its own:
    // a body with security tags but no board tags uses its own former and the base's latter. It
    // dereferences the client's body, so it may be called only after that body was tested for
    // null.
    const auto ownTags = [&](TNamedCodeSets TClientMarginRestrictionsBody::*tags) -> const TNamedCodeSets&
    { return (own->*tags).empty() && ownBase != nullptr ? ownBase->*tags : own->*tags; };
    const TClientMarginRestrictionsBody* global = GlobalBaseBody();
    const char* tag = nullptr;
    if (own != nullptr)
        tag = TagHolding(ownTags(&TClientMarginRestrictionsBody::m_secToBoard), security);
    if (tag == nullptr && global != nullptr)
        tag = TagHolding(global->m_secToBoard, security);
    if (tag == nullptr && own != nullptr)
        tag = TagHolding(ownTags(&TClientMarginRestrictionsBody::m_boardTags), board);
    if (tag == nullptr && global != nullptr)
        tag = TagHolding(global->m_boardTags, board);
    return tag;
}

// ---- Groups of instruments ----

const char* TStorageHub::GetInstrumentComplexity(const char* classCode, const char* secCode) const
{
    return m_complexInstruments.GetEffectiveGroup(CodeOf(classCode), CodeOf(secCode));
}

std::string TStorageHub::GetGroupOfInstrumentsAndClasses(const char* classCode, const char* secCode) const
{
    return m_groupsOfInstrumentsAndClasses.GetGroupsList(CodeOf(classCode), CodeOf(secCode));
}

// Gives the same list of groups as the two-argument GetGroupOfInstrumentsAndClasses.
std::string TStorageHub::GetListOfInstrumentsAndClasses(const char* classCode, const char* secCode) const
{
    return m_groupsOfInstrumentsAndClasses.GetGroupsList(CodeOf(classCode), CodeOf(secCode));
}

// Unlike the overload without settings, this one asks for the effective group, which is chosen
// with the help of the client's board and volume-based commissions.
std::string TStorageHub::GetGroupOfInstrumentsAndClasses(const char* classCode, const char* secCode,
                                                         const TClientCommSettings& settings) const
{
    return m_groupsOfInstrumentsAndClasses.GetEffectiveGroup(CodeOf(classCode), CodeOf(secCode), settings.m_boardComm,
                                                             settings.m_volumeBasedCommission);
}

// ---- Cache upkeep ----

void TStorageHub::ResetValidStatusOfSecurityParamsCache()
{
    // The done mark makes repeated calls cheap: once a reset went through, further calls return
    // here until the mark is taken back.
    if (m_clientMarginCache->IsSecurityParamsResetDone())
        return;
    m_clientMarginCache->ResetValidStatusOfSecurityParamsCache();
    TClientMarginRestrictionsBody* global = GlobalBaseBody();
    // Without a global record the method leaves before the done mark is set, so the next call does
    // the reset again and can still reach a record that has appeared by then.
    if (global == nullptr)
        return;
    global->m_securityParamsCacheValid = false;
    m_clientMarginCache->SetSecurityParamsResetDone(true);
}

void TStorageHub::ClearMainMarginInClassIDsCache()
{
    // The cache and the hub each keep class ids, and both have to be dropped together. The count
    // goes with the hub's ids and would otherwise describe a list that is no longer there.
    m_clientMarginCache->ClearMainMarginInClassIDsCache();
    m_mainMarginClassIds.clear();
    m_mainMarginClassIdsCount = 0;
}
} // namespace DL
