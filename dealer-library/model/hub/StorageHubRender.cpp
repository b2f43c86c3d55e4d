// The sections of clients, client templates, margin sections and
// restriction templates written back from the records the settings caches
// parsed, so that the settings the hub models reach the saved text in their
// canonical form while every other key goes out as it was read.
#include "StorageHub.h"

#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <algorithm>

namespace DL
{
namespace
{
using TEntry = TIniParser::TSupParamAndSectCodes;

// The renderers that write a setting from its record. A placeholder of a
// family that has not landed would write nothing for keys it matches, so its
// keys stay out of these maps and go out as read.
struct TRenderMaps
{
    std::map<unsigned long, TStorageHub::TClientTemplateRenderer> clientTemplate;
    std::map<unsigned long, TStorageHub::TMarginTemplateRenderer> marginTemplate;
    std::map<unsigned long, TStorageHub::TRestrictionTemplateRenderer> restrictionTemplate;
};

// The keys whose renderer has landed.
struct TLandedKeys
{
    std::set<unsigned long> clientTemplate, marginTemplate, restrictionTemplate;
};

const TRenderMaps& RenderMaps()
{
    static const TRenderMaps maps = []
    {
        TLandedKeys landed;
#define HUB_RENDERS_Landed(set, key) landed.set.insert(key);
#define HUB_RENDERS_Pending(set, key)
#define HUB_RENDERS_Empty(set, key)
#define HUB_CLIENT_TEMPLATE_RENDER(key, member, state) HUB_RENDERS_##state(clientTemplate, key)
#define HUB_MARGIN_TEMPLATE_RENDER(key, member, state) HUB_RENDERS_##state(marginTemplate, key)
#define HUB_MARGIN_TEMPLATE_RENDER_AGAIN(key, member)
#define HUB_RESTRICTION_TEMPLATE_RENDER(key, member, state) HUB_RENDERS_##state(restrictionTemplate, key)
#include "HubDispatch.def"
#undef HUB_RESTRICTION_TEMPLATE_RENDER
#undef HUB_MARGIN_TEMPLATE_RENDER_AGAIN
#undef HUB_MARGIN_TEMPLATE_RENDER
#undef HUB_CLIENT_TEMPLATE_RENDER
#undef HUB_RENDERS_Empty
#undef HUB_RENDERS_Pending
#undef HUB_RENDERS_Landed
        const TStorageHub::TDispatchTables tables = TStorageHub::BuildDispatchTables();
        const auto keep = [](const auto& from, const std::set<unsigned long>& keys, auto& to)
        {
            for (const auto& [key, member] : from)
            {
                if (keys.count(key) != 0)
                    to.emplace(key, member);
            }
        };
        TRenderMaps built;
        keep(tables.clientTemplate, landed.clientTemplate, built.clientTemplate);
        keep(tables.marginTemplate, landed.marginTemplate, built.marginTemplate);
        keep(tables.restrictionTemplate, landed.restrictionTemplate, built.restrictionTemplate);
        return built;
    }();
    return maps;
}

unsigned long RendererKey(const TEntry& entry)
{
    return entry.sectCode == iscNone ? kHubParamKey + static_cast<unsigned long>(entry.paramCode)
                                     : static_cast<unsigned long>(entry.sectCode);
}

bool Matches(const TEntry& entry, const std::string& name, const std::string& upperKey)
{
    switch (entry.matchKind)
    {
    case TIniParser::gpmExact:
        return upperKey == name;
    case TIniParser::gpmPrefix:
        return upperKey.compare(0, name.size(), name) == 0;
    case TIniParser::gpmSuffix:
        return upperKey.size() > name.size() && upperKey.compare(upperKey.size() - name.size(), name.size(), name) == 0;
    default:
        return false;
    }
}

// Upper-case names of the table kind's entries; a later entry of a name
// replaces the earlier one. Settings whose sections are copied row by row
// keep their keys as read.
const std::map<std::string, const TEntry*>& NameMap(TIniParser::ESectType tableKind)
{
    static const std::vector<std::map<std::string, const TEntry*>> maps = []
    {
        static const std::set<int32_t> rowCopied = {
            TIniParser::ipcMaxOrderQuantity_,           TIniParser::ipcMaxPositionLimit_,
            TIniParser::ipcMinOrderQuantity_,           TIniParser::ipcPriceLimitByTime_,
            TIniParser::ipcRestOrdVolumeByAvgTurnover_, TIniParser::ipcSoft_RestOrdVolumeByAvgTurnover_};
        const auto& supported = TIniParser::GetSupParamAndSectCodes();
        std::vector<std::map<std::string, const TEntry*>> built(supported.size());
        for (size_t kind = 0; kind < supported.size(); ++kind)
        {
            for (const TEntry& entry : supported[kind])
            {
                if (entry.paramCode == TIniParser::ipcNone || rowCopied.count(entry.paramCode) != 0)
                    continue;
                built[kind][TIniParser::GetIniParamCodeUp(static_cast<TIniParser::EIniParamCodeNum>(entry.paramCode))] =
                    &entry;
            }
        }
        return built;
    }();
    static const std::map<std::string, const TEntry*> none;
    const auto kind = static_cast<size_t>(tableKind);
    return kind < maps.size() ? maps[kind] : none;
}

// The upper-case keys of the "key=value" lines of a text.
void CollectKeys(const std::string& text, std::set<std::string>& keys)
{
    std::size_t from = 0;
    while (from < text.size())
    {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t equals = text.find('=', from);
        if (equals != std::string::npos && equals < end)
            keys.insert(StrUpper(text.substr(from, equals - from)));
        from = end + 1;
    }
}

} // namespace

template <class Record, class Renderer>
void TStorageHub::GetRowFromSettings(std::string* out, TIniParser::ESectType callKind, TIniParser::ESectType tableKind,
                                     TIniParser::ESectType renderedKind, const std::string& name, const Record* base,
                                     const TSection* rows, const Record* record,
                                     const std::map<unsigned long, Renderer>& renderers, bool flag) const
{
    if (out == nullptr)
        return;
    if (record == nullptr)
    {
        out->clear();
        if (rows == nullptr)
            return;
        if (renderedKind == tableKind && !IsMarginTemplateWithoutClientList(renderedKind, flag, rows))
            TIniParser::GetRowFromTemplateSection(out, name, *rows);
        else
            TIniParser::GetRowFromSection(out, name, *rows);
        return;
    }
    const std::map<std::string, const TEntry*>& names = NameMap(tableKind);
    const std::string& clientsKey = TIniParser::GetIniParamCode(TIniParser::ipcClients);
    const std::string clientsUp = StrUpper(clientsKey);
    const bool isTemplate = renderedKind == tableKind;

    std::map<std::string, std::string> result;
    std::set<unsigned long> rendered;
    std::set<std::string> writtenKeys;
    // Keys a renderer took: kept as read when no renderer wrote them again,
    // so a line the record does not hold is never lost.
    std::vector<std::pair<std::string, TSection::value_type>> taken;
    const auto render = [&](const std::string& entryName, unsigned long key, Renderer member)
    {
        std::string text;
        (this->*member)(&text, renderedKind, base, record, flag);
        CollectKeys(text, writtenKeys);
        result[entryName] += text;
        rendered.insert(key);
    };

    if (rows != nullptr)
    {
        for (const auto& row : *rows)
        {
            const std::string upper = StrUpper(row.first);
            if (isTemplate && upper == clientsUp)
                continue;
            bool done = false;
            for (const auto& [entryName, entry] : names)
            {
                if (!Matches(*entry, entryName, upper))
                    continue;
                const unsigned long key = RendererKey(*entry);
                if (rendered.count(key) != 0)
                {
                    done = true;
                    break;
                }
                const auto member = renderers.find(key);
                if (member == renderers.end())
                    continue;
                render(entryName, key, member->second);
                done = true;
                break;
            }
            if (done)
                taken.emplace_back(upper, row);
            else
                result[upper] += row.first + "=" + row.second + "\n";
        }
    }
    for (const auto& [entryName, entry] : names)
    {
        const unsigned long key = RendererKey(*entry);
        if (rendered.count(key) != 0)
            continue;
        const auto member = renderers.find(key);
        if (member != renderers.end())
            render(entryName, key, member->second);
    }
    for (const auto& [upper, row] : taken)
    {
        if (writtenKeys.count(upper) == 0)
            result[upper] += row.first + "=" + row.second + "\n";
    }

    std::string joined;
    for (const auto& [key, text] : result)
        joined += text;

    if (callKind == renderedKind)
    {
        *out = joined.empty() ? std::string() : "[" + name + "]\n" + joined;
    }
    else if (isTemplate)
    {
        // The client list keeps the spelling of its key as read.
        const auto clients = rows == nullptr ? TSection::const_iterator() : rows->find(clientsKey);
        const bool listed = rows != nullptr && clients != rows->end();
        const std::string list = listed ? clients->first + "=" + clients->second + "\n"
                                 : IsMarginTemplateWithoutClientList(renderedKind, flag, rows) ? std::string()
                                                                                               : clientsKey + "=\n";
        *out = "[" + name + "]\n" + list + joined;
    }
}

void TStorageHub::GetRowFromAllLkSettings(std::string* out, TIniParser::ESectType clientKind,
                                          TIniParser::ESectType templateKind, TSectionNameBuilder clientBuilder,
                                          TSectionNameBuilder templateBuilder, TIniParser::ESectType renderedKind,
                                          const std::string& name, const TIniParser::TLimitKindMap* rows,
                                          const TClientMarginRestrictions* records,
                                          const std::map<unsigned long, TMarginTemplateRenderer>& renderers,
                                          const TRenderContext* context) const
{
    if (out == nullptr)
        return;
    TSectionNameBuilder builder = nullptr;
    if (renderedKind == clientKind)
        builder = clientBuilder;
    else if (renderedKind == templateKind)
        builder = templateBuilder;
    if (builder == nullptr)
    {
        out->clear();
        return;
    }
    // A section keeps its name as written; a limit kind without one gets the
    // built name.
    const auto sectionName = [&](unsigned long kind, const TSection* section)
    {
        if (context != nullptr && section != nullptr)
        {
            if (const std::string* written = context->NameOf(section))
                return *written;
        }
        std::string built;
        builder(&built, name, kind);
        return built;
    };
    const auto rowsOf = [&](unsigned long kind) -> const TSection*
    {
        if (rows == nullptr)
            return nullptr;
        const auto found = rows->find(kind);
        return found == rows->end() ? nullptr : found->second;
    };

    std::map<unsigned long, const TClientMarginRestrictionsBody*> bodies;
    if (records != nullptr)
    {
        for (auto it = records->begin(); it != records->end(); ++it)
        {
            if (it->first >= 0)
                bodies.emplace(static_cast<unsigned long>(it->first), &it->second);
        }
    }
    const auto baseBody = bodies.find(0);
    if (baseBody == bodies.end())
    {
        // Nothing parsed: every limit kind's rows as read.
        out->clear();
        if (rows == nullptr)
            return;
        std::vector<std::string> blocks;
        for (const auto& [kind, section] : *rows)
        {
            if (section == nullptr)
                continue;
            std::string block;
            if (renderedKind == templateKind && !IsMarginTemplateWithoutClientList(renderedKind, kind == 0, section))
                TIniParser::GetRowFromTemplateSection(&block, sectionName(kind, section), *section);
            else
                TIniParser::GetRowFromSection(&block, sectionName(kind, section), *section);
            if (!block.empty())
                blocks.push_back(std::move(block));
        }
        for (size_t i = 0; i < blocks.size(); ++i)
            *out += blocks[i] + (i + 1 < blocks.size() ? "\n" : "");
        return;
    }
    // Every limit kind the record or the rows hold, ascending.
    std::set<unsigned long> kinds;
    for (const auto& [kind, body] : bodies)
        kinds.insert(kind);
    if (rows != nullptr)
    {
        for (const auto& [kind, section] : *rows)
        {
            if (section != nullptr)
                kinds.insert(kind);
        }
    }
    std::vector<std::string> blocks;
    for (unsigned long kind : kinds)
    {
        const TSection* section = rowsOf(kind);
        const auto body = bodies.find(kind);
        const TClientMarginRestrictionsBody* record = body == bodies.end() ? nullptr : body->second;
        const std::string sectName = sectionName(kind, section);
        std::string block;
        if (section == nullptr)
        {
            // A limit kind the file had no section for is written only when
            // its record holds a setting.
            GetRowFromSettings(&block, renderedKind, templateKind, renderedKind, sectName, baseBody->second, section,
                               record, renderers, kind == 0);
            if (block.empty())
                continue;
        }
        GetRowFromSettings(&block, clientKind, templateKind, renderedKind, sectName, baseBody->second, section, record,
                           renderers, kind == 0);
        if (!block.empty())
            blocks.push_back(std::move(block));
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        *out += blocks[i] + (i + 1 < blocks.size() ? "\n" : "");
}

bool TStorageHub::IsMarginTemplateWithoutClientList(TIniParser::ESectType kind, bool baseLimitKind,
                                                    const TSection* rows)
{
    // A margin template read without a client list is written without
    // one: given an empty list it would be one the typed model registers,
    // with its sets of instruments. The other templates, and the other
    // limit kinds of one, take their list line as ever.
    return kind == TIniParser::estMarginTemplate && baseLimitKind && rows != nullptr &&
           rows->find(TIniParser::GetIniParamCode(TIniParser::ipcClients)) == rows->end();
}

void TStorageHub::PrepareRendering(TRenderContext& context) const
{
    context.names.reserve(m_parser->GetSections().size());
    for (const auto& [name, section] : m_parser->GetSections())
        context.names.emplace_back(&section, &name);
    std::sort(context.names.begin(), context.names.end(),
              [](const auto& a, const auto& b) { return std::less<const TSection*>()(a.first, b.first); });
}

bool TStorageHub::RenderOwnedSection(const std::string& name, const TSection& section, TRenderContext& context,
                                     std::string& out) const
{
    std::string globalName, clientCode, templateName;
    int32_t number = 0;
    TIniParser::ESectSubType subType = TIniParser::esstNone;
    const TIniParser::ESectType type =
        TIniParser::ClassifySectionName(name, globalName, clientCode, templateName, number, subType);
    const TRenderMaps& maps = RenderMaps();
    out.clear();
    switch (type)
    {
    case TIniParser::estClient:
    {
        const auto held = m_securityRestrictionsCache->SettingsOfSection(name);
        const TClientSecurityRestrictions* record = held.get();
        GetRowFromSettings(&out, TIniParser::estClient, TIniParser::estClientTemplate, TIniParser::estClient, name,
                           record, &section, record, maps.clientTemplate, false);
        return true;
    }
    case TIniParser::estClientTemplate:
    {
        const auto held = m_securityRestrictionsCache->SettingsOfSection(name);
        const TClientSecurityRestrictions* record = held.get();
        GetRowFromSettings(&out, TIniParser::estClient, TIniParser::estClientTemplate, TIniParser::estClientTemplate,
                           name, record, &section, record, maps.clientTemplate, false);
        return true;
    }
    case TIniParser::estRestrictionTemplate:
    {
        // An empty template is left out, as when it is copied.
        if (section.empty())
            return true;
        // The cache keys a template by its name as the reader's group does.
        const auto found = m_restrictionsCache->GetTemplateIterator(templateName);
        const TRestrictions* record =
            m_restrictionsCache->IsTemplateExist(found) ? m_restrictionsCache->GetTemplateSettings(found) : nullptr;
        GetRowFromSettings(&out, TIniParser::estNone, TIniParser::estRestrictionTemplate,
                           TIniParser::estRestrictionTemplate, name, record, &section, record, maps.restrictionTemplate,
                           false);
        return true;
    }
    case TIniParser::estMargin:
    case TIniParser::estMarginTemplate:
    {
        // All limit kinds of an owner are written at its first section.
        const bool isTemplate = type == TIniParser::estMarginTemplate;
        const std::string code = isTemplate ? templateName : clientCode;
        const std::string owner = std::to_string(type) + ":" + std::to_string(subType) + ":" + code;
        if (!context.marginOwners.insert(owner).second)
            return true;
        const TIniParser::TLimitKindMap* rows = nullptr;
        const TClientMarginRestrictions* record = nullptr;
        std::string key = code;
        if (isTemplate)
        {
            const auto found = m_parser->GetMarginTemplateSettings().find(code);
            rows = found == m_parser->GetMarginTemplateSettings().end() ? nullptr : &found->second;
            record = m_clientMarginCache->GetTemplateSettings(code);
        }
        else if (subType == TIniParser::esstGeneral)
        {
            rows = &m_parser->GetMarginGlobalSettings();
            record = m_clientMarginCache->GetGlobal_General_Settings();
            key = clientCode;
        }
        else if (subType == TIniParser::esstPrefix)
        {
            const auto found = m_parser->GetMarginPrefixClientSettings().find(code);
            rows = found == m_parser->GetMarginPrefixClientSettings().end() ? nullptr : &found->second;
            record = m_clientMarginCache->GetPrefixClientSettings(code);
            key = code + "*";
        }
        else if (subType == TIniParser::esstClient)
        {
            const auto found = m_parser->GetMarginClientSettings().find(code);
            rows = found == m_parser->GetMarginClientSettings().end() ? nullptr : &found->second;
            record = m_clientMarginCache->GetClientSettings(code);
        }
        else
        {
            return false;
        }
        const bool grouped =
            rows != nullptr &&
            std::any_of(rows->begin(), rows->end(), [&section](const auto& entry) { return entry.second == &section; });
        if (!grouped)
        {
            // The groups do not know this section: it goes out as read.
            context.marginOwners.erase(owner);
            return false;
        }
        GetRowFromAllLkSettings(&out, TIniParser::estMargin, TIniParser::estMarginTemplate,
                                &TIniParser::GetMarginClientSettingsSectionCode,
                                &TIniParser::GetMarginTemplateSectionCode,
                                isTemplate ? TIniParser::estMarginTemplate : TIniParser::estMargin, key, rows, record,
                                maps.marginTemplate, &context);
        return true;
    }
    default:
        return false;
    }
}
} // namespace DL
