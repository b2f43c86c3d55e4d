// Client lists of templates written in place. Adding a client to one
// template of thousands touches a handful of sections and names a handful
// of clients; what the lists decide (which template a client has, whether a
// code is listed already) follows for those sections and clients alone,
// through an index of the sections that may list a code, instead of every
// section being read again after every edit. An edit that adds, removes or
// renames a section still takes the whole refresh.
#include "StorageHub.h"

#include <algorithm>

#include "CodeLists.h"
#include "StringUtils.h"
#include "TCommScaleParser.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheMargin.h"

namespace DL
{
namespace
{
const std::string& PartUpper(TIniParser::EPartIniSectCodeNum code)
{
    return TIniParser::GetPartIniSectCodeUp(code);
}

// Whether a section's name holds the suffix of a template kind: the
// sections the membership checks and the client look-ups read.
bool MayListTemplateClients(const std::string& upper)
{
    for (const TIniParser::EPartIniSectCodeNum suffix :
         {TIniParser::pisc_Client_Template, TIniParser::pisc_Margin_Template, TIniParser::pisc_Restriction_Template,
          TIniParser::pisc_CommissionScale_Template})
        if (upper.find(PartUpper(suffix)) != std::string::npos)
            return true;
    return false;
}

bool FramedBy(const std::string& upper, const std::string& prefix, const std::string& suffix)
{
    return upper.size() >= prefix.size() + suffix.size() && upper.compare(0, prefix.size(), prefix) == 0 &&
           upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A list as the commission scales read it: every space taken out, cut at
// every comma, the empty items included.
std::vector<std::string> ScaleListOf(const DL::TIniFound value)
{
    std::vector<std::string> codes;
    std::string clients = value == nullptr ? std::string() : *value;
    std::erase(clients, ' ');
    for (std::size_t from = 0;;)
    {
        const std::size_t comma = clients.find(',', from);
        codes.push_back(clients.substr(from, comma - from));
        if (comma == std::string::npos)
            return codes;
        from = comma + 1;
    }
}

// Every code a reader of a "Clients" list may find in it: items with their
// spaces and without, empty items among them, the items of the reader's
// own client index, and those of the list with every space taken out.
std::set<std::string> CodesOf(const DL::TIniFound value)
{
    // Without a list the scales still read one empty item.
    if (value == nullptr)
        return {std::string()};
    std::set<std::string> codes;
    for (const std::string& code : BoardListToVector(value->c_str(), ',', false))
        codes.insert(code);
    for (const std::string& code : BoardListToVector(value->c_str(), ',', true))
        codes.insert(code);
    ParseRowWithDelimsToListRows(&codes, *value, ",");
    for (const std::string& code : ScaleListOf(value))
        codes.insert(code);
    return codes;
}

DL::TIniFound ClientsOf(const TSettingsSection* section)
{
    return TIniParser::FindParam(section, TIniParser::ipcClients);
}
} // namespace

const TStorageHub::TTemplateClientIndex& TStorageHub::TemplateClientIndex() const
{
    // Sections another edit added or removed without the whole refresh are
    // taken in by reading the index again.
    if (m_templateClientIndex.has_value() && m_templateClientIndexSections != m_parser->GetSections().size())
        m_templateClientIndex.reset();
    if (!m_templateClientIndex.has_value())
    {
        m_templateClientIndexSections = m_parser->GetSections().size();
        TTemplateClientIndex index;
        for (const auto& [name, section] : m_parser->GetSections())
            if (MayListTemplateClients(StrUpper(name)))
                for (const std::string& code : CodesOf(ClientsOf(&section)))
                    index[code].insert(name);
        m_templateClientIndex = std::move(index);
    }
    return *m_templateClientIndex;
}

std::string TStorageHub::FirstSectionListing(const std::string& client, const std::string& prefix,
                                             const std::string& suffix) const
{
    const TTemplateClientIndex& index = TemplateClientIndex();
    const auto candidates = index.find(client);
    if (candidates == index.end())
        return std::string();
    const std::string prefixUp = StrUpper(prefix);
    const std::string suffixUp = StrUpper(suffix);
    // The candidates come in the byte order of their names as written.
    for (const std::string& name : candidates->second)
    {
        if (!FramedBy(StrUpper(name), prefixUp, suffixUp))
            continue;
        const DL::TIniFound clients = ClientsOf(m_parser->SectionOf(name));
        for (const std::string& code : BoardListToVector(clients == nullptr ? "" : clients->c_str(), ',', false))
            if (code == client)
                return name;
    }
    return std::string();
}

std::vector<TClientTemplateNames> TStorageHub::ClientTemplateNamesOf(const std::string& upperName) const
{
    const std::string& prefix = PartUpper(TIniParser::pisccl);
    const std::string& suffix = PartUpper(TIniParser::pisc_Client_Template);
    std::vector<TClientTemplateNames> names;
    if (!FramedBy(upperName, prefix, suffix))
        return names;
    const std::string templateName = upperName.substr(prefix.size(), upperName.size() - prefix.size() - suffix.size());
    const DL::TIniFound clients = ClientsOf(m_parser->SectionOf(upperName));
    for (const std::string& client : BoardListToVector(clients == nullptr ? "" : clients->c_str(), ',', false))
        names.push_back({client, templateName});
    return names;
}

const std::vector<TClientTemplateNames>& TStorageHub::ClientTemplateNamesView() const
{
    if (m_clientTemplateNamesStale && m_clientTemplateNamesBySection.has_value())
    {
        m_clientTemplateNames.clear();
        for (const auto& [section, names] : *m_clientTemplateNamesBySection)
            m_clientTemplateNames.insert(m_clientTemplateNames.end(), names.begin(), names.end());
    }
    m_clientTemplateNamesStale = false;
    return m_clientTemplateNames;
}

int32_t TStorageHub::WriteTemplateClients(ETemplateType type, const std::string& name, const std::string& section,
                                          const std::string& list)
{
    // The sections the write takes, each with its list before it.
    std::vector<TIniParser::TSectionIt> written = m_parser->TemplateSectionsOfAllLimitKinds(type, name);
    if (type == ettClientTemplate)
        for (const TIniParser::TSectionIt it :
             m_parser->TemplateSectionsOfAllLimitKinds(ettCommissionScaleTemplate, name))
            written.push_back(it);
    std::vector<std::optional<std::string>> before;
    const auto main = m_parser->FindIniSection(section);
    std::optional<std::string> mainBefore;
    for (const TIniParser::TSectionIt it : written)
    {
        const DL::TIniFound value = ClientsOf(&it->second);
        before.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(*value));
        if (it == main)
            mainBefore = before.back();
    }
    // The writes of SetParamToAllLimitKindsInClientAndCommissionScaleTemplates,
    // whose commission scales follow below for the clients named alone.
    int32_t code = m_parser->SetTemplateParamToAllLimitKinds(type, name, TIniParser::ipcClients, list);
    const bool withScales = code == MDL_OK && type == ettClientTemplate;
    if (withScales)
        code =
            m_parser->SetTemplateParamToAllLimitKinds(ettCommissionScaleTemplate, name, TIniParser::ipcClients, list);

    // Sections added or removed without the name lists following them are
    // taken in by the whole refresh, as are groups that only filing every
    // section of the template anew can follow.
    std::vector<TIniParser::TSectionIt> refiled;
    for (const std::string& sectionName : TemplateSections(section))
        refiled.push_back(m_parser->FindIniSection(sectionName));
    const bool namesCurrent = m_parser->GetSections().size() == m_parser->GetIniSectionNames().size();
    if (!namesCurrent ||
        !m_parser->RefileTemplateClients(main, refiled, mainBefore.has_value() ? &*mainBefore : nullptr))
    {
        if (withScales)
            ForgetCommScales();
        RefileSection(section);
        TemplatesEdited();
        return code;
    }
    TemplateClientsEdited(written, before, withScales);
    // As after every template edit: the section indexes are derived again
    // at their next read.
    SectionIndexesEdited();
    return code;
}

void TStorageHub::TemplateClientsEdited(const std::vector<TIniParser::TSectionIt>& written,
                                        const std::vector<std::optional<std::string>>& before, bool withScales)
{
    if (!m_clientTemplateNamesBySection.has_value())
    {
        // Put together from the sections as they stand, the edited ones read
        // anew below all the same. The edited lists already read as written
        // here, so a list emptied by the edit is missing from the start: the
        // names handed out are taken from these sections in any case.
        TClientTemplateNamesBySection bySection;
        for (const std::string& upper : m_parser->GetIniSectionNames())
            if (std::vector<TClientTemplateNames> names = ClientTemplateNamesOf(upper); !names.empty())
                bySection.emplace(upper, std::move(names));
        m_clientTemplateNamesBySection = std::move(bySection);
        m_clientTemplateNamesStale = true;
    }
    std::set<std::string> clients;
    for (std::size_t i = 0; i < written.size(); ++i)
    {
        const std::string& name = written[i]->first;
        const DL::TIniText oldText = before[i].has_value() ? DL::TIniText(*before[i]) : DL::TIniText();
        const std::set<std::string> old = CodesOf(before[i].has_value() ? &oldText : nullptr);
        const std::set<std::string> now = CodesOf(ClientsOf(&written[i]->second));
        clients.insert(old.begin(), old.end());
        clients.insert(now.begin(), now.end());
        m_parser->ForgetTemplateClientList(name);
        const std::string upper = StrUpper(name);
        if (m_templateClientIndex.has_value() && MayListTemplateClients(upper))
        {
            for (const std::string& code : old)
            {
                const auto entry = m_templateClientIndex->find(code);
                if (entry != m_templateClientIndex->end() && entry->second.erase(name) != 0 && entry->second.empty())
                    m_templateClientIndex->erase(entry);
            }
            for (const std::string& code : now)
                (*m_templateClientIndex)[code].insert(name);
        }
        std::vector<TClientTemplateNames> names = ClientTemplateNamesOf(upper);
        const auto kept = m_clientTemplateNamesBySection->find(upper);
        if (kept != m_clientTemplateNamesBySection->end() || !names.empty())
        {
            if (names.empty())
                m_clientTemplateNamesBySection->erase(kept);
            else
                (*m_clientTemplateNamesBySection)[upper] = std::move(names);
            m_clientTemplateNamesStale = true;
        }
    }
    // The look-ups of the clients the lists named before or name now; no
    // other client's answer can have changed.
    const std::string& cl = TIniParser::GetPartIniSectCode(TIniParser::pisccl);
    const std::string& clientSuffix = TIniParser::GetPartIniSectCode(TIniParser::pisc_Client_Template);
    const std::string& restrictionSuffix = TIniParser::GetPartIniSectCode(TIniParser::pisc_Restriction_Template);
    std::map<std::string, std::string> scales;
    for (const std::string& client : clients)
    {
        m_logicParser->ForgetTemplateSection(client);
        m_clientMarginCache->RefileTemplateClient(client);
        m_securityRestrictionsCache->RefileTemplateClient(client, FirstSectionListing(client, cl, clientSuffix));
        m_restrictionsCache->RefileTemplateClient(client, FirstSectionListing(client, cl, restrictionSuffix));
        if (withScales)
            scales.emplace(client, FirstScaleListing(client));
    }
    if (withScales)
    {
        m_commScalesCache->ForgetClientScales(scales);
        ForgetClientCommSettings();
    }
}

std::string TStorageHub::FirstScaleListing(const std::string& client) const
{
    const TTemplateClientIndex& index = TemplateClientIndex();
    const auto candidates = index.find(client);
    if (candidates == index.end())
        return std::string();
    const std::string& prefix = PartUpper(TIniParser::pisccl);
    const std::string& suffix = PartUpper(TIniParser::pisc_CommissionScale_Template);
    // The scales take the first section in the order of the upper-case
    // names.
    std::string first;
    for (const std::string& name : candidates->second)
    {
        const std::string upper = StrUpper(name);
        if (!FramedBy(upper, prefix, suffix) || (!first.empty() && first <= upper))
            continue;
        const std::vector<std::string> codes = ScaleListOf(ClientsOf(m_parser->SectionOf(name)));
        if (std::find(codes.begin(), codes.end(), client) != codes.end())
            first = upper;
    }
    return first;
}
} // namespace DL
