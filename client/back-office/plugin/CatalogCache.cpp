// The catalog cache of the plug-in object: the shared reference catalogs in
// the plug-in's catalog list, the lookups over them, the catalogs that live
// for one per-user read, the settings pages and the export dialogs.
#include "plugin/CatalogCache.h"

#include "common/catalogs/CatalogAuthorityValidity.h"
#include "classes/CatalogCalendars.h"
#include "firms/CatalogFirms.h"
#include "classes/CatalogGroupClasses.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/catalogs/CatalogRolePerm.h"
#include "tables/CatalogRows.h"
#include "keys/CatalogRsaKey.h"
#include "keys/CatalogRsaSecurNameWebMivoModuleKind.h"
#include "users/catalog/CatalogUserExtraInfo.h"
#include "users/catalog/CatalogUserMivoModules.h"
#include "common/catalogs/CatalogVENDLE.h"
#include "export/DlgExportData.h"
#include "kit/RowvaneControl.h"
#include "kit/Text.h"

#include "velcore/plugin/PluginModule.h"
#include "velcore/rights/MyRolePerms.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace
{
constexpr unsigned TEXT_READ_FAILED = 50136;
constexpr unsigned TEXT_ERROR_CAPTION = 50130;
constexpr int FLAGS_PLUGIN_PAGE = -65536;

// The pages of the program's settings dialog, in the order shown.
struct SettingsPageRow
{
    // The title serves twice: as the id of the text put on the page, and as the key by which the
    // page maker is told which page to build.
    unsigned title;
    int readRight; // 0: every administrator
};
// The first page appears only to those who can read right 150. The second has 0 and skips the
// check, so the dialog gets one page or two.
constexpr SettingsPageRow SETTINGS_PAGES[] = {{25492, 150}, {25493, 0}};

// A catalog in the plug-in's list for one call: it leaves the list on
// every way out, before it is destroyed.
class ListedForCall
{
public:
    ListedForCall(CPluginZNT& plugin, ICatalog* catalog) : m_plugin(plugin), m_catalog(catalog)
    {
        m_plugin.AddCatalog(m_catalog);
    }
    ~ListedForCall() { m_plugin.DeleteCatalog(m_catalog); }
    // A copy would have its own destructor and take the same catalog off the list a second time.
    ListedForCall(const ListedForCall&) = delete;
    ListedForCall& operator=(const ListedForCall&) = delete;

private:
    CPluginZNT& m_plugin;
    ICatalog* m_catalog;
};

// The row find takes from the catalog for the wanted record, copied into
// it. False for no record, no catalog or no such row; the catalog is only
// asked for with a record.
template <class Record, class GetCatalog, class Find>
bool CopyFound(Record* wanted, GetCatalog getCatalog, Find find)
{
    if (wanted == nullptr)
        return false;
    // The getter may have to create the catalog, so it runs only once a record is known to be
    // there to receive the row.
    auto* catalog = getCatalog();
    if (catalog == nullptr)
        return false;
    // The record is both the search key and the output. Its key field is read here and the whole
    // record is overwritten only after a hit, so a failed search leaves it as the caller filled
    // it.
    const Record* found = find(*catalog, *wanted);
    if (found == nullptr)
        return false;
    *wanted = *found;
    return true;
}
} // namespace

// The first catalog in list order whose request names exactly this table, letter case included.
// Empty slots and catalogs without a request are passed over.
ICatalog* CPluginMivo::FindCatalogByTable(const std::string& table)
{
    for (ICatalog* catalog : m_catalogs)
    {
        if (catalog == nullptr)
            continue;
        const IRequestInfo* request = catalog->GetCatalogReqInfo();
        if (request != nullptr && request->GetTableName() == table)
            return catalog;
    }
    return nullptr;
}

// ------------------------------------------------------ shared catalogs

#define KORRIN_SHARED_CATALOG_PLAIN(operation, Class, table, type, cursor, queries)                                    \
    Class* CPluginMivo::operation()                                                                                    \
    {                                                                                                                  \
        return GetSharedCatalog<Class>(table, type, cursor, queries);                                                  \
    }
// Expands to nothing: a row marked OWN has its operation written by hand further down, and
// generating it here as well would define it twice.
#define KORRIN_SHARED_CATALOG_OWN(operation, Class, table, type, cursor, queries)
// The last column of a row is pasted into a macro name, so PLAIN generates the operation and OWN
// generates none. Another word there needs a macro of its own.
#define KORRIN_SHARED_CATALOG(operation, Class, table, type, cursor, queries, output)                                  \
    KORRIN_SHARED_CATALOG_##output(operation, Class, table, type, cursor, queries)
// Turns a table's tag into a full catalog row. KORRIN_SHARED_CATALOG is looked up when a row is
// expanded, so this same text yields operations, constants or comparisons, depending on the
// definition in force at each include.
#define KORRIN_SHARED_TABLE(tag, operation, cursor, queries, output)                                                   \
    KORRIN_SHARED_CATALOG(operation, TRowCatalog<korrin::tables::tag>, korrin::tables::tag::TABLE_NAME,                \
                          korrin::tables::tag::TYPE, cursor, queries, output)
#include "tables/Catalogs.def"
#undef KORRIN_SHARED_CATALOG
#undef KORRIN_SHARED_CATALOG_OWN
#undef KORRIN_SHARED_CATALOG_PLAIN

namespace
{
// The rows of the shared catalogs, for the operations written by hand.
struct SharedRow
{
    const char* table;
    int type;
    bool waitCursor;
    bool madeToQuery;
};
// One constant for each row, named after its operation, such as ROW_GetNewsCatalog. The values
// follow the field order of SharedRow; the last two are both bool, so swapping them would still
// compile.
#define KORRIN_SHARED_CATALOG(operation, Class, table, type, cursor, queries, output)                                  \
    [[maybe_unused]] constexpr SharedRow ROW_##operation{table, type, cursor, queries};
#define KORRIN_SHARED_TABLE(tag, operation, cursor, queries, output)                                                   \
    KORRIN_SHARED_CATALOG(operation, TRowCatalog<korrin::tables::tag>, korrin::tables::tag::TABLE_NAME,                \
                          korrin::tables::tag::TYPE, cursor, queries, output)
#include "tables/Catalogs.def"
#undef KORRIN_SHARED_CATALOG

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal takes only the start of b and would read
    // past its end if b were shorter.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // toupper is undefined for negative values other
                                                  // than EOF, and a plain char above 127 may be
                                                  // negative, hence the casts.
                                                  return std::toupper(static_cast<unsigned char>(x)) ==
                                                         std::toupper(static_cast<unsigned char>(y));
                                              });
}
} // namespace

#define KORRIN_SHARED(Class, row) GetSharedCatalog<Class>(row.table, row.type, row.waitCursor, row.madeToQuery)

// The included rows become a chain of ifs, one for each catalog, and the first with this table
// name answers. Each branch passes the class and row constant of its operation, so both ways lead
// to the same shared catalog.
ICatalog* CPluginMivo::SharedCatalog(const std::string& table)
{
    // The same get-or-create step as the catalog's own operation, found by
    // the row of its table.
#define KORRIN_SHARED_CATALOG(operation, Class, tableName, type, cursor, queries, output)                               \
    if (table == tableName)                                                                                            \
        return KORRIN_SHARED(Class, ROW_##operation);
#define KORRIN_SHARED_TABLE(tag, operation, cursor, queries, output)                                                   \
    KORRIN_SHARED_CATALOG(operation, TRowCatalog<korrin::tables::tag>, korrin::tables::tag::TABLE_NAME,                \
                          korrin::tables::tag::TYPE, cursor, queries, output)
#include "tables/Catalogs.def"
#undef KORRIN_SHARED_CATALOG
    // Reached when no row has this table name; nothing is created for an unknown name.
    return nullptr;
}

void CPluginMivo::CopyOrganizations(korrin::OrganizationsMap* map)
{
    // GetOrganizationsCatalog leaves the map alone when there is no catalog, so without this the
    // caller would take its old entries for current ones.
    if (map != nullptr)
        map->clear();
    GetOrganizationsCatalog(map);
}

ICatalog* CPluginMivo::SharedUsersCatalog(int flag)
{
    return GetUsersCatalog(flag);
}

CCatalogMivoClass* CPluginMivo::GetSecClassesCatalog(std::vector<CInfoSecClass>* classes)
{
    // The catalog is fetched even when classes is null, so a caller can pass null just to get at
    // the catalog itself.
    CCatalogMivoClass* catalog = KORRIN_SHARED(CCatalogMivoClass, ROW_GetSecClassesCatalog);
    if (catalog != nullptr && classes != nullptr)
        catalog->GetClasses(classes);
    return catalog;
}

// Either output may be null. Without a catalog both come back empty, unlike the news and
// organization operations, which then leave the caller's map untouched.
void CPluginMivo::GetMarketsCatalog(std::vector<CInfoMarket>* markets, korrin::MarketsMap* map)
{
    CCatalogMivoMarket* catalog = KORRIN_SHARED(CCatalogMivoMarket, ROW_GetMarketsCatalog);
    if (markets != nullptr)
    {
        markets->clear();
        if (catalog != nullptr)
        {
            markets->reserve(catalog->GetRecords().size());
            for (const auto& [id, market] : catalog->GetRecords())
                markets->push_back(market);
        }
    }
    if (map != nullptr)
    {
        if (catalog == nullptr)
            map->clear();
        else if (map != &catalog->GetRecords())
            *map = catalog->GetRecords();
    }
}

CCatalogMivoNews* CPluginMivo::GetNewsCatalog(korrin::NewsMap* map)
{
    CCatalogMivoNews* catalog = KORRIN_SHARED(CCatalogMivoNews, ROW_GetNewsCatalog);
    // The address test skips copying the map onto itself when the caller passes the catalog's own
    // records.
    if (catalog != nullptr && map != nullptr && map != &catalog->GetRecords())
        *map = catalog->GetRecords();
    return catalog;
}

CCatalogMivoOrganization* CPluginMivo::GetOrganizationsCatalog(korrin::OrganizationsMap* map)
{
    CCatalogMivoOrganization* catalog = KORRIN_SHARED(CCatalogMivoOrganization, ROW_GetOrganizationsCatalog);
    if (catalog != nullptr && map != nullptr && map != &catalog->GetRecords())
        *map = catalog->GetRecords();
    return catalog;
}

#undef KORRIN_SHARED

CCatalogMivoUsers* CPluginMivo::GetUsersCatalog(int flag)
{
    // Once the catalog is listed, flag has no effect: it counts only for the call that creates it.
    // If a catalog of another class holds this table name, the cast gives null and no second one
    // is made.
    if (ICatalog* found = FindCatalogByTable(CCatalogMivoUsers::TABLE_NAME))
        return dynamic_cast<CCatalogMivoUsers*>(found);
    if (!m_globalInfo)
        return nullptr;
    // It joins the list and queries itself when made.
    auto* users = new CCatalogMivoUsers(m_globalInfo.get(), flag);
    AddCatalog(users);
    return users;
}

// Finds the catalog by its type number, or creates and reads it. A listed one is returned even if
// its reload fails, after a message; a new one that can't be read is dropped and null returned, so
// the next call tries again.
CCatalogAuthorityValidity* CPluginMivo::GetAuthorityValidityCatalog(bool reload)
{
    auto showFailure = [this]
    {
        MessageBoxA(m_module->firstWindow, korrin::Text(TEXT_READ_FAILED).c_str(),
                    korrin::Text(TEXT_ERROR_CAPTION).c_str(), MB_OK | MB_ICONERROR);
    };
    for (ICatalog* catalog : m_catalogs)
    {
        if (catalog == nullptr)
            continue;
        const IRequestInfo* request = catalog->GetCatalogReqInfo();
        if (request == nullptr || request->GetCatalogType() != CCatalogAuthorityValidity::CATALOG_TYPE)
            continue;
        auto* found = dynamic_cast<CCatalogAuthorityValidity*>(catalog);
        // The type number matches but the class does not: the search ends and a new catalog is
        // made below.
        if (found == nullptr)
            break;
        if (reload && !found->Load(CCatalogAuthorityValidity::LOAD_READ))
            showFailure();
        return found;
    }
    if (!m_globalInfo)
        return nullptr;
    auto created = std::make_unique<CCatalogAuthorityValidity>(m_globalInfo.get());
    // The list gets a plain pointer while created still owns the object, so until release every
    // way out has to take it off the list before it is destroyed.
    AddCatalog(created.get());
    bool loaded = false;
    try
    {
        loaded = created->Load(CCatalogAuthorityValidity::LOAD_READ);
    }
    catch (...)
    {
        // Without this, an exception from Load would destroy the catalog and leave its dangling
        // pointer in the list.
        RemoveCatalog(created.get());
        throw;
    }
    // After a good read the unique_ptr gives up the object, which stays in the list for later
    // calls to find.
    if (loaded)
        return created.release();
    showFailure();
    RemoveCatalog(created.get());
    return nullptr;
}

// -------------------------------------------------------------- lookups

const Mivo::CInfoUser* CPluginMivo::FindUser(int id, bool request)
{
    // The 1 matters only if this call is the one that creates the users catalog.
    CCatalogMivoUsers* users = GetUsersCatalog(1);
    return users != nullptr ? users->FindUserById(id, request) : nullptr;
}

const Mivo::CInfoUser* CPluginMivo::FindUserByPosition(int position)
{
    CCatalogMivoUsers* users = GetUsersCatalog(1);
    return users != nullptr ? users->FindUserByPosition(position) : nullptr;
}

bool CPluginMivo::FindSecClassById(int id, CInfoSecClass* secClass)
{
    CCatalogMivoClass* catalog = GetSecClassesCatalog(nullptr);
    if (catalog == nullptr)
        return false;
    const CInfoSecClass found = catalog->GetClassById(id);
    // An id of -1 marks the answer for an unknown class. The output is then left unchanged.
    if (found.m_id == -1)
        return false;
    // A null output is allowed here and makes the call a plain test of existence; the search by
    // code returns false for null instead.
    if (secClass != nullptr)
        *secClass = found;
    return true;
}

bool CPluginMivo::FindSecClassByCode(const std::string& code, CInfoSecClass* secClass)
{
    if (secClass == nullptr)
        return false;
    // Stays empty when there is no catalog, so the loop finds nothing and the result is false. If
    // codes differ only in case, the first in the list wins.
    std::vector<CInfoSecClass> classes;
    GetSecClassesCatalog(&classes);
    for (const CInfoSecClass& candidate : classes)
        if (EqualIgnoringCase(candidate.m_code, code))
        {
            *secClass = candidate;
            return true;
        }
    return false;
}

bool CPluginMivo::FindMarket(int id, CInfoMarket* market)
{
    if (market == nullptr)
        return false;
    korrin::MarketsMap markets;
    // Fills a local copy of the whole map, which is empty without a catalog, so that case ends as
    // not found.
    GetMarketsCatalog(nullptr, &markets);
    auto found = markets.find(id);
    if (found == markets.end())
        return false;
    *market = found->second;
    return true;
}

bool CPluginMivo::FindNews(CInfoNews* news)
{
    return CopyFound(
        news, [this] { return GetNewsCatalog(nullptr); },
        [](CCatalogMivoNews& catalog, const CInfoNews& wanted) -> const CInfoNews*
        {
            auto found = catalog.GetRecords().find(wanted.m_code);
            // The pointer refers to the entry inside the catalog's own map, which outlives the
            // lambda; CopyFound copies from it at once.
            return found == catalog.GetRecords().end() ? nullptr : &found->second;
        });
}

bool CPluginMivo::FindOrganization(Mivo::CInfoOrg* organization)
{
    return CopyFound(
        organization, [this] { return GetOrganizationsCatalog(nullptr); },
        [](CCatalogMivoOrganization& catalog, const Mivo::CInfoOrg& wanted) { return catalog.FindById(wanted.OrgId); });
}

// The same search keyed by OrgCode instead of OrgId: the caller sets the code, and a hit replaces
// every field, the id included.
bool CPluginMivo::FindOrganizationByLink(Mivo::CInfoOrg* organization)
{
    return CopyFound(organization, [this] { return GetOrganizationsCatalog(nullptr); },
                     [](CCatalogMivoOrganization& catalog, const Mivo::CInfoOrg& wanted)
                     { return catalog.FindFirst(&Mivo::CInfoOrg::OrgCode, wanted.OrgCode); });
}

const korrin::FirmsMap& CPluginMivo::GetFirmsMap()
{
    // The result is a reference, so the fallback must outlive the call; a local map would be gone
    // on return.
    static const korrin::FirmsMap empty;
    CCatalogFirms* firms = GetFirmsCatalog();
    return firms != nullptr ? firms->GetObjectsMap() : empty;
}

const korrin::GroupClassesMap& CPluginMivo::GetGroupClassesMap()
{
    static const korrin::GroupClassesMap empty;
    CCatalogGroupClasses* groups = GetGroupClassesCatalog();
    return groups != nullptr ? groups->GetObjectsMap() : empty;
}

// ------------------------------------------------- one-call catalogs

bool CPluginMivo::GetUserMivoModules(int user, korrin::ModulesSet* modules, korrin::ModulesSet* particular)
{
    if (modules == nullptr || !m_globalInfo)
        return false;
    CCatalogUserMivoModules catalog(m_globalInfo.get(), user);
    // Declared after the catalog, so it is destroyed first: the catalog leaves the list while it
    // still exists. Swapping the two lines would leave a pointer to a dead object in the list for
    // a moment.
    ListedForCall listed(*this, &catalog);
    catalog.QueryCatalog(true);
    // Both outputs are written only after a successful read, so a failure leaves the caller's sets
    // as they were.
    if (!catalog.IsDataLoaded())
        return false;
    *modules = catalog.GetModules();
    if (particular != nullptr)
        *particular = catalog.GetParticularModules();
    return true;
}

bool CPluginMivo::GetRsaKeys(int person, korrin::RsaKeysMap* keys)
{
    if (!m_globalInfo)
        return true;
    CCatalogRsaKey catalog(m_globalInfo.get(), false);
    ListedForCall listed(*this, &catalog);
    // One query: a failed one is not repeated (the keys stay empty).
    if (!catalog.IsDataLoaded())
    {
        CCursorWait cursor;
        CRequestInfo request(CCatalogRsaKey::CATALOG_TYPE, "", "", CCatalogRsaKey::TABLE_NAME, nullptr);
        // The request points at a local object, so this pointer must not be used once the function
        // has returned.
        request.SetFrom(static_cast<ICatalog*>(&catalog));
        QueryCatalog(&request, true, catalog.PersonFilter(person), 1);
    }
    // A copy, because the catalog and its keys end with this call.
    if (keys != nullptr)
        *keys = catalog.GetKeys();
    return true;
}

bool CPluginMivo::GetRsaSecurName(int user, CInfoRsaSecurName* record, const char* login)
{
    if (!m_globalInfo)
        return false;
    // Null and an empty login mean the same from here on; building a std::string from a null
    // pointer would be undefined.
    const std::string given = login != nullptr ? login : "";
    // It joins the catalog list when made and leaves it when destroyed.
    CCatalogRsaSecurNameWebMivoModuleKind catalog(m_globalInfo.get(), user, given);
    catalog.QueryCatalog(true);
    if (!catalog.IsLoaded())
        return false;
    // Filled before the login is compared, so the caller has the stored record whatever the
    // comparison then returns.
    if (record != nullptr)
        *record = catalog.GetRecord();
    if (!given.empty())
        return !EqualIgnoringCase(catalog.GetRecord().m_rsaUserName, given);
    return true;
}

bool CPluginMivo::GetUserExtraInfo(int user, CInfoUserExtra* record)
{
    // Negative ids are refused before any query; 0 goes through as an ordinary id.
    if (user < 0 || record == nullptr || !m_globalInfo)
        return false;
    CCatalogUserExtraInfo catalog(m_globalInfo.get(), user);
    ListedForCall listed(*this, &catalog);
    catalog.QueryCatalog(true);
    // Points into the local catalog, so the record is copied out before the return.
    const CInfoUserExtra* read = catalog.GetRecord();
    if (read == nullptr)
        return false;
    *record = *read;
    return true;
}

// ----------------------------------------------- services for the program

int CPluginMivo::GetDlgSettingsParams(HWND window, DLGSETTINGS_PARAMS** pages, unsigned* count)
{
    if (pages == nullptr || count == nullptr)
        return 0;
    // The pages handed out live in this member, so a pointer from an earlier call is no longer
    // valid after this line.
    m_settingsPages.clear();
    for (const SettingsPageRow& row : SETTINGS_PAGES)
    {
        if (row.readRight != 0 && !MyRolePerms::Instance().CanRead(row.readRight))
            continue;
        // The braces zero the whole structure, which the title copy below relies on for its
        // terminator.
        DLGSETTINGS_PARAMS page{};
        page.flags = FLAGS_PLUGIN_PAGE;
        const std::string title = korrin::Text(row.title);
        // Copies at most one byte less than the field holds; the last byte stays zero, so a title
        // that is too long is cut but still terminated.
        std::strncpy(page.title, title.c_str(), sizeof page.title - 1);
        // Without a page maker the page is still listed, with just its flags and title.
        if (korrin::SettingsPageMaker maker = korrin::TheSettingsPageMaker())
            maker(*this, window, static_cast<int>(row.title), page);
        m_settingsPages.push_back(page);
    }
    *pages = m_settingsPages.empty() ? nullptr : m_settingsPages.data();
    *count = static_cast<unsigned>(m_settingsPages.size());
    // The pointer above is taken after the loop because push_back may move the pages. With the
    // present table the second page needs no right, so the list is not empty and the result is 1.
    return m_settingsPages.empty() ? 0 : 1;
}
