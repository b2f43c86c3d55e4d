/*
 * Connects the client core's plug-in base to the log windows. A menu command goes through
 * OnPluginMenuCommand to LoadCatalog, which has the registered factory make a window; that window
 * sends its reads through CAuditorPluginInfo, which marks each request with its sender and a
 * filter name. Replies come in through ParseAlert, and OnGetCatalog uses the sender and the filter
 * name to find the window and the handler for them. The list of open catalogs is shared by these
 * paths, and the settings are loaded in PluginRun and saved in OnCloseApp.
 */
#include "PluginAuditor.h"

#include <algorithm>

#include "CatalogActionDef.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/ResourceScope.h"
#include "velcore/requests/DomainRequestInfo.h"
#include "velcore/requests/RequestFailure.h"
#include "velcore/rights/MyRolePerms.h"

#include "Alert.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"
#include "Utils/StringUtils.h"

#include <win32ui/Resources.h>

#include <afx.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Maudit
{
namespace
{
// Not owned: SetThePluginAuditor only stores the pointer, and nothing here deletes the object.
CPluginAuditor* g_plugin = nullptr;
// Kept apart from any plug-in object, so it can be set before one exists. LoadCatalog answers 0
// while it is null.
CPluginAuditor::LogWindowFactory g_logWindowFactory = nullptr;

// Disabled and greyed, as the menu item states have it.
constexpr UINT GREYED = MF_GRAYED | MF_DISABLED;

} // namespace

HINSTANCE AuditorModule()
{
    // The function's own address tells which binary this code was linked into, so the texts come
    // from that library and not from the host program.
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&AuditorModule));
}

std::string AuditorText(unsigned id)
{
    return LoadStringLang(AuditorModule(), static_cast<int>(id));
}

CPluginAuditor* ThePluginAuditor()
{
    return g_plugin;
}

void SetThePluginAuditor(CPluginAuditor* plugin)
{
    g_plugin = plugin;
}

// ------------------------------------------------------------ requests

IRequestInfo* CDomainReqCreator::CreateRequestInfo(_CATALOG_TYPE type, const std::string& databaseName)
{
    return new CDomainRequestInfo(type, databaseName, std::string(), std::string(), nullptr);
}

CAuditorPluginInfo::CAuditorPluginInfo(CPluginInterface* plugin) : CGlobalInfo(plugin, new CDomainReqCreator)
{
}

CPluginAuditor* CAuditorPluginInfo::GetPluginAuditor() const
{
    return dynamic_cast<CPluginAuditor*>(GetPluginInfo());
}

CPluginAuditor* AuditorOf(const CAuditorPluginInfo* info)
{
    return info != nullptr ? info->GetPluginAuditor() : nullptr;
}

CCatalogActionDef* ActionDefsOf(const CAuditorPluginInfo* info)
{
    CPluginAuditor* plugin = AuditorOf(info);
    return plugin != nullptr ? plugin->GetActionDefCatalog() : nullptr;
}

int CAuditorPluginInfo::QueryLogRows(const void* sender, const IDomain& filter, const std::string& filterName)
{
    // The filter name must be one that OnGetCatalog knows for this table (page or count); under
    // another name the reply reaches no window.
    return QueryLog(CATALOG_LOG, CInfoAuditLogShort::TABLE_NAME, sender, filter, filterName, false);
}

void CAuditorPluginInfo::QueryLogEvent(const void* sender, const IDomain& filter)
{
    // The filter name is the by-id filter's table name, the same value OnGetCatalog looks for
    // before it calls OnEventReply.
    QueryLog(CATALOG_LOG_EVENT, CInfoAuditLog::TABLE_NAME, sender, filter, CInfoAuditLogByIdFilter::TABLE_NAME, true);
}

// Both reads of the log end here. The answer is the request number, or -1 both when no request
// could be made and when it was not sent.
int CAuditorPluginInfo::QueryLog(int catalogType, const char* table, const void* sender, const IDomain& filter,
                                 const std::string& filterName, bool filterAsData)
{
    std::unique_ptr<IRequestInfo> request(CreateRequest(catalogType));
    if (!request)
        return -1;
    request->SetTableName(table);
    request->SetFrom(sender);
    // Read back from the registered request in OnGetCatalog, where it tells a count reply from a
    // page reply of the same table.
    request->SetKey(KEY_FILTER, filterName);
    if (filterAsData)
        request->SetData(&filter);
    _CATALOG_FILTER catalogFilter;
    catalogFilter.name = filterName;
    // The visitor writes the filter's fields into the parameters, so it has to run before
    // QueryCatalog sends them.
    CToAlertDomainVisitor writer(&catalogFilter.params);
    filter.Accept(&writer);
    // The plug-in keeps its own copy of the request until the reply; a read
    // that was not sent (no connection) has no number to wait for.
    if (!QueryCatalog(request.get(), false, &catalogFilter, 1))
        return -1;
    return request->GetRequestID();
}

// ------------------------------------------------------------ the plug-in

void CPluginAuditor::SetLogWindowFactory(LogWindowFactory factory)
{
    g_logWindowFactory = factory;
}

CPluginAuditor::CPluginAuditor(HINSTANCE instance) : CPluginZNT(instance, DEFAULT_DATABASE)
{
    // emplace leaves an existing entry as it is and reports false, so a second right for the same
    // command stops the construction.
    if (!m_commandRights.emplace(COMMAND_LOG, PERMISSION_LOG).second)
        throw std::runtime_error("CommandToPermMap::Insert: Already have such command identifier.");
    // Log waits for the server's word on the right.
    AwaitCommandRights();
}

CPluginAuditor::~CPluginAuditor()
{
    // The closed log windows go first, since they share the action definitions deleted below.
    ReleaseClosedCatalogs();
    // The catalog leaves the plug-in's list itself; the settings are not
    // saved here (closing the program saved them).
    delete actionDefCatalog;
    // Cleared only after the delete: DeleteCatalog compares with this member, and with a null here
    // it could take the definitions for a closed log window while they leave the list.
    actionDefCatalog = nullptr;
}

void CPluginAuditor::DeleteCatalog(ICatalog* catalog)
{
    // Looked up before the base call, which takes the catalog out of the list. A window that was
    // never listed, such as one LoadCatalog deletes after a failed show, is not kept, because its
    // owner is already freeing it.
    const bool listed = std::find(m_catalogs.begin(), m_catalogs.end(), catalog) != m_catalogs.end();
    CPluginZNT::DeleteCatalog(catalog);
    // Only the log windows are the plug-in's to free; the action
    // definitions have their own owner.
    if (listed && catalog != actionDefCatalog && dynamic_cast<CCatalog*>(catalog) != nullptr)
        KeepClosedCatalog(catalog);
}

CAuditorPluginInfo* CPluginAuditor::Info() const
{
    return dynamic_cast<CAuditorPluginInfo*>(m_globalInfo.get());
}

CGlobalInfo* CPluginAuditor::CreateGlobalInfo()
{
    // Info() casts back to this type, so another type here would make it answer null and leave the
    // log windows without their plug-in.
    return new CAuditorPluginInfo(this);
}

int CPluginAuditor::GetMenuResourceID()
{
    return MENU_AUDITOR;
}

void CPluginAuditor::ReorderData()
{
    // The log windows ask for their rows themselves.
}

// Answers true when the reply belongs to this plug-in. Damaged data and replies for another
// database are turned away with false before the base sees them.
bool CPluginAuditor::ParseAlert(char* data, int length, int* result)
{
    if (data == nullptr || length <= 0)
        return false;
    std::string database;
    int number = 0;
    int errorFlag = 0;
    try
    {
        // Every reply of the connection comes here, the other plug-ins'
        // pages too: only the head is copied, and the body only checked.
        CAlert alert = CAlert::head_of(data, static_cast<unsigned>(length), 4);
        // Read only to get past it: the fields must be taken in their order to reach the number
        // and the error flag.
        std::string function;
        alert >> database >> function >> number >> errorFlag;
        CAlert::check_nested(data, static_cast<unsigned>(length), 4);
    }
    catch (const std::exception&)
    {
        return false;
    }
    if (!Library::Utils::StringNoCaseEq(database, GetDataBaseName()))
        return false;
    // A refusal unregisters the request before anyone else sees it: the
    // window that sent it is told afterwards, from a copy.
    std::unique_ptr<IRequestInfo> refused;
    if (errorFlag == 1)
        if (IRequestInfo* registered = FindRegisteredAlert(number))
            refused.reset(registered->CreateCopy());
    // The base may drop the request in this call, so the registered pointer found above must not
    // be used after it; only the copy is.
    const bool taken = CPluginZNT::ParseAlert(data, length, result);
    if (refused)
        NoticeRefusal(*refused);
    if (taken)
        return true;
    // A reply the base did not take is still claimed while its number is registered here. Once the
    // number has been unregistered the answer is false.
    return FindRegisteredAlert(number) != nullptr;
}

void CPluginAuditor::NoticeRefusal(const IRequestInfo& request)
{
    // A copy of the list, because a handler may close its window, and DeleteCatalog would then
    // change m_catalogs during the loop. A listed log window closed this way is only set aside for
    // later release.
    std::vector<ICatalog*> catalogs = m_catalogs;
    for (ICatalog* catalog : catalogs)
    {
        if (catalog == nullptr || !catalog->IsOwnRequest(&request))
            continue;
        if (auto* log = dynamic_cast<ILogWindowReplies*>(catalog))
        {
            log->OnRequestFailed(&request);
            // One window at most is told. An owner without the log replies interface is passed
            // over and the search goes on.
            return;
        }
    }
}

// Answers false only when no registered request matches the number. Otherwise the request is used
// up and the answer is true, even if no window took the rows.
bool CPluginAuditor::OnGetCatalog(int number, CAlert* body)
{
    // A page of the log is the reply's rows.
    CatalogReply reply;
    IRequestInfo* registered = ReadCatalogReply(number, body, reply);
    if (registered == nullptr)
        return false;
    const std::string& table = reply.table;
    const int count = reply.count;
    const CAlert& rows = reply.rows;

    std::vector<ICatalog*> catalogs = m_catalogs;
    for (ICatalog* catalog : catalogs)
    {
        if (catalog == nullptr || !catalog->IsOwnRequest(registered))
            continue;
        // Each catalog reads the rows from their start.
        CAlert offered(rows.get_data(), rows.get_size());
        std::string filter;
        const bool hasFilter = registered->GetKey(KEY_FILTER, filter);
        auto* log = dynamic_cast<ILogWindowReplies*>(catalog);
        bool taken = false;
        try
        {
            // The table chooses first and the filter name second: short rows go to the page or the
            // count handler, full rows to the event handler. Any other table takes the general
            // path with no look at the filter.
            if (table == CInfoAuditLogShort::TABLE_NAME)
            {
                if (hasFilter && filter == CInfoAuditLogFilter::GET_LOG_PAGE_FILTER)
                    taken = catalog->OnGetTableReply(registered, offered, count);
                else if (hasFilter && filter == CInfoAuditLogFilter::GET_LOG_COUNT_FILTER && log != nullptr)
                    taken = log->OnCountReply(registered, offered);
            }
            else if (table == CInfoAuditLog::TABLE_NAME)
            {
                if (hasFilter && filter == CInfoAuditLogByIdFilter::TABLE_NAME && log != nullptr)
                    taken = log->OnEventReply(registered, offered, count, registered->GetData());
            }
            else if (catalog->OnGetTableReply(registered, offered, count))
            {
                // Fill is called here only for tables other than the two log tables.
                catalog->Fill();
                taken = true;
            }
        }
        catch (const CAlertException&)
        {
            // A reply that cannot be read: the base disconnects.
            UnRegisterAlert(static_cast<unsigned>(number));
            // The request is unregistered before the throw because the call after the loop is not
            // reached on this path.
            throw;
        }
        catch (const std::exception& error)
        {
            // A reply the window could not take (a total it cannot hold):
            // shown, and the host hears nothing of it.
            ProcessPluginError(error.what(), nullptr);
            // Also ends the search, so the reply is not offered to another catalog after its error
            // was shown.
            taken = true;
        }
        if (taken)
            break;
    }
    // Runs after the last use of registered, and also when no catalog took the reply, so a request
    // whose window has gone does not stay registered.
    UnRegisterAlert(static_cast<unsigned>(number));
    return true;
}

long CPluginAuditor::LoadCatalog(_SHOW_CATALOG_PARAMS* params)
{
    ResourceScope resources(m_instance);
    if (params == nullptr || params->catalogType != CATALOG_LOG)
    {
        ProcessPluginError(AuditorText(TEXT_UNKNOWN_CATALOG).c_str(), nullptr);
        return 0;
    }
    // No filtering row, but conditional formatting.
    params->filtering = false;
    // Both flags are written into the caller's structure, so the filtering = true set by
    // OnPluginMenuCommand does not reach the window.
    params->formatting = true;
    if (g_logWindowFactory == nullptr)
        return 0;
    CCatalog* catalog = g_logWindowFactory(Info());
    if (catalog == nullptr)
        return 0;
    // A shown window joins the list and is released later through DeleteCatalog. One that could
    // not be shown was never listed and is deleted at once; the answer is 1 in both cases.
    if (ShowCatalog(catalog, params, nullptr))
        AddCatalog(catalog);
    else
        delete catalog;
    return 1;
}

long CPluginAuditor::OnPluginMenuCommand(HWND window, int pluginMenuId)
{
    ResourceScope resources(m_instance);
    if (pluginMenuId != COMMAND_LOG)
        return 0;
    _SHOW_CATALOG_PARAMS params;
    params.parent = window;
    params.catalogType = CATALOG_LOG;
    params.filtering = true;
    params.formatting = true;
    params.restored = 0;
    params.windowNumber = -1;
    params.lastValue = 1;
    return LoadCatalog(&params);
}

void CPluginAuditor::OnOwnRights(const MyRolePerms& rights)
{
    ApplyModulePerms(rights.CanRead(PERMISSION_LOG), &rights);
}

int CPluginAuditor::PluginRun()
{
    int module = MODULE_CODE;
    void* announced = &module;
    // What goes out is the address of a pointer to a local, so it is valid only during this call.
    GetDataFromNeighbor(velcore::NEIGHBOUR_REGISTER_MODULE, &announced);
    // The log's right as the server gives it for this log-on, whether the
    // back office beside the plug-in asked for the rights first or no other
    // plug-in is loaded; Log stays greyed until the answer has come.
    try
    {
        ApplyOwnRightsOnArrival();
    }
    catch (const std::exception& error)
    {
        // A failure to ask for the rights is shown, and the start goes on to the settings.
        ProcessPluginError(error.what(), nullptr);
    }
    const std::string path = GetSettingsFilePath();
    // Load answers 0 when there is nothing to report, otherwise the line that is put into the
    // message.
    if (const std::size_t line = settings.Load(path); line != 0)
    {
        // Put aside before the exit's save could write over it.
        const std::string aside = KeepDamagedFile(path);
        m_saveSettings = !aside.empty();
        // Room for both paths and 1024 bytes of wording: paths of 60 and 70 characters give 1154
        // bytes. snprintf cuts longer text at that size and still ends it with a zero. The
        // resource texts serve as formats and must take a string, an unsigned number and, for the
        // kept file, a second string.
        std::vector<char> text(path.size() + aside.size() + 1024, '\0');
        if (aside.empty())
            std::snprintf(text.data(), text.size(), AuditorText(TEXT_SETTINGS_DAMAGED_LEFT).c_str(), path.c_str(),
                          static_cast<unsigned>(line));
        else
            std::snprintf(text.data(), text.size(), AuditorText(TEXT_SETTINGS_DAMAGED_KEPT).c_str(), path.c_str(),
                          static_cast<unsigned>(line), aside.c_str());
        MessageBoxA(nullptr, text.data(), AuditorText(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
    }
    return 1;
}

int CPluginAuditor::GetInternalData(_DATA_FROM_NEIGHBOR kind, void** data)
{
    if (kind != INTERNAL_RIGHTS || data == nullptr || *data == nullptr)
        return 0;
    const auto* pushed = static_cast<const MyRolePerms*>(*data);
    MyRolePerms& rights = MyRolePerms::Instance();
    // The sender may push the shared instance itself, and then there is nothing to copy.
    if (pushed != &rights)
        rights = *pushed;
    TakeOwnRights(rights);
    return 0;
}

bool CPluginAuditor::IsCommandEnabled(int pluginMenuId)
{
    // Menu items are looked up by FindPluginMenuIdByAppMenuId first; a result of -1 counts as
    // disabled.
    return pluginMenuId != -1 && m_disabledCommands.count(pluginMenuId) == 0;
}

void CPluginAuditor::UpdateMenuState(long value)
{
    // The menu handle arrives as a long and is widened to pointer size, sign included, before the
    // cast.
    UpdateMenuStates(reinterpret_cast<HMENU>(static_cast<std::intptr_t>(value)));
}

// Works depth first. The common state starts at 3 and is ANDed with each item: states 3 and 3
// leave 3, while 3 and 0 leave 0, so one enabled item is enough to clear it.
UINT CPluginAuditor::UpdateMenuStates(HMENU menu)
{
    UINT common = GREYED;
    if (menu == nullptr)
        return common;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        // An item that cannot be read keeps its state and has no part in the common one.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        UINT state = 0;
        if (info.hSubMenu != nullptr)
            state = info.fState | UpdateMenuStates(info.hSubMenu);
        else
            state = IsCommandEnabled(FindPluginMenuIdByAppMenuId(static_cast<int>(info.wID))) ? 0 : GREYED;
        MENUITEMINFOA set{};
        set.cbSize = sizeof set;
        set.fMask = MIIM_STATE;
        set.fState = state;
        SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &set);
        common &= state;
    }
    return common;
}

bool CPluginAuditor::IsError(const IRequestInfo* request, std::string& text)
{
    // Cleared first, so a caller that reuses its string finds it empty after a success.
    text.clear();
    // The audit module answers 0 for success, the reverse of the base.
    if (request == nullptr || request->GetSuccess() == 0)
        return false;
    text = velcore::FailedRequestText(
        *request, AuditorText(request->GetFunction() == FUNCTION_COMMAND ? TEXT_COMMAND_FAILED : TEXT_SAVE_FAILED));
    return true;
}

int CPluginAuditor::OnCloseApp()
{
    // Emptied before the windows are told and saved after them, so the file gets only the tabs put
    // in during this call.
    settings.tabs.clear();
    std::vector<ICatalog*> catalogs = m_catalogs;
    for (ICatalog* catalog : catalogs)
        if (auto* window = dynamic_cast<CCatalog*>(catalog))
            window->OnCloseApp();
    if (m_saveSettings)
        settings.Save(GetSettingsFilePath());
    return 1;
}

CCatalogActionDef* CPluginAuditor::GetActionDefCatalog()
{
    // Needs the global info to exist already. The plug-in owns the result and deletes it in its
    // destructor.
    if (actionDefCatalog == nullptr)
        actionDefCatalog = new CCatalogActionDef(m_globalInfo.get());
    return actionDefCatalog;
}

std::string CPluginAuditor::GetSettingsFilePath() const
{
    return CAuditorSettings::GetSettingsFilePath();
}
} // namespace Maudit
