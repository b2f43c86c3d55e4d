// What the value types, caches and currency helpers of the engine ask of a
// firm's settings hub. The hub implements it; tests fake it. Calls are made
// by the one thread that uses the hub at the time.
#pragma once

#include <cstdint>
#include <string>

namespace DL
{
class IHubServices
{
public:
    virtual ~IHubServices() = default;

    // The main currency of the multi-currency group of code, a text owned by
    // the hub and valid while it lives; null for a null or empty code or a
    // code without a group.
    virtual const char* GetMainSubstituteCurrency(const char* code) const = 0;
    // The library's main currency ("SUR" or its configured substitute).
    virtual const std::string& GetMainCurrency() const = 0;
    // The general flag "UseClientSettingsProfiles".
    virtual bool IsUseClientSettingsProfiles() const = 0;
    // The credit lag of a client (1 to 5).
    virtual int32_t CreditLag(const char* clientCode) const = 0;
};
} // namespace DL
