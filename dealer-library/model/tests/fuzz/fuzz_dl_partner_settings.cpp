// Partners-and-settle-codes items and the security restrictions of a
// section: any key and value as one item, and any text as a whole library
// read through the security restrictions cache. What is kept never breaks
// the record's rules: no empty set, "<ALL>" alone in its set, codes of at
// most 12 characters, and no two different settle-code sets of one class,
// side and term sharing a code.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IniReference.h"
#include "TIniSettingCache.h"

using IniReference::require;

namespace
{
void checkSet(const std::set<std::string>& codes, bool emptyCodeAllowed)
{
    require(!codes.empty(), "empty set");
    require(codes.count("<ALL>") == 0 || codes.size() == 1, "<ALL> beside other codes");
    for (const std::string& code : codes)
    {
        require(code.size() <= 12, "code longer than 12");
        require(emptyCodeAllowed || !code.empty(), "empty settle code");
    }
}

void checkSides(const DL::m_fromSideToMaxTerm& sides)
{
    for (const auto& [side, terms] : sides)
    {
        require(side == "<ALL>" || side == "B" || side == "S", "side");
        for (const auto& [term, byCodes] : terms)
        {
            require(term >= -1, "term below -1");
            for (auto a = byCodes.begin(); a != byCodes.end(); ++a)
            {
                checkSet(a->first, false);
                checkSet(a->second, true);
                for (auto b = std::next(a); b != byCodes.end(); ++b)
                {
                    for (const std::string& code : a->first)
                    {
                        require(b->first.count(code) == 0, "overlapping settle-code sets");
                    }
                }
            }
        }
    }
}

void checkRecord(const DL::TPartnersAndSettleCodes& record)
{
    checkSides(record.m_allNdm);
    checkSides(record.m_allNdmCcp);
    checkSides(record.m_allRepo);
    checkSides(record.m_allRepoCcp);
    for (const auto& [classCode, sides] : record.m_byClass)
    {
        require(!classCode.empty() && classCode.size() <= 12, "class code");
        checkSides(sides);
    }
}

void checkRestrictions(const DL::TClientSecurityRestrictions& record)
{
    checkRecord(record.m_allowedPartnersAndSettleCodes);
    checkRecord(record.m_prohibitedPartnersAndSettleCodes);
    checkRecord(record.m_softProhibitedPartnersAndSettleCodes);
    for (const DL::TPriceLimit* limit :
         {&record.m_priceLimit, &record.m_secPriceLimit, &record.m_softPriceLimit, &record.m_softSecPriceLimit})
    {
        for (const auto& [code, entry] : limit->limits)
        {
            require(entry.percent >= 0, "negative percent kept");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IniReference::SettingInput in(data, size);
    const auto empty = IniReference::readerOf("");
    DL::TCacheOfSecurityRestrictions items(*empty, nullptr);
    DL::TPartnersAndSettleCodes record;
    items.ParsePartnersAndSettleCodes(&record, in.key, in.value);
    items.ParsePartnersAndSettleCodes(&record, in.value, in.key);
    checkRecord(record);

    const auto reader = IniReference::readerOf(in.text);
    DL::TCacheOfSecurityRestrictions cache(*reader, nullptr);
    checkRestrictions(*cache.GetGlobalSettings());
    for (const std::string& name : reader->GetIniSectionNamesNotUpper())
    {
        if (const auto parsed = cache.ParseSettingsFromSection(name))
        {
            checkRestrictions(*parsed);
        }
    }
    cache.FindOrParse(DL::TIniCacheItemID(in.key.c_str(), 1.0));
    return 0;
}
