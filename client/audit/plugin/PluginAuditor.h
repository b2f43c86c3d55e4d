// The audit plug-in object: one per process, made when the library is
// loaded, over the client core's plug-in base. It opens the log window for
// its one command "Log", hands the audit module's table replies to the
// window that asked, keeps the administrator's right to the log in the
// command's state, and holds the plug-in's settings and the catalog of
// action definitions the log windows share.
//
// Threads: the program's window thread, except IsError and
// GetActionDefCatalog, which the log export's worker also calls; the
// catalog must exist by then (the filter pane makes it when it opens).
#pragma once

#include <vector>

#include "AuditorSettings.h"
#include "AuditorVocabulary.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/RequestInfo.h"

#include <string>

class CAlert;
class CCatalog;
class IDomain;

namespace Maudit
{
class CCatalogActionDef;
class CPluginAuditor;

// Every catalog type gets a request over a domain object, with the type and
// database name and nothing else set.
class CDomainReqCreator : public IRequestCreator
{
public:
    IRequestInfo* CreateRequestInfo(_CATALOG_TYPE type, const std::string& databaseName) override;
    // The Part's name for the same operation.
    IRequestInfo* CreateRequest(_CATALOG_TYPE type, const std::string& databaseName)
    {
        return CreateRequestInfo(type, databaseName);
    }
};

// What the plug-in's catalogs, dialogs and the export are given.
class CAuditorPluginInfo : public CGlobalInfo
{
public:
    explicit CAuditorPluginInfo(CPluginInterface* plugin);

    // The plug-in as the audit plug-in object; null for another class.
    CPluginAuditor* GetPluginAuditor() const;
    // A count or page read of the log ("AUDIT:AUDIT_LOG_SHORT", key
    // "FILTER" the filter name, the filter object's alert form as the
    // parameters), sent forced and without waiting; the sender is the
    // catalog. Answers the request number (0 when nothing could be made).
    int QueryLogRows(const void* sender, const IDomain& filter, const std::string& filterName);
    // One full event ("AUDIT:AUDIT_LOG", filter "MAUDIT:GET_LOG_BY_ID_FILTER")
    // for the sender; the filter object also travels as the request's data.
    void QueryLogEvent(const void* sender, const IDomain& filter);

private:
    int QueryLog(int catalogType, const char* table, const void* sender, const IDomain& filter,
                 const std::string& filterName, bool filterAsData);
};

// What the log window answers beyond a catalog: the reply routing hands it
// the count replies and the full-event replies of its requests, and tells it
// when the server refused one of them (the refusal itself the base shows).
// The handlers answer whether the reply was the window's; what they throw
// is shown as an error and goes no further.
class ILogWindowReplies
{
public:
    virtual bool OnCountReply(const IRequestInfo* request, CAlert& rows) = 0;
    virtual bool OnEventReply(const IRequestInfo* request, CAlert& rows, int count, const void* requestData) = 0;
    virtual void OnRequestFailed(const IRequestInfo* request) = 0;

protected:
    ~ILogWindowReplies() = default;
};

class CPluginAuditor : public CPluginZNT
{
public:
    // What makes a new log window on the plug-in's global info; the log
    // window's layer sets it. Unset, the command opens nothing.
    using LogWindowFactory = CCatalog* (*)(CAuditorPluginInfo* info);
    static void SetLogWindowFactory(LogWindowFactory factory);

    explicit CPluginAuditor(HINSTANCE instance);
    ~CPluginAuditor() override;

    // ---- the base's operations this plug-in answers ----
    bool ParseAlert(char* data, int length, int* result) override;
    void ReorderData() override;
    long LoadCatalog(_SHOW_CATALOG_PARAMS* params) override;
    int PluginRun() override;
    int OnCloseApp() override;
    bool OnGetCatalog(int number, CAlert* body) override;
    void UpdateMenuState(long value) override;
    int GetInternalData(_DATA_FROM_NEIGHBOR kind, void** data) override;
    bool IsCommandEnabled(int pluginMenuId) override;
    bool IsError(const IRequestInfo* request, std::string& text) override;
    // Readable right 7 enables Log.
    void OnOwnRights(const MyRolePerms& rights) override;
    long OnPluginMenuCommand(HWND window, int pluginMenuId) override;
    int GetMenuResourceID() override;
    CGlobalInfo* CreateGlobalInfo() override;
    // A log window whose table went leaves the list here; its object is
    // freed later (ReleaseClosedCatalogs), once its own call chain is over.
    void DeleteCatalog(ICatalog* catalog) override;

    // ---- the plug-in's own operations ----
    // Brings the menu's items to their states and answers the state every
    // item has in common: 3 (greyed) for a null or empty menu.
    UINT UpdateMenuStates(HMENU menu);
    // The one catalog of action definitions, made on first call.
    CCatalogActionDef* GetActionDefCatalog();
    // The settings file; empty when there is no place for one.
    std::string GetSettingsFilePath() const;
    CAuditorSettings& Settings() { return settings; }
    CAuditorPluginInfo* Info() const;
    // The table of the library's own entry points, which the exports call.
    const _CLIENT2PL_FUNC& EntryTable() const { return m_pluginTable; }

protected:
    // Told to the log window whose request the server refused.
    void NoticeRefusal(const IRequestInfo& request);

    CCatalogActionDef* actionDefCatalog = nullptr;
    CAuditorSettings settings;
    // False while a damaged settings file that could not be put aside
    // stands where the exit would save.
    bool m_saveSettings = true;
};

// The audit plug-in object behind info; null without info or for another
// plug-in class.
CPluginAuditor* AuditorOf(const CAuditorPluginInfo* info);
// That plug-in's catalog of action definitions; null without the plug-in.
CCatalogActionDef* ActionDefsOf(const CAuditorPluginInfo* info);

// The one plug-in object of the process; null before the library's load
// hook and after its unload hook.
CPluginAuditor* ThePluginAuditor();
void SetThePluginAuditor(CPluginAuditor* plugin);
} // namespace Maudit
