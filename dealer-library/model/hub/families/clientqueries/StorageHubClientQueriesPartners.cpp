// The partners-and-settle-codes checks of a deal: which map of a setting
// the class-mode bits choose, whether one setting holds the deal, and the
// admission and soft prohibition over the client's and the global settings.
// The checks only read the cached records: nothing is copied and no empty
// entry is created on the way.
#include "StorageHub.h"

#include <type_traits>

#include "HubPartners.h"
#include "HubRestrictionEdits.h"
#include "TIniSettingCache.h"

namespace DL
{
// Decides whether a deal passes the partner and settle-code settings. CheckPartnersAndSettleCodes
// puts the question to up to four settings in a fixed order, and the first one that holds the deal
// decides; IsSoftProhibitedPartnersAndSettleCodes asks only the soft lists. Both go through
// IsPartnersAndSettleCodesInList, which gets its map from ChoosePartnersMap and leaves the
// matching to PartnersAndSettleCodes_CheckRestriction. The assertion keeps the two names of the
// map type equal, since addresses of the record's maps are handed out as TPartnersSideMap
// pointers.
static_assert(std::is_same_v<TStorageHub::TPartnersSideMap, m_fromSideToMaxTerm>);

namespace
{
constexpr uint64_t REPO_CCP_BIT = 0x40;
constexpr uint64_t REPO_BIT = 0x80;
constexpr uint64_t NDM_BIT = 0x100;
constexpr uint64_t ORCB_BIT = 0x1000;
constexpr uint64_t NDM_CCP_BIT = uint64_t{1} << 33;
// Deals of classes without one of these bits are not subject to the
// settings at all.
constexpr uint64_t CHECKED_BITS = REPO_BIT | NDM_BIT | ORCB_BIT;

bool isNdmFamily(uint64_t family)
{
    return family == NDM_BIT || family == NDM_CCP_BIT;
}

// The question can be asked: the codes are there and the term is a term.
bool isDealReadable(const char* classCode, const char* partner, const char* settleCode, long long term)
{
    // An empty partner or settle code is accepted, only a null one is refused; -1 is the lowest
    // term that counts as a term.
    return !IsEmptyText(classCode) && partner != nullptr && settleCode != nullptr && term >= -1;
}
} // namespace

// Returns the family of the class mode, or 0 when no row matches, and points chosen into the
// record, so the pointer is good only as long as the record is unchanged. A family whose map is
// empty is still returned, with the class's own map as chosen, or null if the class has none.
uint64_t TStorageHub::ChoosePartnersMap(const char* classCode, uint64_t classMode,
                                        const TPartnersAndSettleCodes& record, const TPartnersSideMap*& chosen)
{
    struct TFamily
    {
        uint64_t bits;
        uint64_t family;
        const m_fromSideToMaxTerm TPartnersAndSettleCodes::*map;
    };
    // Row order is priority: the first row sharing a bit with the mode wins. Mode 0x140 has bits
    // 0x40 and 0x100, so it takes the first row and m_allNdm is not looked at. Mode 0x1000 takes
    // the second row and is reported as 0x80.
    static const TFamily families[] = {
        {REPO_CCP_BIT, REPO_CCP_BIT, &TPartnersAndSettleCodes::m_allRepoCcp},
        {REPO_BIT | ORCB_BIT, REPO_BIT, &TPartnersAndSettleCodes::m_allRepo},
        {NDM_CCP_BIT, NDM_CCP_BIT, &TPartnersAndSettleCodes::m_allNdmCcp},
        {NDM_BIT, NDM_BIT, &TPartnersAndSettleCodes::m_allNdm},
    };
    uint64_t remembered = 0;
    for (const TFamily& family : families)
    {
        if ((classMode & family.bits) == 0)
            continue;
        const m_fromSideToMaxTerm& map = record.*family.map;
        if (!map.empty())
        {
            chosen = &map;
            return family.family;
        }
        remembered = family.family;
        // Later families are not tried once one has matched; an empty map falls back to the class,
        // not to another family.
        break;
    }
    chosen = nullptr;
    if (classCode != nullptr)
        if (const auto own = record.m_byClass.find(classCode); own != record.m_byClass.end())
            chosen = &own->second;
    return remembered;
}

// The copying form of ChoosePartnersMap: out is overwritten in each case, with an empty map when
// nothing was chosen.
uint64_t TStorageHub::PartnersAndSettleCodes_CheckClassMode(const char* classCode, uint64_t classMode,
                                                            const TPartnersAndSettleCodes& record,
                                                            TPartnersSideMap& out)
{
    const TPartnersSideMap* chosen = nullptr;
    const uint64_t family = ChoosePartnersMap(classCode, classMode, record, chosen);
    out = chosen != nullptr ? *chosen : TPartnersSideMap();
    return family;
}

bool TStorageHub::IsPartnersAndSettleCodesInList(const TPartnersAndSettleCodes& record, const char* classCode,
                                                 const char* partner, char side, long long term, const char* settleCode,
                                                 bool prohibited, unsigned long classMode)
{
    if (!isDealReadable(classCode, partner, settleCode, term))
        return false;
    const TPartnersSideMap* chosen = nullptr;
    const uint64_t family = ChoosePartnersMap(classCode, classMode, record, chosen);
    // For the two NDM families the term is left out of the comparison, in the class's own map
    // below as well.
    const bool ignoreTerm = isNdmFamily(family);
    if (chosen != nullptr && !chosen->empty() &&
        PartnersAndSettleCodes_CheckRestriction(settleCode, side, term, partner, ignoreTerm, prohibited, chosen))
        return true;
    // Without a family the chosen map was already the class's own, so there is nothing more to
    // ask. With one, the class's own map gets a second say after the family's map did not hold the
    // deal.
    if (family == 0)
        return false;
    const auto own = record.m_byClass.find(classCode);
    return own != record.m_byClass.end() && PartnersAndSettleCodes_CheckRestriction(
                                                settleCode, side, term, partner, ignoreTerm, prohibited, &own->second);
}

bool TStorageHub::CheckPartnersAndSettleCodes(TClientSettingsData& context, const char* classCode, const char* partner,
                                              char side, long long term, const char* settleCode,
                                              unsigned long classMode)
{
    if (!isDealReadable(classCode, partner, settleCode, term))
        return false;
    // A mode such as 0x40 alone has none of the checked bits and is admitted here, before any
    // setting is read.
    if ((classMode & CHECKED_BITS) == 0)
        return true;
    const TClientSecurityRestrictions* own = GetPClientSecurityRestrictions(context);
    const TClientSecurityRestrictions& global = GlobalSecurityRestrictions();
    const auto holds = [&](const TPartnersAndSettleCodes& setting, bool prohibited) {
        return IsPartnersAndSettleCodesInList(setting, classCode, partner, side, term, settleCode, prohibited,
                                              classMode);
    };
    if (own != &global)
    {
        // The client's allowance beats its own prohibition, and either of them beats the global
        // settings.
        if (holds(own->m_allowedPartnersAndSettleCodes, false))
            return true;
        if (holds(own->m_prohibitedPartnersAndSettleCodes, true))
            return false;
    }
    if (holds(global.m_allowedPartnersAndSettleCodes, false))
        return true;
    // A deal that no setting holds is admitted.
    return !holds(global.m_prohibitedPartnersAndSettleCodes, true);
}

int32_t TStorageHub::IsSoftProhibitedPartnersAndSettleCodes(bool* out, TClientSettingsData& context,
                                                            const char* classCode, unsigned short, unsigned short,
                                                            unsigned long classMode, unsigned long, const char* partner,
                                                            char side, long long term, const char* settleCode)
{
    // On a refused argument out is left unwritten; past this point it holds false until a setting
    // says otherwise.
    if (out == nullptr || !isDealReadable(classCode, partner, settleCode, term))
        return MDL_INVALID_ARGUMENT;
    *out = false;
    if ((classMode & CHECKED_BITS) == 0)
        return MDL_OK;
    const TClientSecurityRestrictions* own = GetPClientSecurityRestrictions(context);
    const TClientSecurityRestrictions& global = GlobalSecurityRestrictions();
    // Allowances play no part here: a deal held by a soft list is reported even if an allowed list
    // holds it too.
    const auto holds = [&](const TPartnersAndSettleCodes& setting)
    { return IsPartnersAndSettleCodesInList(setting, classCode, partner, side, term, settleCode, true, classMode); };
    *out = (own != &global && holds(own->m_softProhibitedPartnersAndSettleCodes)) ||
           holds(global.m_softProhibitedPartnersAndSettleCodes);
    return MDL_OK;
}
} // namespace DL
