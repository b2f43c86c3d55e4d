// The storage hub's bindings of sections to the members that read and
// write them, the check that every supported section is bound, and the
// library writer that renders the whole library through them.
#include "StorageHub.h"

#include "Errors.h"
#include "SettingsNormalizer.h"
#include "StringUtils.h"

#include <cstring>

namespace DL
{
TStorageHub::TDispatchTables TStorageHub::BuildDispatchTables()
{
    TDispatchTables tables;
#define HUB_CLIENT_TEMPLATE_RENDER(key, member, state) tables.clientTemplate.emplace(key, &TStorageHub::member);
#include "HubDispatch.def"
#undef HUB_CLIENT_TEMPLATE_RENDER

#define HUB_GLOBAL_AS_READ_Landed(code)
#define HUB_GLOBAL_AS_READ_Pending(code) tables.globalAsRead.insert(code);
#define HUB_GLOBAL_RENDER(code, member, state)                                                                         \
    if (tables.global.emplace(code, &TStorageHub::member).second)                                                      \
    {                                                                                                                  \
        HUB_GLOBAL_AS_READ_##state(code)                                                                               \
    }
#define HUB_GLOBAL_RENDER_AGAIN(code, member)                                                                          \
    if (tables.global.emplace(code, &TStorageHub::member).second)                                                      \
    {                                                                                                                  \
        tables.globalAsRead.insert(code);                                                                              \
    }
#include "HubDispatch.def"
#undef HUB_GLOBAL_RENDER_AGAIN
#undef HUB_GLOBAL_RENDER
#undef HUB_GLOBAL_AS_READ_Pending
#undef HUB_GLOBAL_AS_READ_Landed

#define HUB_MARGIN_TEMPLATE_RENDER(key, member, state) tables.marginTemplate.emplace(key, &TStorageHub::member);
#define HUB_MARGIN_TEMPLATE_RENDER_AGAIN(key, member) HUB_MARGIN_TEMPLATE_RENDER(key, member, Pending)
#include "HubDispatch.def"
#undef HUB_MARGIN_TEMPLATE_RENDER_AGAIN
#undef HUB_MARGIN_TEMPLATE_RENDER

#define HUB_RESTRICTION_TEMPLATE_RENDER(key, member, state)                                                            \
    tables.restrictionTemplate.emplace(key, &TStorageHub::member);
#include "HubDispatch.def"
#undef HUB_RESTRICTION_TEMPLATE_RENDER

    for (const auto& [code, renderer] : tables.global)
        tables.globalByName.emplace(TIniParser::GetIniSectCodeUp(code), code);

#define HUB_PARSE(code, member, state)                                                                                 \
    tables.parse.emplace(TIniParser::GetIniSectCodeUp(code), static_cast<TSectionParser>(&TStorageHub::member));
#include "HubDispatch.def"
#undef HUB_PARSE
    return tables;
}

void TStorageHub::CheckDispatchTables(const TDispatchTables& tables, std::set<EIniSectCodeNum>& sectionsWithoutRenderer)
{
    const auto& supported = TIniParser::GetSupParamAndSectCodes();
    CErrors errors;
    // key: the section code, or kHubParamKey + the parameter code.
    const auto keyOf = [](const TIniParser::TSupParamAndSectCodes& entry) -> unsigned long
    {
        return entry.sectCode == iscNone ? kHubParamKey + static_cast<unsigned long>(entry.paramCode)
                                         : static_cast<unsigned long>(entry.sectCode);
    };
    const auto message = [](const char* scope, const TIniParser::TSupParamAndSectCodes& entry)
    {
        const bool parameter = entry.sectCode == iscNone;
        const std::string& word =
            parameter ? TIniParser::GetIniParamCode(static_cast<TIniParser::EIniParamCodeNum>(entry.paramCode))
                      : TIniParser::GetIniSectCode(static_cast<EIniSectCodeNum>(entry.sectCode));
        return std::string("Not mapped settingToStr-function for ") + scope +
               (parameter ? "-param \"" : "-section \"") + word + "\".\n";
    };
    const auto checkTemplates =
        [&](TIniParser::ESectType group, const char* scope, const auto& table, const std::set<EIniSectCodeNum>* skipped)
    {
        for (const TIniParser::TSupParamAndSectCodes& entry : supported[group])
        {
            if (skipped != nullptr && entry.sectCode != iscNone &&
                skipped->count(static_cast<EIniSectCodeNum>(entry.sectCode)) != 0)
                continue;
            if (table.count(keyOf(entry)) == 0)
                errors.AddError(message(scope, entry));
        }
    };

    checkTemplates(TIniParser::estClientTemplate, "ClientTemplate", tables.clientTemplate, nullptr);
    for (const TIniParser::TSupParamAndSectCodes& entry : supported[TIniParser::estGlobal])
    {
        const auto code = static_cast<EIniSectCodeNum>(entry.sectCode);
        if (code != iscChangeFutClientCodes && tables.global.count(code) == 0)
            errors.AddError(message("Global", entry));
    }
    checkTemplates(TIniParser::estMarginTemplate, "MarginTemplate", tables.marginTemplate, nullptr);
    sectionsWithoutRenderer = {iscMaxOrderQuantity,
                               iscMaxPositionLimit,
                               iscMinOrderQuantity,
                               iscPriceLimitByTime,
                               iscRestOrdVolumeByAvgTurnover,
                               iscSecLotBoard,
                               iscSoft_RestOrdVolumeByAvgTurnover};
    checkTemplates(TIniParser::estRestrictionTemplate, "RestrictionTemplate", tables.restrictionTemplate,
                   &sectionsWithoutRenderer);
    for (const TIniParser::TSupParamAndSectCodes& entry : supported[TIniParser::estGlobal])
    {
        const auto code = static_cast<EIniSectCodeNum>(entry.sectCode);
        if (code == iscChangeFutClientCodes || code == iscCommissionScale)
            continue;
        if (tables.parse.count(TIniParser::GetIniSectCodeUp(code)) == 0)
            errors.AddError("Not mapped global parsing function for section \"" + TIniParser::GetIniSectCode(code) +
                            "\".\n");
    }
    CErrors::ThrowExceptionIfErrorsOccurred(errors);
}

void TStorageHub::SettingToStrAsRead(const TSection* section, std::string* text) const
{
    // The family of this section is not held by the hub: its lines go back
    // exactly as the reader holds them.
    text->clear();
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
        *text += key + "=" + value + "\n";
}

void TStorageHub::SettingToStrGlobalSettings(const TSection* section, std::string* out, EIniSectCodeNum code) const
{
    out->clear();
    const auto found = m_tables.global.find(code);
    if (found == m_tables.global.end())
        return;
    std::string body;
    (this->*found->second)(section, &body);
    // General goes out even when all it holds are defaults, which its
    // lines leave out: without it its getters find none. A section is
    // stored only with a line, so one of its lines goes out as the library
    // holds it (the setters of General edit its lines in place). The other
    // sections answer alike without their defaults, and their lines as
    // read may be what an edit since removed.
    if (body.empty() && code == iscGeneral && section != nullptr && !section->empty())
        body = section->begin()->first + "=" + section->begin()->second + "\n";
    if (!body.empty())
        *out = "[" + TIniParser::GetIniSectCode(code) + "]\n" + body;
}

bool TStorageHub::RenderLibrary(std::string& text, std::string* error) const
{
    RenderUnordered(text);
    return NormalizeSettingsText(text, error);
}

void TStorageHub::RenderUnordered(std::string& text) const
{
    std::string rendered;
    std::set<EIniSectCodeNum> seen;
    TRenderContext context;
    PrepareRendering(context);
    text.clear();
    for (const auto& [name, section] : m_parser->GetSections())
    {
        if (IsChangeFutClientCodesSection(name) || IsTariffPlanSection(name) || IsVolumeMarkOnlySection(name, section))
            continue;
        const auto global = m_tables.globalByName.find(StrUpper(name));
        const EIniSectCodeNum code = global == m_tables.globalByName.end() ? iscNone : global->second;
        if (code != iscNone && m_tables.globalAsRead.count(code) == 0)
        {
            // A section held in members is written once from them.
            if (!seen.insert(code).second)
                continue;
            SettingToStrGlobalSettings(&section, &rendered, code);
        }
        else if (code != iscNone || !RenderOwnedSection(name, section, context, rendered))
        {
            TIniParser::GetRowFromSection(&rendered, name, section);
        }
        text += rendered;
    }
    // Sections held in members that the reader has no section for (the
    // qualified clients, or settings a setter gave a library without them).
    for (const auto& [code, renderer] : m_tables.global)
    {
        if (m_tables.globalAsRead.count(code) != 0 || seen.count(code) != 0)
            continue;
        SettingToStrGlobalSettings(nullptr, &rendered, code);
        text += rendered;
    }
    SettingToStrGlobalChangeFutClientCodes(&rendered);
    text += rendered;
    // The tariff plans are written from their caches.
    text += SettingToStringCommissionScaleBoards();
}

int32_t TStorageHub::SaveSettingsToMemory(char** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string text;
    if (!RenderLibrary(text))
        return MDL_NOT_COMPLETED;
    char* copy = m_memory.ConstructString(text.size() + 1);
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *out = copy;
    return MDL_OK;
}
} // namespace DL
