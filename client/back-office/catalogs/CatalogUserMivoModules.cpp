#include "CatalogUserMivoModules.h"

#include "Text.h"

#include "velcore/RequestInfo.h"

#include <utility>

namespace
{
constexpr unsigned TEXT_TITLE = 25416;
constexpr const char* TABLE_MODULES = "PLUGINS";
constexpr const char* TABLE_PERMISSIONS = "PLUGIN_PERMS";

bool IsParticular(int type, int id)
{
    return (type == 1905 && id == 1072) || (type == 1607 && id == 1076);
}

CAlert OnePair(const char* name, int value)
{
    CAlert pair;
    pair << name << value;
    CAlert params;
    params << pair;
    return params;
}

// The element of the set with that identifier and type; its fields outside
// the ordering are changed by taking it out and putting it back.
template <class Change>
bool ChangeModule(std::set<CInfoMivoModule>& modules, int id, int type, Change change)
{
    CInfoMivoModule key;
    key.m_moduleId = id;
    key.m_moduleType = type;
    auto found = modules.find(key);
    if (found == modules.end())
        return false;
    auto node = modules.extract(found);
    change(node.value());
    modules.insert(std::move(node));
    return true;
}
} // namespace

CCatalogUserMivoModules::CCatalogUserMivoModules(CGlobalInfo* globalInfo, int userId)
    : CListlessCatalog<30>(globalInfo, nullptr, TABLE_NAME, false, nullptr), m_userId(userId)
{
    m_languageFilter.name = "LANG_ID";
    m_userFilter.name = "USER";
}

bool CCatalogUserMivoModules::Send(int type, const char* table, const _CATALOG_FILTER& filter)
{
    if (m_globalInfo == nullptr)
        return false;
    CRequestInfo request(type, "MIVO", "", table, Sender());
    return m_globalInfo->QueryCatalog(&request, m_wait, &filter, 1);
}

void CCatalogUserMivoModules::QueryCatalog(bool wait)
{
    m_wait = wait;
    m_languageFilter.params = OnePair("LANG_ID", static_cast<int>(GetThreadLocale()));
    Send(CATALOG_TYPE, TABLE_MODULES, m_languageFilter);
}

bool CCatalogUserMivoModules::IsOwnRequest(const IRequestInfo* request)
{
    if (request == nullptr)
        return false;
    const int type = request->GetCatalogType();
    return (type == CATALOG_TYPE || type == TYPE_PERMISSIONS || type == TYPE_USER_VALUES) &&
           request->GetFrom() == Sender();
}

bool CCatalogUserMivoModules::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    switch (request->GetCatalogType())
    {
    case CATALOG_TYPE:
        ReadModules(rows, count);
        m_languageFilter.params = OnePair("LANG_ID", static_cast<int>(GetThreadLocale()));
        Send(TYPE_PERMISSIONS, TABLE_PERMISSIONS, m_languageFilter);
        break;
    case TYPE_PERMISSIONS:
        ReadPermissions(rows, count);
        m_userFilter.params = OnePair("USER_ID", m_userId);
        Send(TYPE_USER_VALUES, TABLE_NAME, m_userFilter);
        break;
    case TYPE_USER_VALUES:
        ReadUserValues(rows, count);
        SetDataLoaded(true);
        break;
    default:
        break;
    }
    return true;
}

void CCatalogUserMivoModules::ReadModules(CAlert& rows, int count)
{
    if (HWND list = ListWindow())
        DelLines(list, 1, -1);
    m_modules.clear();
    m_particular.clear();
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        CInfoMivoModule module;
        std::string description;
        row >> module.m_moduleType >> module.m_moduleId >> module.m_kind >> module.m_name >> description;
        module.SetDesc(description);
        m_modules.insert(module);
        if (IsParticular(module.m_moduleType, module.m_moduleId))
            m_particular.insert(module);
    }
}

void CCatalogUserMivoModules::ReadPermissions(CAlert& rows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int id = 0;
        int type = 0;
        int permId = 0;
        std::string name;
        row >> id >> type >> permId >> name;
        auto named = [&](CInfoMivoModule& module)
        {
            PLUGIN_PERM& perm = module.m_perms[permId];
            perm.m_desc = name;
            perm.m_value = 0;
        };
        if (ChangeModule(m_modules, id, type, named) && IsParticular(type, id))
            ChangeModule(m_particular, id, type, named);
    }
}

void CCatalogUserMivoModules::ReadUserValues(CAlert& rows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int user = 0;
        int id = 0;
        int type = 0;
        int permId = 0;
        int value = 0;
        row >> user >> id >> type >> permId >> value;
        const bool found = ChangeModule(m_modules, id, type,
                                        [&](CInfoMivoModule& module)
                                        {
                                            if (permId == 0)
                                                module.SetUserIDAndValue(user, value);
                                            else
                                            {
                                                PLUGIN_PERM& perm = module.m_perms[permId];
                                                perm.m_userId = user;
                                                perm.m_value = value;
                                            }
                                        });
        if (found && permId == 0 && IsParticular(type, id))
            ChangeModule(m_particular, id, type,
                         [&](CInfoMivoModule& module) { module.SetUserIDAndValue(user, value); });
    }
}

void CCatalogUserMivoModules::Clear()
{
    CCatalog::Clear();
    m_modules.clear();
    m_particular.clear();
}

std::string CCatalogUserMivoModules::GetCatalogTitle()
{
    return korrin::Text(TEXT_TITLE);
}
