// The sections of clients, client templates, margin sections and
// restriction templates written back from the records the settings caches
// parsed, so that the settings the hub models reach the saved text in their
// canonical form while every other key goes out as it was read.
#include "StorageHub.h"

#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>

namespace DL
{
namespace
{
using TEntry = TIniParser::TSupParamAndSectCodes;

bool Matches(const TEntry& entry, const std::string& name, const std::string& upperKey);
unsigned long RendererKey(const TEntry& entry);
const std::map<std::string, const TEntry*>& NameMap(TIniParser::ESectType tableKind);

// The entries of a table kind's name map that have a renderer, in the
// map's order, looked up for a key as the walk of the whole map would find
// them: an entry without a renderer never takes a key, so the first entry
// of these that matches it is the one the walk stops at.
template <class Renderer>
struct TRowIndex
{
    struct TItem
    {
        const std::string* name; // upper case, the name map's key
        const TEntry* entry;
        Renderer member;
        // The renderer key as a place in the flags of a section's rendering.
        std::size_t slot;
    };

    TRowIndex(TIniParser::ESectType tableKind, const std::map<unsigned long, Renderer>& renderers)
        : clientsUp(StrUpper(TIniParser::GetIniParamCode(TIniParser::ipcClients)))
    {
        std::map<unsigned long, std::size_t> slots;
        for (const auto& [name, entry] : NameMap(tableKind))
        {
            const unsigned long key = RendererKey(*entry);
            const auto member = renderers.find(key);
            if (member == renderers.end())
                continue;
            const std::size_t slot = slots.emplace(key, slots.size()).first->second;
            const std::size_t at = items.size();
            if (entry->matchKind == TIniParser::gpmExact)
                exact.emplace(name, at);
            partial.push_back(at);
            // A key begins with the name of a prefix entry it matches and
            // ends with that of a suffix entry.
            if (entry->matchKind == TIniParser::gpmPrefix || entry->matchKind == TIniParser::gpmSuffix)
            {
                auto& letters = entry->matchKind == TIniParser::gpmPrefix ? byFirstLetter : byLastLetter;
                if (name.empty())
                {
                    for (auto& letter : letters)
                        letter.push_back(at);
                }
                else
                {
                    letters[static_cast<unsigned char>(entry->matchKind == TIniParser::gpmPrefix ? name.front()
                                                                                                 : name.back())]
                        .push_back(at);
                }
            }
            items.push_back(TItem{&name, entry, member->second, slot});
        }
        slotCount = slots.size();
    }

    // The place among items of the first entry matching the key, or none.
    std::size_t Find(const std::string& upperKey) const
    {
        const auto found = exact.find(upperKey);
        std::size_t first = found == exact.end() ? items.size() : found->second;
        const auto earliest = [&](const std::vector<std::size_t>& candidates)
        {
            for (const std::size_t at : candidates)
            {
                if (at >= first)
                    return;
                if (Matches(*items[at].entry, *items[at].name, upperKey))
                {
                    first = at;
                    return;
                }
            }
        };
        if (upperKey.empty())
        {
            earliest(partial);
        }
        else
        {
            earliest(byFirstLetter[static_cast<unsigned char>(upperKey.front())]);
            earliest(byLastLetter[static_cast<unsigned char>(upperKey.back())]);
        }
        return first;
    }

    std::vector<TItem> items;
    std::unordered_map<std::string_view, std::size_t> exact;
    // Every entry, and the prefix and suffix entries by the letter a key
    // they match begins or ends with.
    std::vector<std::size_t> partial;
    std::array<std::vector<std::size_t>, 256> byFirstLetter, byLastLetter;
    std::size_t slotCount = 0;
    std::string clientsUp;
};

// The renderers that write a setting from its record. A placeholder of a
// family that has not landed would write nothing for keys it matches, so its
// keys stay out of these maps and go out as read. Each with its index over
// the name map of the table kind it is used with.
struct TRenderMaps
{
    std::map<unsigned long, TStorageHub::TClientTemplateRenderer> clientTemplate;
    std::map<unsigned long, TStorageHub::TMarginTemplateRenderer> marginTemplate;
    std::map<unsigned long, TStorageHub::TRestrictionTemplateRenderer> restrictionTemplate;
    std::unique_ptr<const TRowIndex<TStorageHub::TClientTemplateRenderer>> clientIndex;
    std::unique_ptr<const TRowIndex<TStorageHub::TMarginTemplateRenderer>> marginIndex;
    std::unique_ptr<const TRowIndex<TStorageHub::TRestrictionTemplateRenderer>> restrictionIndex;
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
        built.clientIndex = std::make_unique<const TRowIndex<TStorageHub::TClientTemplateRenderer>>(
            TIniParser::estClientTemplate, built.clientTemplate);
        built.marginIndex = std::make_unique<const TRowIndex<TStorageHub::TMarginTemplateRenderer>>(
            TIniParser::estMarginTemplate, built.marginTemplate);
        built.restrictionIndex = std::make_unique<const TRowIndex<TStorageHub::TRestrictionTemplateRenderer>>(
            TIniParser::estRestrictionTemplate, built.restrictionTemplate);
        return built;
    }();
    return maps;
}

// The index built with the renderer maps for these renderers and table
// kind; none for others.
template <class Renderer>
const TRowIndex<Renderer>* PrebuiltIndex(TIniParser::ESectType tableKind,
                                         const std::map<unsigned long, Renderer>& renderers)
{
    const TRenderMaps& maps = RenderMaps();
    if constexpr (std::is_same_v<Renderer, TStorageHub::TClientTemplateRenderer>)
    {
        if (&renderers == &maps.clientTemplate && tableKind == TIniParser::estClientTemplate)
            return maps.clientIndex.get();
    }
    else if constexpr (std::is_same_v<Renderer, TStorageHub::TMarginTemplateRenderer>)
    {
        if (&renderers == &maps.marginTemplate && tableKind == TIniParser::estMarginTemplate)
            return maps.marginIndex.get();
    }
    else if constexpr (std::is_same_v<Renderer, TStorageHub::TRestrictionTemplateRenderer>)
    {
        if (&renderers == &maps.restrictionTemplate && tableKind == TIniParser::estRestrictionTemplate)
            return maps.restrictionIndex.get();
    }
    return nullptr;
}

// The texts of one section's rendering under the keys that order them: the
// texts of one key in the order they came, the keys in byte order.
class TKeyedTexts
{
public:
    // The text of the key; an empty one adds nothing.
    void Add(std::string_view key, std::string_view text)
    {
        if (text.empty())
            return;
        m_pieces.push_back(TPiece{m_bytes.size(), key.size(), m_bytes.size() + key.size(), text.size()});
        m_bytes.append(key).append(text);
    }
    bool Empty() const { return m_pieces.empty(); }
    void AppendTo(std::string& out)
    {
        std::stable_sort(m_pieces.begin(), m_pieces.end(),
                         [this](const TPiece& a, const TPiece& b) { return KeyOf(a) < KeyOf(b); });
        for (const TPiece& piece : m_pieces)
            out.append(m_bytes, piece.textAt, piece.textSize);
    }
    std::size_t TextSize() const
    {
        std::size_t size = 0;
        for (const TPiece& piece : m_pieces)
            size += piece.textSize;
        return size;
    }

private:
    struct TPiece
    {
        std::size_t keyAt, keySize, textAt, textSize;
    };
    std::string_view KeyOf(const TPiece& piece) const
    {
        return std::string_view(m_bytes).substr(piece.keyAt, piece.keySize);
    }
    std::string m_bytes;
    std::vector<TPiece> m_pieces;
};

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
void CollectKeys(std::string_view text, std::set<std::string>& keys)
{
    std::size_t from = 0;
    while (from < text.size())
    {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t equals = text.find('=', from);
        if (equals != std::string::npos && equals < end)
            keys.insert(StrUpper(std::string(text.substr(from, equals - from))));
        from = end + 1;
    }
}

} // namespace

template <class Record, class Renderer>
void TStorageHub::GetRowFromSettings(std::string* out, TIniParser::ESectType callKind, TIniParser::ESectType tableKind,
                                     TIniParser::ESectType renderedKind, const std::string& name, const Record* base,
                                     const TSection* rows, const Record* record,
                                     const std::map<unsigned long, Renderer>& renderers, bool flag,
                                     const TSection* baseRows) const
{
    if (out == nullptr)
        return;
    if (record == nullptr)
    {
        out->clear();
        if (rows == nullptr)
            return;
        if (renderedKind == tableKind && !IsMarginTemplateWithoutClientList(renderedKind, baseRows))
            TIniParser::GetRowFromTemplateSection(out, name, *rows);
        else
            TIniParser::GetRowFromSection(out, name, *rows);
        return;
    }
    std::unique_ptr<const TRowIndex<Renderer>> local;
    const TRowIndex<Renderer>* index = PrebuiltIndex(tableKind, renderers);
    if (index == nullptr)
    {
        local = std::make_unique<const TRowIndex<Renderer>>(tableKind, renderers);
        index = local.get();
    }
    const std::string& clientsKey = TIniParser::GetIniParamCode(TIniParser::ipcClients);
    const bool isTemplate = renderedKind == tableKind;

    TKeyedTexts result;
    std::vector<char> rendered(index->slotCount, 0);
    // What the renderers wrote, text by text, for the keys they took.
    std::string renderedTexts;
    std::vector<std::size_t> renderedEnds;
    // Keys a renderer took, with the renderer: kept as read when no
    // renderer wrote them again, so a line the record does not hold is
    // never lost.
    std::vector<std::tuple<std::string, TSection::value_type, Renderer>> taken;
    std::string text;
    const auto render = [&](const typename TRowIndex<Renderer>::TItem& item)
    {
        text.clear();
        (this->*item.member)(&text, renderedKind, base, record, flag);
        renderedTexts += text;
        renderedEnds.push_back(renderedTexts.size());
        result.Add(*item.name, text);
        rendered[item.slot] = 1;
    };

    std::string line;
    const auto addRow = [&](const std::string& upper, const typename TSection::value_type& row)
    {
        line.clear();
        line.append(row.first).append("=").append(row.second).append("\n");
        result.Add(upper, line);
    };

    if (rows != nullptr)
    {
        for (const auto& row : *rows)
        {
            std::string upper = StrUpper(row.first);
            if (isTemplate && upper == index->clientsUp)
                continue;
            const std::size_t at = index->Find(upper);
            if (at < index->items.size())
            {
                if (rendered[index->items[at].slot] == 0)
                    render(index->items[at]);
                taken.emplace_back(std::move(upper), row, index->items[at].member);
            }
            else
            {
                addRow(upper, row);
            }
        }
    }
    for (const auto& item : index->items)
    {
        if (rendered[item.slot] == 0)
            render(item);
    }
    if (!taken.empty())
    {
        std::set<std::string> writtenKeys;
        std::size_t from = 0;
        for (const std::size_t end : renderedEnds)
        {
            CollectKeys(std::string_view(renderedTexts).substr(from, end - from), writtenKeys);
            from = end;
        }
        for (const auto& [upper, row, member] : taken)
        {
            if (writtenKeys.count(upper) != 0)
                continue;
            // A counterparty, settlement-currency or settle-date line that
            // its storage reads went out again under its written key.
            if constexpr (std::is_same_v<Renderer, TRestrictionTemplateRenderer>)
            {
                if (IsTemplateRowRenderedAgain(member, row.first, row.second))
                    continue;
            }
            addRow(upper, row);
        }
    }

    const auto header = [&](std::size_t more)
    {
        out->clear();
        out->reserve(name.size() + 3 + more + result.TextSize());
        out->append("[").append(name).append("]\n");
    };
    if (callKind == renderedKind)
    {
        if (result.Empty())
        {
            out->clear();
            return;
        }
        header(0);
        result.AppendTo(*out);
    }
    else if (isTemplate)
    {
        // The client list keeps the spelling of its key as read.
        const auto clients = rows == nullptr ? TSection::const_iterator() : rows->find(clientsKey);
        const bool listed = rows != nullptr && clients != rows->end();
        const std::string list = listed ? clients->first + "=" + clients->second + "\n"
                                 : IsMarginTemplateWithoutClientList(renderedKind, baseRows) ? std::string()
                                                                                             : clientsKey + "=\n";
        header(list.size());
        out->append(list);
        result.AppendTo(*out);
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
            if (renderedKind == templateKind && !IsMarginTemplateWithoutClientList(renderedKind, rowsOf(0)))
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
                               record, renderers, kind == 0, rowsOf(0));
            if (block.empty())
                continue;
        }
        GetRowFromSettings(&block, clientKind, templateKind, renderedKind, sectName, baseBody->second, section, record,
                           renderers, kind == 0, rowsOf(0));
        if (!block.empty())
            blocks.push_back(std::move(block));
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        *out += blocks[i] + (i + 1 < blocks.size() ? "\n" : "");
}

bool TStorageHub::IsMarginTemplateWithoutClientList(TIniParser::ESectType kind, const TSection* baseRows)
{
    // A margin template read without a client list in its limit-kind-0
    // section (or without that section) is written without one in any of
    // its sections: given an empty list, a section of it would be one the
    // typed model registers, with its sets of instruments. The other
    // templates, and the limit kinds of a margin template read with a
    // list, take their list line as ever.
    return kind == TIniParser::estMarginTemplate &&
           (baseRows == nullptr ||
            baseRows->find(TIniParser::GetIniParamCode(TIniParser::ipcClients)) == baseRows->end());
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
