// Firm-wide lists of the hub over clients: the margin lag scheme of
// clients and client-code prefixes ("ClientLag") and the flood-control
// settings the engine asks for.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubOrderLimits.h"
#include "StringUtils.h"

#include <cstdlib>

namespace DL
{
// Records the scheme twice, as a line of the ClientLag section and in m_clientLag or
// m_clientLagByPrefix. The two must change together, so every refusal comes before the first
// write.
int32_t TStorageHub::AddClientMarginSchemeToGlobal(const char* code, MDL_ClientLagType lag)
{
    if (code == nullptr || *code == '\0')
        return MDL_INVALID_ARGUMENT;
    if (IsClientCodeLengthGreaterMaxLength(code))
        return MDL_CLIENT_CODE_TOO_LONG;
    if (lag < MDL_CLIENT_LAG_MIN || lag > MDL_CLIENT_LAG_MAX)
        return MDL_INVALID_ARGUMENT;
    // "*" alone names no client and no prefix: the reader passes it over.
    const std::string key = code;
    if (key == "*" || IsUnreadableKeyCode(key))
        return MDL_INVALID_ARGUMENT;
    const auto section = m_parser->FindIniSection(TIniParser::GetIniSectCode(iscClientLag));
    // This is only a search. The section is created further down, so a refused call does not leave
    // an empty one behind. An existing line is refused, not overwritten.
    if (m_parser->IsSectionExist(section) && section->second.count(key) != 0)
        return MDL_ALREADY_EXISTS;
    m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(iscClientLag))
        ->second.emplace(key, std::to_string(static_cast<int32_t>(lag)));
    const TCreditType type{static_cast<int32_t>(lag)};
    // A trailing star marks a prefix and is cut off for the map: "AB*" goes under "AB" there,
    // while the section keeps the full "AB*".
    if (key.back() == '*')
        m_clientLagByPrefix[key.substr(0, key.size() - 1)] = type;
    else
        m_clientLag[key] = type;
    return MDL_OK;
}

std::pair<int64_t, int64_t> TStorageHub::GetFloodControlOnDuplicateTransactions() const
{
    // These defaults stand when the parameter is missing or its first item is empty. "5" gives {5,
    // 1} and "5,2" gives {5, 2}.
    std::pair<int64_t, int64_t> pair{-1, 1};
    const TSection* general = FindSection(TIniParser::GetIniSectCode(iscGeneral).c_str());
    const DL::TIniFound value =
        general == nullptr ? nullptr
                           : TIniParser::FindParam(general, TIniParser::ipcFloodControlOnDuplicateTransactions);
    if (value == nullptr)
        return pair;
    const std::vector<std::string> items = BoardListToVector(value->c_str(), ',', false);
    if (items.empty() || items[0].empty())
        return pair;
    pair.first = std::strtoll(items[0].c_str(), nullptr, 10);
    if (items.size() >= 2 && !items[1].empty())
        pair.second = std::strtoll(items[1].c_str(), nullptr, 10);
    return pair;
}

bool TStorageHub::GetFloodControlClientCommonSettings(int id, TFloodControlSettings& out) const
{
    const auto kind = m_floodControlSettings.find(id);
    if (kind == m_floodControlSettings.end())
        return false;
    // Only the "*" entry of the kind is answered, and out stays untouched when the result is
    // false.
    const auto all = kind->second.find("*");
    if (all == kind->second.end())
        return false;
    out = all->second;
    return true;
}
} // namespace DL
