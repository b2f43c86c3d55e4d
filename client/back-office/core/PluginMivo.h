// The back-office plug-in object: one per process, made when the library is
// loaded. It holds the server options, the certificate-provider switches,
// the sub-broker data and rules and the modules other plug-ins registered,
// on top of the client core's plug-in base.
#pragma once

#include "NeighbourRecords.h"
#include "SubbrokerCodeRules.h"
#include "Vocabulary.h"

#include "velcore/GlobalInfo.h"
#include "velcore/PluginZNT.h"
#include "velcore/RequestCounter.h"
#include "velcore/RequestInfo.h"

#include "LastLoginInfo.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class CMFCToolBar;
class CMFCToolBarImages;
class MyRolePerms;

namespace MIVO
{
// Every catalog type gets a plain request with the type and table name.
class CMivoReqCreator : public IRequestCreator
{
public:
    IRequestInfo* CreateRequestInfo(_CATALOG_TYPE type, const std::string& tableName) override;
};

// What every catalog, dialog and report of the plug-in is given.
class CMIVOPluginInfo : public CGlobalInfo
{
public:
    explicit CMIVOPluginInfo(CPluginInterface* plugin) : CGlobalInfo(plugin, new CMivoReqCreator) {}
};
} // namespace MIVO

class CPluginMivo : public CPluginZNT
{
public:
    explicit CPluginMivo(HINSTANCE instance);
    ~CPluginMivo() override;

    // ---- the base's operations this plug-in answers ----
    void* Init(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module, CZntPluginNameInfo* names,
               bool skipInitRequest) override;
    bool OnChangeLocale() override;
    int OnSize(unsigned type, int width, int height) override;
    void OnConnectionEvent(int connected) override;
    bool CanDisconnect() override;
    long LoadCatalog(_SHOW_CATALOG_PARAMS* params) override;
    void UpdateMenuState(long value) override;
    long OnPluginMenuCommand(HWND window, int pluginMenuId) override;
    int GetMenuResourceID() override;
    CGlobalInfo* CreateGlobalInfo() override;
    bool OnInit(CAlert* reply) override;
    void GetOptions() override;
    bool OnGetOptions(int number, CAlert* body) override;
    bool OnCommandOnTable(int number, CAlert* body) override;
    int PluginRun() override;
    bool IsCommandEnabled(int pluginMenuId) override;
    long CreateMenu(HMENU menu, char* title, int size) override;
    HMENU GetSettingsMenu() override;
    // The buttons of toolbar 224 under the program's menu ids, their
    // pictures, and the key menu on the keys button.
    int LoadToolBar(CMFCToolBar* toolbar, CMFCToolBarImages* images) override;
    int CanLoadMenuItem(unsigned id) override;
    long OnCommand(HWND window, unsigned id, HWND control, unsigned code) override;
    // Kinds 0-11 of the other plug-ins' questions; kind 1 raises.
    int GetInternalData(_DATA_FROM_NEIGHBOR kind, void** data) override;

    // ---- the plug-in's own operations ----
    // The text of that id formatted with the one argument (cut to 1024
    // characters) in an error box over the program's main window.
    void ShowErrorText(unsigned textId, const char* argument);
    void LoadProviderSwitches(const std::string& settingsFile);
    void SaveProviderSwitches();
    // The switch of a key-catalog command's provider; 1 for other commands.
    int IsProviderEnabled(int command) const;
    static std::string JoinIds(const std::set<int>& ids, const std::string& separator);
    template <class Record>
    static bool IsSameId(const Record* record, const Record* key)
    {
        if (record == nullptr || key == nullptr)
            throw std::invalid_argument("IsSameId: null record or key");
        return record->GetId() == key->GetId();
    }

    // ---- start-up exchange ----
    // Fetches the administrator's own rights (again unless onlyIfNeeded and
    // they are there) and hands the callback whether the right may be read
    // (false without check), with the rights or, when fetching failed, null.
    using RightsCallback = void (*)(CPluginMivo& plugin, bool allowed, const MyRolePerms* perms);
    void RequestOwnRights(bool onlyIfNeeded, int right, RightsCallback callback, bool check);
    static void ApplyMainRights(CPluginMivo& plugin, bool allowed, const MyRolePerms* perms);
    static void ApplyEditorAccess(CPluginMivo& plugin, bool allowed, const MyRolePerms* perms);
    // Sends the sub-broker request without waiting.
    void RequestSubbrokers();
    bool OnSubbrokersReply(const IRequestInfo& request, CAlert& body);
    virtual bool IsClientCodeAllowed(const char* code);
    // The codes whose value contains the text, in code order; false (and
    // the list untouched) while there are no sub-broker codes.
    bool FindSubbrokerCodes(std::vector<std::string>& codes, const std::string& text) const;
    // A user-rights command's answer: 0 when the send failed, -1 for an
    // error reply.
    int SendUserRightsCommand(const std::string& command, int userId);
    bool CheckAdminAccess(int userId);
    bool CheckTradeRights(int userId);
    void ResetTradeRights(int userId);
    const LastLoginInfo& GetLastLogin() const { return m_lastLogin; }

    // What the reports of later parts start: the automatic expiry notice
    // after an options reply (under right 126) and the administrators-change
    // report after PluginRun. Unset, nothing is started.
    using ReportStarter = void (*)(CPluginMivo& plugin);
    static void SetReportStarters(ReportStarter expiryNotice, ReportStarter adminsChange);

    // ---- services for other plug-ins ----
    int RegisterModule(int moduleId);
    // The first set registered for a group stays.
    int RegisterModuleGroup(const korrin::ModuleGroupRecord& group);
    const std::map<int, std::set<int>>& GetModuleGroupsMap() const { return m_moduleGroups; }
    // What the open administrative-roles catalogs are handed when the
    // registered modules change; the roles catalog sets it.
    using RolesCatalogRefresher = void (*)(CPluginMivo& plugin, const std::set<int>& modules);
    static void SetRolesCatalogRefresher(RolesCatalogRefresher refresher);
    void RefreshUsersRolesCatalogs();

    // ---- menus and the command switch ----
    // Brings the menu's items to their states (removing the key catalogs
    // whose provider is switched off) and answers the bits every item that
    // stays has: 3 when all are greyed, for an empty or null menu too.
    UINT UpdateMenuStates(HMENU menu);
    bool IsReportPending(int kind) const;
    // Reopens a catalog the program saved, by its catalog type: the
    // registered creator makes it, a state that cannot be read is left out
    // (the catalog opens as new), and the kinds that do ask for their rows
    // at once. 0 for a type nothing creates.
    long LoadSavedCatalog(int type, _SHOW_CATALOG_PARAMS* params);
    const std::map<int, _UserRightsTable>& CommandRights() const { return m_commandRights; }

    // The table of the library's own entry points, which the exported
    // forwarders call.
    const _CLIENT2PL_FUNC& EntryTable() const { return m_pluginTable; }

    // ---- options and start-up data ----
    int GetPageSize() const { return m_pageSize; }
    char GetClientCodeDelimiter() const { return m_clientCodeDelimiter; }
    int GetMinPasswordLength() const { return m_minPasswordLength; }
    const std::string& GetMainFortsId() const { return m_mainForts; }
    const std::string& GetMoreRightsEditors() const { return m_moreRightsEditors; }
    bool WarnOnManagerTemplate() const { return m_warnOnManagerTemplate; }
    bool CryptoStorageOnServer() const { return m_cryptoStorageOnServer; }
    bool VlkFeatures() const { return m_vlkFeatures; }
    int VlkVersion() const { return m_vlkVersion; }
    bool IsVlkVersion2() const { return m_vlkFeatures && m_vlkVersion == 2; }
    const std::string& GetDealerLibraryKey() const { return m_dealerLibraryKey; }
    const std::map<std::string, int>& ProviderSwitches() const { return m_providerSwitches; }
    const std::string& GetEditorFileName() const { return m_editorFileName; }
    const std::set<int>& RegisteredModules() const { return m_registeredModules; }
    const std::map<int, std::set<int>>& ModuleGroups() const { return m_moduleGroups; }
    const korrin::CSubbrokerCodeRules& SubbrokerRules() const { return m_subbrokerRules; }

protected:
    // The dealer-library module's "Init": the program's and the settings
    // editor's versions and the thread's locale.
    void SendDealerLibraryInit(LCID locale);
    // Its reply: the editor command follows right 2 when both flags are set.
    void OnDealerLibraryInit(const char* data, std::int32_t size);
    std::string SettingsFile() const;
    void FillCommandRights();
    long ForwardToCatalogWindow(int command);
    std::vector<std::string> FirmCodes() const;
    std::string PluginFolder() const;

    bool m_cryptoStorageOnServer = false;
    std::string m_mainForts;
    std::string m_moreRightsEditors;
    std::map<std::string, int> m_providerSwitches;
    int m_noticeAuthorities = 1;
    int m_noticeCertificates = 1;
    int m_minPasswordLength = 8;
    std::string m_subbrokerText[3];
    char m_clientCodeDelimiter = '/';
    bool m_vlkFeatures = false;
    int m_vlkVersion = 0;
    std::string m_dealerLibraryKey = korrin::DEALER_LIBRARY;
    bool m_warnOnManagerTemplate = true;
    std::map<std::string, std::string> m_subbrokerCodes;
    std::map<HMENU, CMFCToolBar*> m_dropDownMenus;
    HMENU m_settingsMenu = nullptr;
    korrin::CSubbrokerCodeRules m_subbrokerRules;
    int m_pageSize = 10000;
    std::set<int> m_registeredModules;
    std::map<int, std::set<int>> m_moduleGroups;
    std::string m_editorFileName;
    LastLoginInfo m_lastLogin;
    // The dealer-library module's Init reply: both flags.
    int m_dealerFlags[2] = {0, 0};
};

// The one plug-in object of the process; null before the library's load
// hook and after its unload hook.
CPluginMivo* ThePlugin();
void SetThePlugin(CPluginMivo* plugin);
