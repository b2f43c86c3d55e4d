// What this plug-in answers the other plug-ins of the program, and the
// module ids and module-group rights they register.
#include "NeighbourRecords.h"
#include "PluginMivo.h"

#include "velcore/MyRolePerms.h"

#include "DlgSelectSecClass.h"

#include <stdexcept>

namespace
{
// Shared by the whole process, since the setter is static. While it is null, registrations are
// still stored but nobody is told of them.
CPluginMivo::RolesCatalogRefresher g_refreshRoles = nullptr;
} // namespace

void CPluginMivo::SetRolesCatalogRefresher(RolesCatalogRefresher refresher)
{
    g_refreshRoles = refresher;
}

// Passes the complete set of registered modules, not just the newest one, so a refresher can
// rebuild its view from this single call.
void CPluginMivo::RefreshUsersRolesCatalogs()
{
    if (g_refreshRoles != nullptr)
        g_refreshRoles(*this, m_registeredModules);
}

int CPluginMivo::GetInternalData(_DATA_FROM_NEIGHBOR kind, void** data)
{
    // Checked before the kind is looked at, so even the user-list request returns 0 rather than
    // throwing when it brings no record.
    if (data == nullptr || *data == nullptr)
        return 0;
    // The caller owns the record, and its real type follows from the kind alone. A kind paired
    // with another record type would be cast without any check.
    void* record = *data;
    switch (kind)
    {
    case korrin::NEIGHBOUR_USER_LIST:
        throw std::runtime_error("The user list is not handed out: ask for one user through the plug-in interface");
    case korrin::NEIGHBOUR_FIRM_CODES:
    {
        // The caller's record is filled in place. Old codes are cleared first, so a reused record
        // doesn't accumulate them, and the answer is 0 although the delimiter has been written.
        auto* firms = static_cast<korrin::FirmCodesRecord*>(record);
        firms->delimiter = m_clientCodeDelimiter;
        firms->codes.clear();
        for (const std::string& code : FirmCodes())
            firms->codes.push_back(code);
        return 0;
    }
    case korrin::NEIGHBOUR_REGISTER_MODULE:
        return RegisterModule(*static_cast<const int*>(record));
    case korrin::NEIGHBOUR_OWN_RIGHTS:
        *static_cast<MyRolePerms*>(record) = MyRolePerms::Instance();
        return 1;
    case korrin::NEIGHBOUR_MODULE_GROUP:
        return RegisterModuleGroup(*static_cast<const korrin::ModuleGroupRecord*>(record));
    case korrin::NEIGHBOUR_PICK_CLASS:
        return korrin::pickers::PickClassForNeighbour(*this, *static_cast<_DATA_CLASS_PARAMS*>(record));
    case korrin::NEIGHBOUR_SELECT_CLASSES:
        return korrin::pickers::SelectClassForNeighbour(*this, *static_cast<SecClassSelectRequest*>(record));
    default:
        // The pickers and the lists come with the catalogs they draw on.
        return 0;
    }
}

std::vector<std::string> CPluginMivo::FirmCodes() const
{
    // The firms catalog of the shared catalogs fills this once it exists.
    return {};
}

// Registering an id again leaves the set as it was, yet the catalogs are still refreshed and the
// answer is still 1.
int CPluginMivo::RegisterModule(int moduleId)
{
    m_registeredModules.insert(moduleId);
    RefreshUsersRolesCatalogs();
    return 1;
}

int CPluginMivo::RegisterModuleGroup(const korrin::ModuleGroupRecord& group)
{
    std::set<int> rights;
    // A null array or a count of zero or less gives an empty set, which is stored too and then
    // holds the group's place. Repeated rights collapse: 4, 4, 9 becomes {4, 9}.
    for (int i = 0; group.rights != nullptr && i < group.count; ++i)
        rights.insert(group.rights[i]);
    // emplace does nothing for a known group: after {1, 2}, a later {3} for the same id is
    // dropped, and the caller still gets 1.
    m_moduleGroups.emplace(group.groupId, std::move(rights));
    RefreshUsersRolesCatalogs();
    return 1;
}
