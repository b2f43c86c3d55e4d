// Partners-and-settle-codes items: "class[,settle code]...[_SIDE_side]
// [_TERM_term]" = partners. An item that does not read, or whose settle
// codes overlap a different set already filed under its class, side and
// term, is passed over, so a check never has to choose between two sets.
#include <algorithm>
#include <cstdlib>

#include "StringUtils.h"
#include "TIniSettingCache.h"

namespace DL
{
namespace
{
// A partner or settle code longer than this makes the whole item be passed over, not just the
// code.
constexpr size_t MAX_CODE = 12;
const std::string SIDE_MARKER = "_SIDE_";
const std::string TERM_MARKER = "_TERM_";

const std::string& allWord()
{
    return TIniParser::GetIniParamCode(TIniParser::ipcALL);
}

bool anyTooLong(const std::set<std::string>& codes)
{
    return std::any_of(codes.begin(), codes.end(), [](const std::string& code) { return code.size() > MAX_CODE; });
}

// A set with "<ALL>" among other codes stands for every code.
void reduceToAll(std::set<std::string>& codes)
{
    if (codes.size() > 1 && codes.count(allWord()) != 0)
    {
        codes = {allWord()};
    }
}

bool shareCode(const std::set<std::string>& a, const std::set<std::string>& b)
{
    return std::any_of(a.begin(), a.end(), [&b](const std::string& code) { return b.count(code) != 0; });
}

// The record's field for a family token, null for a class code.
m_fromSideToMaxTerm* familyOf(TPartnersAndSettleCodes* record, const std::string& classCode)
{
    if (classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_NDM))
    {
        return &record->m_allNdm;
    }
    if (classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_NDM_CCP))
    {
        return &record->m_allNdmCcp;
    }
    if (classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_REPO))
    {
        return &record->m_allRepo;
    }
    return classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_REPO_CCP) ? &record->m_allRepoCcp : nullptr;
}
} // namespace

// Every part of the item is read and tested before the record is touched, so an item that is
// passed over leaves no empty class, side or term entry behind.
void TCacheOfSecurityRestrictions::ParsePartnersAndSettleCodes(TPartnersAndSettleCodes* record, const std::string& name,
                                                               const std::string& value) const
{
    std::set<std::string> partners;
    ParseRowWithDelimsToListRows(&partners, value, ",");
    if (partners.empty())
    {
        return;
    }
    // Reducing before the length test matters: a too long code beside "<ALL>" is dropped with the
    // rest instead of costing the item.
    reduceToAll(partners);
    if (anyTooLong(partners))
    {
        return;
    }

    const size_t side = name.find(SIDE_MARKER);
    const size_t term = name.find(TERM_MARKER);
    // The term mark must start at or after the end of the side mark, or the length taken for the
    // side text below would wrap. In "X_SIDE_TERM_5" the marks share an underscore: the side is at
    // 1 and ends at 7, the term is at 6, so the item is passed over.
    if (side != std::string::npos && term != std::string::npos && term < side + SIDE_MARKER.size())
    {
        return;
    }
    // npos is the greatest size_t, so a missing mark drops out of the minimum, and with neither
    // mark the whole name is the list.
    const std::vector<std::string> items = BoardListToVector(name.substr(0, std::min(side, term)).c_str(), ',', false);
    if (items.empty() || items[0].empty())
    {
        return;
    }
    const std::string& classCode = items[0];
    const std::string& allNdmCcp = TIniParser::GetIniParamCode(TIniParser::ipcALL_NDM_CCP);
    const std::string& allRepoCcp = TIniParser::GetIniParamCode(TIniParser::ipcALL_REPO_CCP);
    // The two CCP family tokens are exempt from the length limit; familyOf matches them below.
    if (classCode.size() > MAX_CODE && classCode != allNdmCcp && classCode != allRepoCcp)
    {
        return;
    }

    std::set<std::string> settleCodes;
    for (size_t i = 1; i < items.size(); ++i)
    {
        if (!items[i].empty())
        {
            settleCodes.insert(items[i]);
        }
    }
    // A class alone, or one followed only by empty items, is filed under the all word.
    if (settleCodes.empty())
    {
        settleCodes.insert(allWord());
    }
    reduceToAll(settleCodes);
    if (anyTooLong(settleCodes))
    {
        return;
    }

    std::string sideWord = allWord();
    if (side != std::string::npos)
    {
        const size_t from = side + SIDE_MARKER.size();
        const std::string text = name.substr(from, term == std::string::npos ? std::string::npos : term - from);
        // Only the exact text "B" or "S" narrows the side; any other text keeps the all word.
        if (text == "B" || text == "S")
        {
            sideWord = text;
        }
    }
    int64_t maxTerm = -1;
    if (term != std::string::npos)
    {
        const std::string text = name.substr(term + TERM_MARKER.size());
        // -1 is the key for no term. "30" files under 30, while an empty text or "-7" files under
        // -1.
        maxTerm = text.empty() ? -1 : std::max<int64_t>(-1, std::strtoll(text.c_str(), nullptr, 10));
    }

    m_fromSideToMaxTerm* target = familyOf(record, classCode);
    // A class code that is no family token gets its own entry, created on first use.
    if (target == nullptr)
    {
        target = &record->m_byClass[classCode];
    }
    // Nothing below the class is created for an item that overlaps (an
    // overlap needs an earlier item, so the class entry already existed).
    const auto sides = target->find(sideWord);
    if (sides != target->end())
    {
        const auto terms = sides->second.find(maxTerm);
        if (terms != sides->second.end())
        {
            for (const auto& [codes, kept] : terms->second)
            {
                // An equal set is let through, so its partners are replaced below. With {Y0,Y1}
                // filed, {Y1,Y2} shares Y1 and is passed over, {Y2} is added beside it, and
                // {Y0,Y1} takes the new partners.
                if (codes != settleCodes && shareCode(codes, settleCodes))
                {
                    return;
                }
            }
        }
    }
    (*target)[sideWord][maxTerm][settleCodes] = partners;
}

void TCacheOfSecurityRestrictions::ParseSectionPartnersAndSettleCodes(TPartnersAndSettleCodes* record,
                                                                      const TSettingsSection& section) const
{
    // Items are filed in the section's order, so of two overlapping sets the one met first stays.
    for (const auto& [name, value] : section)
    {
        ParsePartnersAndSettleCodes(record, name, value);
    }
}
} // namespace DL
