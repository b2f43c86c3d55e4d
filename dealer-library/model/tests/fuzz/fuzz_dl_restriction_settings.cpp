// The restriction settings: any key and value through every template
// member, and any text as a whole library through the restriction cache.
// Whatever is kept holds codes of at most 12 characters and no negative
// REPO term.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IniReference.h"
#include "TIniSettingCache.h"

using IniReference::require;

namespace
{
void checkRecord(const DL::TRestrictions& record)
{
    for (const auto& [security, sides] : record.m_securityRestricted)
    {
        require(!security.empty() && security.size() <= 12, "restricted security code");
        for (const auto& list : sides.m_bySide)
        {
            for (const std::string& code : list.rows)
            {
                require(!code.empty() && code.size() <= 12, "restricted class code");
            }
        }
    }
    for (const auto& [security, sides] : record.m_prohibitRepoByFirstPartSideAndTerm)
    {
        for (const auto& list : sides.m_bySide)
        {
            require(list.terms.empty() || *list.terms.begin() >= 0, "REPO term for every class");
            require(list.classesByTerm.empty() || list.classesByTerm.begin()->first >= 0, "REPO term");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto [key, value] = IniReference::keyAndValue(data, size);

    TIniParser empty;
    empty.InitFromText("", ';');
    DL::TCacheOfRestrictions workers(&empty);
    DL::TRestrictions record;
    for (const auto& [prefix, member] : DL::TCacheOfRestrictions::MakeTemplateParsers())
    {
        (workers.*member)(&record, key, value);
    }
    workers.ParseReferencePrice(record.m_referencePrice, key, value);
    checkRecord(record);

    TIniParser reader;
    reader.InitFromText(input, ';');
    DL::TCacheOfRestrictions cache(&reader);
    checkRecord(*cache.GetGlobalSettings());
    for (const auto& [name, entry] : cache.GetParsedTemplateSettings())
    {
        checkRecord(*cache.GetTemplateSettings(name));
    }
    cache.GetSettings(DL::TIniCacheItemID(key.c_str(), 1.0));
    cache.GetSettings(DL::TIniCacheItemID(key.c_str(), static_cast<uint16_t>(size)));
    return 0;
}
