// The engine's checks of a deal with a counterparty: the partners
// prohibited with a settlement currency and the longest REPO term with a
// partner, each over the list that applies to the client context.
#include "StorageHub.h"
#include "TIniSettingCache.h"

#include <string>

namespace DL
{
namespace
{
// The list of the scope (soft or main) in force for a context: the
// context's own when it holds entries, else the firm-wide one; none without
// a firm-wide record.
template <class Storage>
const Storage* StorageInForce(const TRestrictions* own, const TRestrictions* global, bool soft,
                              Storage TRestrictions::*main, Storage TRestrictions::*softOne)
{
    Storage TRestrictions::*member = soft ? softOne : main;
    if (own != nullptr && own != global && !(own->*member).GetConstRestriction().empty())
        return &(own->*member);
    return global == nullptr ? nullptr : &(global->*member);
}
} // namespace

bool TStorageHub::CheckProhibitedCPAndSettlementCurrencySettings(const TClientSettingsData& context,
                                                                 const char* classCode, const char* secCode,
                                                                 const char* settlementCurrency,
                                                                 const char* partnerCode, int scope) const
{
    // A question that cannot be asked is not let through.
    if (classCode == nullptr || secCode == nullptr || settlementCurrency == nullptr || partnerCode == nullptr)
        return true;
    const auto* list = StorageInForce(GetPRestrictionsOfContext(context), m_restrictionsCache->GetGlobalSettings(),
                                      scope != MDL_SCOPE_MAIN, &TRestrictions::m_prohibitedCPAndSettlementCurrency,
                                      &TRestrictions::m_softProhibitedCPAndSettlementCurrency);
    return list != nullptr && list->CheckRestriction(partnerCode, settlementCurrency, classCode, secCode);
}

bool TStorageHub::CheckRestrictREPOWithCPBasedOnTermSettings(const TClientSettingsData& context, const char* classCode,
                                                             const char* faceValueCurrency, short term,
                                                             const char* settlementCurrency, const char* partnerCode,
                                                             int scope, short* maxTerm) const
{
    if (classCode == nullptr || faceValueCurrency == nullptr || partnerCode == nullptr || maxTerm == nullptr ||
        term < 0)
        return true;
    const auto* list = StorageInForce(GetPRestrictionsOfContext(context), m_restrictionsCache->GetGlobalSettings(),
                                      scope != MDL_SCOPE_MAIN, &TRestrictions::m_restrictREPOWithCPBasedOnTerm,
                                      &TRestrictions::m_softRestrictREPOWithCPBasedOnTerm);
    if (list == nullptr)
        return false;
    const std::string currency = settlementCurrency == nullptr ? std::string() : std::string(settlementCurrency);
    return list->CheckRestriction(partnerCode, currency, faceValueCurrency, classCode, term, maxTerm);
}
} // namespace DL
