// What this plug-in answers the other plug-ins of the program, the module
// ids and module-group rights they register, and the services of
// kit/Services.h that its features ask of it beyond the catalog cache.
#include "common/NeighbourRecords.h"
#include "plugin/PluginMivo.h"

#include "velcore/records/ReferenceRecords.h"
#include "velcore/rights/MyRolePerms.h"

#include "classes/DlgSelectSecClass.h"
#include "plugin/CommandSwitch.h"
#include "common/pickers/DlgSelectUsers.h"
#include "keys/CatalogCryptoKeys.h"
#include "rights/CatalogUsersRoles.h"

#include "Domain/CInfoFirm.h"

#include <afx.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
// One hook shared by the whole program rather than held per plug-in object. It stays null until a
// setter call, and the refresh below works without it.
CPluginMivo::RolesCatalogRefresher g_refreshRoles = nullptr;
} // namespace

// A later call replaces the earlier refresher, and null switches the extra refresh off. Setting it
// does not itself trigger a refresh.
void CPluginMivo::SetRolesCatalogRefresher(RolesCatalogRefresher refresher)
{
    g_refreshRoles = refresher;
}

// Both registration methods end here, so open users and roles catalogs follow a newly registered
// module or group at once. The optional hook runs after the built-in update and gets the same
// module ids.
void CPluginMivo::RefreshUsersRolesCatalogs()
{
    CCatalogUsersRoles::UpdateOpenCatalogs(m_registeredModules);
    if (g_refreshRoles != nullptr)
        g_refreshRoles(*this, m_registeredModules);
}

// The kind alone decides which type the record is cast to, and nothing checks that the caller's
// record matches it. Results are written into the caller's own record; the pointer in data is
// never replaced.
int CPluginMivo::GetInternalData(_DATA_FROM_NEIGHBOR kind, void** data)
{
    if (data == nullptr || *data == nullptr)
        return 0;
    void* record = *data;
    switch (kind)
    {
    case korrin::NEIGHBOUR_PICK_USER:
    {
        // The picker over the program's active window; the chosen user
        // goes back only when the users catalog holds it.
        auto* user = static_cast<Mivo::CInfoUser*>(record);
        // The user id already in the record goes to the dialog as its preselection. A dialog that
        // returns false leaves the record untouched.
        int chosen = -1;
        if (!SelectUserDialog(GetPluginGlobalInfo(), GetActiveWindow(), user->UserId, chosen))
            return 0;
        const Mivo::CInfoUser* found = FindUser(chosen, false);
        if (found == nullptr)
            return 0;
        *user = *found;
        return 1;
    }
    case korrin::NEIGHBOUR_FIND_USER:
    {
        // Asked of the server when the users catalog does not hold it yet.
        auto* user = static_cast<Mivo::CInfoUser*>(record);
        if (const Mivo::CInfoUser* found = FindUser(user->UserId, true))
            *user = *found;
        // The answer is 1 whether or not a user was found; without one the record keeps what the
        // caller put in it.
        return 1;
    }
    case korrin::NEIGHBOUR_CLASS_LIST:
        GetSecClassesCatalog(static_cast<std::vector<CInfoSecClass>*>(record));
        return 1;
    case korrin::NEIGHBOUR_MARKET_LIST:
        GetMarketsCatalog(static_cast<std::vector<CInfoMarket>*>(record), nullptr);
        return 1;
    case korrin::NEIGHBOUR_USER_LIST:
        // Unlike an unknown kind, which quietly answers 0, this one raises an exception that the
        // caller has to handle.
        throw std::runtime_error("The user list is not handed out: ask for one user through the plug-in interface");
    case korrin::NEIGHBOUR_FIRM_CODES:
    {
        auto* firms = static_cast<korrin::FirmCodesRecord*>(record);
        firms->delimiter = m_clientCodeDelimiter;
        // Clearing first lets a caller reuse one record without firms from an earlier answer
        // piling up.
        firms->codes.clear();
        for (const auto& [id, firm] : GetFirmsMap())
            firms->codes.push_back(firm.FirmName);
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
        return 0;
    }
}

int CPluginMivo::RegisterModule(int moduleId)
{
    m_registeredModules.insert(moduleId);
    RefreshUsersRolesCatalogs();
    return 1;
}

int CPluginMivo::RegisterModuleGroup(const korrin::ModuleGroupRecord& group)
{
    std::set<int> rights;
    // A null rights pointer or a count of zero or less gives an empty set, and the group is still
    // registered. Repeated rights collapse: 5, 5, 7 is kept as 5 and 7.
    for (int i = 0; group.rights != nullptr && i < group.count; ++i)
        rights.insert(group.rights[i]);
    m_moduleGroups.emplace(group.groupId, std::move(rights));
    RefreshUsersRolesCatalogs();
    return 1;
}

// ---- what the features ask ----

CPluginZNT& CPluginMivo::PluginBase()
{
    return *this;
}

// Takes ownership of the updater but delays its destruction, since its update request may still be
// registered. The request number is what the sweep later uses to decide when it can go.
void CPluginMivo::RetireAuthorityUpdater(ICatalog* updater, int updateRequestNumber)
{
    if (updater == nullptr)
        return;
    RemoveCatalog(updater);
    // An updater already in the list must not be wrapped again: a second independent shared_ptr to
    // the same object would delete it twice. The request number from the first call stays.
    for (const auto& retired : m_retiredUpdaters)
        if (retired.first.get() == updater)
            return;
    m_retiredUpdaters.emplace_back(std::shared_ptr<ICatalog>(updater), updateRequestNumber);
}

void CPluginMivo::SweepAuthorityUpdaters()
{
    // Erasing an entry drops the list's hold on the updater. One retired with number 0 goes at the
    // next sweep; one retired with 41 stays for as long as alert 41 is still registered.
    std::erase_if(m_retiredUpdaters, [this](const std::pair<std::shared_ptr<ICatalog>, int>& retired)
                  { return retired.second == 0 || FindRegisteredAlert(retired.second) == nullptr; });
}

// The saved window of a certificate-keys provider: the plug-in keeps the
// window's catalog and shows it.

long CPluginMivo::OpenCryptoKeysCatalog(_SHOW_CATALOG_PARAMS* params)
{
    // Only a saved window can be opened here; without saved state the answer is 0 and no catalog
    // is created.
    if (params == nullptr || params->savedState == nullptr || params->savedStateLength <= 0)
        return 0;
    korrin::SavedKind saved;
    if (!korrin::ReadSavedKind(*params, saved))
        return 0;
    CCatalogCryptoKeys* catalog = korrin::keycats::NewCryptoKeysCatalog(m_globalInfo.get(), saved.kind, true);
    if (catalog == nullptr)
        return 0;
    // The saved version is set before the catalog is shown, because the archive is handed over in
    // that later call. The archive is only lent: saved keeps it until this method returns.
    if (saved.archive)
        catalog->SetVersion(saved.version);
    m_windowCatalogs.insert(catalog);
    return AddAndShowCatalog(catalog, params, saved.archive.get());
}
