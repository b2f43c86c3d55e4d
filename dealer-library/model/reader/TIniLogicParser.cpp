/*
 * Finds the section name that applies to a client, a leverage or a template identifier, either by
 * building the name from its parts or by scanning the names the reader holds. The three searches
 * by client code share one entry from results(), where an empty string is a finished search
 * without a match and differs from the "DEFAULT" mark. The two searches by scaled leverage share
 * sectionByLeverage, each with its own map. Prefix, suffix and mode are not part of any key, so
 * one object must be asked with the same ones for each kind of lookup.
 */
#include "TIniLogicParser.h"

#include <set>

#include "CodeLists.h"
#include "EngineConstants.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "Tolerance.h"

namespace
{
// Must stay equal to the initial text of the fields in TLogicFindResults, because the lookups
// compare against it to see whether a search is still due.
const std::string kDefault = "DEFAULT";

// At least as long as prefix and suffix together, starting and ending with
// them exactly.
bool framedBy(const std::string& name, const std::string& prefix, const std::string& suffix)
{
    // The length test keeps prefix and suffix from sharing characters: with "AB" and "BC" the name
    // "ABC" has 3 characters, fewer than 4, and is refused although it starts and ends correctly.
    return name.size() >= prefix.size() + suffix.size() && DL::StringStartsCaseSens(name, prefix) &&
           DL::StringFinishesCaseSens(name, suffix);
}
} // namespace

TIniLogicParser::TIniLogicParser(TIniParser& reader) : m_reader(reader)
{
}

TLogicFindResults& TIniLogicParser::results(const std::string& client) const
{
    // The first request for a client creates its entry with every mark at "DEFAULT". References
    // into a std::map survive later insertions, so callers may hold this one while they search.
    return m_results[client];
}

std::string TIniLogicParser::templateSectionName(const std::string& templateName) const
{
    std::string name;
    TIniParser::GetClientTemplateSectionCode(&name, templateName);
    return name;
}

bool TIniLogicParser::GetClientTemplateSectionNameByLeverage(double leverage, std::string* out) const
{
    std::string templateName;
    // The null test comes first, so nothing is searched without a place for the answer. On failure
    // the caller's string keeps its old value.
    if (out == nullptr || !m_reader.GetTemplateClientSectionByLeverage(leverage, &templateName))
    {
        return false;
    }
    *out = templateSectionName(templateName);
    return true;
}

bool TIniLogicParser::GetClientTemplateSectionNameByTemplateID(uint16_t id, std::string* out) const
{
    if (id == DL::UNDEF_TEMPLATE_ID || out == nullptr)
    {
        return false;
    }
    // The map leads from the identifier to a template entry whose key is the bare template name;
    // templateSectionName turns that into the section name.
    const auto& byId = m_reader.GetClientTemplateSettingsByTemplateID();
    const auto it = byId.find(id);
    if (it == byId.end())
    {
        return false;
    }
    *out = templateSectionName(it->second->first);
    return true;
}

std::string TIniLogicParser::PersonalClientSection(const std::string& client, const std::string& prefix,
                                                   const std::string& suffix) const
{
    TLogicFindResults& found = results(client);
    if (found.personalSection != kDefault)
    {
        return found.personalSection;
    }
    // Prefix "cl", client "A1" and suffix "_X" give "clA1_X". A missing section is remembered as
    // an empty string, so a section added later under that name is not noticed by this object.
    const std::string candidate = prefix + client + suffix;
    // The section itself, not the name lists: those keep the names of their
    // last rebuild, and an edit may have dropped a client's emptied section
    // since.
    found.personalSection = m_reader.SectionOf(candidate) == nullptr ? "" : candidate;
    return found.personalSection;
}

std::string TIniLogicParser::TemplateClientSectionEx(const std::string& client, const std::string& prefix,
                                                     const std::string& suffix) const
{
    TLogicFindResults& found = results(client);
    if (found.templateSection != kDefault)
    {
        return found.templateSection;
    }
    // The frame is compared in upper case, while the client search and the answer use the name as
    // written. Both lists are read by the same index, so position i must mean the same section in
    // each.
    const std::string prefixUp = DL::StrUpper(prefix);
    const std::string suffixUp = DL::StrUpper(suffix);
    const auto& written = m_reader.GetIniSectionNamesNotUpper();
    const auto& upper = m_reader.GetIniSectionNamesUpperOrdered();
    std::string answer;
    for (size_t i = 0; i < written.size() && i < upper.size(); ++i)
    {
        // The cheap frame test runs first, so client lists are searched only in sections of the
        // right kind. When several templates name the client, the first in list order wins.
        if (framedBy(upper[i], prefixUp, suffixUp) && m_reader.FindTemplateString(written[i], client))
        {
            answer = written[i];
            break;
        }
    }
    found.templateSection = answer;
    return answer;
}

std::string TIniLogicParser::TemplateClientSection(const std::string& client, const std::string& prefix,
                                                   const std::string& suffix) const
{
    return TemplateClientSectionEx(client, prefix, suffix);
}

std::string TIniLogicParser::PrefixClientSection(const std::string& client, const std::string& prefix,
                                                 const std::string& suffix, int mode) const
{
    TLogicFindResults& found = results(client);
    if (found.prefixSection != kDefault)
    {
        return found.prefixSection;
    }
    std::string answer;
    // Any other mode searches nothing and stores an empty answer, which later calls for this
    // client then receive whatever mode they pass.
    if (mode == 1 || mode == 2)
    {
        const size_t length = client.size();
        for (size_t i = 0; i <= length; ++i)
        {
            // For client "ABC" mode 1 keeps 3, 2, 1, 0 characters and tries "ABC*", "AB*", "A*",
            // "*"; mode 2 tries the same names in reverse. The loop includes i == length so that
            // both the full code and the bare "*" are tried.
            const size_t kept = mode == 1 ? length - i : i;
            const std::string candidate = prefix + client.substr(0, kept) + "*" + suffix;
            if (!m_reader.DoesSectionExist(candidate, "").empty())
            {
                answer = candidate;
                break;
            }
        }
    }
    found.prefixSection = answer;
    return answer;
}

std::string TIniLogicParser::sectionByLeverage(std::map<int32_t, std::string>& byLeverage, int32_t scaledLeverage,
                                               const std::string& prefix, const std::string& suffix) const
{
    // This early return also hides the marker stored below under the same key; without it the text
    // "DEFAULT" would come back as a section name.
    if (scaledLeverage == DL::UNDEF_LEVERAGE)
    {
        return std::string();
    }
    // The map is filled for all leverages at once on the first real request. Later calls go
    // straight to the lookup and do not look at prefix and suffix.
    if (byLeverage.empty())
    {
        for (const std::string& name : m_reader.GetIniSectionNames())
        {
            if (!framedBy(name, prefix, suffix))
            {
                continue;
            }
            const DL::TIniFound value =
                TIniParser::FindParam(m_reader.SectionOf(name), TIniParser::ipcIncludeClientsWithLeverage);
            std::set<std::string> items;
            DL::ParseRowWithDelimsToListRows(&items, value == nullptr ? std::string() : *value, ",");
            for (const std::string& item : items)
            {
                const int32_t leverage = DL::GetLeverageFromString(item.c_str());
                // Negative results are not usable as keys and are skipped. emplace keeps an
                // existing key, so a leverage listed in two sections belongs to the one met first.
                if (leverage >= 0)
                {
                    byLeverage.emplace(leverage, name);
                }
            }
        }
        if (byLeverage.empty())
        {
            // Nothing lists a leverage: remember that, so the names are not
            // scanned again.
            byLeverage.emplace(DL::UNDEF_LEVERAGE, kDefault);
        }
    }
    const auto it = byLeverage.find(scaledLeverage);
    return it == byLeverage.end() ? std::string() : it->second;
}

std::string TIniLogicParser::TemplateClientSectionByLeverage(const std::string& /*client*/, std::string& prefix,
                                                             std::string& suffix, int32_t scaledLeverage) const
{
    return sectionByLeverage(m_clientTemplatesByLeverage, scaledLeverage, prefix, suffix);
}

std::string TIniLogicParser::TemplateRestrictionSectionByLeverage(int32_t scaledLeverage, const std::string& prefix,
                                                                  const std::string& suffix) const
{
    return sectionByLeverage(m_restrictionTemplatesByLeverage, scaledLeverage, prefix, suffix);
}

std::vector<DL::TClientTemplateNames> TIniLogicParser::GetClientTemplateNames(std::string prefix,
                                                                              std::string suffix) const
{
    // Both arguments are taken by value so that they can be upper-cased here without touching the
    // caller's strings.
    DL::RealStrToUpper(prefix);
    DL::RealStrToUpper(suffix);
    std::vector<DL::TClientTemplateNames> names;
    m_reader.ForEachSectionFramedBy(
        prefix, suffix,
        [&](const std::string& name, const DL::TSettingsSection& section)
        {
            // Cuts the frame off: "CLGOLD_T" with "CL" and "_T" has 8 characters, so 8 - 2 - 2 = 4
            // are taken from position 2, giving "GOLD".
            const std::string templateName =
                DL::StrUpper(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
            // A section without a client list contributes nothing. A client listed in several
            // templates gets an entry for each of them.
            const DL::TIniFound clients = TIniParser::FindParam(&section, TIniParser::ipcClients);
            for (const std::string& client :
                 DL::BoardListToVector(clients == nullptr ? "" : clients->c_str(), ',', false))
            {
                names.push_back({client, templateName});
            }
        });
    return names;
}

void TIniLogicParser::ParseOrderMaxValueItem(DL::TMaxOrderValue& value, const std::string& text) const
{
    // Only the amount is reset. The currency changes just when two items are given, so a reused
    // value keeps its earlier currency otherwise; three or more items leave -100.
    value.m_amount = -100;
    const std::vector<std::string> items = DL::BoardListToVector(text.c_str(), ',', false);
    if (items.size() == 2)
    {
        value.m_currency = items[1];
    }
    if (items.size() == 1 || items.size() == 2)
    {
        // "1.5,USD" gives 1.5 * 100 = 150 and the currency "USD".
        value.m_amount = DL::MRound(DL::StrToDouble(items[0].c_str()) * 100);
    }
}

void TIniLogicParser::ForgetTemplateSection(const std::string& client)
{
    // Uses find rather than results(), so a client never asked about gets no entry. Restoring the
    // mark makes the next TemplateClientSectionEx search again.
    const auto found = m_results.find(client);
    if (found != m_results.end())
    {
        found->second.templateSection = kDefault;
    }
}
