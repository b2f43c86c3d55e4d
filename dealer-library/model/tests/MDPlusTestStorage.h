// The firm settings the MD+ model reads, held as plain values so a test can
// set each one; the firm facade answers the same questions from a loaded
// library.
#pragma once

#include <map>
#include <string>

#include "MDPlusStorage.h"

class MDPlusTestStorage : public DL::IMDPlusStorage
{
public:
    const char* GetMainSubstituteCurrency(const char* code) const override
    {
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

    std::map<std::string, std::string> substitutes;
    std::string mainCurrency = "SUR";
    bool marginalSigns = false;
};
