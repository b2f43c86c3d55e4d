// The setting lines of the four settlement and counterparty storages: any
// key and value read or refused without harm, checks over what was read,
// and a line written from a clean setting reads back the same.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "../RestrictionLines.h"
#include "IniReference.h"
#include "RestrictionStorages.h"
#include "Rounding.h"

using IniReference::require;

namespace
{
// A code that the written line carries unchanged: no separator, no blank,
// and no underscore, from which a marker could form across the joins.
bool clean(const std::string& code)
{
    return !code.empty() && code.find_first_of(",=;_\n \t\r\v\f") == std::string::npos;
}

std::string firstOf(const std::set<std::string>& codes)
{
    return codes.empty() ? std::string() : *codes.begin();
}

// Every code clean, and at least one.
template <class Codes>
bool allClean(const Codes& codes)
{
    if (codes.empty())
    {
        return false;
    }
    for (const auto& code : codes)
    {
        if (!clean(code))
        {
            return false;
        }
    }
    return true;
}

template <class Storage, class... Flags>
void roundTrip(const Storage& storage, Flags... flags)
{
    const auto [back, accepted] = ReadWrittenLines(storage, flags...);
    require(accepted, "written line reads back");
    require(back.GetConstRestriction() == storage.GetConstRestriction(), "same settings read back");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::string key = input.substr(0, cut);
    const std::string value = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    DL::TProhibitedCPAndSettlementCurrencyStorage cp;
    if (cp.ParseSettingString(key, value))
    {
        const auto& s = cp.GetConstRestriction().back();
        cp.CheckRestriction(s.counterparty, s.currency, firstOf(s.classes), value);
        if (clean(s.counterparty) && clean(s.currency) && allClean(s.classes) &&
            (s.instruments.empty() || allClean(s.instruments)))
        {
            roundTrip(cp, false, false);
        }
    }
    DL::TRestrictREPOWithCPBasedOnTermStorage repo;
    if (repo.ParseSettingString(key, value))
    {
        const auto& s = repo.GetConstRestriction().back();
        int16_t max = 0;
        repo.CheckRestriction(s.counterparty, s.currency, s.faceValueCurrency, firstOf(s.classes),
                              static_cast<int16_t>(size), &max);
        if (clean(s.counterparty) && clean(s.currency) && clean(s.faceValueCurrency) && allClean(s.classes))
        {
            roundTrip(repo, false, false);
        }
    }
    DL::TRestrictMaxValueForSettlementCurrencyStorage maxValue;
    if (maxValue.ParseSettingString(key, value))
    {
        const auto& s = maxValue.GetConstRestriction().back();
        double max = 0;
        maxValue.CheckRestriction(s.currency, firstOf(s.classes), s.side, static_cast<double>(size), &max);
        // A maximum of 0 comes back as none written.
        const bool exact = s.maxValue < 0 || DL::StrToDouble(DL::DoubleToString(s.maxValue, 15).c_str()) == s.maxValue;
        if (clean(s.currency) && allClean(s.classes) && (s.maxValue < 0 || s.maxValue > 1e-7) && exact)
        {
            roundTrip(maxValue, false, false);
        }
    }
    DL::TMaxSettleDateByAssetTypeAndClassListStorage settle;
    if (settle.ParseSettingString(key, value))
    {
        const auto& s = settle.GetConstRestriction().back();
        MDL_AssetType asset = s.assetType;
        DL::ESide side = s.side;
        int32_t date = static_cast<int32_t>(size);
        settle.CheckRestriction(firstOf(s.classes), asset, side, date);
        if (allClean(s.classes))
        {
            roundTrip(settle, true);
        }
    }
    return 0;
}
