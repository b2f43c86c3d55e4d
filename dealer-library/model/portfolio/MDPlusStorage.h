// What the MD+ portfolio margin model reads of a firm's settings. The firm
// facade implements it over its storage hub and typed settings model; the
// model never reaches past it. Calls are made by the one thread that uses
// the portfolio at the time; the storage outlives every portfolio and
// asset that refers to it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "HubServices.h"
#include "SettingTypes.h"
#include "ValueTypes.h"

namespace DL
{
// A client context of the storage (client code, leverage, template
// identifiers, limit kind and what the storage found for them). The
// portfolio only keeps, copies and compares it.
class IMDPlusClientContext
{
public:
    virtual ~IMDPlusClientContext() = default;
    virtual std::unique_ptr<IMDPlusClientContext> Clone() const = 0;
    virtual bool operator!=(const IMDPlusClientContext& other) const = 0;
};

class IMDPlusStorage : public IHubServices
{
public:
    // Whether a security is marginal is read from the bC and bS flags of its
    // discounts rather than from the discounts themselves.
    virtual bool IsUseMarginalSignsFromDiscSettings() const = 0;

    virtual std::unique_ptr<IMDPlusClientContext> GetClientSettingsData(
        const std::string& clientCode, double leverage, const std::optional<TClientTemplateIds>& templateIds,
        int32_t limitKind) const = 0;
    // The client's sets with unset coefficients and scenarios filled from
    // the global values; a null template identifier means none.
    virtual std::map<std::string, DLTypes::SetOfInstruments> GetEffectiveSetOfInstrumentsByClient(
        const std::string& clientCode, double leverage, const unsigned short* templateId) const = 0;
    virtual const DLTypes::General& GetGeneralSection() const = 0;
    virtual double GetEffectiveMDPlusMinMarginCalcRate(const IMDPlusClientContext& context,
                                                       int32_t limitKind) const = 0;
    virtual bool GetEffectiveFuturesDiscountFromCollateralAmount(const IMDPlusClientContext& context) const = 0;
    // 0 to 2.
    virtual int32_t GetMDPlusDefaultNettingType(const IMDPlusClientContext& context) const = 0;
    virtual bool IsMDPlusDiffCurrAssetsInSets(const IMDPlusClientContext& context) const = 0;
    virtual bool IsMDPlusCurrRiskNetting() const = 0;
    // A set owned by the storage; empty for an empty tag.
    virtual const std::set<std::string>& AddMultiCurrency(const std::string& clientCode, const std::string& tag,
                                                          const IMDPlusClientContext& context) const = 0;
    virtual bool IsNonMarginTrdAcc(const std::string& tag, const std::string& tradeAccount) const = 0;
    // The reversed discount mode.
    virtual bool IsEnableDiscountPerevorot() const = 0;
    virtual bool IsUseOwnAssetDiscInSets() const = 0;
    virtual bool IsRestrictSecuritiesPropotionInCollateral(const std::string& securityCode) const = 0;
    virtual bool IsRublesEquivalent(const std::string& currency) const = 0;
    virtual bool IsMetal(const std::string& code) const = 0;
};
} // namespace DL
