// The global section "RestrictOptionOrders": per base asset an expiry
// date, a strike deviation and a range of terms that option orders must
// keep; read when the hub is built, listed, removed and written back.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "ShortestNumber.h"
#include "StringUtils.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace DL
{
namespace
{
// A term: a decimal integer that fits, else unset (-1), so one bad part
// neither loses the rest of its line nor stops the library from loading.
int32_t TermOf(const std::string& text)
{
    if (text.empty())
        return -1;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
        return -1;
    return static_cast<int32_t>(value);
}

// A deviation: the number the text begins with, 0 when it begins with none.
double DeviationOf(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(value) ? 0 : value;
}
} // namespace

void TStorageHub::ParseRestrictOptionOrders(const TSection& section)
{
    for (const auto& [key, value] : section)
    {
        if (key.empty() || key.size() > kRstCodeLength || m_restrictOptionOrders.count(key) != 0)
            continue;
        MDL_RestrictOptionOrdersBody body{};
        body.minTerm = -1;
        body.maxTerm = -1;
        const std::vector<std::string> parts = BoardListToVector(value.c_str(), ',', false);
        if (!parts.empty() && !parts[0].empty())
        {
            const std::vector<std::string> date = BoardListToVector(parts[0].c_str(), '.', false);
            if (date.size() == 3 && !date[0].empty() && !date[1].empty() && !date[2].empty())
            {
                body.day = static_cast<int32_t>(std::strtol(date[0].c_str(), nullptr, 10));
                body.month = static_cast<int32_t>(std::strtol(date[1].c_str(), nullptr, 10));
                body.year = static_cast<int32_t>(std::strtol(date[2].c_str(), nullptr, 10));
            }
        }
        if (parts.size() > 1 && !parts[1].empty())
            body.max_dev_strike = DeviationOf(parts[1]);
        if (parts.size() > 2)
            body.minTerm = TermOf(parts[2]);
        if (parts.size() > 3)
            body.maxTerm = TermOf(parts[3]);
        m_restrictOptionOrders.emplace(key, body);
    }
}

void TStorageHub::SettingToStrGlobalRestrictOptionOrders(const TSection*, std::string* text) const
{
    text->clear();
    for (const auto& [asset, body] : m_restrictOptionOrders)
    {
        *text += asset + "=";
        if (body.day != 0 && body.month != 0 && body.year != 0)
        {
            char date[48];
            std::snprintf(date, sizeof date, "%02d.%02d.%d", body.day, body.month, body.year);
            *text += date;
        }
        *text += ",";
        // An empty deviation reads as 0: any other goes out as held.
        if (body.max_dev_strike != 0)
            *text += DoubleToShortestText(body.max_dev_strike);
        *text += ",";
        if (body.minTerm != -1)
            *text += std::to_string(body.minTerm);
        *text += ",";
        if (body.maxTerm != -1)
            *text += std::to_string(body.maxTerm);
        *text += "\n";
    }
}

int32_t TStorageHub::GetAllRestrictionsGlobalRestrictOptionOrders(MDL_Array<MDL_RestrictOptionOrders>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    MDL_Array<MDL_RestrictOptionOrders>* list =
        m_memory.ConstructArrayRestrictOptionOrders(m_restrictOptionOrders.size());
    FillFromMap(list, m_restrictOptionOrders,
                [](MDL_RestrictOptionOrders& item, const std::string& asset, const auto& body)
                {
                    CopyCode(item.base_asset, kRstCodeLength + 1, asset);
                    item.restrBody = body;
                });
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::GetBaseAssetsGlobalRestrictOptionOrders(MDL_Array<char*>** out)
{
    std::set<std::string> assets;
    for (const auto& [asset, body] : m_restrictOptionOrders)
        assets.insert(asset.substr(0, kRstCodeLength));
    return HandOutCodes(assets, out, MDL_OK);
}

int32_t TStorageHub::RemoveRestrictFromGlobalRestrictOptionOrders(const char* baseAsset)
{
    if (IsEmptyText(baseAsset))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(baseAsset) > kRstCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    return m_restrictOptionOrders.erase(baseAsset) != 0 ? MDL_OK : MDL_NOT_FOUND;
}

int32_t TStorageHub::AddRestrictToGlobalRestrictOptionOrders(const MDL_RestrictOptionOrders* entry)
{
    if (entry == nullptr || IsEmptyText(entry->base_asset) || !IsStorableCode(entry->base_asset))
        return MDL_INVALID_ARGUMENT;
    const MDL_RestrictOptionOrdersBody& body = entry->restrBody;
    if (body.day < 1 || body.day > 31 || body.month < 1 || body.month > 12 || body.year < 1970 || body.year > 5000)
        return MDL_INVALID_ARGUMENT;
    // A deviation that is no finite number would be written as a word the
    // reader takes for none.
    if (!std::isfinite(body.max_dev_strike))
        return MDL_INVALID_ARGUMENT;
    const std::string asset(entry->base_asset);
    if (asset.size() > kRstCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    // The section's keys ignore case: an asset that differs from a listed
    // one only in case would be read back as that one.
    for (const auto& [listed, kept] : m_restrictOptionOrders)
        if (StrUpper(listed) == StrUpper(asset))
            return MDL_ALREADY_EXISTS;
    m_restrictOptionOrders.emplace(asset, body);
    return MDL_OK;
}

int32_t TStorageHub::GetRestrictionGlobalRestrictOptionOrders(const char* baseAsset, MDL_RestrictOptionOrdersBody** out)
{
    if (IsEmptyText(baseAsset) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(baseAsset) > kRstCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    const auto found = m_restrictOptionOrders.find(baseAsset);
    if (found == m_restrictOptionOrders.end())
        return MDL_NOT_FOUND;
    MDL_RestrictOptionOrdersBody* body = m_memory.ConstructRestrictOptionOrdersBody();
    *body = found->second;
    *out = body;
    return MDL_OK;
}
} // namespace DL
