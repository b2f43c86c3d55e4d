// What the value types, caches and currency helpers of the engine ask of a
// firm's settings hub. The hub implements it; tests fake it. Calls are made
// by the one thread that uses the hub at the time.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace DL
{
class TVolumeBasedCommission;

// Whose setting: the library's, a client's (or a client-code prefix's), a
// client template's.
enum ESettingsType : int32_t
{
    estsGlobal = 0,
    estsClient = 1,
    estsTemplate = 2,
};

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
    // The volume-based commission settings the hub keeps for the library
    // (the name is not used), for a client or client-code prefix, or for a
    // client template, under the name as the hub keys them; null when it
    // keeps none there. The set is the hub's and lives as long as its entry.
    // A hub that keeps no such settings leaves this as it is.
    virtual const std::set<TVolumeBasedCommission>* FindVolumeBasedCommissionSettings(ESettingsType kind,
                                                                                      const std::string& name) const
    {
        (void)kind;
        (void)name;
        return nullptr;
    }
};
} // namespace DL
