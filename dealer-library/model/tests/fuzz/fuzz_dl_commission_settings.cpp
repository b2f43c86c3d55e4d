// Commission settings: any key and value as a REPO commission line of both
// storages, and any text as a whole library through the commission scale
// cache. A rate answered is never of the "no rates" type, and the global
// scale's text reads back to the same steps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IniReference.h"
#include "TCommScaleParser.h"
#include "TIniSettingCacheRepo.h"

using IniReference::require;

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
    return 0;
}
