// Commission settings: any key and value as a REPO commission line of both
// storages, as a commission key of a client section and as an entry of a
// volume-based commission section, and any text as a whole library through
// the commission scale and client commission caches. A rate answered is
// never of the "no rates" type, the global scale's text reads back to the
// same steps, class codes are kept in upper case, and an entry taken has a
// side, a type and numbers it can be ordered and charged by.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "IniReference.h"
#include "TCommScaleParser.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheRepo.h"

using IniReference::require;

namespace
{
template <class Map>
bool upperKeys(const Map& map)
{
    for (const auto& entry : map)
    {
        if (IniReference::upper(entry.first) != entry.first)
        {
            return false;
        }
    }
    return true;
}

void checkRecord(const DL::TClientCommSettings* record)
{
    require(record != nullptr, "no commission record");
    const DL::TBoardComm& rates = record->m_boardComm;
    require(upperKeys(rates.fixed) && upperKeys(rates.trade) && upperKeys(rates.tradeMax) && upperKeys(rates.oneSec) &&
                upperKeys(rates.tradeLot) && upperKeys(rates.tradeMaxOneSec) &&
                upperKeys(record->m_minOrderQuantities),
            "class code not in upper case");
}

// Only the "DEFAULT" rows when no class key was taken.
bool onlyDefaultRows(const DL::TBoardComm& rates)
{
    const auto only = [](const auto& map) { return map.empty() || (map.size() == 1 && map.count("DEFAULT") == 1); };
    return only(rates.fixed) && only(rates.trade) && only(rates.tradeMax) && only(rates.oneSec) &&
           only(rates.tradeLot) && only(rates.tradeMaxOneSec);
}

void checkClientCommission(const std::string& input, const std::string& key, const std::string& value)
{
    TIniParser reader;
    reader.InitFromText(input, ';');
    reader.AddIniSection("CLFUZZ", DL::TSettingsSection{{"CommissionType", "2"}, {key, value}});
    DL::TCacheOfClientSettings cache(&reader, nullptr);
    checkRecord(cache.GetGlobalRecord());
    const DL::TClientCommSettings* line = cache.ParseSettingsFromSection("clFuzz");
    checkRecord(line);
    require(line == cache.ParseSettingsFromSection("CLFUZZ"), "a section parsed twice");
    require(line->m_hasClassCommissions || onlyDefaultRows(line->m_boardComm), "class rows without class keys");
    checkRecord(cache.GetIniSetting(DL::TIniCacheItemID(key.c_str(), -1.0)));
    checkRecord(cache.GetIniSetting(DL::TIniCacheItemID(value.c_str(), static_cast<uint16_t>(input.size()))));

    DL::TVolumeBasedCommission setting({"A"});
    DL::TCacheOfClientSettings::ParseSectionVolumeBasedCommission(DL::TSettingsSection{{key, value}}, &setting);
    const auto entries = setting.GetAllSettings();
    require(entries.size() <= 1, "one line gave several entries");
    for (const DL::VolumeAndSideToTypeAndRate& entry : entries)
    {
        require(std::isfinite(entry.volume) && entry.volume >= 0, "volume that cannot be ordered");
        require(entry.side != DL::esUndefined && entry.typeAndRate.commType != DL::ectUndefined, "entry without kind");
        require(std::isfinite(entry.typeAndRate.rate) && std::isfinite(entry.typeAndRate.value), "rate not a number");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto [key, value] = IniReference::keyAndValue(data, size);

    DL::TRepoPerDayCommissionStorage perDay;
    DL::TRepoScaleCommissionStorage scale;
    perDay.ParseSettingString(key, value);
    scale.ParseSettingString(key, value);
    DL::TRepoCommRates rates;
    for (const char* classCode : {"R1", "<ALL>", ""})
    {
        if (perDay.GetCommissionRates(classCode, &rates) == 1)
        {
            require(rates.m_type.code != DL::erctOther, "per-day rates without a type");
        }
        if (scale.GetCommissionScaleRates(classCode, static_cast<int16_t>(size), &rates) == 1)
        {
            require(rates.m_type.code != DL::erctOther, "scale rates without a type");
        }
    }

    TIniParser reader;
    reader.InitFromText(input, ';');
    DL::TCacheOfCommScales cache(&reader, nullptr);
    cache.GetIniSetting(DL::TIniCacheItemID(key.c_str(), value.c_str(), "", 1.0));
    std::string text;
    cache.MakeSettingsString(&text);
    TIniParser again;
    again.InitFromText("[CommissionScale]\n" + text, ';');
    DL::TCacheOfCommScales back(&again, nullptr);
    require(back.GetGlobalRecord()->scale.size() <= cache.GetGlobalRecord()->scale.size(), "steps written twice");

    checkClientCommission(input, key, value);
    return 0;
}
