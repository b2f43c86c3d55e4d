/*
 * Answers the margin model's questions by forwarding them to the firm's storage, or to the
 * storage's hub for the main currency and the volume-based commissions. Questions about a client
 * take a context that GetClientSettingsData made earlier: DataOf checks its kind and turns it into
 * a local record, which goes to the storage with the question. Nothing is cached between calls and
 * no lock is taken here.
 */
#include "MDPlusFacade.h"

#include "FirmManager.h"

#include <stdexcept>

namespace DL
{
namespace
{
// Every context the model hands back came from this view; another kind is
// a caller's fault that must not be read as a hub record.
TClientSettingsData DataOf(const IMDPlusClientContext& context)
{
    // The pointer form of the cast gives null for another kind, so the mismatch can be reported
    // with a message of its own.
    const auto* own = dynamic_cast<const TMDPlusClientContext*>(&context);
    if (own == nullptr)
        throw std::invalid_argument("MD+ client context of another storage");
    return own->Fresh();
}

// Carries over just these four values; whatever else the record holds is left behind. A new value
// that tells clients apart must be added here too, or the constructor, Clone and Fresh would all
// lose it.
TClientSettingsData Unresolved(const TClientSettingsData& data)
{
    return TClientSettingsData(data.templateIds, data.leverage, data.clientCode.c_str(), data.limitKind);
}
} // namespace

TMDPlusClientContext::TMDPlusClientContext(const TClientSettingsData& data) : m_data(Unresolved(data))
{
}

// Returned by value, so what the storage fills in lands in the caller's copy and m_data stays
// unresolved.
TClientSettingsData TMDPlusClientContext::Fresh() const
{
    return Unresolved(m_data);
}

std::unique_ptr<IMDPlusClientContext> TMDPlusClientContext::Clone() const
{
    return std::make_unique<TMDPlusClientContext>(m_data);
}

// A context of another class counts as different; the null test comes first because the comparison
// after it reads through the pointer.
bool TMDPlusClientContext::operator!=(const IMDPlusClientContext& other) const
{
    const auto* o = dynamic_cast<const TMDPlusClientContext*>(&other);
    return o == nullptr || !(o->m_data == m_data);
}

const char* TMDPlusFacade::GetMainSubstituteCurrency(const char* code) const
{
    return m_storage.GetMainSubstituteCurrency(code);
}

const std::string& TMDPlusFacade::GetMainCurrency() const
{
    return static_cast<const IHubServices&>(m_storage.Hub()).GetMainCurrency();
}

bool TMDPlusFacade::IsUseClientSettingsProfiles() const
{
    return m_storage.IsUseClientSettingsProfiles();
}

int32_t TMDPlusFacade::CreditLag(const char* clientCode) const
{
    return m_storage.CreditLag(clientCode);
}

const std::set<TVolumeBasedCommission>* TMDPlusFacade::FindVolumeBasedCommissionSettings(ESettingsType kind,
                                                                                         const std::string& name) const
{
    return static_cast<const IHubServices&>(m_storage.Hub()).FindVolumeBasedCommissionSettings(kind, name);
}

bool TMDPlusFacade::IsUseMarginalSignsFromDiscSettings() const
{
    return m_storage.IsUseMarginalSignsFromDiscSettings();
}

std::unique_ptr<IMDPlusClientContext> TMDPlusFacade::GetClientSettingsData(
    const std::string& clientCode, double leverage, const std::optional<TClientTemplateIds>& templateIds,
    int32_t limitKind) const
{
    // The storage's record is a temporary: the context keeps its four values, and anything already
    // resolved in it is dropped.
    return std::make_unique<TMDPlusClientContext>(
        m_storage.GetClientSettingsData(clientCode.c_str(), leverage, templateIds, limitKind));
}

std::map<std::string, DLTypes::SetOfInstruments> TMDPlusFacade::GetEffectiveSetOfInstrumentsByClient(
    const std::string& clientCode, double leverage, const unsigned short* templateId) const
{
    return m_storage.GetEffectiveSetOfInstrumentsByClient(clientCode, leverage, templateId);
}

const DLTypes::General& TMDPlusFacade::GetGeneralSection() const
{
    return m_storage.GetGeneralSection();
}

double TMDPlusFacade::GetEffectiveMDPlusMinMarginCalcRate(const IMDPlusClientContext& context, int32_t limitKind) const
{
    // The context carries a limit kind of its own, and the argument is passed beside it; the two
    // are not compared here.
    TClientSettingsData data = DataOf(context);
    return m_storage.GetEffectiveMDPlusMinMarginCalcRate(data, limitKind);
}

bool TMDPlusFacade::GetEffectiveFuturesDiscountFromCollateralAmount(const IMDPlusClientContext& context) const
{
    TClientSettingsData data = DataOf(context);
    return m_storage.GetEffectiveFuturesDiscountFromCollateralAmount(data);
}

int32_t TMDPlusFacade::GetMDPlusDefaultNettingType(const IMDPlusClientContext& context) const
{
    TClientSettingsData data = DataOf(context);
    return m_storage.GetMDPlusDefaultNettingType(data);
}

bool TMDPlusFacade::IsMDPlusDiffCurrAssetsInSets(const IMDPlusClientContext& context) const
{
    TClientSettingsData data = DataOf(context);
    return m_storage.IsMDPlusDiffCurrAssetsInSets(data);
}

bool TMDPlusFacade::IsMDPlusCurrRiskNetting() const
{
    return m_storage.IsMDPlusCurrRiskNetting();
}

// The set is returned by reference while data ends with this call, so the storage must answer with
// a set that does not live inside the record. The const covers the view alone: m_storage is a
// reference, so the storage behind it may still change.
const std::set<std::string>& TMDPlusFacade::AddMultiCurrency(const std::string& clientCode, const std::string& tag,
                                                             const IMDPlusClientContext& context) const
{
    TClientSettingsData data = DataOf(context);
    return m_storage.AddMultiCurrency(clientCode.c_str(), tag.c_str(), data);
}

bool TMDPlusFacade::IsNonMarginTrdAcc(const std::string& tag, const std::string& tradeAccount) const
{
    return m_storage.IsNonMarginTrdAcc(tag, tradeAccount);
}

bool TMDPlusFacade::IsEnableDiscountPerevorot() const
{
    return m_storage.IsEnableDiscountPerevorot();
}

bool TMDPlusFacade::IsUseOwnAssetDiscInSets() const
{
    return m_storage.IsUseOwnAssetDiscInSets();
}

bool TMDPlusFacade::IsRestrictSecuritiesPropotionInCollateral(const std::string& securityCode) const
{
    return m_storage.IsRestrictSecuritiesPropotionInCollateral(securityCode);
}

bool TMDPlusFacade::IsRublesEquivalent(const std::string& currency) const
{
    // Passed as a C string, so the text counts up to its first NUL, while IsMetal hands its string
    // over whole.
    return m_storage.IsRublesEquivalent(currency.c_str());
}

bool TMDPlusFacade::IsMetal(const std::string& code) const
{
    return m_storage.IsMetal(code);
}
} // namespace DL
