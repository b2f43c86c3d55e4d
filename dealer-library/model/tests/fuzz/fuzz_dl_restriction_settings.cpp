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
// Tests one record through require. Maps with no entries pass, since the loops then have nothing
// to visit.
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
            // Only the first term is tested, which covers the rest as long as these containers
            // keep their terms in ascending order; an empty list passes.
            require(list.terms.empty() || *list.terms.begin() >= 0, "REPO term for every class");
            require(list.classesByTerm.empty() || list.classesByTerm.begin()->first >= 0, "REPO term");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IniReference::SettingInput in(data, size);
    const auto empty = IniReference::readerOf("");
    DL::TCacheOfRestrictions workers(empty.get());
    DL::TRestrictions record;
    // Every parser writes to the same record, so each one also meets what the ones before it left
    // there.
    for (const auto& [prefix, member] : DL::TCacheOfRestrictions::MakeTemplateParsers())
    {
        (workers.*member)(&record, in.key, in.value);
    }
    workers.ParseReferencePrice(record.m_referencePrice, in.key, in.value);
    checkRecord(record);

    const auto reader = IniReference::readerOf(in.text);
    DL::TCacheOfRestrictions cache(reader.get());
    checkRecord(*cache.GetGlobalSettings());
    for (const auto& [name, entry] : cache.GetParsedTemplateSettings())
    {
        checkRecord(*cache.GetTemplateSettings(name));
    }
    // The type of the second argument picks the request: a double asks by leverage, a uint16_t by
    // template identifier. The results aren't checked, the calls only have to return. The cast
    // wraps, so a size of 65537 asks for template 1.
    cache.GetSettings(DL::TIniCacheItemID(in.key.c_str(), 1.0));
    cache.GetSettings(DL::TIniCacheItemID(in.key.c_str(), static_cast<uint16_t>(size)));
    return 0;
}
