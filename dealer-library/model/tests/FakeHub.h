// A settings hub stand-in for the helpers that ask the hub about
// currencies and client settings.
#pragma once

#include <map>
#include <string>

#include "HubServices.h"

class FakeHub : public DL::IHubServices
{
public:
    const char* GetMainSubstituteCurrency(const char* code) const override
    {
        if (code == nullptr || *code == '\0')
        {
            return nullptr;
        }
        const auto it = groups.find(code);
        return it == groups.end() ? nullptr : it->second.c_str();
    }
    const std::string& GetMainCurrency() const override { return mainCurrency; }
    bool IsUseClientSettingsProfiles() const override { return false; }
    int32_t CreditLag(const char*) const override { return 1; }

    std::map<std::string, std::string> groups;
    std::string mainCurrency = "SUR";
};
