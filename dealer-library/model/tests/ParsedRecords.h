// The hub's records parsed ahead of a save, so the library writer renders
// their sections from the records rather than from the text as read. The
// names are gathered before any record is parsed.
#pragma once

#include <string>
#include <vector>

#include "StorageHub.h"
#include "TIniSettingCache.h"

namespace ParsedRecords
{
template <typename Groups>
std::vector<std::string> NamesOf(const Groups& groups)
{
    std::vector<std::string> names;
    for (const auto& entry : groups)
        names.push_back(entry.first);
    return names;
}

// Asks for the record of each name, the names of templates or of clients.
template <typename Record, typename Ask>
void ParseEach(const std::vector<std::string>& names, bool templates, Ask ask)
{
    for (const std::string& name : names)
    {
        Record* record = nullptr;
        ask(name.c_str(), templates, record);
    }
}

struct MarginNames
{
    std::vector<std::string> clients;
    std::vector<std::string> templates;
};

inline MarginNames MarginNamesOf(TIniParser& reader)
{
    return {NamesOf(reader.GetMarginClientSettings()), NamesOf(reader.GetMarginTemplateSettings())};
}

inline void ParseMargin(DL::TStorageHub& hub, const MarginNames& names)
{
    const auto ask = [&hub](const char* code, bool isTemplate, DL::TClientMarginRestrictions*& record)
    { hub.GetMarginSettingsByCode(code, isTemplate, record); };
    ParseEach<DL::TClientMarginRestrictions>(names.clients, false, ask);
    ParseEach<DL::TClientMarginRestrictions>(names.templates, true, ask);
}
} // namespace ParsedRecords

// The margin record of every client and margin template.
inline void ParseMarginRecords(DL::TStorageHub& hub)
{
    ParsedRecords::ParseMargin(hub, ParsedRecords::MarginNamesOf(*hub.GetOldParserPointer()));
}

// The record of every client, client template, margin owner and
// restriction template the reader has.
inline void ParseEveryRecord(DL::TStorageHub& hub)
{
    using namespace ParsedRecords;
    TIniParser& reader = *hub.GetOldParserPointer();
    const std::vector<std::string> clients = NamesOf(reader.GetClientSettings());
    const std::vector<std::string> templates = NamesOf(reader.GetClientTemplateSettings());
    const MarginNames margin = MarginNamesOf(reader);
    const std::vector<std::string> restrictions = NamesOf(reader.GetRestrictionTemplateSettings());
    const auto ask = [&hub](const char* code, bool isTemplate, DL::TClientSecurityRestrictions*& record)
    { hub.GetClientTemplateSettings(code, isTemplate, record); };
    ParseEach<DL::TClientSecurityRestrictions>(clients, false, ask);
    ParseEach<DL::TClientSecurityRestrictions>(templates, true, ask);
    ParseMargin(hub, margin);
    for (const std::string& name : restrictions)
        hub.RestrictionsCache().GetTemplateSettings(name);
}
