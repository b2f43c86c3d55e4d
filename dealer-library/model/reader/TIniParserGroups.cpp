// Sorting the sections of the settings text into groups by the shape of
// their names, and the indexes over the groups by template identifier,
// leverage and client code.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>

#include "CodeLists.h"
#include "EngineConstants.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"

namespace
{
using Part = TIniParser::EPartIniSectCodeNum;

// The upper-case parts of compound names, looked up once: the classifier
// asks for them several times per section.
using TUpperParts = std::array<std::string_view, TIniParser::PART_SECT_CODE_COUNT>;

// Built once, on the first call, and indexed by the value of the enum. The table holds views and
// no copies, so the strings that GetPartIniSectCodeUp returns have to stay in place while the
// program runs.
const TUpperParts& upperParts()
{
    static const TUpperParts parts = []
    {
        TUpperParts built{};
        for (size_t i = 0; i < built.size(); ++i)
        {
            built[i] = TIniParser::GetPartIniSectCodeUp(static_cast<Part>(i));
        }
        return built;
    }();
    return parts;
}

bool endsAt(size_t position, std::string_view part, std::string_view text)
{
    // The test for npos comes first because adding a length to npos would wrap round to a small
    // number. In "AB_M" the part "_M" stands at 2, and 2 + 2 equals the size 4, so it is the
    // ending.
    return position != std::string::npos && position + part.size() == text.size();
}

// One byte of a name against one of an upper-case keyword part.
bool sameUpper(char c, char upper)
{
    // Only c is folded, so the keyword byte has to be in upper case already. The casts keep bytes
    // above 127 from turning negative.
    return DL::AsciiUpper(static_cast<unsigned char>(c)) == static_cast<unsigned char>(upper);
}

// The first place at or after from where upper stands in text, cases
// folded; npos when it does not. Most keyword parts begin with a byte
// that has no case ("_Margin"), found by memchr.
size_t findUpper(std::string_view text, std::string_view upper, size_t from = 0)
{
    if (upper.empty())
    {
        return from <= text.size() ? from : std::string_view::npos;
    }
    // The sizes are compared before they are subtracted, as the unsigned difference would wrap
    // round for a text shorter than the part.
    if (upper.size() > text.size() || from > text.size() - upper.size())
    {
        return std::string_view::npos;
    }
    const char first = upper.front();
    const std::string_view rest = upper.substr(1);
    // The last place where the whole part still fits: 7 for a part of 3 bytes in a text of 10.
    const size_t last = text.size() - upper.size();
    const auto byte = static_cast<unsigned char>(first);
    // A byte that both foldings leave alone has one form only, so memchr can look for it directly.
    // A letter may stand in the text in either case and needs the loop further down.
    if (DL::AsciiLower(byte) == byte && DL::AsciiUpper(byte) == byte)
    {
        const char* const begin = text.data();
        const char* at = begin + from;
        const char* const end = begin + last + 1;
        while (at < end)
        {
            at = static_cast<const char*>(std::memchr(at, first, static_cast<size_t>(end - at)));
            if (at == nullptr)
            {
                return std::string_view::npos;
            }
            const auto position = static_cast<size_t>(at - begin);
            if (DL::StartsWithUpper(text.substr(position + 1), rest))
            {
                return position;
            }
            // The first byte matched but the rest did not, so the search goes on one byte further.
            ++at;
        }
        return std::string_view::npos;
    }
    for (size_t at = from; at <= last; ++at)
    {
        if (sameUpper(text[at], first) && DL::StartsWithUpper(text.substr(at + 1), rest))
        {
            return at;
        }
    }
    return std::string_view::npos;
}

// -1, 0 or 1 as text, cases folded, sorts before, with or after upper.
int compareUpper(std::string_view text, std::string_view upper)
{
    // Bytes are compared as unsigned, which is also how string_view orders them. findKnownGlobal
    // depends on this, since its table is sorted with the plain comparison of views. "ab" against
    // "ABC" agrees over 2 bytes and sorts before it as the shorter.
    const size_t common = std::min(text.size(), upper.size());
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char a = DL::AsciiUpper(static_cast<unsigned char>(text[i]));
        const auto b = static_cast<unsigned char>(upper[i]);
        if (a != b)
        {
            return a < b ? -1 : 1;
        }
    }
    return text.size() == upper.size() ? 0 : (text.size() < upper.size() ? -1 : 1);
}

// The well-known global sections, upper-case keyword to its spelling,
// sorted byte by byte on the keyword; ClientLag and ClientCval come first
// among equal keywords.
struct TKnownGlobal
{
    // Neither member owns its text: both refer to strings of the keyword tables, which have to
    // outlive the entries.
    std::string_view upper;
    const std::string* written;
};

const std::vector<TKnownGlobal>& knownGlobals()
{
    static const std::vector<TKnownGlobal> table = []
    {
        std::vector<TKnownGlobal> built;
        // These two go in before the rest. The stable sort keeps that order among equal keywords
        // and unique keeps the first of each run, so their spelling wins over one from the global
        // codes.
        for (const DL::EIniSectCodeNum code : {DL::iscClientLag, DL::iscClientCval})
        {
            built.push_back({TIniParser::GetIniSectCodeUp(code), &TIniParser::GetIniSectCode(code)});
        }
        for (const auto& [upper, written] : TIniParser::GetGlobSectCodes())
        {
            built.push_back({upper, &written});
        }
        std::stable_sort(built.begin(), built.end(),
                         [](const TKnownGlobal& a, const TKnownGlobal& b) { return a.upper < b.upper; });
        built.erase(std::unique(built.begin(), built.end(),
                                [](const TKnownGlobal& a, const TKnownGlobal& b) { return a.upper == b.upper; }),
                    built.end());
        return built;
    }();
    return table;
}

// A name's length and first and last bytes, cases folded, as one bit of a
// small filter: most section names (client sections above all) share none
// with a well-known global, and are told apart without a search.
size_t filterBit(std::string_view upperOrName)
{
    // The text must not be empty, since its first and last bytes are read.
    const size_t first = DL::AsciiUpper(static_cast<unsigned char>(upperOrName.front()));
    const size_t last = DL::AsciiUpper(static_cast<unsigned char>(upperOrName.back()));
    // The modulus has to match the size of the filter. "ABC" and "abc" both give 3 * 31 + 65 * 7 +
    // 67 = 615, and so does "AXC", so a set bit only says that a keyword may match.
    return (upperOrName.size() * 31 + first * 7 + last) % 4096;
}

const std::vector<bool>& knownGlobalFilter()
{
    static const std::vector<bool> filter = []
    {
        std::vector<bool> built(4096, false);
        for (const TKnownGlobal& entry : knownGlobals())
        {
            // An empty keyword has no first byte to fold, and findKnownGlobal turns empty names
            // away before it asks the filter.
            if (!entry.upper.empty())
            {
                built[filterBit(entry.upper)] = true;
            }
        }
        return built;
    }();
    return filter;
}

// A clear bit proves that the name is not well known; a set one is settled by a binary search of
// the sorted table. The result is the keyword's usual spelling, so names that differ only in case
// end up under one key.
const std::string* findKnownGlobal(std::string_view name)
{
    if (name.empty() || !knownGlobalFilter()[filterBit(name)])
    {
        return nullptr;
    }
    const std::vector<TKnownGlobal>& table = knownGlobals();
    // An entry goes before the name when the name compares greater than it, hence the swapped
    // arguments and the test for above zero.
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const TKnownGlobal& entry, std::string_view n)
                                     { return compareUpper(n, entry.upper) > 0; });
    return it != table.end() && compareUpper(name, it->upper) == 0 ? it->written : nullptr;
}

int32_t readLimitKind(const std::string& name, size_t from)
{
    // Reading stops at the first character that is not a digit, so "2x" gives 2, and text without
    // a number gives 0. Several names can thus stand for the same limit kind. A minus sign is
    // accepted, so the callers turn negative results away.
    return static_cast<int32_t>(std::strtol(name.c_str() + from, nullptr, 10));
}

// The identifier of a template named by a number, when its section
// describes it.
bool templateId(const DL::TSettingsSection* section, const std::string& templateName, uint16_t& id)
{
    const DL::TIniFound description = TIniParser::FindParam(section, TIniParser::ipcTemplateDescription);
    return description != nullptr && DL::GetTemplateIDFromTemplateCode(*description, templateName, id);
}

std::set<std::string> listParam(const DL::TSettingsSection* section, TIniParser::EIniParamCodeNum code)
{
    // The set drops repeated items and sorts the rest. A missing parameter gives an empty set.
    std::set<std::string> items;
    if (const DL::TIniFound value = TIniParser::FindParam(section, code))
    {
        DL::ParseRowWithDelimsToListRows(&items, *value, ",");
    }
    return items;
}

std::vector<int32_t> leverages(const DL::TSettingsSection* section)
{
    std::vector<int32_t> scaled;
    for (const std::string& item : listParam(section, TIniParser::ipcIncludeClientsWithLeverage))
    {
        const int32_t leverage = DL::GetLeverageFromString(item.c_str());
        // A negative result is not used as a leverage; the item is left out and the others are
        // kept.
        if (leverage >= 0)
        {
            scaled.push_back(leverage);
        }
    }
    return scaled;
}

// Erases key from map when it still holds this section: a section whose
// name only aliases another's group key (a limit kind written as 0, say)
// must not take the other's entry with it.
template <class Map, class Key>
bool eraseIfHolds(Map& map, const Key& key, const DL::TSettingsSection* section)
{
    // The section is recognised by the address of its parameters, not by their content. The result
    // tells the caller whether an entry really went.
    const auto it = map.find(key);
    if (it == map.end() || it->second != section)
    {
        return false;
    }
    map.erase(it);
    return true;
}
} // namespace

const std::map<std::string, std::string>& TIniParser::GetGlobSectCodes()
{
    static const std::map<std::string, std::string> codes = []
    {
        std::map<std::string, std::string> built;
        for (const auto& rows : GetSupParamAndSectCodes())
        {
            for (const TSupParamAndSectCodes& row : rows)
            {
                // Rows may carry a number outside the section codes, so the range is tested before
                // the cast. Several rows may name the same section; they write the same entry
                // again.
                if (row.sectCode >= 0 && row.sectCode < DL::iscNone)
                {
                    const auto code = static_cast<DL::EIniSectCodeNum>(row.sectCode);
                    built[GetIniSectCodeUp(code)] = GetIniSectCode(code);
                }
            }
        }
        return built;
    }();
    return codes;
}

TIniParser::ESectType TIniParser::ClassifySectionName(const std::string& name, std::string& globalName,
                                                      std::string& clientCode, std::string& templateName,
                                                      int32_t& number, ESectSubType& subType)
{
    // Works from the name alone and writes only the outputs that belong to the kind it finds. The
    // caller has to pass empty strings, -1 and esstNone, or values from an earlier name would
    // remain. The tests run from the special shapes to the general ones and the first match
    // decides, so their order matters.
    static const std::string_view boards = GetIniSectCodeUp(DL::iscCommissionScaleBoards);
    static const std::string_view changeFut = GetIniSectCodeUp(DL::iscChangeFutClientCodes);
    const TUpperParts& parts = upperParts();
    const auto up = [&parts](Part part) { return parts[static_cast<size_t>(part)]; };
    const std::string_view n = name;
    // Every compound part searched for below holds a "_": a name without
    // one (most client sections) matches none of them.
    const bool compound = n.find('_') != std::string_view::npos;

    // The ending is tested before "bd" is searched for: most names are too
    // short for it, and both tests only read the name.
    if (DL::StartsWithUpper(n, boards) ||
        (compound && endsAt(findUpper(n, up(pisc_CommissionScale)), up(pisc_CommissionScale), name) &&
         findUpper(n, up(piscbd)) != std::string::npos))
    {
        globalName = name;
        return estCommissionScaleBoards;
    }
    if (DL::StartsWithUpper(n, changeFut))
    {
        // The known beginning is put into its usual spelling, while the rest of the name stays as
        // written.
        globalName = GetIniSectCode(DL::iscChangeFutClientCodes);
        globalName.append(n.substr(changeFut.size()));
        return estGlobal;
    }
    // This comes before the test for the client part, since a well-known name that begins with
    // that part would otherwise be filed as a client.
    if (const std::string* written = findKnownGlobal(n))
    {
        globalName = *written;
        return estGlobal;
    }
    // From here on only names with the client part in front are left, so the margin and template
    // shapes below are looked for in those alone.
    if (!DL::StartsWithUpper(n, up(pisccl)))
    {
        globalName = name;
        return estGlobal;
    }
    const size_t from = up(pisccl).size();
    // A client section, or a global one when the code is too long.
    const auto clientOrGlobal = [&]
    {
        // The code is everything after the client part. When it is too long the name becomes a
        // global one; clientCode stays filled then, but global sections are filed by globalName.
        clientCode = n.substr(from);
        if (clientCode.size() > DL::GetCodeSymbCount(DL::ecstClientCode))
        {
            globalName = name;
            return estGlobal;
        }
        return estClient;
    };
    if (!compound)
    {
        return clientOrGlobal();
    }
    if (findUpper(n, up(piscVolumeBasedCommission_)) != std::string::npos)
    {
        globalName = name;
        return estVolumeBasedCommission;
    }
    if (findUpper(n, up(piscSetOfInstruments_)) != std::string::npos)
    {
        globalName = name;
        return estSetOfInstruments;
    }
    const size_t margin = findUpper(n, up(pisc_Margin), from);
    if (margin != std::string::npos)
    {
        const size_t afterMargin = margin + up(pisc_Margin).size();
        // The text between the client part and "_Margin" is a template's name, a client's code, a
        // code prefix or the general keyword. With "A1_Margin" after the client part, margin is
        // from + 2 and middle is "A1".
        const std::string_view middle = n.substr(from, margin - from);
        const size_t templ = findUpper(n, up(pisc_Template), afterMargin);
        if (templ != std::string::npos)
        {
            templateName = middle;
            if (endsAt(templ, up(pisc_Template), name))
            {
                // A margin template without a limit-kind part is the one for kind 0, as
                // GetMarginTemplateSectionCode writes it.
                number = 0;
                return estMarginTemplate;
            }
            const size_t kind = findUpper(n, up(pisc_LimitKind_), templ + up(pisc_Template).size());
            if (kind == std::string::npos)
            {
                // "_Template" with anything else after it names no template.
                return estNone;
            }
            number = readLimitKind(name, kind + up(pisc_LimitKind_).size());
            // The groups key limit kinds as unsigned 64-bit numbers, where -1 would become a huge
            // key, so a negative kind puts the section in no group.
            return number >= 0 ? estMarginTemplate : estNone;
        }
        const auto marginSubType = [&]
        {
            clientCode = middle;
            if (DL::EqualsUpper(middle, up(piscGeneral)))
            {
                subType = esstGeneral;
            }
            else if (!middle.empty() && middle.back() == '*')
            {
                // "AB*" stands for codes that begin with "AB", and the star is not kept in the
                // key. The general keyword is compared first, in any letter case.
                subType = esstPrefix;
                clientCode.pop_back();
            }
            else
            {
                subType = esstClient;
            }
        };
        if (afterMargin == n.size())
        {
            number = 0;
            marginSubType();
            return estMargin;
        }
        // When something other than a limit kind follows "_Margin", the name goes on to the tests
        // below and may still be a template, a client or a global section.
        const size_t kind = findUpper(n, up(pisc_LimitKind_), afterMargin);
        if (kind != std::string::npos)
        {
            clientCode = middle;
            number = readLimitKind(name, kind + up(pisc_LimitKind_).size());
            if (number < 0)
            {
                return estNone;
            }
            marginSubType();
            return estMargin;
        }
    }
    const size_t restriction = findUpper(n, up(pisc_Restriction_Template), from);
    // The part has to close the name. When it is absent, or more text follows the place found, the
    // name goes on to the client template test.
    if (endsAt(restriction, up(pisc_Restriction_Template), name))
    {
        templateName = n.substr(from, restriction - from);
        return estRestrictionTemplate;
    }
    const size_t client = findUpper(n, up(pisc_Client_Template), from);
    if (endsAt(client, up(pisc_Client_Template), name))
    {
        templateName = n.substr(from, client - from);
        return estClientTemplate;
    }
    return clientOrGlobal();
}

TIniParser::ESectType TIniParser::GetSectionsGroupNum(TSectionCIt section, std::string& globalName,
                                                      std::string& clientCode, std::string& templateName,
                                                      int32_t& number, ESectSubType& subType) const
{
    // The name is read through the iterator, which therefore must not be the end of the
    // dictionary.
    return ClassifySectionName(section->first, globalName, clientCode, templateName, number, subType);
}

void TIniParser::AddSectionIntoSectionsGroup(TSectionIt section)
{
    std::string globalName, clientCode, templateName;
    int32_t number = -1;
    ESectSubType subType = esstNone;
    const ESectType type = GetSectionsGroupNum(section, globalName, clientCode, templateName, number, subType);
    AddSectionIntoSectionsGroup_Body(section, type, subType, globalName, clientCode, templateName, number);
}

void TIniParser::AddSectionIntoSectionsGroup_Body(TSectionIt section, ESectType type, ESectSubType subType,
                                                  const std::string& globalName, const std::string& clientCode,
                                                  const std::string& templateName, int32_t number)
{
    // The groups hold the address of the parameters inside the dictionary's node and own nothing.
    // That is why a section has to leave its groups before it is erased, and why a rename that
    // moves the node keeps them valid.
    TSectionPtr p = section == m_sections.end() ? nullptr : &section->second;
    // For kinds without a limit kind, number is still -1 and this value goes unused. The margin
    // kinds arrive here with 0 or more.
    const auto limitKind = static_cast<uint64_t>(number);
    uint16_t id = DL::UNDEF_TEMPLATE_ID;
    switch (type)
    {
    case estClient:
        // Sections come in dictionary order, so a client mostly goes last.
        m_clients.try_emplace(clientCode, p);
        break;
    case estClientTemplate:
    {
        // The end is only a hint for where to insert: names that arrive in order go in quickly,
        // and others still reach their right place. If the name is taken, the entry already there
        // is returned and keeps its section.
        const TTemplateIt entry = m_clientTemplates.try_emplace(m_clientTemplates.end(), templateName, p);
        if (templateId(p, templateName, id))
        {
            // A second template with the same identifier does not replace the first one in the
            // index. The leverage index below works the same way.
            m_clientTemplatesById.emplace(id, entry);
        }
        for (int32_t leverage : leverages(p))
        {
            m_clientTemplatesByLeverage.emplace(leverage, entry);
        }
        break;
    }
    case estGlobal:
    case estSetOfInstruments:
    {
        // A well-known name held as absent takes the section; any other
        // name keeps the first section filed under it.
        const auto entry = m_global.try_emplace(m_global.end(), globalName, p);
        // Entries without a section come from divideSections, which lists the well-known names,
        // and from removal, which keeps those names.
        if (entry->second == nullptr)
        {
            entry->second = p;
        }
        break;
    }
    case estMargin:
        // General sections are keyed by limit kind alone; prefixes and clients have a map of limit
        // kinds for each code, created at its first section. In all three the first section filed
        // for a kind stays.
        if (subType == esstGeneral)
        {
            m_marginGeneral.emplace(limitKind, p);
        }
        else if (subType == esstPrefix)
        {
            m_marginPrefixes.try_emplace(m_marginPrefixes.end(), clientCode)->second.emplace(limitKind, p);
        }
        else if (subType == esstClient)
        {
            m_marginClients.try_emplace(m_marginClients.end(), clientCode)->second.emplace(limitKind, p);
        }
        break;
    case estMarginTemplate:
    {
        // One template has one entry that gathers its sections by limit kind, so a later section
        // of the same template joins the entry that is already there.
        const TMarginTemplateIt entry =
            m_marginTemplates.try_emplace(m_marginTemplates.end(), templateName, m_emptyLimitKinds);
        entry->second.emplace(limitKind, p);
        // Only the section of limit kind 0 feeds the indexes by identifier, leverage and client.
        // RefileTemplateClients relies on the same rule.
        if (number != 0)
        {
            break;
        }
        if (templateId(p, templateName, id))
        {
            m_marginTemplatesById.emplace(id, entry);
        }
        for (int32_t leverage : leverages(p))
        {
            m_marginTemplatesByLeverage.emplace(leverage, entry);
        }
        for (const std::string& client : listParam(p, ipcClients))
        {
            // A client listed by several margin templates stays with the first one filed.
            m_marginTemplatesByClient.emplace(client, entry);
        }
        break;
    }
    case estRestrictionTemplate:
    {
        const TTemplateIt entry = m_restrictionTemplates.try_emplace(m_restrictionTemplates.end(), templateName, p);
        if (templateId(p, templateName, id))
        {
            m_restrictionTemplatesById.emplace(id, entry);
        }
        break;
    }
    // Sections of these kinds are in no group and are reached through the dictionary by name.
    case estCommissionScaleBoards:
    case estVolumeBasedCommission:
    case estNone:
        break;
    }
}

template <class Index, class It>
void TIniParser::eraseRefsTo(Index& index, It target)
{
    // Goes through the whole index, as a template may stand in it under several keys. The target
    // has to be a live iterator, so callers do this before they erase the template's entry.
    std::erase_if(index, [target](const auto& entry) { return entry.second == target; });
}

// The section has to be in the dictionary still, since its name is sorted again here to find the
// groups it was filed in.
void TIniParser::RemoveSectionFromSectionsGroup(TSectionIt section)
{
    std::string globalName, clientCode, templateName;
    int32_t number = -1;
    ESectSubType subType = esstNone;
    const ESectType type = GetSectionsGroupNum(section, globalName, clientCode, templateName, number, subType);
    RemoveSectionFromSectionsGroup_Body(section, type, subType, globalName, clientCode, templateName, number);
}

void TIniParser::RemoveSectionFromSectionsGroup_Body(TSectionIt section, ESectType type, ESectSubType subType,
                                                     const std::string& globalName, const std::string& clientCode,
                                                     const std::string& templateName, int32_t number)
{
    const TSectionPtr p = section == m_sections.end() ? nullptr : &section->second;
    const auto limitKind = static_cast<uint64_t>(number);
    const auto removeLimitKind = [&](TLimitKindsByName& byCode)
    {
        const auto it = byCode.find(clientCode);
        // The test for an empty map runs only after an erase that succeeded. A code with limit
        // kinds 0 and 2 keeps its entry when kind 0 goes, and loses it when kind 2 goes too.
        if (it != byCode.end() && eraseIfHolds(it->second, limitKind, p) && it->second.empty())
        {
            byCode.erase(it);
        }
    };
    switch (type)
    {
    case estClient:
        eraseIfHolds(m_clients, clientCode, p);
        break;
    case estClientTemplate:
    {
        const TTemplateIt entry = m_clientTemplates.find(templateName);
        // The entry may belong to another section whose name leads to the same template; then it
        // stays, and so do its index entries.
        if (entry != m_clientTemplates.end() && entry->second == p)
        {
            eraseRefsTo(m_clientTemplatesByLeverage, entry);
            eraseRefsTo(m_clientTemplatesById, entry);
            m_clientTemplates.erase(entry);
        }
        break;
    }
    case estGlobal:
    case estSetOfInstruments:
    {
        const auto entry = m_global.find(globalName);
        if (entry == m_global.end() || entry->second != p)
        {
            break;
        }
        // The group always lists the well-known sections; one that leaves
        // the text is held as absent again.
        bool wellKnown = false;
        for (const auto& [upper, written] : GetGlobSectCodes())
        {
            // Plain equality is enough, because the classifier has already replaced a well-known
            // name by its usual spelling.
            wellKnown = wellKnown || written == globalName;
        }
        if (wellKnown)
        {
            entry->second = nullptr;
        }
        else
        {
            m_global.erase(entry);
        }
        break;
    }
    case estMargin:
        if (subType == esstGeneral)
        {
            eraseIfHolds(m_marginGeneral, limitKind, p);
        }
        else if (subType == esstPrefix)
        {
            removeLimitKind(m_marginPrefixes);
        }
        else if (subType == esstClient)
        {
            removeLimitKind(m_marginClients);
        }
        break;
    case estMarginTemplate:
    {
        const TMarginTemplateIt entry = m_marginTemplates.find(templateName);
        if (entry == m_marginTemplates.end())
        {
            break;
        }
        eraseIfHolds(entry->second, limitKind, p);
        // The template leaves the group and its three indexes only with its last limit kind. The
        // indexes are cleared first, while the iterator they are compared with is still valid.
        if (entry->second.empty())
        {
            eraseRefsTo(m_marginTemplatesByLeverage, entry);
            eraseRefsTo(m_marginTemplatesByClient, entry);
            eraseRefsTo(m_marginTemplatesById, entry);
            m_marginTemplates.erase(entry);
        }
        break;
    }
    case estRestrictionTemplate:
    {
        const TTemplateIt entry = m_restrictionTemplates.find(templateName);
        if (entry != m_restrictionTemplates.end() && entry->second == p)
        {
            eraseRefsTo(m_restrictionTemplatesById, entry);
            m_restrictionTemplates.erase(entry);
        }
        break;
    }
    case estCommissionScaleBoards:
    case estVolumeBasedCommission:
    case estNone:
        break;
    }
}

void TIniParser::DivideSectionsIntoGroups()
{
    // Without an order from a read, the sections are taken by walking the dictionary.
    divideSections(nullptr);
}

void TIniParser::divideSections(const DL::TSectionOrder* order)
{
    // Everything is emptied before the filling starts. An entry that already holds a section is
    // not replaced when sections are filed, so one left from an earlier division would keep its
    // old address.
    m_global.clear();
    m_clients.clear();
    m_clientTemplates.clear();
    m_marginGeneral.clear();
    m_marginClients.clear();
    m_marginPrefixes.clear();
    m_marginTemplatesByClient.clear();
    m_marginTemplatesByLeverage.clear();
    m_marginTemplatesById.clear();
    m_marginTemplates.clear();
    m_clientTemplatesByLeverage.clear();
    m_clientTemplatesById.clear();
    m_restrictionTemplatesById.clear();
    m_restrictionTemplates.clear();
    // The sections come in dictionary order, so names mostly reach each
    // group in order too: the groups are filled at their ends, and the parts
    // of each name reuse the same buffers.
    std::string globalName, clientCode, templateName;
    const auto place = [&](TSectionIt it)
    {
        // The classifier sets only what belongs to the kind it finds, so text from the section
        // before has to be cleared out of the shared buffers.
        globalName.clear();
        clientCode.clear();
        templateName.clear();
        int32_t number = -1;
        ESectSubType subType = esstNone;
        const ESectType type = GetSectionsGroupNum(it, globalName, clientCode, templateName, number, subType);
        AddSectionIntoSectionsGroup_Body(it, type, subType, globalName, clientCode, templateName, number);
    };
    // Most sections of a large library are clients'.
    m_clients.StartFill(m_sections.size());
    // The sections of a library just read are no longer in the cache: the
    // ones a few places ahead are asked for while one is sorted. Going from
    // node to node, the next is known only once the one before is loaded;
    // the order the read made of them has them all at hand.
    constexpr size_t ahead = 8;
    const auto prefetch = [](TSectionIt it)
    {
        // Taking the address needs a real section, so callers never pass the end iterator. The
        // second request covers the bytes from 64 on, where a larger entry continues.
        const auto* entry = reinterpret_cast<const char*>(&*it);
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + 64);
    };
    // The order is used only when it has as many sections as the dictionary; otherwise the
    // dictionary itself is walked, so a partial order cannot leave sections out.
    if (order != nullptr && order->size() == m_sections.size())
    {
        for (size_t i = 0; i < order->size(); ++i)
        {
            // With 20 sections, the first pass asks for number 8, and from i = 12 on nothing lies
            // far enough ahead.
            if (i + ahead < order->size())
            {
                prefetch((*order)[i + ahead]);
            }
            place((*order)[i]);
        }
    }
    else
    {
        // This second iterator runs 8 places in front of the one being sorted. In a dictionary of
        // 8 sections or fewer it is at the end from the start, and nothing is asked for early.
        auto next = m_sections.begin();
        for (size_t i = 0; i < ahead && next != m_sections.end(); ++i)
        {
            ++next;
        }
        for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
        {
            if (next != m_sections.end())
            {
                prefetch(next++);
            }
            place(it);
        }
    }
    // Closes the fill started before the loops; both ways of walking the sections place their
    // clients between the two calls.
    m_clients.EndFill();
    for (const auto& [upper, written] : GetGlobSectCodes())
    {
        // Names whose section is present are already in the group and stay as they are. The rest
        // are listed with a null pointer, so users of the group have to expect entries without a
        // section.
        m_global.emplace(written, nullptr);
    }
}

// Only the global group can be had this way; for another type out is set to null and the result is
// false. The dictionary stays the parser's own, and its values may be null for well-known sections
// absent from the text.
bool TIniParser::GetSectionDictionary(ESectType type, const TSectionByName** out) const
{
    if (out == nullptr)
    {
        return false;
    }
    *out = type == estGlobal ? &m_global : nullptr;
    return type == estGlobal;
}

const DL::TSettingsSection* TIniParser::FindIniSection(DL::EIniSectCodeNum code, ESectType type) const
{
    if (type == estGlobal)
    {
        // A well-known section held as absent and a name not in the group both come back as null.
        // For other types the dictionary is asked directly.
        const auto it = m_global.find(GetIniSectCode(code));
        return it == m_global.end() ? nullptr : it->second;
    }
    return SectionOf(GetIniSectCode(code));
}

// The client list of a section is read and sorted on the first question and answered from the
// cache afterwards. A missing section or parameter is cached as an empty list, so it too has to be
// forgotten before a later change is seen. Codes are compared exactly, letter case included.
bool TIniParser::FindTemplateString(const std::string& sectionName, const std::string& clientCode)
{
    auto cached = m_templateClientLists.find(sectionName);
    if (cached == m_templateClientLists.end())
    {
        const DL::TIniFound clients = FindParam(SectionOf(sectionName), DL::StrUpper(GetIniParamCode(ipcClients)));
        std::vector<std::string> items = DL::BoardListToVector(clients == nullptr ? "" : clients->c_str(), ',', false);
        // The binary search below needs the list in this order.
        std::sort(items.begin(), items.end());
        cached = m_templateClientLists.emplace(sectionName, std::move(items)).first;
    }
    return std::binary_search(cached->second.begin(), cached->second.end(), clientCode);
}

void TIniParser::ForgetTemplateClientList(const std::string& sectionName)
{
    // The next FindTemplateString for this name reads the section again. Forgetting a name that
    // was never cached does nothing.
    m_templateClientLists.erase(sectionName);
}

// Brings the client index up to date after a change of clients without filing the whole section
// again. The main section must already hold the new list, while oldClients holds the previous one
// or is null if there was none. False means the index could not be updated this way, and nothing
// has been changed then.
bool TIniParser::RefileTemplateClients(TSectionIt main, const std::vector<TSectionIt>& sections,
                                       const std::string* oldClients)
{
    if (main == m_sections.end())
    {
        return false;
    }
    std::string globalName, clientCode, templateName;
    int32_t number = -1;
    ESectSubType subType = esstNone;
    // Another section read as limit kind 0 would lend its clients to the
    // index as it is filed again.
    for (const TSectionIt it : sections)
    {
        std::string otherTemplate;
        int32_t otherNumber = -1;
        // Such a section has a limit kind written out that reads as 0, next to the main section
        // without one.
        if (it != main &&
            GetSectionsGroupNum(it, globalName, clientCode, otherTemplate, otherNumber, subType) == estMarginTemplate &&
            otherNumber == 0)
        {
            return false;
        }
    }
    if (GetSectionsGroupNum(main, globalName, clientCode, templateName, number, subType) != estMarginTemplate ||
        number != 0)
    {
        // Only a margin template's limit-kind-0 section feeds the client
        // index; the other groups file a section by its name and keys
        // other than "CLIENTS".
        return true;
    }
    const TMarginTemplateIt entry = m_marginTemplates.find(templateName);
    if (entry == m_marginTemplates.end())
    {
        return false;
    }
    // The template's kind 0 has to be held by this very section. If another section took that
    // place first, the index was not built from this one alone.
    const auto base = entry->second.find(0);
    if (base == entry->second.end() || base->second != &main->second)
    {
        return false;
    }
    std::set<std::string> before;
    if (oldClients != nullptr)
    {
        DL::ParseRowWithDelimsToListRows(&before, *oldClients, ",");
    }
    for (const std::string& client : before)
    {
        const auto held = m_marginTemplatesByClient.find(client);
        // A client may have been indexed for another template that listed it first; that entry is
        // left alone.
        if (held != m_marginTemplatesByClient.end() && held->second == entry)
        {
            m_marginTemplatesByClient.erase(held);
        }
    }
    // With "A,B" before and "B,C" now, A and B are taken out and then B and C put in, so only A is
    // gone. A client that another template still holds stays with that template.
    for (const std::string& client : listParam(&main->second, ipcClients))
    {
        m_marginTemplatesByClient.emplace(client, entry);
    }
    return true;
}
