// Margin settings: any key and value through the row parsers of the margin
// sections, and any text as a whole library through the margin cache. The
// security coefficients stay in their ranges and no discount code is
// longer than 12 characters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IniReference.h"
#include "TIniSettingCacheMargin.h"

using IniReference::require;

namespace
{
void checkBody(const DL::TClientMarginRestrictionsBody& body)
{
    for (const auto& [security, coef] : body.m_securityCoefs)
    {
        // The first coefficient must lie between 0.00001 and 1, both included, the second has no
        // upper limit. A NaN fails these comparisons too, so it can't slip through.
        require(coef.m_coef[0] >= 1e-5 && coef.m_coef[0] <= 1, "first coefficient out of range");
        require(coef.m_coef[1] >= 1, "second coefficient below 1");
    }
    for (const auto& [code, row] : body.m_securityDiscounts)
    {
        require(code.size() <= 12 && !row.IsEmpty(), "discount row");
    }
    for (const auto& line : body.m_correlationLines)
    {
        require(line.m_secondCoef >= 0, "negative second correlation coefficient");
    }
}

// Has the signature the cache's iteration takes as a callback, and checks each body the settings
// hold.
void checkSettings(DL::TClientMarginRestrictions* settings)
{
    for (auto it = settings->begin(); it != settings->end(); ++it)
    {
        checkBody(it->second);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto [key, value] = IniReference::keyAndValue(data, size);

    using Cache = DL::TCacheOfClientMarginRestrictions;
    DL::TClientMarginRestrictionsBody body;
    // This parser takes the key first, the next two take the value first; all are strings, so the
    // compiler won't notice a swap. The four calls fill one body, which is checked once after
    // them.
    Cache::ParseSecurityDiscountsSetting(key, value, 0, 0, body.m_securityDiscounts, body.m_securityDiscountsByPrefix);
    Cache::ParceCorrelationCoeffsForSection(value, key, body);
    Cache::ParceSecurityCoeffsForSection(value, key, body);
    Cache::ParseInstrumentsWithoutCurrencyRisk(key, "INSTRUMENTSWITHOUTCURRENCYRISK_", value, body);
    checkBody(body);

    TIniParser reader;
    reader.InitFromText(input, ';');
    Cache cache(reader, nullptr, nullptr);
    cache.GetIniSetting(DL::TIniCacheItemID(key.c_str(), 1.0));
    // The cast wraps at 65536, so an input of 65537 bytes asks with 1.
    cache.GetIniSetting(DL::TIniCacheItemID(key.c_str(), static_cast<uint16_t>(size)));
    // The results of these lookups are dropped on purpose: they make the cache parse the named
    // records, and the walk at the end checks what it holds, so it has to come last.
    for (const auto& [name, sections] : reader.GetMarginClientSettings())
    {
        cache.GetClientSettings(name);
    }
    for (const auto& [name, sections] : reader.GetMarginTemplateSettings())
    {
        cache.GetTemplateSettings(name);
    }
    cache.IterateClientMarginRestrictionsCaches(checkSettings);
    return 0;
}
