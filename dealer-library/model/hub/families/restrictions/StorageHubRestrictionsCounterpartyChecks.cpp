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
// The context's own record when its list of the scope holds entries,
// else the firm-wide record.
template <class List>
const TRestrictions* RecordInForce(const TRestrictions* own, const TRestrictions* global, List list)
{
    if (own != nullptr && own != global && !list(*own).GetConstRestriction().empty())
        return own;
    return global;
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
    const bool soft = scope != MDL_SCOPE_MAIN;
    const auto list = [soft](const TRestrictions& record) -> const TProhibitedCPAndSettlementCurrencyStorage&
    { return soft ? record.m_softProhibitedCPAndSettlementCurrency : record.m_prohibitedCPAndSettlementCurrency; };
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    const TRestrictions* record = RecordInForce(GetPRestrictionsOfContext(context), global, list);
    if (record == nullptr)
        return false;
    return list(*record).CheckRestriction(partnerCode, settlementCurrency, classCode, secCode);
}

bool TStorageHub::CheckRestrictREPOWithCPBasedOnTermSettings(const TClientSettingsData& context, const char* classCode,
                                                             const char* faceValueCurrency, short term,
                                                             const char* settlementCurrency, const char* partnerCode,
                                                             int scope, short* maxTerm) const
{
    if (classCode == nullptr || faceValueCurrency == nullptr || partnerCode == nullptr || maxTerm == nullptr ||
        term < 0)
        return true;
    const bool soft = scope != MDL_SCOPE_MAIN;
    const auto list = [soft](const TRestrictions& record) -> const TRestrictREPOWithCPBasedOnTermStorage&
    { return soft ? record.m_softRestrictREPOWithCPBasedOnTerm : record.m_restrictREPOWithCPBasedOnTerm; };
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    const TRestrictions* record = RecordInForce(GetPRestrictionsOfContext(context), global, list);
    if (record == nullptr)
        return false;
    const std::string currency = settlementCurrency == nullptr ? std::string() : std::string(settlementCurrency);
    return list(*record).CheckRestriction(partnerCode, currency, faceValueCurrency, classCode, term, maxTerm);
}
} // namespace DL
