// The back-office plug-in object: one per process, made when the library is
// loaded. It holds the server options, the certificate-provider switches,
// the sub-broker data and rules and the modules other plug-ins registered,
// on top of the client core's plug-in base.
#pragma once

#include "common/CatalogCacheTypes.h"
#include "common/NeighbourRecords.h"
#include "common/SubbrokerCodeRules.h"
#include "common/Vocabulary.h"

#include "kit/Services.h"

#include "velcore/dialogs/DlgFind.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"

#include "LastLoginInfo.h"

#include <map>
#include <memory>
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
    IRequestInfo* CreateRequestInfo(_CATALOG_TYPE type, const std::string& databaseName) override;
};

// What every catalog, dialog and report of the plug-in is given.
class CMIVOPluginInfo : public CGlobalInfo
{
public:
    explicit CMIVOPluginInfo(CPluginInterface* plugin) : CGlobalInfo(plugin, new CMivoReqCreator) {}
};
} // namespace MIVO

class CPluginMivo : public CPluginZNT, public korrin::Services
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
    void SaveProviderSwitches() override;
    // The switch of a key-catalog command's provider; 1 for other commands.
    int IsKeyCommandSwitchedOn(int command) const override;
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
    bool IsClientCodeAllowed(const char* code) override;
    // The codes whose value contains the text, in code order; false (and
    // the list untouched) while there are no sub-broker codes.
    bool FindSubbrokerCodes(std::vector<std::string>& codes, const std::string& text) const;
    // A user-rights command's answer: 0 when the send failed, -1 for an
    // error reply.
    int SendUserRightsCommand(const std::string& command, int userId) override;
    bool CheckAdminAccess(int userId) override;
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
    const std::map<int, std::set<int>>& GetModuleGroupsMap() const override { return m_moduleGroups; }
    // The open administrative-roles catalogs are handed the registered
    // modules when they change, and then the refresher when one is set.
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
    // A catalog the command switch opened is this plug-in's to destroy: the
    // end of its window hands it back here, and it goes at the next command
    // or when the plug-in ends (never inside its own window's destruction).
    void DeleteCatalog(ICatalog* catalog) override;
    // The users catalog's window: the open one brought to the front, else
    // the shared catalog shown.
    long OpenUsersCatalog(_SHOW_CATALOG_PARAMS* params, bool activate);
    // The users window showing only these users (the other windows' "More"
    // buttons), over the program's main window and not activated.
    long ShowUsersByIds(const std::set<int>& ids) override;
    // The client (kind 0) or technological (kind 1) modules window for every
    // user: the kind as a four-byte state, or read from a saved state.
    long OpenModulesCatalog(_SHOW_CATALOG_PARAMS* params);
    // ---- keycats ----
    // A saved certificate-keys window: the provider type as a four-byte
    // state, or the second int of the saved state; that provider's catalog
    // (queried at once) shown with the rest of the state. 0 without a state
    // or for another type.
    long OpenCryptoKeysCatalog(_SHOW_CATALOG_PARAMS* params);
    // (end of keycats)
    // ---- keyopts ----
    // ---- tools ----
    // Reopens a tool window the program saved: the show-tool record's text
    // is the one a tool of ToolDialogs.def was shown with, and the tool opens
    // as its menu command opens it (same dialog, same right). 0 for null
    // parameters or a text no tool is shown with.
    // (end of tools)
    long LoadTool(HWND window, _SHOW_TOOL_PARAMS* params) override;
    // One provider's switch of the provider-use map (added when absent);
    // SaveProviderSwitches writes the map.
    void SetProviderSwitch(const std::string& name, bool on) override { m_providerSwitches[name] = on ? 1 : 0; }
    // (end of keyopts)

    // The table of the library's own entry points, which the exported
    // forwarders call.
    const _CLIENT2PL_FUNC& EntryTable() const { return m_pluginTable; }

    // ---- options and start-up data ----
    int GetPageSize() const override { return m_pageSize; }
    char GetClientCodeDelimiter() const override { return m_clientCodeDelimiter; }
    int GetMinPasswordLength() const override { return m_minPasswordLength; }
    const std::string& GetMainFortsId() const { return m_mainForts; }
    const std::string& GetMoreRightsEditors() const override { return m_moreRightsEditors; }
    bool WarnOnManagerTemplate() const override { return m_warnOnManagerTemplate; }
    bool CryptoStorageOnServer() const override { return m_cryptoStorageOnServer; }
    bool VlkFeatures() const override { return m_vlkFeatures; }
    int VlkVersion() const { return m_vlkVersion; }
    bool IsVlkVersion2() const override { return m_vlkFeatures && m_vlkVersion == 2; }
    const std::string& GetDealerLibraryKey() const { return m_dealerLibraryKey; }
    const std::map<std::string, int>& ProviderSwitches() const override { return m_providerSwitches; }
    const std::string& GetEditorFileName() const { return m_editorFileName; }
    const std::set<int>& RegisteredModules() const override { return m_registeredModules; }
    const std::map<int, std::set<int>>& ModuleGroups() const { return m_moduleGroups; }
    const korrin::CSubbrokerCodeRules& SubbrokerRules() const { return m_subbrokerRules; }
    // ---- forms ----
    // The sub-broker's firms with the text of the class codes it may manage
    // there, in firm-code order; empty while the sub-broker reply is absent.
    std::vector<std::pair<std::string, std::string>> SubbrokerFirms() const override
    {
        return {m_subbrokerCodes.begin(), m_subbrokerCodes.end()};
    }
    // (end of forms)

    // ---- reply routing and change publishing ----
    // Every alert of the server enters here: the dealer-library module's
    // replies are taken as the plug-in's own, pushed table changes go to the
    // hub, the rest to the base and then by function name.
    bool ParseAlert(char* data, int length, int* result) override;
    // The own database name (any case) or the dealer-library module's key.
    bool CheckBaseName(std::string name) override;
    bool OnTableModifyReply(int number, CAlert* body, int* result) override;
    // The text of a failed request; false, and the text empty, for one that
    // succeeded.
    bool IsError(const IRequestInfo* request, std::string& text) override;
    // Spreads a stored change over every open catalog that shows it.
    void UpdateCatalogInfo(const IRequestInfo* request) override;
    // Lets the users and key catalogs read a reply's data themselves.
    virtual void ForwardReplyToCatalogs(const IRequestInfo& request, CAlert& body);
    // Every catalog subscribed under the notice's table name receives it.
    // (The elaborated name declares the global class, not a member.)
    void PublishChangeNotification(const class ChangeNotification& notification);
    // On a copy of the open-catalog list: the catalogs of that type are told
    // it changed.
    void UpdateCatalogDialogs(int catalogType) override;
    void RefreshSecClassEditDialogs() override;
    // A user-filter preset was saved (action 0, its name) or deleted (1).
    void ApplyUserFilterToUsersCatalogs(int action, const std::string& presetName);
    // (end of reply routing)

    // ---- catalog cache and catalog services ----
    // The plug-in's list of open catalogs is the cache: a reference table is
    // one catalog that every window and dialog shares, found by its table
    // name, made without a window when nobody has it open, and asked for its
    // rows only while it holds none. The catalogs made here stay in the list
    // until the plug-in goes; callers keep no reference to their rows across
    // a reply. Window thread only; a query blocks it for at most 60000 ms.
    //
    // The first catalog of the list whose request names the table, compared
    // byte for byte; null when none does.
    ICatalog* FindCatalogByTable(const std::string& table) override;
    // The services the features reach the plug-in by (kit/Services.h).
    CGlobalInfo* GetPluginGlobalInfo() override { return CPluginZNT::GetPluginGlobalInfo(); }
    ICatalog* SharedCatalog(const std::string& table) override;
    void CopyOrganizations(korrin::OrganizationsMap* map) override;
    // The shared catalogs (tables/Catalogs.def); null when the table is held
    // by a catalog of another class. The classes fill the vector when given
    // with the loaded classes that are not disabled.
    CCatalogMivoClass* GetSecClassesCatalog(std::vector<CInfoSecClass>* classes = nullptr);
    // The vector (emptied first) gets the markets in identifier order, the
    // map (emptied first) a copy of the catalog's.
    void GetMarketsCatalog(std::vector<CInfoMarket>* markets, korrin::MarketsMap* map) override;
    CCatalogMivoNews* GetNewsCatalog(korrin::NewsMap* map = nullptr);
    CCatalogMivoOrganization* GetOrganizationsCatalog(korrin::OrganizationsMap* map = nullptr);
    CCatalogVENDLE* GetVendleCatalog();
    CCatalogRolePerm* GetRolePermCatalog();
    CCatalogFirms* GetFirmsCatalog();
    CCatalogGroupClasses* GetGroupClassesCatalog();
    CCatalogCalendars* GetCalendarsCatalog();
    // The users catalog loads itself when made (flag non-zero: one
    // synchronous page request).
    CCatalogMivoUsers* GetUsersCatalog(int flag);
    ICatalog* SharedUsersCatalog(int flag) override;
    // Found by catalog type 42; a new one is read at once and, when that
    // read fails, reported, dropped and answered as null. With reload an
    // open one is read again (a failure is reported, the catalog answered).
    CCatalogAuthorityValidity* GetAuthorityValidityCatalog(bool reload) override;

    // Lookups over the shared catalogs; false or null for a null record.
    // The fixed placeholder user for EMPTY_ROW_ID, null for ids <= 0; with
    // request a user missing from the local store is fetched first.
    const Mivo::CInfoUser* FindUser(int id, bool request) override;
    const Mivo::CInfoUser* FindUserByPosition(int position);
    bool FindSecClassById(int id, CInfoSecClass* secClass) override;
    // Letter case does not count; the first class in the catalog's order.
    bool FindSecClassByCode(const std::string& code, CInfoSecClass* secClass) override;
    bool FindMarket(int id, CInfoMarket* market) override;
    // By the agency's code, replacing the record.
    bool FindNews(CInfoNews* news) override;
    // By identifier, or by the link field, replacing the record.
    bool FindOrganization(Mivo::CInfoOrg* organization) override;
    bool FindOrganizationByLink(Mivo::CInfoOrg* organization) override;
    // The firms (class groups) catalog's map, or one empty map, the same on
    // every call, when that catalog cannot be had.
    const korrin::FirmsMap& GetFirmsMap() override;
    const korrin::GroupClassesMap& GetGroupClassesMap();

    // Per-user reads through catalogs that live for the call only.
    bool GetUserMivoModules(int user, korrin::ModulesSet* modules, korrin::ModulesSet* particular) override;
    // Every key for a negative person. Always true.
    bool GetRsaKeys(int person, korrin::RsaKeysMap* keys);
    // With a login: whether the stored login differs from it (letter case
    // not counting); without: whether the read succeeded.
    bool GetRsaSecurName(int user, CInfoRsaSecurName* record, const char* login) override;
    bool GetUserExtraInfo(int user, CInfoUserExtra* record) override;

    // The pages of the program's settings dialog: the power-of-attorney
    // validity period (with read right 150) and the certificate providers.
    int GetDlgSettingsParams(HWND window, DLGSETTINGS_PARAMS** pages, unsigned* count) override;
    // Their windows and callbacks come from the page maker the key pages
    // register (korrin::SetSettingsPageMaker).

    // One export dialog per kind (0 client codes, 1 rights on news
    // agencies), made on first request and kept with the plug-in, so that
    // it never outlives the global info it was made with (a process-wide
    // one would keep the first plug-in's). Never null.
    CDlgExportData* GetExportDataDialog(int kind);
    // (end of catalog cache)

    // ---- settings-editor binding ----
    // Loads the settings editor of that file name from the plug-in's own
    // folder (once; a name with a folder in it is refused) and registers the
    // fourteen host callbacks. False without the library or its
    // DL_RegisterCallback. Without the library or either export command
    // 40066 stays denied, whatever the rights say.
    bool BindSettingsEditor(const std::string& fileName);
    // Runs the editor (DL_ShowEditor), which shows its windows modally and
    // calls the host callbacks meanwhile; nothing without an editor. The
    // temporary library file is removed when it returns: it holds a whole
    // library's settings.
    void ShowSettingsEditor();
    // The editor is loaded with both exports.
    bool HasSettingsEditor() const;
    // The file requests to the dealer-library module, each synchronous with
    // the request's lent record (SettingsEditor.h). False at once while
    // disconnected; without an answer text 2007 is shown, except for the
    // save, whose outcome is the record's result code alone (-1 when no
    // reply set it).
    virtual bool GetDLList(class CBRLRequestInfo* request);
    virtual bool GetDLFile(class CBRLRequestInfo* request);
    virtual void SaveDLFile(class CBRLRequestInfo* request);
    // "temp/DLFile.tmp" in the plug-in's folder.
    std::string SettingsEditorTempFile() const;
    // The "MainFORTS" option in a buffer of the plug-in's own that stays put
    // for its life (the editor keeps the address); each options reply
    // rewrites it in place, cut to the buffer.
    const char* MainFortsIdText() const { return m_mainFortsText; }
    void StoreMainFortsId();
    // The selection dialogs of the editor's SelectClass and SelectUser,
    // modal over the owner: true, with the chosen identifier, after OK;
    // preselected -1 for none. The dialogs' layer sets them; unset, the two
    // callbacks answer false.
    using SelectionDialog = bool (*)(CPluginMivo& plugin, HWND owner, int preselected, int& chosen);
    static void SetSelectionDialogs(SelectionDialog classes, SelectionDialog users);
    static SelectionDialog ClassSelectionDialog();
    static SelectionDialog UserSelectionDialog();
    // (end of settings-editor binding)

    // ---- authority validity and market-client authorities ----
    // A finished authority updater (korrin::CAuthorityValidityUpdater): out
    // of the catalog list now; deleted by a later sweep once the reply to its
    // update has been handled, since that request borrows the updater's user
    // record. The plug-in owns it from here on.
    void RetireAuthorityUpdater(ICatalog* updater, int updateRequestNumber) override;
    // Deletes the retired updaters whose update is no longer pending.
    void SweepAuthorityUpdaters() override;
    // (end of authorities)

    // ---- import ----
    // The two rights-import tool windows (client codes, news agencies), each
    // made on its first request and kept until the plug-in goes; showing an
    // open one gives it the keyboard.
    enum ImportKind : int
    {
        IMPORT_CLIENT_CODES = 0,
        IMPORT_NEWS = 1,
    };
    CDlg* GetImportDialog(int kind);
    // (end of import)

    // ---- user filter presets ----
    // The plug-in's own folder (with a trailing separator), where the
    // presets file of the users windows lives.
    std::string GetPluginFolder() const override { return PluginFolder(); }
    // (end of user filter presets)

    // ---- reports ----
    // The two switches of the automatic expiry notice.
    int NoticeAuthorities() const { return m_noticeAuthorities; }
    int NoticeCertificates() const { return m_noticeCertificates; }
    // A report whose request the server refused is taken off the list
    // after the base showed the error, so that its kind can run again.
    bool CheckAllertForError(char* data, int length) override;
    // (end of reports)

    // ---- what the features ask (kit/Services.h) ----
    CPluginZNT& PluginBase() override;
    // (end of what the features ask)

protected:
    // The dealer-library module's "Init": the program's and the settings
    // editor's versions and the thread's locale.
    void SendDealerLibraryInit(LCID locale);
    std::string SettingsFile() const;
    void FillCommandRights();
    long ForwardToCatalogWindow(int command);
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
    // The client core's search dialog when this plug-in made it.
    std::shared_ptr<CDlgFind> m_madeFindDialog;
    // The command switch's catalogs with their windows (those whose windows
    // closed wait in the base, KeepClosedCatalog, to be destroyed).
    std::set<ICatalog*> m_windowCatalogs;
    // ---- keys ----
    // The tool dialogs made anew for each command (transactions, two-factor
    // providers), kept until their windows are gone; the certificate store
    // dialog is one per process, as the plug-in is.
    std::vector<std::unique_ptr<CDlg>> m_toolDialogs;
    std::unique_ptr<CDlg> m_storageDialog;
    // (end of keys)

public:
    // ---- tools ----
    // The two ways a tool window opens, each with the text the program keeps
    // for LoadTool. A tool made for this opening is kept until its window is
    // gone; without the tool's right nothing is shown or kept. A kept tool
    // (one object of the plug-in) is shown when its window is closed and
    // only gets the keyboard while it is open.
    long ShowNewToolDialog(std::unique_ptr<CDlg> dialog, HWND parent, const std::string& text);
    long ShowKeptToolDialog(CDlg* dialog, HWND parent, const std::string& text);
    // The one certificate store window, made on first use.
    CDlg* GetStorageDialog();
    // (end of tools)

protected:
    // ---- tools: own members ----
    std::unique_ptr<CDlg> m_exportDialogs[2];
    // (end of tools: own members)
    // ---- import: own members ----
    std::unique_ptr<CDlg> m_importDialogs[2];
    // (end of import: own members)
    korrin::CSubbrokerCodeRules m_subbrokerRules;
    int m_pageSize = 10000;
    std::set<int> m_registeredModules;
    std::map<int, std::set<int>> m_moduleGroups;
    std::string m_editorFileName;
    LastLoginInfo m_lastLogin;
    // The dealer-library module's Init reply: both flags.
    int m_dealerFlags[2] = {0, 0};

    // ---- reply routing: own members ----
    // The users catalogs that sent the request: the failure form stops their
    // wait, the success form lets them read the reply data.
    void NoticeUsersCatalogs(const IRequestInfo& request, CAlert* body);
    // The branches of ParseAlert's last step that the plug-in reads itself.
    bool OnInitReply(const std::string& target, CAlert& body);
    void OnMergedClassSave(int number, int errorFlag, const CAlert& body);
    // The open catalog that sent the request, or null.
    ICatalog* SenderCatalog(const IRequestInfo& request) const;
    // ---- catalog cache: own members ----
    // The get-or-create step of the shared catalogs (CatalogCache.h).
    template <class Catalog>
    Catalog* GetSharedCatalog(const char* table, int type, bool waitCursor, bool madeToQuery = false);
    // The page records GetDlgSettingsParams hands the program; valid until
    // its next call.
    std::vector<DLGSETTINGS_PARAMS> m_settingsPages;
    // ---- settings-editor binding: own members ----
    // The file requests' common course: send, parse the reply, unregister.
    bool SendDealerLibraryRequest(class CBRLRequestInfo& request, const char* function, const CAlert& parameters,
                                  bool warnWithoutReply, bool& parsed);
    // The editor library: never unloaded once loaded.
    void* m_editorLibrary = nullptr;
    bool m_editorExports = false;
    char m_mainFortsText[1024] = {};
    // ---- authorities: own members ----
    // Retired updaters with the request number of their update (shared_ptr:
    // deletes through the interface wherever the plug-in is destroyed).
    std::vector<std::pair<std::shared_ptr<ICatalog>, int>> m_retiredUpdaters;
};

// The one plug-in object of the process; null before the library's load
// hook and after its unload hook.
CPluginMivo* ThePlugin();
void SetThePlugin(CPluginMivo* plugin);
