// The firm settings the MD+ model reads: the typed settings model of a real
// library text (General section, sets of instruments, margin templates)
// and, beside it, the flags and tables of the storage hub held as plain
// values a test sets. The firm facade answers the same questions from the
// hub it loads.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "MDPlusStorage.h"
#include "SettingTypes.h"
#include "TIniParser.h"

// A client context reduced to the three values a test can vary: client, leverage and limit kind.
class MDPlusTestContext : public DL::IMDPlusClientContext
{
public:
    MDPlusTestContext(const std::string& client_, double leverage_, int32_t limitKind_)
        : client(client_), leverage(leverage_), limitKind(limitKind_)
    {
    }
    // The copy is complete and belongs to the caller, so it can outlive the context it was made
    // from.
    std::unique_ptr<DL::IMDPlusClientContext> Clone() const override
    {
        return std::make_unique<MDPlusTestContext>(*this);
    }
    // A context of another class counts as different, because the cast then gives null. Otherwise
    // one differing field is enough, and leverage is compared exactly, without a tolerance.
    bool operator!=(const DL::IMDPlusClientContext& other) const override
    {
        const auto* o = dynamic_cast<const MDPlusTestContext*>(&other);
        return o == nullptr || o->client != client || o->leverage != leverage || o->limitKind != limitKind;
    }

    std::string client;
    double leverage;
    int32_t limitKind;
};

// The sets of instruments and the General section are answered by the model, the rest by fixed
// values or the public fields. A test may change a field at any time and the next call sees it.
// Getters that return references or pointers give access to the fields themselves, so their
// results must not outlive the storage.
class MDPlusTestStorage : public DL::IMDPlusStorage
{
public:
    explicit MDPlusTestStorage(const std::string& libraryText = "[General]\nBaseCurrency=SUR\n")
    {
        TIniParser reader;
        reader.InitFromText(libraryText, ';');
        model = std::make_unique<DL::Storage>(&reader);
    }

    // With EUR mapped to USD, EUR gives "USD", while USD itself gives null as it has no entry. The
    // pointer leads into the map and is good only until that entry is changed or removed.
    const char* GetMainSubstituteCurrency(const char* code) const override
    {
        // Checked before the search, since building the string key from a null pointer is
        // undefined.
        if (code == nullptr || *code == '\0')
        {
            return nullptr;
        }
        const auto it = substitutes.find(code);
        return it == substitutes.end() ? nullptr : it->second.c_str();
    }
    const std::string& GetMainCurrency() const override { return mainCurrency; }
    bool IsUseClientSettingsProfiles() const override { return false; }
    int32_t CreditLag(const char*) const override { return 1; }
    bool IsUseMarginalSignsFromDiscSettings() const override { return marginalSigns; }

    // The template ids are ignored; the context is made from the other three values.
    std::unique_ptr<DL::IMDPlusClientContext> GetClientSettingsData(const std::string& client, double leverage,
                                                                    const std::optional<DL::TClientTemplateIds>&,
                                                                    int32_t limitKind) const override
    {
        return std::make_unique<MDPlusTestContext>(client, leverage, limitKind);
    }
    std::map<std::string, DLTypes::SetOfInstruments> GetEffectiveSetOfInstrumentsByClient(
        const std::string& client, double leverage, const unsigned short* templateId) const override
    {
        return model->GetEffectiveSetOfInstruments(client, leverage, templateId);
    }
    const DLTypes::General& GetGeneralSection() const override { return model->GetGeneralSection(); }
    // The same rate for any context and limit kind.
    double GetEffectiveMDPlusMinMarginCalcRate(const DL::IMDPlusClientContext&, int32_t) const override
    {
        return minMarginRate;
    }
    bool GetEffectiveFuturesDiscountFromCollateralAmount(const DL::IMDPlusClientContext&) const override
    {
        return false;
    }
    int32_t GetMDPlusDefaultNettingType(const DL::IMDPlusClientContext& context) const override
    {
        // The cast is not checked, so the context must be an MDPlusTestContext, such as
        // GetClientSettingsData makes.
        const auto& c = static_cast<const MDPlusTestContext&>(context);
        // The leverage is an exact key. With 2 mapped to 3, a context of leverage 2 gets 3 and one
        // of leverage 1 gets defaultNettingType.
        const auto it = nettingByLeverage.find(c.leverage);
        return it == nettingByLeverage.end() ? defaultNettingType : it->second;
    }
    bool IsMDPlusDiffCurrAssetsInSets(const DL::IMDPlusClientContext&) const override { return diffCurrInSets; }
    bool IsMDPlusCurrRiskNetting() const override { return currRiskNetting; }
    // Adds nothing and ignores its arguments: it returns the set the test has filled.
    const std::set<std::string>& AddMultiCurrency(const std::string&, const std::string&,
                                                  const DL::IMDPlusClientContext&) const override
    {
        return multiCurrency;
    }
    bool IsNonMarginTrdAcc(const std::string& tag, const std::string& account) const override
    {
        // Tag and account are joined into one key, so "T" and "L01" are looked up as "T/L01".
        return nonMarginAccounts.count(tag + "/" + account) != 0;
    }
    bool IsEnableDiscountPerevorot() const override { return reversedDiscounts; }
    bool IsUseOwnAssetDiscInSets() const override { return ownDiscInSets; }
    bool IsRestrictSecuritiesPropotionInCollateral(const std::string& code) const override
    {
        return restricted.count(code) != 0;
    }
    // Only SUR counts here; RUB is not converted first and gives false.
    bool IsRublesEquivalent(const std::string& currency) const override { return currency == "SUR"; }
    bool IsMetal(const std::string& code) const override { return code == "GLD"; }

    std::unique_ptr<DL::Storage> model;
    // From a substitute code to its main currency.
    std::map<std::string, std::string> substitutes;
    std::string mainCurrency = "SUR";
    bool marginalSigns = false;
    double minMarginRate = 0.5;
    int32_t defaultNettingType = 1;
    // Exceptions to defaultNettingType, by leverage.
    std::map<double, int32_t> nettingByLeverage;
    bool diffCurrInSets = false;
    bool currRiskNetting = false;
    std::set<std::string> multiCurrency;
    std::set<std::string> nonMarginAccounts; // "tag/account"
    bool reversedDiscounts = false;
    bool ownDiscInSets = false;
    std::set<std::string> restricted;
};
