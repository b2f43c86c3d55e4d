// The REPO commissions of a client commission record, by class: a per-day
// commission and a commission scale by REPO term. Plain values owned by
// their record and used by one thread at a time with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "StorageTypes.h"
#include "ValueTypes.h"

namespace DL
{
// The rates of one class; a record of type 4 holds none.
struct TRepoCommRates
{
    TREPOCommTypeEnum m_type{static_cast<int32_t>(erctOther)};
    double m_first = 0;
    double m_second = 0;
};

class TRepoPerDayCommissionStorage
{
public:
    // "RepoPerDayCommission_Classes_<classes>_RateType_<type>" = rates;
    // false, and nothing changed, for a line that does not read.
    bool ParseSettingString(const std::string& key, const std::string& value);
    // 1 with the class's rates or the default ones, else 0.
    int32_t GetCommissionRates(const std::string& classCode, TRepoCommRates* out) const;

private:
    std::map<std::string, TRepoCommRates, StringMapComparerFunc> m_byClass;
    TRepoCommRates m_default;
};

class TRepoScaleCommissionStorage
{
public:
    using TScale = std::map<int16_t, TRepoCommRates>;

    // "RepoScale_Classes_<classes>_RepoTerm_<term>_RateType_<type>" = rates.
    bool ParseSettingString(const std::string& key, const std::string& value);
    // The entry of the greatest term not above term (the smallest term when
    // all are above); 1 with its rates, else 0.
    int32_t GetCommissionScaleRates(const std::string& classCode, int16_t term, TRepoCommRates* out) const;

private:
    std::map<std::string, TScale, StringMapComparerFunc> m_byClass;
    TScale m_default;
};
} // namespace DL

// The rates a REPO commission type names, read from "first,second"; false
// for a value without a comma, a needed part that is empty or an unknown
// type. Rates the type does not name are left as they are.
bool ParseSettingRepoPerDayAndScaleCommission(const std::string& value, int32_t type, double& first, double& second);
