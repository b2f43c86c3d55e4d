#include "common/catalogs/UserFilterRequests.h"

#include "common/Vocabulary.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/catalogs/CatalogRolePerm.h"
#include "kit/Link.h"
#include "kit/ReferenceCatalog.h"
#include "kit/Services.h"

#include "velcore/plugin/RequestCounter.h"

#include "Alert.h"
#include "Domain/CInfoRolePerm.h"
#include "Protocol/RequestVocabulary.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
using korrin::UserFilterParams;

constexpr const char* kTable = "MIVO.USERS";
constexpr const char* kFilter = "USER_REQUEST_PARAMS";
constexpr const char* kPageKind = "USER_FIND_BY_FILTER";
// The module right that means access to the web client.
constexpr int kWebModule = 1905;
constexpr int kWebRight = 1072;
constexpr int32_t kSearchTimeoutMs = 60000;

using korrin::refcat::Pair;

// A list travels as one field: its count, then the values.
void AppendList(CAlert& alert, const std::vector<int>& values)
{
    const int count = static_cast<int>(values.size());
    alert.set_field(&count);
    for (int value : values)
        alert.set_field(&value);
    alert.set_fields_count(alert.get_fields_count() + 1);
}

bool IsTrimmed(unsigned char c)
{
    return (c >= 1 && c <= 32) || c == 127;
}

std::string Trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimmed(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && IsTrimmed(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

std::string Upper(std::string text)
{
    if (!text.empty())
        CharUpperA(text.data());
    return text;
}

// The stored time (100 ns ticks since 1601) as its own calendar fields.
std::string DateText(std::int64_t ticks)
{
    FILETIME time{};
    time.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    SYSTEMTIME fields{};
    FileTimeToSystemTime(&time, &fields);
    char text[64];
    std::snprintf(text, sizeof(text), "%04hu-%02hu-%02huT%02hu:%02hu:%02hu", fields.wYear, fields.wMonth, fields.wDay,
                  fields.wHour, fields.wMinute, fields.wSecond);
    return text;
}

std::string ComparisonText(const char (&comparison)[UserFilterParams::COMPARISON_SIZE])
{
    return std::string(comparison, strnlen(comparison, sizeof(comparison)));
}

std::vector<int> SharedCatalogRoles(const std::string& name)
{
    auto* catalog = korrin::SharedCatalogOf<CCatalogRolePerm>(korrin::TheServices());
    if (catalog == nullptr)
        return {};
    return FindRolesByName(catalog->GetObjectsMap(), name);
}

std::vector<int> RoleIds(const std::string& list, const RoleLookup& roles)
{
    std::set<int> ids;
    std::size_t start = 0;
    while (start <= list.size())
    {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string name = Trim(list.substr(start, end - start));
        if (!name.empty() && roles)
            for (int id : roles(name))
                ids.insert(id);
        start = end + 1;
    }
    return std::vector<int>(ids.begin(), ids.end());
}
} // namespace

std::vector<int> FindRolesByName(const std::map<int, Mivo::CInfoRolePerm>& roles, const std::string& name)
{
    std::vector<int> found;
    // The name read as a whole decimal number may be an identifier.
    char* end = nullptr;
    const long number = name.empty() ? 0 : std::strtol(name.c_str(), &end, 10);
    const bool isNumber = !name.empty() && end != nullptr && *end == '\0';
    const std::string upper = Upper(name);
    for (const auto& [id, role] : roles)
        if ((isNumber && static_cast<long>(role.PermId) == number) || Upper(role.Name) == upper)
            found.push_back(role.PermId);
    return found;
}

void UserFilterToAlert(CAlert& alert, const UserFilterParams& filter)
{
    UserFilterToAlert(alert, filter, &SharedCatalogRoles);
}

void UserFilterToAlert(CAlert& alert, const UserFilterParams& filter, const RoleLookup& roles)
{
    if (!filter.clientCode.empty())
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_CLIENT_CODE) << filter.clientCode
                  << (filter.clientCodeMode != 1 ? 1 : 0);
        alert << condition;
    }
    if (filter.pluginRights != korrin::CRITERION_UNUSED)
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_PLUGIN_RIGHTS) << kWebModule << kWebRight
                  << (filter.pluginRights == korrin::CRITERION_TRUE ? 1 : 0);
        alert << condition;
    }
    if (!filter.tradeRoles.empty())
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_TRADE_ROLES);
        AppendList(condition, RoleIds(filter.tradeRoles, roles));
        alert << condition;
    }
    if (!filter.searchText.empty())
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_TEXT) << filter.searchText << (filter.searchFlag1 != 0)
                  << (filter.searchFlag2 != 0);
        alert << condition;
    }
    for (int i = 0; i < UserFilterParams::RIGHT_CRITERIA; ++i)
    {
        if (filter.rights[i] == korrin::CRITERION_UNUSED)
            continue;
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_RIGHT_FIRST + i)
                  << (filter.rights[i] == korrin::CRITERION_TRUE);
        alert << condition;
    }
    if (filter.twoFactorState != 2)
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_TWO_FACTOR) << filter.twoFactorType;
        alert << condition;
    }
    if (filter.rightNine != korrin::CRITERION_UNUSED)
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_RIGHT_NINE)
                  << (filter.rightNine == korrin::CRITERION_TRUE);
        alert << condition;
    }
    if (filter.provider != korrin::CRITERION_UNUSED)
    {
        const korrin::CryptoProviderInfo* provider = korrin::FindProviderByType(filter.providerType);
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_PROVIDER) << (filter.provider == korrin::CRITERION_TRUE)
                  << std::string(provider != nullptr ? provider->keyWord : "");
        alert << condition;
    }
    // The server reads the identifiers as the users to leave out; the callers
    // that set them rely on that.
    if (!filter.userIds.empty())
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_USER_IDS);
        AppendList(condition, filter.userIds);
        alert << condition;
    }
    if (filter.parentFlag != 0)
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_PARENT);
        alert << condition;
    }
    if (filter.comparison1[0] != '\0')
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_DATE_ONE) << ComparisonText(filter.comparison1)
                  << DateText(filter.time1);
        alert << condition;
    }
    if (filter.comparison2[0] != '\0')
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_DATE_TWO) << ComparisonText(filter.comparison2)
                  << DateText(filter.time2);
        alert << condition;
    }
    if (filter.lastLogonDays != 0)
    {
        CAlert condition;
        condition << static_cast<int>(UserFilterParams::KIND_LAST_LOGON) << filter.lastLogonDays;
        alert << condition;
    }
}

void MakeFindByPositionAlert(CAlert& out, int firstIndex, const std::string& text, bool exactMatch, bool allColumns,
                             bool wholeList)
{
    const korrin::Services* plugin = korrin::TheServices();
    const int pageSize =
        plugin != nullptr && plugin->GetPageSize() > 0 ? plugin->GetPageSize() : CCatalogMivoUsers::DEFAULT_PAGE_SIZE;
    CAlert selector;
    selector << std::string(kPageKind) << -1 << firstIndex << pageSize << text << (exactMatch ? 1 : 0)
             << (allColumns ? 1 : 0) << (wholeList ? 1 : 0);
    out << selector;
}

void MakeFindByUserAlert(CAlert& out, int userId)
{
    const korrin::Services* plugin = korrin::TheServices();
    const int pageSize =
        plugin != nullptr && plugin->GetPageSize() > 0 ? plugin->GetPageSize() : CCatalogMivoUsers::DEFAULT_PAGE_SIZE;
    CAlert selector;
    selector << std::string(kPageKind) << userId << -1 << pageSize;
    out << selector;
}

bool ReadFindUsersReply(CAlert& reply, int32_t& total, std::vector<int32_t>& ids, std::vector<int>& pageIds)
{
    try
    {
        std::string database;
        std::string function;
        int number = 0;
        int error = 0;
        CAlert data;
        reply >> database >> function >> number >> error;
        if (error != 0)
            return false;
        reply >> data;
        std::string table;
        int ignored = 0;
        CAlert rows;
        data >> table >> ignored >> ignored >> ignored >> rows;
        if (table != kTable)
            return false;
        std::string kind;
        rows >> kind;
        if (kind != kPageKind)
            return false;
        int start = 0;
        int replyTotal = 0;
        CAlert list;
        rows >> start >> replyTotal >> list;
        unsigned count = 0;
        list >> count;
        // Only what the list holds is read, and the identifiers land inside
        // the list the server says it has: a reply never makes the client
        // allocate what it merely claims.
        if (count > list.get_fields_count() || start < 0)
            return false;
        const std::size_t limit = replyTotal >= 0 ? static_cast<std::size_t>(replyTotal) : ids.size() + count;
        if (static_cast<std::size_t>(start) + count > limit)
            return false;
        std::vector<int> page = ReadPageIds(list, count);
        if (replyTotal >= 0)
            total = replyTotal;
        const std::size_t first = static_cast<std::size_t>(start);
        if (ids.size() < first + page.size())
            ids.resize(first + page.size(), 0);
        std::copy(page.begin(), page.end(), ids.begin() + static_cast<std::ptrdiff_t>(first));
        pageIds = std::move(page);
        return true;
    }
    catch (const CAlertException&)
    {
        return false;
    }
}

void FindUsersByFilter(const std::string& databaseName, const std::string& text, bool exactMatch, bool allColumns,
                       bool wholeList, uint32_t firstIndex, int32_t& total, std::vector<int32_t>& ids,
                       const UserFilterParams* base)
{
    UserFilterParams filter = base != nullptr ? *base : UserFilterParams();
    CAlert conditions;
    if (base != nullptr)
    {
        filter.searchText = text;
        filter.searchFlag1 = exactMatch ? 1 : 0;
        filter.searchFlag2 = allColumns ? 1 : 0;
        UserFilterToAlert(conditions, filter);
    }
    CAlert selector;
    MakeFindByPositionAlert(selector, static_cast<int>(firstIndex), text, exactMatch, allColumns, wholeList);

    CAlert body;
    body << Pair("TABLENAME", std::string(kTable)) << Pair("FORCED", 0) << Pair("FILTER", std::string(kFilter))
         << Pair("FILTERPARAMS", selector) << Pair("DATA", conditions);
    CAlert request;
    request << databaseName << std::string(Requests::GetTable) << GetUniqueRequestNumber() << body;

    void* replyBytes = nullptr;
    std::int32_t replySize = 0;
    if (!korrin::link::SendRecv(request, kSearchTimeoutMs, &replyBytes, &replySize))
        return;
    CAlert reply(replyBytes, static_cast<unsigned>(replySize));
    korrin::link::FreeReply(replyBytes);
    std::vector<int> pageIds;
    if (!ReadFindUsersReply(reply, total, ids, pageIds))
        return;
    korrin::Services* plugin = korrin::TheServices();
    if (auto* users = plugin != nullptr ? dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(1)) : nullptr)
        users->RequestMissingUsers(pageIds);
}

std::vector<int> ReadPageIds(CAlert& list, unsigned count)
{
    std::vector<int> page;
    page.reserve(count);
    for (unsigned i = 0; i < count; ++i)
    {
        unsigned id = 0;
        list >> id;
        page.push_back(static_cast<int>(id));
    }
    return page;
}
