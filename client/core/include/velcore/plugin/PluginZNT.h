// The plug-in base: the whole runtime behind the two tables between the
// client program and a plug-in. A client plug-in derives one global object
// from CPluginZNT, supplies its five pure operations and overrides what it
// needs; its PLUGIN_Init calls Init.
//
// Threads: the base takes no lock. Every operation runs on the thread on
// which the program calls the plug-in (its user-interface thread); only the
// request counter is shared safely between threads.
#pragma once

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginTables.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct _MODULE;

class VELCORE_API CPluginZNT : public CPluginInterface
{
public:
    // A reply handler: (request number, reply body, result or null) -> taken.
    using FunctionHandler = bool (CPluginZNT::*)(int number, CAlert* body, int* result);

    CPluginZNT(HINSTANCE instance, const char* databaseName);
    CPluginZNT(const CPluginZNT&) = delete;
    CPluginZNT& operator=(const CPluginZNT&) = delete;

    // ---- the interface (slots 0-27) ----
    _MODULE& GetPluginModule() override;
    ZNT_FONT_SETTINGS* GetFontSettings() override;
    HINSTANCE GetHInst() override;
    int Connected() override;
    void DeleteDialog(void* dialog) override;
    void AddCatalog(ICatalog* catalog) override;
    void DeleteCatalog(ICatalog* catalog) override;
    void RemoveCatalog(ICatalog* catalog) override;
    int OnDestroy() override;
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* data) override;
    bool QueryCatalog(IRequestInfo* request, bool synchronous, const _CATALOG_FILTER* filter, int forced) override;
    std::string GetDataBaseName() override;
    void RegisterAlert(const IRequestInfo* request) override;
    void UnRegisterAlert(unsigned number) override;
    bool ParseAlert(char* data, int length, int* result) override;
    long OnCreateCatalogImpl(void* handle, _CREATE_CATALOG* record) override;
    HWND GetMdiActive() override;
    _PL2CLIENT_FUNC GetPlugin2ClientAPI() override;
    void ReportAdd(CReportInterface* report) override;
    void ReportRemove(CReportInterface* report) override;
    CReportInterface* ReportFind(int number) override;
    bool QueryReport(CReportInfo* report, CAlert* parameters) override;
    int GetTextByID(unsigned id, CString& text) override;
    long CreateMenu(HMENU menu, char* title, int size) override;
    void ProcessPluginError(const char* text, HWND owner) override;
    int GetDataFromNeighbor(_DATA_FROM_NEIGHBOR kind, void** data) override;
    bool OnInit(CAlert* reply) override;
    int IsIdOfMainMenu(unsigned id, CString& title) override;

    // ---- the base's own slots (28-76) ----
    virtual ~CPluginZNT();
    virtual int SetFocusToolbar(_TOOLBAR_TYPE type, HINSTANCE instance, _MSG_ON_SET_FOCUS* focus, int extra);
    virtual bool OnChangeLocale();
    virtual bool CheckDatabase();
    virtual void GetMarketsInfo(long value);
    virtual void GetSecClassesInfo(long value);
    virtual void GetUsersInfo(long value);
    virtual long SetFonts(ZNT_FONT_SETTINGS* fonts, int flag);
    // Exchanges the tables, copies the module record and the names, and
    // (unless skipped) completes the "Init" exchange with the server. Answers
    // the plug-in handle, or null when the reply was refused; throws
    // CTarvelException when the exchange fails or the server refuses access.
    virtual void* Init(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module,
                       CZntPluginNameInfo* names, bool skipInitRequest);
    virtual long OnCommand(HWND window, unsigned id, HWND control, unsigned code);
    virtual int OnSize(unsigned type, int width, int height);
    virtual HMENU GetSettingsMenu();
    virtual long OnKeyPush(HWND window, unsigned key, long flags);
    virtual int OnEventNotify(_EVENT_NOTIFY_ID id, long a, long b, long c);
    virtual void ReorderData();
    virtual long LoadCatalog(_SHOW_CATALOG_PARAMS* params) = 0;
    virtual long LoadTool(HWND parent, _SHOW_TOOL_PARAMS* params);
    virtual int PluginRun();
    virtual int OnCloseApp();
    virtual bool OnGetOptions(int number, CAlert* body);
    virtual bool OnCheckBase(int number, CAlert* body);
    virtual bool OnGetCatalog(int number, CAlert* body);
    virtual bool OnGetReport(CReportInfo* report, CAlert* body);
    virtual bool OnTableModifyReply(int number, CAlert* body, int* result);
    virtual bool OnCommandOnTable(int number, CAlert* body);
    virtual int OnConnect();
    virtual int OnDisconnect();
    virtual void OnConnectionEvent(int connected);
    virtual void UpdateMenuState(long value) = 0;
    virtual void GetOptions();
    virtual void ShowError(CAlert* body);
    virtual long GetCatalogData(void* catalog, void** data, int* size);
    virtual long GetDialogData(void* dialog, void** data, int* size);
    virtual int LoadToolBar(CMFCToolBar* toolbar, CMFCToolBarImages* images);
    virtual int GetDlgSettingsParams(HWND window, DLGSETTINGS_PARAMS** params, unsigned* count);
    virtual int GetInternalData(_DATA_FROM_NEIGHBOR kind, void** data);
    virtual int IsToolBarButtonEnable(CMFCToolBar* toolbar, int index);
    virtual bool IsCommandEnabled(int pluginMenuId);
    virtual bool IsError(const IRequestInfo* request, std::string& text);
    virtual bool CheckBaseName(std::string name);
    virtual void ClearGlobals();
    virtual bool CheckAllertForError(char* data, int length);
    virtual bool CanDisconnect();
    virtual void GetBookmarkTitlePart(char* dst);
    virtual void UpdateCatalogInfo(const IRequestInfo* merged);
    virtual long OnPluginMenuCommand(HWND window, int pluginMenuId) = 0;
    virtual int GetMenuResourceID() = 0;
    virtual CGlobalInfo* CreateGlobalInfo() = 0;
    virtual int CanLoadMenuItem(unsigned id);
    // Applies the rights of a log-on that have just come; the base applies
    // the CommandToPermMap's permissions (ApplyModulePerms).
    virtual void OnOwnRights(const MyRolePerms& rights);

    // ---- public non-virtual operations ----
    bool ChangeActiveTab(const char* title, int flag);
    void SetPreviewInfo(_PREVIEW_ROW_INFO* info, int count);
    int GetMivoOptiopnsTitle(char* dst, unsigned size);
    CGlobalInfo* GetPluginGlobalInfo();
    // "GATES\<module>": the name under which a plug-in addresses one gate
    // sub-module through the gates settings module.
    static std::string BuildGatesDbName(const std::string& module);

    // The handler map, shared by the plug-ins of the process and keyed by
    // plug-in; names are compared in lower case.
    bool AddFunctionHandler(const std::string& function, FunctionHandler handler);
    bool ReplaceFunctionHandler(const std::string& function, FunctionHandler handler);
    void DeleteFunctionHandler(const std::string& function);
    bool GetFunctionHandler(const std::string& function, FunctionHandler& handler);

    // Reads a table-modify reply body into the request.
    static void ExtractRequestData(CAlert& body, IRequestInfo* request);
    // The body of a reply, the nested alert after its four head fields, as
    // reading it from a copy gives it (the same errors). Of the bytes the
    // program hands in (its alert entry), which it keeps until the call
    // that got them returns, the body is read where it lies; any other
    // bytes, a synchronous reply's among them (the connection's, freed with
    // it should it be replaced meanwhile), are copied.
    static CAlert ReplyBody(const char* data, int length);
    // A new copy of the registered request with the reply read into it
    // (owned by the caller), or null when the number is not pending.
    IRequestInfo* CreateMergedRequest(int number, CAlert* body);
    IRequestInfo* FindRegisteredAlert(int number);
    // A GetTable reply: its table, the page's first row and row count, and
    // the rows, the body's last field, taken over from the body instead of a
    // copy of it (of a body read in place from the received bytes, they are
    // read there as well).
    struct CatalogReply
    {
        std::string table;
        int first = 0;
        int count = 0;
        CAlert rows;
    };
    // The registered request a GetTable reply answers, the reply read into
    // reply; null, with nothing read, when the number is not pending or
    // there is no body.
    IRequestInfo* ReadCatalogReply(int number, CAlert* body, CatalogReply& reply);
    void AddReportData(CZntReportData* data);
    CZntReportData* FindReportData(_REPORT_TYPE type);
    void ProcessPluginError(const unsigned& textId);
    // A reply that could not be taken in (unreadable, or the local store
    // failed): the text in an error box over the window last focused, then
    // the connection is dropped, since the plug-in and the server are out
    // of step. Window thread only.
    void ShowReplyFailure(const char* text);

    // The relay catalogs and table windows call with the plug-in handle.
    static int PluginCallback(void* plugin, unsigned message, WPARAM wparam, LPARAM lparam, const void* data,
                              int extra);

    // Windows, menus and rights.
    void AddDialog(CDlg* dialog, int unused);
    int AddAndShowCatalog(CCatalog* catalog, _SHOW_CATALOG_PARAMS* params, CArchive* archive);
    bool ShowCatalog(CCatalog* catalog, _SHOW_CATALOG_PARAMS* params, CArchive* archive);
    long ShowToolDlg(IDlgTool* tool, const _SHOW_TOOL_PARAMS* params);
    void ActivateChildWnd(WPARAM window, LPARAM how);
    bool AddMenu(HMENU source, HMENU target, std::intptr_t value);
    int AddMenuItemID(int pluginMenuId);
    void ClearMenuItems();
    int FindAppMenuIdByPluginMenuId(int pluginMenuId);
    int FindPluginMenuIdByAppMenuId(int appMenuId);
    long OnMenuCommand(HWND window, int appMenuId);
    bool DlgProcessMessage(MSG* message);
    std::string MakeUniqueTitle(const std::string& title, const int& number);
    void ReorderSelectedCatalogData(bool selectedOnly);
    void ApplyModulePerms(const bool& enabled, const MyRolePerms* perms);
    void ApplyPermAccess(const MyRolePerms& perms, const _UserRightsTable& table, const int& id);
    ICatalog* FindFirstCatalogByType(_CATALOG_TYPE type);

    // The program is asked to unload the plug-in (and first to disconnect
    // when CanDisconnect allows it).
    void DoUnloadAndDisconnect();

    // The commands of the CommandToPermMap take the own rights of each
    // log-on when they come (velcore/rights/OwnRights.h): at once when they came
    // already, else when the server answers the request made here (or one
    // another plug-in makes later). Until then the commands stay greyed.
    // The server's refusal throws std::runtime_error.
    void ApplyOwnRightsOnArrival();
    // The rights of the log-on have come: OnOwnRights, then the program's
    // menu shows each command's state.
    void TakeOwnRights(const MyRolePerms& rights);

protected:
    void InitMapFunctionHandlers();

    bool OnInitWrapper(int number, CAlert* body, int* result);
    bool OnCheckBaseWrapper(int number, CAlert* body, int* result);
    bool OnTableModifyReplyWrapper(int number, CAlert* body, int* result);
    bool OnCommandOnTableWrapper(int number, CAlert* body, int* result);
    bool OnGetCatalogWrapper(int number, CAlert* body, int* result);
    bool OnGetReportWrapper(int number, CAlert* body, int* result);
    bool OnGetOptionsWrapper(int number, CAlert* body, int* result);

    // A catalog whose window has gone is freed later, once its own call
    // chain is over (never inside its window's destruction): at the next
    // ReleaseClosedCatalogs, which OnDestroy makes after the dialogs went and
    // a plug-in's destructor makes for what is left.
    void KeepClosedCatalog(ICatalog* catalog);
    void ReleaseClosedCatalogs();
    // Every command of the CommandToPermMap greyed until the rights come.
    void AwaitCommandRights();

    // Members, as the derived plug-ins see them. The program's records are
    // held by pointer so that this header needs none of their definitions.
    std::unique_ptr<_MODULE> m_module;
    std::unique_ptr<ZNT_FONT_SETTINGS> m_fonts;
    _CLIENT2PL_FUNC m_pluginTable;
    _PL2CLIENT_FUNC m_programTable;
    HINSTANCE m_instance;
    std::unique_ptr<CZntPluginNameInfo> m_names;
    std::set<int> m_disabledCommands;
    int m_connected = 0;
    HWND m_errorOwner = nullptr;
    std::vector<CReportInterface*> m_reports;
    std::vector<CZntReportData*> m_reportData;
    std::vector<ICatalog*> m_catalogs;
    std::vector<CDlg*> m_dialogs;
    std::map<int, IRequestInfo*> m_pending;
    std::vector<std::pair<int, int>> m_menuIds;
    std::string m_optionsTitle;
    std::set<int> m_suppressedErrors;
    std::map<int, _UserRightsTable> m_commandRights;
    char m_bookmarkPrefix[64];
    std::string m_databaseName;
    std::string m_moduleVersion;
    std::string m_exeVersion;
    std::unique_ptr<CGlobalInfo> m_globalInfo;

private:
    std::vector<ICatalog*> m_closedCatalogs;
    // The "Init" exchange that announces the plug-in to the server: made at
    // start and again on each connection after a disconnection, so the
    // server knows every session of it (its log-on, versions and language).
    bool SendInitRequest();
    std::string m_moduleFile;
    std::string m_moduleVersion4;
    bool m_announced = false;
    bool m_announceAgain = false;
    // Set by ApplyOwnRightsOnArrival: the commands wait for each log-on's
    // rights.
    bool m_takesOwnRights = false;
};

// A plug-in base whose bookmark prefix is its view name.
class VELCORE_API CPluginGatewayBase : public CPluginZNT
{
public:
    using CPluginZNT::CPluginZNT;
    ~CPluginGatewayBase() override;
    void GetBookmarkTitlePart(char* dst) override;
};
