// What the windows of a plug-in's features ask of the plug-in object, which
// lives on the floor above them: the global info, the shared catalogs and
// the look-ups over them, and the few server commands a panel sends on its
// own. The plug-in implements it and registers itself when it is made
// (SetServices), so a feature reaches it without including the plug-in.
//
// Ownership: the registered services belong to the plug-in; the registry
// only points at them. Threads: the window thread only; a look-up may ask
// the server and block it for at most one synchronous request.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CGlobalInfo;
class CPluginZNT;
class ICatalog;
class CInfoNews;
class CInfoMivoModule;
class CInfoRsaSecurName;
class CInfoMarket;
class CInfoSecClass;
class CInfoUserExtra;
class CCatalogAuthorityValidity;
struct DLGSETTINGS_PARAMS;
namespace Mivo
{
class CInfoUser;
class CInfoOrg;
class CInfoFirm;
} // namespace Mivo

namespace korrin
{
// What the look-ups fill.
using OrganizationsMap = std::map<int, Mivo::CInfoOrg>;
using FirmsMap = std::map<int, Mivo::CInfoFirm>;
using ModulesSet = std::set<CInfoMivoModule>;
using MarketsMap = std::map<int, CInfoMarket>;

class Services
{
public:
    // What every catalog, dialog and report of the plug-in is given.
    virtual CGlobalInfo* GetPluginGlobalInfo() = 0;
    // The plug-in's one catalog of that table (the shared catalogs of its
    // definition rows), made without a window and asked for its rows while
    // it holds none; null for a table no shared catalog reads, or when
    // another class holds it. The caller casts it to the class it knows
    // and keeps no reference to its rows across a reply.
    virtual ICatalog* SharedCatalog(const std::string& table) = 0;

    // Look-ups over the shared catalogs; false or null for a null record.
    // The user of that id (the placeholder user for the new-row id, null
    // for ids <= 0); with request a user missing from the local store is
    // fetched first.
    virtual const Mivo::CInfoUser* FindUser(int id, bool request) = 0;
    // By the agency's code, replacing the record.
    virtual bool FindNews(CInfoNews* news) = 0;
    // By identifier, or by the link field, replacing the record.
    virtual bool FindOrganization(Mivo::CInfoOrg* organization) = 0;
    virtual bool FindOrganizationByLink(Mivo::CInfoOrg* organization) = 0;
    // The organisations (the map emptied first, null: not filled).
    virtual void CopyOrganizations(OrganizationsMap* map) = 0;
    // The firms catalog's map, or one empty map, the same on every call,
    // when that catalog cannot be had.
    virtual const FirmsMap& GetFirmsMap() = 0;

    // The users catalog the plug-in shares (with flag non-zero a new one
    // loads itself at once, one synchronous page request); null when it
    // cannot be made.
    virtual ICatalog* SharedUsersCatalog(int flag) = 0;

    // A user-rights command (CHECK_TRADE_RIGHTS, RESET_TRADE_RIGHTS, ...):
    // its answer, 0 when the send failed, -1 for an error reply.
    virtual int SendUserRightsCommand(const std::string& command, int userId) = 0;

    // The client core's plug-in base the plug-in is made on: its dialog,
    // catalog and report lists, registered requests and fonts.
    virtual CPluginZNT& PluginBase() = 0;

    // The server's options, as the last options reply gave them.
    // The users catalog's page size.
    virtual int GetPageSize() const = 0;
    virtual char GetClientCodeDelimiter() const = 0;
    virtual int GetMinPasswordLength() const = 0;
    virtual bool VlkFeatures() const = 0;
    // The VLK features on, in version 2.
    virtual bool IsVlkVersion2() const = 0;
    virtual bool WarnOnManagerTemplate() const = 0;
    virtual const std::string& GetMoreRightsEditors() const = 0;
    // The certificate store lives on the server, not in local files.
    virtual bool CryptoStorageOnServer() const = 0;
    // The sub-broker's firms and their class codes; empty without its reply.
    virtual std::vector<std::pair<std::string, std::string>> SubbrokerFirms() const = 0;
    // A sub-broker may give only the client codes of his rules.
    virtual bool IsClientCodeAllowed(const char* code) = 0;

    // The plug-in's own folder, with a trailing separator.
    virtual std::string GetPluginFolder() const = 0;
    // The certificate providers' switches by display name (non-zero: on);
    // a switch set is added when absent, and saving writes them all to the
    // plug-in's settings file.
    virtual const std::map<std::string, int>& ProviderSwitches() const = 0;
    virtual void SetProviderSwitch(const std::string& name, bool on) = 0;
    virtual void SaveProviderSwitches() = 0;
    // The switch of a key-catalog command's provider; 1 for other commands.
    virtual int IsKeyCommandSwitchedOn(int command) const = 0;
    // The modules other plug-ins registered, and each module group's rights.
    virtual const std::set<int>& RegisteredModules() const = 0;
    virtual const std::map<int, std::set<int>>& GetModuleGroupsMap() const = 0;

    // The first open catalog whose request names the table, compared byte
    // for byte; null when none does (none is made or asked).
    virtual ICatalog* FindCatalogByTable(const std::string& table) = 0;
    // The markets in identifier order into the vector, a copy of the
    // catalog's map into the map (each emptied first; null: not filled).
    virtual void GetMarketsCatalog(std::vector<CInfoMarket>* markets, MarketsMap* map) = 0;
    // By identifier, replacing the record.
    virtual bool FindMarket(int id, CInfoMarket* market) = 0;
    virtual bool FindSecClassById(int id, CInfoSecClass* secClass) = 0;
    // Letter case does not count; the first class in the catalog's order.
    virtual bool FindSecClassByCode(const std::string& code, CInfoSecClass* secClass) = 0;
    // The power-of-attorney validity settings (read when first asked for,
    // again with reload); null when the first read fails, after telling.
    virtual CCatalogAuthorityValidity* GetAuthorityValidityCatalog(bool reload) = 0;
    // A finished authority updater, which the plug-in owns from here on and
    // deletes once the reply to its update has been handled; and the sweep
    // that deletes those whose update is no longer pending.
    virtual void RetireAuthorityUpdater(ICatalog* updater, int updateRequestNumber) = 0;
    virtual void SweepAuthorityUpdaters() = 0;

    // Per-user reads, for the call only.
    // A user's modules (-1: every module) and particular ones; false unread.
    virtual bool GetUserMivoModules(int user, ModulesSet* modules, ModulesSet* particular) = 0;
    // A user's login record; with a login, whether the stored one differs.
    virtual bool GetRsaSecurName(int user, CInfoRsaSecurName* record, const char* login) = 0;
    // The user's extra information.
    virtual bool GetUserExtraInfo(int user, CInfoUserExtra* record) = 0;
    // The server's CHECK_ADMIN_ACCESS answer for the user (false for ids < 0).
    virtual bool CheckAdminAccess(int userId) = 0;

    // The users window showing only these users, not activated.
    virtual long ShowUsersByIds(const std::set<int>& ids) = 0;
    // The open catalogs of that type are told their table changed.
    virtual void UpdateCatalogDialogs(int catalogType) = 0;
    // The open class edit dialogs read their class again.
    virtual void RefreshSecClassEditDialogs() = 0;

protected:
    ~Services() = default;
};

// The registered services; null before the plug-in is made and after it
// has gone.
Services* TheServices();
void SetServices(Services* services);
// The services of the plug-in a global info belongs to; null without one,
// or when that plug-in offers none.
Services* ServicesOf(CGlobalInfo* globalInfo);

// What classes/, keys/ and common/ ask
// The shared catalog of a class's own table (Catalog::TABLE_NAME), as that
// class; null without services, or when SharedCatalog answers null.
template <class Catalog>
Catalog* SharedCatalogOf(Services* services)
{
    return services != nullptr ? dynamic_cast<Catalog*>(services->SharedCatalog(Catalog::TABLE_NAME)) : nullptr;
}

// What makes a page of the program's settings dialog, for the page of that
// title text: its window under the parent and its callbacks. The key pages
// register it when the library is loaded; without one the pages the plug-in
// lists carry no window, and the program leaves them out.
using SettingsPageMaker = void (*)(Services& services, HWND parent, int titleText, DLGSETTINGS_PARAMS& page);
void SetSettingsPageMaker(SettingsPageMaker maker);
// The registered maker; null before one is set.
SettingsPageMaker TheSettingsPageMaker();
} // namespace korrin
