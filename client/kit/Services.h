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

    // What users/, rights/, reports/ and export/ ask
    // The client core's plug-in base: its dialog, catalog and report lists.
    virtual CPluginZNT& PluginBase() = 0;
    // The server's options, as the last options reply gave them.
    virtual int GetPageSize() const = 0;
    virtual char GetClientCodeDelimiter() const = 0;
    virtual int GetMinPasswordLength() const = 0;
    virtual bool VlkFeatures() const = 0;
    // The VLK features on, in version 2.
    virtual bool IsVlkVersion2() const = 0;
    virtual bool WarnOnManagerTemplate() const = 0;
    virtual const std::string& GetMoreRightsEditors() const = 0;
    // The sub-broker's firms and their class codes; empty without its reply.
    virtual std::vector<std::pair<std::string, std::string>> SubbrokerFirms() const = 0;
    // A sub-broker may give only the client codes of his rules.
    virtual bool IsClientCodeAllowed(const char* code) = 0;
    // The switch of a key-catalog command's provider; 1 for other commands.
    virtual int IsKeyCommandSwitchedOn(int command) const = 0;
    // The plug-in's own folder, with a trailing separator.
    virtual std::string GetPluginFolder() const = 0;
    // The modules other plug-ins registered, and each module group's rights.
    virtual const std::set<int>& RegisteredModules() const = 0;
    virtual const std::map<int, std::set<int>>& GetModuleGroupsMap() const = 0;
    // The open catalog of that table, or null: nothing is made or asked.
    virtual ICatalog* FindCatalogByTable(const std::string& table) = 0;
    // The authority-validity catalog, read when made (null when that fails).
    virtual ICatalog* AuthorityValidityCatalog(bool reload) = 0;
    // A user's modules (-1: every module) and particular ones; false unread.
    virtual bool GetUserMivoModules(int user, ModulesSet* modules, ModulesSet* particular) = 0;
    // A user's login record; with a login, whether the stored one differs.
    virtual bool GetRsaSecurName(int user, CInfoRsaSecurName* record, const char* login) = 0;
    // The server's CHECK_ADMIN_ACCESS answer for the user (false for ids < 0).
    virtual bool CheckAdminAccess(int userId) = 0;
    // The users window showing only these users, not activated.
    virtual long ShowUsersByIds(const std::set<int>& ids) = 0;
    // The open catalogs of that type are told it changed.
    virtual void UpdateCatalogDialogs(int catalogType) = 0;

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
} // namespace korrin
