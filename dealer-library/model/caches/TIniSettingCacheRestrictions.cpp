// The restriction cache: the global record read at once, a template's
// record on its first request, and the memos that find a client's template
// by template identifier, leverage or client list.
#include "CodeLists.h"
#include "Errors.h"
#include "MdlTypes.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

namespace DL
{
namespace
{
const std::string& sectionPrefixUp()
{
    return TIniParser::GetPartIniSectCodeUp(TIniParser::pisccl);
}

const std::string& sectionSuffixUp()
{
    return TIniParser::GetPartIniSectCodeUp(TIniParser::pisc_Restriction_Template);
}
} // namespace

// Builds a client-to-section index in one pass over the section names. The reader's two name lists
// are walked in step, so entry i of one must be the same section as entry i of the other: the
// upper-cased one is matched, the written one is stored.
std::unordered_map<std::string, std::string> TemplateSectionsByClient(const TIniParser& reader,
                                                                      const std::string& prefix,
                                                                      const std::string& suffix)
{
    const std::string prefixUp = StrUpper(prefix);
    const std::string suffixUp = StrUpper(suffix);
    const std::string& clientsKey = TIniParser::GetIniParamCodeUp(TIniParser::ipcClients);
    const auto& written = reader.GetIniSectionNamesNotUpper();
    const auto& upper = reader.GetIniSectionNamesUpperOrdered();
    std::unordered_map<std::string, std::string> byClient;
    for (size_t i = 0; i < written.size() && i < upper.size(); ++i)
    {
        const std::string& name = upper[i];
        // The length test must come first: it keeps prefix and suffix from overlapping and the
        // subtraction below from wrapping under zero. With a prefix of 4 characters and a suffix
        // of 9, a 12-character name is skipped here.
        if (name.size() < prefixUp.size() + suffixUp.size() || name.compare(0, prefixUp.size(), prefixUp) != 0 ||
            name.compare(name.size() - suffixUp.size(), suffixUp.size(), suffixUp) != 0)
        {
            continue;
        }
        const DL::TIniFound clients = TIniParser::FindParam(reader.SectionOf(written[i]), clientsKey);
        for (const std::string& client : BoardListToVector(clients == nullptr ? "" : clients->c_str(), ',', false))
        {
            // A client listed in two templates keeps the first one, since emplace does not
            // overwrite.
            byClient.emplace(client, written[i]);
        }
    }
    return byClient;
}

// Only the global record is parsed here; each template merely gets a pointer to its section, which
// GetTemplateSettings reads later. The parser owns those sections, so it must outlive this cache.
TCacheOfRestrictions::TCacheOfRestrictions(TIniParser* reader)
    : m_parser(reader), m_logicParser(std::make_unique<TIniLogicParser>(*reader)), m_globalParsers(MakeGlobalParsers()),
      m_templateParsers(MakeTemplateParsers())
{
    // The parser tables are checked before the first section is read through them.
    CErrors::ThrowExceptionIfErrorsOccurred(CheckParserTables(m_globalParsers, m_templateParsers));
    ParseGlobalSettings();
    for (const auto& [name, section] : m_parser->GetRestrictionTemplateSettings())
    {
        m_templates[name].m_section = section;
    }
}

void TCacheOfRestrictions::ParseGlobalSettings()
{
    m_globalSettings = std::make_unique<TRestrictions>();
    for (auto it = m_parser->GetIniSectionsCBegin(); it != m_parser->GetIniSectionsCEnd(); ++it)
    {
        const auto parser = m_globalParsers.find(StrUpper(it->first));
        if (parser != m_globalParsers.end())
        {
            (this->*parser->second)(m_globalSettings.get(), it->first, it->second);
        }
    }
}

// Fills a record from one section: the seven storages are set to empty, the lines are added, and
// the indexes are rebuilt last.
void TCacheOfRestrictions::ParseSettings(TRestrictions* record, const TSettingsSection& parameters) const
{
    record->m_prohibitedCPAndSettlementCurrency.SetRestriction({});
    record->m_softProhibitedCPAndSettlementCurrency.SetRestriction({});
    record->m_restrictMaxValueForSettlementCurrency.SetRestriction({});
    record->m_maxSettleDateByAssetType.SetRestriction({});
    record->m_softRestrictMaxValueForSettlementCurrency.SetRestriction({});
    record->m_restrictREPOWithCPBasedOnTerm.SetRestriction({});
    record->m_softRestrictREPOWithCPBasedOnTerm.SetRestriction({});
    for (const auto& [name, value] : parameters)
    {
        const std::string upper = StrUpper(name);
        for (const auto& [prefix, parser] : m_templateParsers)
        {
            // The first matching prefix in table order takes the line, so a prefix that begins
            // another one must stand after it. The rest is cut from the name as written and keeps
            // its case.
            if (upper.compare(0, prefix.size(), prefix) == 0)
            {
                (this->*parser)(record, name.substr(prefix.size()), value);
                break;
            }
        }
    }
    // The storages were read line by line; their lines are put in order
    // and their checks' index built once now.
    record->m_prohibitedCPAndSettlementCurrency.RebuildSettingsIndex();
    record->m_softProhibitedCPAndSettlementCurrency.RebuildSettingsIndex();
    record->m_restrictMaxValueForSettlementCurrency.RebuildSettingsIndex();
    record->m_maxSettleDateByAssetType.RebuildSettingsIndex();
    record->m_softRestrictMaxValueForSettlementCurrency.RebuildSettingsIndex();
    record->m_restrictREPOWithCPBasedOnTerm.RebuildSettingsIndex();
    record->m_softRestrictREPOWithCPBasedOnTerm.RebuildSettingsIndex();
}

TRestrictions* TCacheOfRestrictions::GetTemplateSettings(TTemplates::const_iterator it) const
{
    // The iterator is one of m_templates, which the const lookups may fill.
    auto& entry = const_cast<TSectContAndParsedData<TRestrictions>&>(it->second);
    // The section is parsed on the first request only. An entry without a section gets an empty
    // record, so the result is not null, and the entry keeps ownership of it.
    if (entry.m_parsed == nullptr)
    {
        entry.m_parsed = std::make_unique<TRestrictions>();
        if (entry.m_section != nullptr)
        {
            ParseSettings(entry.m_parsed.get(), *entry.m_section);
        }
    }
    return entry.m_parsed.get();
}

TRestrictions* TCacheOfRestrictions::GetTemplateSettings(const std::string& name) const
{
    const auto it = m_templates.find(name);
    if (it != m_templates.end())
    {
        return GetTemplateSettings(TTemplates::const_iterator(it));
    }
    // An unknown name gets an empty record that stays in the map, so the next call returns the
    // same one.
    auto& entry = m_templates[name];
    entry.m_parsed = std::make_unique<TRestrictions>();
    return entry.m_parsed.get();
}

TRestrictions* TCacheOfRestrictions::templateOfSection(const std::string& sectionName) const
{
    // The stored name must be longer than prefix and suffix together, or no template name is left
    // between them. Only lengths are compared, so the caller must pass a name that really has this
    // framing.
    const size_t framing = sectionPrefixUp().size() + sectionSuffixUp().size();
    if (sectionName.size() <= framing)
    {
        return nullptr;
    }
    const auto section = m_parser->FindIniSection(sectionName);
    if (!m_parser->IsSectionExist(section))
    {
        return nullptr;
    }
    // Callers pass an upper-cased name, so the template name is cut from the parser's own
    // spelling. With a prefix of 4 and a suffix of 9, a stored name of 20 characters yields the 7
    // from position 4.
    const std::string& stored = section->first;
    return GetTemplateSettings(stored.substr(sectionPrefixUp().size(), stored.size() - framing));
}

TRestrictions* TCacheOfRestrictions::GetTemplateSettingsByLeverage(const TIniCacheItemID& request) const
{
    const std::string name = StrUpper(m_logicParser->TemplateRestrictionSectionByLeverage(
        request.LeverageInt(), sectionPrefixUp(), sectionSuffixUp()));
    return templateOfSection(name);
}

TRestrictions* TCacheOfRestrictions::GetTemplateSettingsByTemplateID(uint16_t id) const
{
    const auto& byId = m_parser->GetRestrictionTemplateSettingsByTemplateID();
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : GetTemplateSettings(it->second->first);
}

// Tries the template identifier, then leverage, then the client lists. A request by identifier
// ends with its own answer, even a null one, and does not fall back to the other two.
TRestrictions* TCacheOfRestrictions::GetSettings(const TIniCacheItemID& request) const
{
    if (request.ItemType() == TIniCacheItemID::eitTemplateId)
    {
        const uint16_t id = request.TemplateID();
        if (id == UNDEF_TEMPLATE_ID)
        {
            return nullptr;
        }
        const auto known = m_byTemplateId.find(id);
        if (known != m_byTemplateId.end())
        {
            return known->second;
        }
        TRestrictions* record = GetTemplateSettingsByTemplateID(id);
        // A null is remembered as well, so an unknown identifier is not searched for again.
        m_byTemplateId.emplace(id, record);
        return record;
    }
    const int32_t leverage = request.LeverageInt();
    if (leverage >= 0)
    {
        const auto known = m_byLeverage.find(leverage);
        if (known != m_byLeverage.end())
        {
            // A remembered null means that this leverage has no template: the search is skipped
            // and the client lookup below decides.
            if (known->second != nullptr)
            {
                return known->second;
            }
        }
        else
        {
            TRestrictions* record = GetTemplateSettingsByLeverage(request);
            m_byLeverage.emplace(leverage, record);
            if (record != nullptr)
            {
                return record;
            }
        }
    }
    const std::string client = request.ClientCode().empty() ? DLConst::EMPTY_CLIENT_INI_CODE : request.ClientCode();
    const auto known = m_byClient.find(client);
    if (known != m_byClient.end())
    {
        return known->second;
    }
    if (m_templateByClient == nullptr)
    {
        m_templateByClient = std::make_unique<std::unordered_map<std::string, std::string>>(
            TemplateSectionsByClient(*m_parser, sectionPrefixUp(), sectionSuffixUp()));
    }
    const auto section = m_templateByClient->find(client);
    TRestrictions* record =
        section == m_templateByClient->end() ? nullptr : templateOfSection(StrUpper(section->second));
    // Only found records are remembered; a client without a template goes through the index again
    // on the next request.
    if (record != nullptr)
    {
        m_byClient.emplace(client, record);
    }
    return record;
}

int32_t TCacheOfRestrictions::AddTemplate(const char* name)
{
    const std::string templateName = name == nullptr ? std::string() : name;
    if (m_templates.count(templateName) != 0)
    {
        return MDL_ALREADY_EXISTS;
    }
    auto& entry = m_templates[templateName];
    // With the empty record in place at once, GetTemplateSettings does not parse the new section
    // later.
    entry.m_parsed = std::make_unique<TRestrictions>();
    std::string sectionName;
    TIniParser::GetRestrictionTemplateSectionCode(&sectionName, templateName);
    TSettingsSection parameters;
    parameters[TIniParser::GetIniParamCode(TIniParser::ipcClients)] = std::string();
    const auto section = m_parser->AddIniSection(sectionName, parameters);
    if (!m_parser->IsSectionExist(section))
    {
        return MDL_TEMPLATE_MISSING;
    }
    entry.m_section = &section->second;
    return MDL_OK;
}

int32_t TCacheOfRestrictions::RenameTemplate(const char* oldName, const char* newName)
{
    return RenameTemplateEntry(m_templates, oldName == nullptr ? std::string() : oldName,
                               newName == nullptr ? std::string() : newName, MDL_NOT_FOUND);
}

// Drops the memo entries that lead to this record, by comparing addresses. Several clients may
// share one record, so the values are scanned, not the keys. Call it while the record is still
// alive and not with null, which would drop the remembered misses.
void TCacheOfRestrictions::forgetRecord(const TRestrictions* record)
{
    std::erase_if(m_byClient, [record](const auto& entry) { return entry.second == record; });
    std::erase_if(m_byLeverage, [record](const auto& entry) { return entry.second == record; });
    std::erase_if(m_byTemplateId, [record](const auto& entry) { return entry.second == record; });
}

int32_t TCacheOfRestrictions::RemoveTemplate(const char* name)
{
    const auto it = m_templates.find(name == nullptr ? std::string() : name);
    if (it == m_templates.end())
    {
        return MDL_NOT_FOUND;
    }
    if (it->second.m_section != nullptr)
    {
        // The section itself stays in the parser, only without lines.
        it->second.m_section->clear();
    }
    // The emptied section lists no client any more.
    if (m_templateByClient != nullptr)
    {
        std::string sectionName;
        TIniParser::GetRestrictionTemplateSectionCode(&sectionName, it->first);
        // The index holds names as written in the settings, so both sides are upper-cased before
        // they are compared.
        std::erase_if(*m_templateByClient,
                      [&sectionName](const auto& entry) { return StrUpper(entry.second) == StrUpper(sectionName); });
    }
    // A memo must not hand out the record freed here.
    if (it->second.m_parsed != nullptr)
    {
        forgetRecord(it->second.m_parsed.get());
    }
    // The entry goes last, because the steps above still use its name, section and record.
    m_templates.erase(it);
    return MDL_OK;
}
// Drops what was derived from the section lists, but not m_templates, so records already handed
// out stay valid. The client index is rebuilt on the next client lookup.
void TCacheOfRestrictions::ForgetTemplateLookups()
{
    m_byClient.clear();
    m_byLeverage.clear();
    m_byTemplateId.clear();
    m_templateByClient.reset();
    m_logicParser = std::make_unique<TIniLogicParser>(*m_parser);
}

void TCacheOfRestrictions::RefileTemplateClient(const std::string& client, const std::string& section)
{
    // Only this client's memo depends on the client lists; the leverage and identifier memos can
    // stay.
    m_byClient.erase(client);
    RefileIndexedClient(m_templateByClient.get(), client, section);
}
} // namespace DL
