// The plug-in base: construction, the tables, start-up with the "Init"
// exchange, "CheckBase" and the connection life cycle.
#include "velcore/plugin/PluginZNT.h"
#include "velcore/plugin/CoreTextIds.h"

#include "Connection.h"
#include "HandlerMap.h"
#include "PluginEntries.h"
#include "PluginText.h"
#include "ReportBridge.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/OwnRights.h"

#include "Alert.h"
#include "FileUtils.h"
#include "Protocol/RequestVocabulary.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

using Library::Utils::CTarvelException;

namespace
{
constexpr unsigned TEXT_NO_RESPONSE = 50236;
// Handed to SendRecv by both synchronous exchanges, Init and CheckBase; 60000 ms is one minute.
constexpr std::int32_t SYNC_TIMEOUT_MS = 60000;
constexpr int CHECK_BASE_CATALOG_TYPE = 23;
constexpr int SUPPRESSED_ERROR_CODE = 255;
// The longest text of an error the base builds.
constexpr std::size_t TEXT_LIMIT = 2047;

// Removes the first entry whose address equals item and does nothing when there is none. The item
// is only compared, never dereferenced.
template <class T>
void EraseFirst(std::vector<T*>& list, const void* item)
{
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

// Every double blank becomes one, until none is left.
std::string CollapseBlanks(std::string text)
{
    // The search starts at the front again after each erase, so a run of three blanks shrinks to
    // two and then to one.
    for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  "))
        text.erase(at, 1);
    return text;
}

// The optional trailing list of {key, value} pairs that "Init" and
// "CheckBase" replies end with; each pair goes to the visitor.
template <class Visit>
void ReadKeyValueList(CAlert& reply, Visit visit)
{
    // A field type of 0 means that nothing is left to read. A reply without the list is therefore
    // valid and the visitor is not called.
    if (reply.get_field_type() == 0)
        return;
    CAlert list;
    reply >> list;
    while (list.get_field_type() != 0)
    {
        CAlert item;
        list >> item;
        std::string key;
        std::string value;
        item >> key >> value;
        visit(key, value);
    }
}
} // namespace

// The program's table starts zeroed and is filled by Init when services are passed. Until then its
// entries are null, which is why the methods below test an entry before calling it. A null
// database name becomes an empty one.
CPluginZNT::CPluginZNT(HINSTANCE instance, const char* databaseName)
    : m_module(std::make_unique<_MODULE>()),
      m_fonts(std::make_unique<ZNT_FONT_SETTINGS>()), m_pluginTable{}, m_programTable{}, m_instance(instance),
      m_names(std::make_unique<CZntPluginNameInfo>()), m_suppressedErrors{SUPPRESSED_ERROR_CODE}, m_bookmarkPrefix{},
      m_databaseName(databaseName ? databaseName : "")
{
    m_pluginTable.size = sizeof(_CLIENT2PL_FUNC);
    velcore::entries::FillTable(m_pluginTable);
    InitMapFunctionHandlers();
}

// The plug-in owns the requests, catalogs, report data and reports in its lists, and what is still
// listed goes with it. Dialogs are destroyed in OnDestroy instead.
CPluginZNT::~CPluginZNT()
{
    velcore::own_rights::Forget(this);
    for (auto& [number, request] : m_pending)
        delete request;
    m_pending.clear();
    // Takes the current front each time instead of iterating, because a catalog's destructor may
    // change the list. Erasing afterwards makes sure the entry is gone, so the loop ends.
    while (!m_catalogs.empty())
    {
        ICatalog* catalog = m_catalogs.front();
        delete catalog;
        // The catalog may have taken itself out of the list already.
        EraseFirst(m_catalogs, catalog);
    }
    for (CZntReportData* data : m_reportData)
        velcore::reports::Delete(data);
    m_reportData.clear();
    for (CReportInterface* report : m_reports)
        velcore::reports::Delete(report);
    m_reports.clear();
    // A later plug-in at the same address must not find these handlers.
    velcore::handlers::Drop(this);
}

// ---------------------------------------------------------------- slots 0-9

_MODULE& CPluginZNT::GetPluginModule()
{
    return *m_module;
}

ZNT_FONT_SETTINGS* CPluginZNT::GetFontSettings()
{
    return m_fonts.get();
}

HINSTANCE CPluginZNT::GetHInst()
{
    return m_instance;
}

int CPluginZNT::Connected()
{
    return m_connected;
}

// Only takes the dialog off the list; the object is not deleted. OnDestroy relies on this to tell
// which dialogs it still has to delete.
void CPluginZNT::DeleteDialog(void* dialog)
{
    EraseFirst(m_dialogs, dialog);
}

// Null and already listed catalogs are ignored. A catalog must be listed once only, since
// EraseFirst removes a single entry and the destructor deletes whatever remains.
void CPluginZNT::AddCatalog(ICatalog* catalog)
{
    if (catalog && std::find(m_catalogs.begin(), m_catalogs.end(), catalog) == m_catalogs.end())
        m_catalogs.push_back(catalog);
}

// Takes the catalog off the list without deleting it, just as RemoveCatalog does; from then on the
// destructor no longer deletes it.
void CPluginZNT::DeleteCatalog(ICatalog* catalog)
{
    EraseFirst(m_catalogs, catalog);
}

void CPluginZNT::RemoveCatalog(ICatalog* catalog)
{
    EraseFirst(m_catalogs, catalog);
}

int CPluginZNT::OnDestroy()
{
    // Works on a copy, because destroying a window can make its dialog leave m_dialogs while the
    // loop runs.
    std::vector<CDlg*> dialogs = m_dialogs;
    for (CDlg* dialog : dialogs)
    {
        dialog->DestroyWindow();
        // A dialog that left the list during DestroyWindow is not touched again; one still listed
        // is deleted here.
        if (std::find(m_dialogs.begin(), m_dialogs.end(), dialog) != m_dialogs.end())
            delete dialog;
    }
    m_dialogs.clear();
    ReleaseClosedCatalogs();
    return 0;
}

// Parks a catalog until ReleaseClosedCatalogs deletes it, so ownership passes to the plug-in. Hand
// a catalog over once only: the list is not checked for duplicates and each entry is deleted.
void CPluginZNT::KeepClosedCatalog(ICatalog* catalog)
{
    m_closedCatalogs.push_back(catalog);
}

void CPluginZNT::ReleaseClosedCatalogs()
{
    std::vector<ICatalog*> closed;
    // The member list is emptied before any destructor runs. A catalog parked during the deletions
    // waits for the next call, and a nested call finds nothing to delete twice.
    closed.swap(m_closedCatalogs);
    for (ICatalog* catalog : closed)
        delete catalog;
}

void CPluginZNT::OnCatalogUpdated(_CATALOG_TYPE type, const void* data)
{
    // The copy lets a handler add or remove list entries without upsetting the loop. Catalogs not
    // derived from CCatalog are skipped.
    std::vector<ICatalog*> catalogs = m_catalogs;
    for (ICatalog* catalog : catalogs)
    {
        // The edit dialogs of the catalogs are told once the edit dialog
        // class is part of the library.
        if (CCatalog* own = dynamic_cast<CCatalog*>(catalog))
            own->OnCatalogUpdated(type, data);
    }
}

// ------------------------------------------------------------- slots 11-27

std::string CPluginZNT::GetDataBaseName()
{
    return m_databaseName;
}

long CPluginZNT::OnCreateCatalogImpl(void* handle, _CREATE_CATALOG* record)
{
    if (!m_programTable.CLIENT_CreateCatalog)
        return 0;
    return m_programTable.CLIENT_CreateCatalog(handle, record);
}

// The window in firstWindow has to be the MDI client, as that is the kind of window that answers
// this message. The result is null when no child is active.
HWND CPluginZNT::GetMdiActive()
{
    return reinterpret_cast<HWND>(SendMessageA(m_module->firstWindow, WM_MDIGETACTIVE, 0, 0));
}

// Returns a copy, so changes made to it do not reach m_programTable.
_PL2CLIENT_FUNC CPluginZNT::GetPlugin2ClientAPI()
{
    return m_programTable;
}

int CPluginZNT::GetDataFromNeighbor(_DATA_FROM_NEIGHBOR kind, void** data)
{
    if (!m_programTable.CLIENT_GetDataFromNeighbor)
        return 0;
    return m_programTable.CLIENT_GetDataFromNeighbor(this, kind, data);
}

// Reads six fixed fields in the order the server sends them, then the optional pairs. The result
// is false only for a null reply; a refusal is thrown as CTarvelException with a text for the
// user.
bool CPluginZNT::OnInit(CAlert* reply)
{
    if (!reply)
        return false;
    int versionAccepted = 0;
    int accessGranted = 0;
    int userNumber = 0;
    std::string userText;
    std::string serverVersion;
    int fatal = 0;
    *reply >> versionAccepted >> accessGranted >> userNumber >> userText >> serverVersion >> fatal;
    std::string serverModuleName;
    ReadKeyValueList(*reply,
                     [&](const std::string& key, const std::string& value)
                     {
                         if (key == "MODULE_NAME")
                             serverModuleName = value;
                         // "INIT_FORMAT_VERSION" is read by the server's newer
                         // clients; this base has no use for it.
                     });
    // A refused version stops the start only when fatal is not 0. With versionAccepted 0, fatal 0
    // and accessGranted 1 the method still returns true.
    if (versionAccepted == 0)
    {
        std::string text =
            velcore::FormatText(TEXT_LIMIT, velcore::CoreText(TEXT_VERSION_REFUSED).c_str(), m_moduleVersion.c_str(),
                                serverModuleName.c_str(), serverVersion.c_str());
        // Without a module name the formatted text can hold two blanks side by side where the name
        // would stand.
        if (serverModuleName.empty())
            text = CollapseBlanks(text);
        if (fatal != 0)
            throw CTarvelException(text);
    }
    // Only 1 grants access: the server's other answers (no database
    // connection, address refused) are refusals too.
    if (accessGranted == 1)
        return true;
    throw CTarvelException(
        velcore::FormatText(TEXT_LIMIT, velcore::CoreText(TEXT_NO_PERMISSION).c_str(), userText.c_str(), userNumber));
}

// ------------------------------------------------------------ slots 28-76

int CPluginZNT::SetFocusToolbar(_TOOLBAR_TYPE type, HINSTANCE instance, _MSG_ON_SET_FOCUS* focus, int)
{
    // The window is remembered even if the program offers no function for it; a null focus clears
    // m_errorOwner.
    HWND window = focus ? focus->window : nullptr;
    m_errorOwner = window;
    if (m_programTable.CLIENT_SetFocusToolbar)
        m_programTable.CLIENT_SetFocusToolbar(type, instance, window, focus);
    return 0;
}

bool CPluginZNT::OnChangeLocale()
{
    return true;
}

// Sends "CheckBase" and waits for the reply. A failed exchange gives false, whereas
// SendInitRequest throws in that case; exceptions raised while the reply is parsed are passed on.
bool CPluginZNT::CheckDatabase()
{
    CRequestInfo request(CHECK_BASE_CATALOG_TYPE, GetDataBaseName(), Requests::CheckBase, "", this);
    // Registration comes before sending, because OnCheckBase looks the request up by its number
    // and returns false if it is not found.
    RegisterAlert(&request);
    const int number = request.GetRequestID();
    CAlert alert;
    CAlert body;
    // Requests have the same outer layout here and in SendInitRequest: database name, request
    // name, number, body. The body is empty for this one.
    alert << GetDataBaseName() << Requests::CheckBase << number << body;
    bool result = false;
    void* reply = nullptr;
    std::int32_t replySize = 0;
    if (velcore::connection::SendRecv(alert.get_data(), static_cast<std::int32_t>(alert.get_size()), &reply, &replySize,
                                      SYNC_TIMEOUT_MS))
    {
        try
        {
            result = ParseAlert(static_cast<char*>(reply), replySize, nullptr);
        }
        catch (...)
        {
            // The reply buffer and the registration both have to be released before the exception
            // leaves.
            velcore::connection::FreeReply(reply);
            UnRegisterAlert(static_cast<unsigned>(number));
            throw;
        }
        velcore::connection::FreeReply(reply);
    }
    // Needed when no reply came or it never reached OnCheckBase. Otherwise the number was already
    // unregistered there, so the call must cope with one that is no longer pending.
    UnRegisterAlert(static_cast<unsigned>(number));
    return result;
}

void CPluginZNT::GetMarketsInfo(long)
{
}

void CPluginZNT::GetSecClassesInfo(long)
{
}

void CPluginZNT::GetUsersInfo(long)
{
}

// Takes over the program's tables and names, reads the file versions, then announces the plug-in.
// The order matters, as the request is built from the database name and versions set here. Returns
// this on success or when the request is skipped, null when the reply is not accepted, and throws
// when common controls or the exchange fail.
void* CPluginZNT::Init(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module,
                       CZntPluginNameInfo* names, bool skipInitRequest)
{
    // Created on the first call only; a repeated Init keeps the existing object.
    if (!m_globalInfo)
        m_globalInfo.reset(CreateGlobalInfo());

    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), 0x1FFF};
    if (!InitCommonControlsEx(&controls))
        throw CTarvelException(velcore::FormatText(
            TEXT_LIMIT, "%s: %s", velcore::CoreText(TEXT_PLUGIN_INIT_ERROR).c_str(), "InitCommonControlsEx"));

    // 64-bit words: the whole plug-in table, the program's 23 words.
    if (out)
        std::memcpy(static_cast<void*>(out), &m_pluginTable, sizeof(_CLIENT2PL_FUNC));
    // Copies the full size of the structure, so the caller's table must have the same layout and
    // length.
    if (services)
        std::memcpy(static_cast<void*>(&m_programTable), services, sizeof(_PL2CLIENT_FUNC));
    if (module)
        *m_module = *module;
    if (names)
    {
        // Replaces the name given to the constructor; requests sent from now on carry this one.
        m_databaseName = names->GetInternalDBName();
        *m_names = *names;
    }

    // Zeroed beforehand, so a failed call leaves an empty path.
    char path[261] = {};
    GetModuleFileNameA(m_instance, path, sizeof path);
    const std::string fullPath(path);
    // For "C:\App\plug.dll" the file name is "plug.dll" and the folder "C:\App\". The folder keeps
    // its separator so that a file name can be appended directly; a path without one gives an
    // empty folder.
    const std::size_t slash = fullPath.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    using Library::FileUtils::GetFileVersion;
    m_moduleVersion = GetFileVersion(fullPath, Library::FileUtils::VERSION_NUMBER_3);
    m_moduleVersion4 = GetFileVersion(fullPath, Library::FileUtils::VERSION_NUMBER_4);
    m_moduleFile = fileName;
    // The program file has no extension here.
    std::string exeName(m_module->exeName, strnlen(m_module->exeName, sizeof m_module->exeName));
    // The program file is looked for in the plug-in's own folder. Without a program name the
    // version stays empty.
    m_exeVersion =
        exeName.empty() ? std::string() : GetFileVersion(folder + exeName, Library::FileUtils::VERSION_NUMBER_3);

    // m_announced keeps its value on this path, and the disconnect event takes from it whether to
    // announce again.
    if (skipInitRequest)
        return this;
    m_announced = SendInitRequest();
    return m_announced ? this : nullptr;
}

// Announces the plug-in and returns what ParseAlert makes of the reply. Used by Init and again
// after a reconnection.
bool CPluginZNT::SendInitRequest()
{
    CAlert item;
    // The module data is nested: this item goes into a list of one, the list into the body behind
    // the program version and locale, and the body into the request.
    item << m_moduleFile << m_moduleVersion << m_moduleVersion4;
    CAlert list;
    list << item;
    CAlert body;
    body << m_exeVersion << static_cast<int>(GetThreadLocale()) << list;
    CAlert request;
    request << GetDataBaseName() << Requests::Init << GetUniqueRequestNumber() << body;

    void* reply = nullptr;
    std::int32_t replySize = 0;
    if (!velcore::connection::SendRecv(request.get_data(), static_cast<std::int32_t>(request.get_size()), &reply,
                                       &replySize, SYNC_TIMEOUT_MS))
    {
        // The connection's own error text is preferred; the general "no response" text stands in
        // when it is empty.
        std::string text = velcore::connection::LastError();
        if (text.empty())
            text = velcore::CoreText(TEXT_NO_RESPONSE);
        throw CTarvelException(velcore::FormatText(TEXT_LIMIT, "%s: %s.",
                                                   velcore::CoreText(TEXT_PLUGIN_INIT_ERROR).c_str(), text.c_str()));
    }
    bool accepted = false;
    try
    {
        accepted = ParseAlert(static_cast<char*>(reply), replySize, nullptr);
    }
    catch (const CTarvelException&)
    {
        // Passed on with its own text, such as a refusal from OnInit, without the prefix that
        // other exceptions get below.
        velcore::connection::FreeReply(reply);
        throw;
    }
    catch (const std::exception& error)
    {
        // The program is handed CTarvelException only.
        velcore::connection::FreeReply(reply);
        throw CTarvelException(velcore::FormatText(TEXT_LIMIT, "%s: %s.",
                                                   velcore::CoreText(TEXT_PLUGIN_INIT_ERROR).c_str(), error.what()));
    }
    velcore::connection::FreeReply(reply);
    return accepted;
}

long CPluginZNT::OnCommand(HWND window, unsigned id, HWND, unsigned)
{
    return OnMenuCommand(window, static_cast<int>(id));
}

int CPluginZNT::OnSize(unsigned, int, int)
{
    return 0;
}

HMENU CPluginZNT::GetSettingsMenu()
{
    return nullptr;
}

long CPluginZNT::OnKeyPush(HWND, unsigned, long)
{
    return 0;
}

// Returns 1 for handled events. The result is 0 for unknown ones, for the font event, and for a
// connect event whose new announcement was not accepted.
int CPluginZNT::OnEventNotify(_EVENT_NOTIFY_ID id, long a, long, long)
{
    switch (id)
    {
    case EVENT_NOTIFY_CONNECT:
        // A connection made again after a disconnection is a new session of
        // the server's: the plug-in announces itself there as at start.
        if (m_announceAgain)
        {
            // Cleared before sending, so a refusal or exception is not retried until another
            // disconnection sets the flag. After a refusal OnConnect is skipped and m_connected
            // stays as it is.
            m_announceAgain = false;
            if (!SendInitRequest())
                return 0;
        }
        OnConnect();
        return 1;
    case EVENT_NOTIFY_DISCONNECT:
        // Only a plug-in whose Init request was accepted announces itself again.
        m_announceAgain = m_announced;
        // The rights were the session's: the next log-on (maybe another
        // administrator's) reads its own, and until they come the commands
        // of a plug-in that waits for them are greyed.
        velcore::own_rights::EndLogOn();
        if (m_takesOwnRights)
            AwaitCommandRights();
        OnDisconnect();
        return 1;
    case EVENT_NOTIFY_UPDATE_MENU:
        UpdateMenuState(a);
        return 1;
    case EVENT_NOTIFY_SET_FONTS:
        // The argument carries the address of the font settings; 0 means there are none and is
        // ignored.
        if (a)
            SetFonts(reinterpret_cast<ZNT_FONT_SETTINGS*>(a), 0);
        return 0;
    case EVENT_NOTIFY_REORDER_ALL:
        ReorderData();
        return 1;
    case EVENT_NOTIFY_REORDER_SELECTED:
        ReorderSelectedCatalogData(true);
        return 1;
    }
    return 0;
}

// Passes false, for all data, where the event for the selection passes true.
void CPluginZNT::ReorderData()
{
    ReorderSelectedCatalogData(false);
}

long CPluginZNT::LoadTool(HWND, _SHOW_TOOL_PARAMS*)
{
    return 0;
}

int CPluginZNT::PluginRun()
{
    GetOptions();
    return 1;
}

int CPluginZNT::OnCloseApp()
{
    return 0;
}

// Matches the reply to its registered request, takes over the display names and reports both
// statuses to the program. The result is true only if both are 1; statuses 1 and 0 give false,
// though the program is still told.
bool CPluginZNT::OnCheckBase(int number, CAlert* body)
{
    IRequestInfo* request = FindRegisteredAlert(number);
    if (!request || !body)
        return false;
    // The two texts are not used further but must be read, since fields come in order and the
    // optional list follows them.
    int firstStatus = 0;
    int secondStatus = 0;
    std::string firstText;
    std::string secondText;
    *body >> firstStatus >> firstText >> secondStatus >> secondText;
    ReadKeyValueList(*body,
                     [this](const std::string& key, const std::string& value)
                     {
                         if (strcasecmp(key.c_str(), "RUS_LOCALE_NAME") == 0)
                             m_names->SetRusViewName(value);
                         else if (strcasecmp(key.c_str(), "ENG_LOCALE_NAME") == 0)
                             m_names->SetEngViewName(value);
                     });
    // The program is called while the request is still registered, because GetFrom reads from it;
    // unregistering has to come after.
    if (m_programTable.CLIENT_OnCheckBase)
        m_programTable.CLIENT_OnCheckBase(const_cast<void*>(request->GetFrom()), firstStatus, secondStatus);
    UnRegisterAlert(static_cast<unsigned>(number));
    return firstStatus == 1 && secondStatus == 1;
}

bool CPluginZNT::OnCommandOnTable(int, CAlert*)
{
    return false;
}

int CPluginZNT::OnConnect()
{
    // Set first, so that code reached from the reordering and the connection event already sees
    // the plug-in as connected.
    m_connected = 1;
    ReorderData();
    OnConnectionEvent(1);
    return 1;
}

int CPluginZNT::OnDisconnect()
{
    // The flag drops before catalogs and dialogs are told, and the pending requests are deleted
    // only after that. Clearing the map keeps later lookups from finding deleted requests.
    m_connected = 0;
    OnConnectionEvent(0);
    for (auto& [number, request] : m_pending)
        delete request;
    m_pending.clear();
    return 1;
}

// Tells the catalogs first, then the dialogs, each from a copy so that handlers may change the
// lists. A disconnection also deletes the reports.
void CPluginZNT::OnConnectionEvent(int connected)
{
    std::vector<ICatalog*> catalogs = m_catalogs;
    for (ICatalog* catalog : catalogs)
        if (CCatalog* own = dynamic_cast<CCatalog*>(catalog))
            own->OnConnectionEvent(connected);
    std::vector<CDlg*> dialogs = m_dialogs;
    for (CDlg* dialog : dialogs)
        dialog->OnConnectionEvent(connected);
    if (connected == 0)
    {
        std::vector<CReportInterface*> reports;
        // Emptying the member list first keeps deleted reports out of reach of code that runs
        // during the deletions.
        reports.swap(m_reports);
        for (CReportInterface* report : reports)
            velcore::reports::Delete(report);
    }
}

void CPluginZNT::GetOptions()
{
}

int CPluginZNT::LoadToolBar(CMFCToolBar*, CMFCToolBarImages*)
{
    return 0;
}

int CPluginZNT::GetDlgSettingsParams(HWND, DLGSETTINGS_PARAMS**, unsigned*)
{
    return 0;
}

int CPluginZNT::GetInternalData(_DATA_FROM_NEIGHBOR, void**)
{
    return 0;
}

bool CPluginZNT::IsCommandEnabled(int)
{
    return true;
}

// Compares without regard to case, so "Main" matches "MAIN".
bool CPluginZNT::CheckBaseName(std::string name)
{
    return strcasecmp(name.c_str(), GetDataBaseName().c_str()) == 0;
}

void CPluginZNT::ClearGlobals()
{
}

// With this default, DoUnloadAndDisconnect asks for the unload only; a plug-in that wants the
// disconnection too has to answer true.
bool CPluginZNT::CanDisconnect()
{
    return false;
}

int CPluginZNT::CanLoadMenuItem(unsigned)
{
    return m_connected ? 1 : 0;
}

// ----------------------------------------------------- public non-virtuals

bool CPluginZNT::ChangeActiveTab(const char* title, int flag)
{
    return m_programTable.CLIENT_ChangeActiveTab && m_programTable.CLIENT_ChangeActiveTab(title, flag);
}

void CPluginZNT::SetPreviewInfo(_PREVIEW_ROW_INFO* info, int count)
{
    if (m_programTable.CLIENT_SetPreviewInfo)
        m_programTable.CLIENT_SetPreviewInfo(info, count);
}

// Copies the title, cut to size - 1 characters plus terminator: a size of 8 keeps at most 7. When
// 0 is returned dst is left untouched.
int CPluginZNT::GetMivoOptiopnsTitle(char* dst, unsigned size)
{
    if (m_optionsTitle.empty() || !dst || size == 0)
        return 0;
    const std::size_t length = std::min<std::size_t>(m_optionsTitle.size(), size - 1);
    std::memcpy(dst, m_optionsTitle.data(), length);
    dst[length] = '\0';
    return 1;
}

CGlobalInfo* CPluginZNT::GetPluginGlobalInfo()
{
    return m_globalInfo.get();
}

// The literal holds a single backslash, so module "ABC" gives "GATES\ABC".
std::string CPluginZNT::BuildGatesDbName(const std::string& module)
{
    return "GATES\\" + module;
}

// Menu items are cleared even when the program offers no notification function. The disconnection
// is asked for before the unload, which comes last; nothing of the object is used after it.
void CPluginZNT::DoUnloadAndDisconnect()
{
    ClearMenuItems();
    if (!m_programTable.CLIENT_Notify)
        return;
    if (CanDisconnect())
        m_programTable.CLIENT_Notify(m_module->programHandle, CLIENT_NOTIFY_DISCONNECT, 0, 0, 0);
    m_programTable.CLIENT_Notify(m_module->programHandle, CLIENT_NOTIFY_UNLOAD, 0, 0, 0);
}

// ------------------------------------------------------ the gateway base

CPluginGatewayBase::~CPluginGatewayBase() = default;

// The caller's buffer must hold 64 bytes: up to 63 of the name and the terminator. The name is
// chosen by the calling thread's language, and an 80-byte name is cut to 63.
void CPluginGatewayBase::GetBookmarkTitlePart(char* dst)
{
    if (!dst)
        return;
    const std::string name = m_names->GetViewName(LANGIDFROMLCID(GetThreadLocale()));
    const std::size_t length = std::min<std::size_t>(name.size(), 63);
    std::memcpy(dst, name.data(), length);
    dst[length] = '\0';
}
