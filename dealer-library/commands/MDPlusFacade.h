// A firm's storage as the MD+ portfolio margin model reads it. The storage
// itself stays a plain class; this view answers the model's questions from
// the storage's hub and typed model, so a portfolio always sees the
// library as it is loaded now. The view refers to the storage and must not
// outlive it.
#pragma once

#include "MDPlusStorage.h"
#include "StorageHub.h"

namespace DL
{
class TInfoStorage;

// The model's client context: the client code, leverage, template
// identifiers and limit kind of a hub context record. A portfolio keeps it
// for as long as it lives, while an edit makes the hub parse a template
// again and a refresh replaces the whole hub; so the view resolves it afresh
// for every question and never reads records resolved for an earlier one.
class TMDPlusClientContext : public IMDPlusClientContext
{
public:
    explicit TMDPlusClientContext(const TClientSettingsData& data);
    std::unique_ptr<IMDPlusClientContext> Clone() const override;
    bool operator!=(const IMDPlusClientContext& other) const override;

    // A record of the same client with nothing resolved yet.
    TClientSettingsData Fresh() const;

private:
    TClientSettingsData m_data;
};

class TMDPlusFacade : public IMDPlusStorage
{
public:
    explicit TMDPlusFacade(TInfoStorage& storage) : m_storage(storage) {}

    const char* GetMainSubstituteCurrency(const char* code) const override;
    const std::string& GetMainCurrency() const override;
    bool IsUseClientSettingsProfiles() const override;
    int32_t CreditLag(const char* clientCode) const override;
    const std::set<TVolumeBasedCommission>* FindVolumeBasedCommissionSettings(ESettingsType kind,
                                                                              const std::string& name) const override;

    bool IsUseMarginalSignsFromDiscSettings() const override;
    std::unique_ptr<IMDPlusClientContext> GetClientSettingsData(const std::string& clientCode, double leverage,
                                                                const std::optional<TClientTemplateIds>& templateIds,
                                                                int32_t limitKind) const override;
    std::map<std::string, DLTypes::SetOfInstruments> GetEffectiveSetOfInstrumentsByClient(
        const std::string& clientCode, double leverage, const unsigned short* templateId) const override;
    const DLTypes::General& GetGeneralSection() const override;
    double GetEffectiveMDPlusMinMarginCalcRate(const IMDPlusClientContext& context, int32_t limitKind) const override;
    bool GetEffectiveFuturesDiscountFromCollateralAmount(const IMDPlusClientContext& context) const override;
    int32_t GetMDPlusDefaultNettingType(const IMDPlusClientContext& context) const override;
    bool IsMDPlusDiffCurrAssetsInSets(const IMDPlusClientContext& context) const override;
    bool IsMDPlusCurrRiskNetting() const override;
    const std::set<std::string>& AddMultiCurrency(const std::string& clientCode, const std::string& tag,
                                                  const IMDPlusClientContext& context) const override;
    bool IsNonMarginTrdAcc(const std::string& tag, const std::string& tradeAccount) const override;
    bool IsEnableDiscountPerevorot() const override;
    bool IsUseOwnAssetDiscInSets() const override;
    bool IsRestrictSecuritiesPropotionInCollateral(const std::string& securityCode) const override;
    bool IsRublesEquivalent(const std::string& currency) const override;
    bool IsMetal(const std::string& code) const override;

private:
    TInfoStorage& m_storage;
};
} // namespace DL
