// Section names built by rule, the existence scans over the name lists,
// and the edits the storage hub makes to the reader's sections.
#include <algorithm>
#include <set>
#include <tuple>

#include "CodeLists.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "Tolerance.h"

namespace
{
const std::string& part(TIniParser::EPartIniSectCodeNum code)
{
    return TIniParser::GetPartIniSectCode(code);
}

// Limit kind 0 adds nothing to a name, so the plain section stands for kind 0, while kind 2 adds
// the limit-kind part followed by "2". ClassifySectionName reads names by the same rule, so the
// two have to change together.
std::string limitKindPart(unsigned long limitKind)
{
    return limitKind == 0 ? std::string() : part(TIniParser::pisc_LimitKind_) + std::to_string(limitKind);
}

// Gives a group entry a new key and points the index entries that referred
// to it at the moved entry.
template <class Map, class... Indexes>
void rekey(Map& map, typename Map::iterator entry, const std::string& newKey, Indexes&... indexes)
{
    // The index entries are compared with the entry before it is extracted, because extracting a
    // node from a map invalidates the iterators to it. When no indexes are passed, as for
    // m_global, the lambda goes unused.
    [[maybe_unused]] const auto referring = [entry](const auto& index)
    {
        std::vector<typename std::decay_t<decltype(index)>::key_type> keys;
        for (const auto& [key, target] : index)
        {
            if (target == entry)
            {
                keys.push_back(key);
            }
        }
        return keys;
    };
    auto keysPerIndex = std::make_tuple(referring(indexes)...);
    // The node moves with its value, so nothing is copied. The new key has to be free: if it were
    // taken, insert would return the entry already there and the indexes would be pointed at that
    // one. The callers check this first.
    auto node = map.extract(entry);
    node.key() = newKey;
    const auto moved = map.insert(std::move(node)).position;
    std::apply(
        [&](const auto&... keys)
        {
            [[maybe_unused]] const auto repoint = [moved](auto& index, const auto& indexKeys)
            {
                for (const auto& key : indexKeys)
                {
                    index[key] = moved;
                }
            };
            (repoint(indexes, keys), ...);
        },
        keysPerIndex);
}
} // namespace

void TIniParser::GetClientSettingsSectionCode(std::string* out, const std::string& client)
{
    *out = part(pisccl) + client;
}

void TIniParser::GetClientTemplateSectionCode(std::string* out, const std::string& name)
{
    *out = part(pisccl) + name + part(pisc_Client_Template);
}

void TIniParser::GetRestrictionTemplateSectionCode(std::string* out, const std::string& name)
{
    *out = part(pisccl) + name + part(pisc_Restriction_Template);
}

void TIniParser::GetMarginClientSettingsSectionCode(std::string* out, const std::string& client,
                                                    unsigned long limitKind)
{
    *out = part(pisccl) + client + part(pisc_Margin) + limitKindPart(limitKind);
}

void TIniParser::GetMarginTemplateSectionCode(std::string* out, const std::string& name, unsigned long limitKind)
{
    *out = part(pisccl) + name + part(pisc_Margin_Template) + limitKindPart(limitKind);
}

// Without a plan the name starts at the board part. Plan "P" with board "B" gives the plan part,
// "P_", the board part, "B" and the commission scale ending. ClassifySectionName recognises the
// result by that ending together with the board part.
std::string TIniParser::GetTPScaleSectionName(const std::string& plan, const std::string& board)
{
    std::string name;
    if (!plan.empty())
    {
        name = GetPartIniSectCodeUp(pisctp) + plan + "_";
    }
    return name + GetPartIniSectCodeUp(piscbd) + board + GetPartIniSectCodeUp(pisc_CommissionScale);
}

void TIniParser::GetSectionHeader(std::string* out, DL::EIniSectCodeNum code)
{
    *out = "[" + GetIniSectCode(code) + "]";
}

// Gives the template's name as the group holds it, without the parts around it that make a section
// name. On a null out, a leverage below zero or no match it returns false and leaves out as it
// was.
bool TIniParser::GetTemplateClientSectionByLeverage(double leverage, std::string* out) const
{
    if (out == nullptr || DL::MIsLTZero(leverage))
    {
        return false;
    }
    // The index is keyed by whole numbers, so the leverage is scaled to one before the lookup.
    const auto it = m_clientTemplatesByLeverage.find(DL::GetScaledLeverage(leverage));
    if (it == m_clientTemplatesByLeverage.end())
    {
        return false;
    }
    *out = it->second->first;
    return true;
}

// The name found is returned in upper case, whatever its spelling in the dictionary; an empty
// string means no section matched. With an empty suffix the prefix has to be the whole name.
std::string TIniParser::DoesSectionExist(std::string prefix, std::string suffix) const
{
    DL::RealStrToUpper(prefix);
    DL::RealStrToUpper(suffix);
    // The sections themselves, not the name lists: those keep the names of
    // their last rebuild, and an edit may have added or dropped a section
    // since. The dictionary orders names by their upper cases, so the names
    // that begin with the prefix follow one another from its place on.
    if (suffix.empty())
    {
        return m_sections.find(prefix) != m_sections.end() ? prefix : std::string();
    }
    for (auto it = m_sections.lower_bound(prefix); it != m_sections.end(); ++it)
    {
        std::string name = DL::StrUpper(it->first);
        if (!DL::StringStartsCaseSens(name, prefix))
        {
            break;
        }
        // The length test keeps the prefix and the suffix from sharing characters. With prefix
        // "AB_" and suffix "_C" the name "AB_C" has 4 characters where 5 are needed, so it is
        // passed over.
        if (name.size() >= prefix.size() + suffix.size() && DL::StringFinishesCaseSens(name, suffix))
        {
            return name;
        }
    }
    return std::string();
}

// Matches are appended and what out already holds is kept, so success is judged by whether it
// grew. The pointers lead to the parser's own sections and last only as long as those stay in the
// dictionary.
int32_t TIniParser::GetSectionFromParser(std::vector<const DL::TSettingsSection*>* out, std::string name,
                                         bool byPart) const
{
    if (out == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    const size_t before = out->size();
    if (byPart)
    {
        DL::RealStrToUpper(name);
        for (const auto& [sectionName, parameters] : m_sections)
        {
            // An empty name is found in every section name, so a search by part with one returns
            // the whole dictionary.
            if (DL::StrUpper(sectionName).find(name) != std::string::npos)
            {
                out->push_back(&parameters);
            }
        }
    }
    else if (const DL::TSettingsSection* section = SectionOf(name))
    {
        out->push_back(section);
    }
    return out->size() > before ? MDL_OK : MDL_NOT_FOUND;
}

// Only the dictionary key changes here. Removal later looks for the group entry by the section's
// current name, so a template's group key has to follow through RenameClientTemplate or
// RenameMarginTemplate.
int32_t TIniParser::RenameIniSection(const std::string& oldName, const std::string& newName)
{
    const auto it = m_sections.find(oldName);
    if (it == m_sections.end())
    {
        return MDL_TEMPLATE_MISSING;
    }
    const auto taken = m_sections.find(newName);
    // The new name may lead back to the same section, as when only the case of its letters
    // changes; that is not a clash.
    if (taken != m_sections.end() && taken != it)
    {
        return MDL_ALREADY_EXISTS;
    }
    keepSectionNames();
    // The parameters stay in their node, so group entries keep pointing
    // at them.
    auto node = m_sections.extract(it);
    node.key() = newName;
    m_sections.insert(std::move(node));
    return MDL_OK;
}

// Changes the group key and the two indexes, not the section's name in the dictionary. Renaming an
// existing template to its own name reports MDL_ALREADY_EXISTS, because the new name is looked for
// first.
int32_t TIniParser::RenameClientTemplate(const std::string& oldName, const std::string& newName)
{
    if (m_clientTemplates.count(newName) != 0)
    {
        return MDL_ALREADY_EXISTS;
    }
    const auto entry = m_clientTemplates.find(oldName);
    if (entry == m_clientTemplates.end())
    {
        return MDL_TEMPLATE_MISSING;
    }
    rekey(m_clientTemplates, entry, newName, m_clientTemplatesByLeverage, m_clientTemplatesById);
    return MDL_OK;
}

int32_t TIniParser::RenameMarginTemplate(const std::string& oldName, const std::string& newName)
{
    if (m_marginTemplates.count(newName) != 0)
    {
        return MDL_ALREADY_EXISTS;
    }
    const auto entry = m_marginTemplates.find(oldName);
    if (entry == m_marginTemplates.end())
    {
        return MDL_TEMPLATE_MISSING;
    }
    rekey(m_marginTemplates, entry, newName, m_marginTemplatesByLeverage, m_marginTemplatesByClient,
          m_marginTemplatesById);
    return MDL_OK;
}

bool TIniParser::RenameGlobalSection(const std::string& oldKey, const std::string& newKey)
{
    const auto entry = m_global.find(oldKey);
    if (entry == m_global.end())
    {
        return false;
    }
    // This test has to come before the one for a taken key, or an entry renamed to its own key
    // would count as a clash.
    if (oldKey == newKey)
    {
        return true;
    }
    if (m_global.count(newKey) != 0)
    {
        return false;
    }
    rekey(m_global, entry, newKey);
    return true;
}

void TIniParser::RemoveIniSection(TSectionIt section)
{
    if (section == m_sections.end())
    {
        return;
    }
    // The groups are cleared first, because that step reads the section's name and compares the
    // address of its parameters. Erasing first would leave the groups pointing at freed memory.
    RemoveSectionFromSectionsGroup(section);
    keepSectionNames();
    m_sections.erase(section);
}

void TIniParser::RemoveIniSection(const std::string& name)
{
    // An unknown name gives the end iterator, which the other overload ignores.
    RemoveIniSection(m_sections.find(name));
}

// A section that already exists keeps its own parameters and the ones passed in are ignored. It is
// still filed into the groups again, which picks up index keys its parameters have gained since.
TIniParser::TSectionIt TIniParser::AddIniSection(const std::string& name, const DL::TSettingsSection& parameters)
{
    auto it = m_sections.find(name);
    if (it == m_sections.end())
    {
        keepSectionNames();
        it = m_sections.emplace(name, parameters).first;
    }
    AddSectionIntoSectionsGroup(it);
    return it;
}

TIniParser::TSectionIt TIniParser::FindOrCreateIniSection(const std::string& name)
{
    const auto it = m_sections.find(name);
    return it != m_sections.end() ? it : AddIniSection(name, m_emptySection);
}

void TIniParser::ChangeIniParamValueListByKey(DL::TSettingsSection* section, const std::string& key,
                                              const std::string& values, bool replace, bool keepOrder)
{
    if (section == nullptr)
    {
        return;
    }
    auto entry = (*section)[key];
    std::vector<std::string> items;
    if (!replace)
    {
        items = DL::BoardListToVector(entry.c_str(), ',', false);
    }
    const std::vector<std::string> added = DL::BoardListToVector(values.c_str(), ',', false);
    items.insert(items.end(), added.begin(), added.end());
    // The sort comes first because unique drops only neighbouring repeats: "B,A" joined with "A,C"
    // becomes "A,B,C". With keepOrder an item found in both lists stays twice.
    if (!keepOrder)
    {
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
    }
    std::string current;
    DL::GetRowWithDelimsFromListRows(current, items.begin(), items.end(), ",");
    entry = current;
}

// The section of limit kind 0 comes first when there is one, then the others in byte order of
// their names, so kind 10 comes before kind 2. An empty template name or a type with no ending
// gives an empty list.
std::vector<TIniParser::TSectionIt> TIniParser::TemplateSectionsOfAllLimitKinds(DL::ETemplateType type,
                                                                                const std::string& templateName)
{
    std::vector<TSectionIt> sections;
    EPartIniSectCodeNum suffix = pisc_Template;
    if (templateName.empty() || GetPartIniSectCodeNum__XXX_Template(&suffix, type) != MDL_OK)
    {
        return sections;
    }
    const std::string base = part(pisccl) + templateName + part(suffix);
    if (const auto main = m_sections.find(base); main != m_sections.end())
    {
        sections.push_back(main);
    }
    // The dictionary orders names by their upper-case bytes, so the names
    // that start with one upper-case text are those from its lower bound on
    // for as long as they start with it.
    const std::string limitKinds = DL::StrUpper(base) + GetPartIniSectCodeUp(pisc_LimitKind_);
    for (auto it = m_sections.lower_bound(limitKinds);
         it != m_sections.end() && DL::StringStartsCaseSens(DL::StrUpper(it->first), limitKinds); ++it)
    {
        sections.push_back(it);
    }
    return sections;
}

int32_t TIniParser::SetTemplateParamToAllLimitKinds(DL::ETemplateType type, const std::string& templateName,
                                                    EIniParamCodeNum parameter, const std::string& value)
{
    if (templateName.empty())
    {
        return MDL_INVALID_ARGUMENT;
    }
    // The ending is looked up here only to report an unknown type. A known type whose template has
    // no sections still returns MDL_OK, with nothing set.
    EPartIniSectCodeNum suffix = pisc_Template;
    if (GetPartIniSectCodeNum__XXX_Template(&suffix, type) != MDL_OK)
    {
        return MDL_TEMPLATE_MISSING;
    }
    const std::string& keyword = GetIniParamCode(parameter);
    for (const TSectionIt it : TemplateSectionsOfAllLimitKinds(type, templateName))
    {
        SetIniParam(it, keyword, value);
    }
    return MDL_OK;
}

void TIniParser::GetRowFromSection(std::string* out, const std::string& name, const DL::TSettingsSection& parameters)
{
    out->clear();
    if (parameters.empty())
    {
        return;
    }
    *out = "[" + name + "]\n";
    for (const auto& [key, value] : parameters)
    {
        *out += key;
        *out += '=';
        *out += value;
        *out += '\n';
    }
}

// The clients line comes first and is written even when the section has no such parameter, then
// with nothing after the equals sign. A section with no parameters at all gives an empty row.
void TIniParser::GetRowFromTemplateSection(std::string* out, const std::string& name,
                                           const DL::TSettingsSection& parameters)
{
    out->clear();
    if (parameters.empty())
    {
        return;
    }
    const std::string& clientsKey = GetIniParamCode(ipcClients);
    const DL::TIniFound clients = FindParam(&parameters, clientsKey);
    *out = "[" + name + "]\n" + clientsKey + "=" + (clients == nullptr ? std::string() : *clients) + "\n";
    for (const auto& [key, value] : parameters)
    {
        // The clients parameter is already written, so it is skipped here under any letter case.
        if (DL::StrUpper(key) != DL::StrUpper(clientsKey))
        {
            *out += key + "=" + value + "\n";
        }
    }
}

void TIniParser::SettingIntValueToStr(std::string* out, EIniParamCodeNum parameter, int32_t value)
{
    *out = GetIniParamCode(parameter) + "=" + DL::IntToString(value);
}

void TIniParser::ReloadRestrictionsTemplates(const TIniParser* source)
{
    m_templateClientLists.clear();
    // The lists are rebuilt once the templates are in: the edits on the
    // way need not keep the old ones.
    m_names = SectionNames();
    m_names.ready = true;
    for (auto it = m_sections.begin(); it != m_sections.end();)
    {
        std::string globalName, clientCode, templateName;
        int32_t number = -1;
        ESectSubType subType = esstNone;
        // The next position is taken before the removal, which invalidates the iterator to the
        // erased section.
        const auto next = std::next(it);
        if (GetSectionsGroupNum(it, globalName, clientCode, templateName, number, subType) == estRestrictionTemplate)
        {
            RemoveIniSection(it);
        }
        it = next;
    }
    // A null source leaves the parser with no restriction templates. A template held without
    // parameters is added as an empty section, so its name is not lost.
    if (source != nullptr)
    {
        std::string name;
        for (const auto& [templateName, parameters] : source->m_restrictionTemplates)
        {
            GetRestrictionTemplateSectionCode(&name, templateName);
            AddIniSection(name, parameters == nullptr ? m_emptySection : *parameters);
        }
    }
    InitSectionNames();
}
