// The complex-instrument settings of the storage hub: the complexity
// categories and the groups of instruments and classes, and the light load
// that takes over only these settings, the restriction templates and the
// qualified clients from another library text.
#include "StorageHub.h"

#include "Errors.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "TUniversalParser.h"

namespace DL
{
namespace
{
// The comment mark of library texts.
constexpr char kComment = ';';

// The sections the light load takes over as they stand in its text; the
// hub's reader stays the one the library is written from.
constexpr EIniSectCodeNum kLightSections[] = {iscComplexInstruments, iscComplexFIApprovedClients};
// The General keys it takes over, with the General rows that read them.
constexpr TIniParser::EIniParamCodeNum kLightGeneralKeys[] = {
    TIniParser::ipcClientCval, TIniParser::ipcComplexInstrumentsAccessControl,
    TIniParser::ipcComplexInstrumentsTypesWithoutRestrictions};
constexpr int kLightGeneralRows[] = {10, 88, 93};
} // namespace

void TStorageHub::ParseGroupsOfInstrumentsAndClasses(const TSection& section,
                                                     TGroupOfInstrumentsAndClassesStorage& storage)
{
    const std::string marker = "_" + TIniParser::GetIniParamCodeUp(TIniParser::ipcClasses) + "_";
    for (const auto& [key, value] : section)
    {
        const std::string upper = StrUpper(key);
        const std::size_t at = upper.find(marker);
        if (at == std::string::npos)
            continue;
        const std::string classes = upper.substr(at + marker.size());
        if (classes.empty() || value.empty())
            continue;
        const std::string name = upper.substr(0, at);
        if (storage.GetGroups().count(name) != 0)
            continue;
        TGroupOfInstrumentsAndClassesStorage::TGroup group;
        group.classes.FillFromStr(classes);
        group.securities.FillFromStr(value);
        storage.GetGroups().emplace(name, std::move(group));
    }
}

void TStorageHub::ParseGroupsOfInstrumentsAndClasses(const TSection& section)
{
    ParseGroupsOfInstrumentsAndClasses(section, m_groupsOfInstrumentsAndClasses);
}

void TStorageHub::ParseComplexInstruments(const TSection& section)
{
    ParseGroupsOfInstrumentsAndClasses(section, m_complexInstruments);
}

void TStorageHub::ParseComplexInstruments_Lite(const TIniParser& reader)
{
    m_complexInstruments.GetGroups().clear();
    const auto found = reader.FindIniSection(iscComplexInstruments);
    if (reader.IsSectionExist(found))
        ParseGroupsOfInstrumentsAndClasses(found->second, m_complexInstruments);
}

void TStorageHub::ParseClientCVal_Lite(const TIniParser& reader)
{
    m_clientCvals.clear();
    for (const auto& [key, value] : reader.GetCValSection())
        m_clientCvals.insert(key);
    const auto found = reader.FindIniSection(iscClientCval);
    if (reader.IsSectionExist(found))
        for (const auto& [key, value] : found->second)
            m_clientCvals.insert(key);
    ReadGeneralRows(kLightGeneralRows[0], kLightGeneralRows[0]);
}

void TStorageHub::ReloadRestrictionTemplates(const TIniParser* source)
{
    m_parser->ReloadRestrictionsTemplates(source);
    // The client lists of the sections replaced are read again.
    m_templateClientIndex.reset();
    // The parameter registry is kept: its General values are unchanged,
    // and the margin cache holds it.
    auto logic = std::make_unique<TIniLogicParser>(*m_parser);
    // Client contexts resolved earlier may hold records of the cache being
    // replaced, so it goes the way of every rebuilt restriction cache.
    RebuildRestrictionsCache();
    m_logicParser = std::move(logic);
}

int32_t TStorageHub::InitLite(const char* text)
{
    if (text == nullptr)
        return MDL_INVALID_ARGUMENT;
    try
    {
        TIniParser lite;
        lite.InitFromText(text, kComment);
        // The sections and keys taken over are written into the hub's
        // reader as well, so that a saved library agrees with what the hub
        // now answers.
        for (const EIniSectCodeNum code : kLightSections)
        {
            const auto from = lite.FindIniSection(code);
            if (lite.IsSectionExist(from))
                m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(code))->second = from->second;
            else
                m_parser->RemoveIniSection(TIniParser::GetIniSectCode(code));
        }
        const TIniParser::TSectionIt general = GeneralSection();
        const auto liteGeneral = lite.FindIniSection(iscGeneral);
        for (const TIniParser::EIniParamCodeNum param : kLightGeneralKeys)
        {
            const std::string& key = TIniParser::GetIniParamCode(param);
            general->second.erase(key);
            if (!lite.IsSectionExist(liteGeneral))
                continue;
            const auto value = liteGeneral->second.find(key);
            if (value != liteGeneral->second.end())
                general->second.emplace(value->first, value->second);
        }
        ParseComplexInstruments_Lite(lite);
        ParseComplexFIApprovedClients_Lite(&lite);
        ReloadRestrictionTemplates(&lite);
        for (std::size_t i = 1; i < std::size(kLightGeneralRows); ++i)
            ReadGeneralRows(kLightGeneralRows[i], kLightGeneralRows[i]);
        ParseClientCVal_Lite(lite);
        return MDL_OK;
    }
    catch (...)
    {
        return MDL_NOT_COMPLETED;
    }
}
} // namespace DL
