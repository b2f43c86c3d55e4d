// What the catalog templates share whatever their type arguments: the
// request alerts, the synchronous modify exchange, the questions, the
// redraw guard and the N-independent part of CCatalogPlugin.
#include "kit/CatalogTemplate.h"

#include "kit/CatalogCommands.h"
#include "kit/KeyDelete.h"
#include "kit/Link.h"
#include "kit/Text.h"
#include "kit/Vocabulary.h"

#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/plugin/PluginInterface.h"
#include "velcore/plugin/RequestCounter.h"

#include <cstdint>

namespace korrin::catalog
{
namespace
{
CAlert Field(const char* name, const std::string& value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}

CAlert Field(const char* name, const CAlert& value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}

// Gives the reply buffer back and the request number up however the
// exchange ends, a handler's exception included.
class PendingExchange
{
public:
    PendingExchange(CGlobalInfo* globalInfo, unsigned number) : m_globalInfo(globalInfo), m_number(number) {}
    ~PendingExchange()
    {
        link::FreeReply(m_reply);
        m_globalInfo->UnRegisterAlert(m_number);
    }
    PendingExchange(const PendingExchange&) = delete;
    PendingExchange& operator=(const PendingExchange&) = delete;

    void* m_reply = nullptr;
    std::int32_t m_replySize = 0;

private:
    CGlobalInfo* m_globalInfo;
    unsigned m_number;
};
} // namespace

CAlert BuildModifyAlert(const std::string& database, const std::string& function, int number, const std::string& table,
                        const CAlert& newRow, const CAlert* keyRow)
{
    CAlert parameters;
    parameters << Field(PARAM_TABLENAME, table) << Field(PARAM_NEWROW, newRow);
    if (keyRow != nullptr)
        parameters << Field(PARAM_KEYROW, *keyRow);
    CAlert alert;
    alert << database << function << number << parameters;
    return alert;
}

CAlert BuildKeyDeleteAlert(const std::string& database, int number, const std::string& table, const CAlert& keyColumns)
{
    CAlert parameters;
    parameters << Field(PARAM_TABLENAME, table) << Field(PARAM_KEYROW, keyColumns);
    CAlert alert;
    alert << database << std::string(FUNCTION_DELETE) << number << parameters;
    return alert;
}

void SendKeyDelete(CGlobalInfo& globalInfo, IRequestInfo& request, const void* record, const std::string& table)
{
    request.SetRequestID(GetUniqueRequestNumber());
    request.SetFunction(FUNCTION_DELETE);
    request.SetData(record);
    CAlert keys;
    request.KeysToAlert(keys);
    const CAlert alert = BuildKeyDeleteAlert(globalInfo.GetDataBaseName(), request.GetRequestID(), table, keys);
    globalInfo.RegisterAlert(&request);
    if (!korrin::link::SendAlert(alert))
        globalInfo.UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
}

std::string Text(unsigned id)
{
    return korrin::Text(id);
}

bool AskRemove(HWND owner, const std::string& displayName)
{
    const std::string question = korrin::FormatTextId(TEXT_CONFIRM_REMOVE, korrin::Bounded(displayName).c_str());
    return MessageBoxA(owner, question.c_str(), Text(TEXT_ATTENTION).c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool SendModifyRequest(CGlobalInfo* globalInfo, IRequestInfo& request, const CAlert& alert, bool wait, bool* resultCell)
{
    // Written before the send: a send that gets no reply must not pass for
    // the success of the send before it.
    if (wait && resultCell != nullptr)
        *resultCell = false;
    if (globalInfo == nullptr)
        return false;
    const unsigned number = static_cast<unsigned>(request.GetRequestID());
    globalInfo->RegisterAlert(&request);
    if (!wait)
    {
        if (link::SendAlert(alert))
            return true;
        globalInfo->UnRegisterAlert(number);
        return false;
    }
    PendingExchange exchange(globalInfo, number);
    if (!link::SendRecv(alert, SEND_TIMEOUT_MS, &exchange.m_reply, &exchange.m_replySize))
        return false;
    CPluginInterface* plugin = globalInfo->GetPluginInfo();
    int newRow = -1;
    const bool taken =
        plugin != nullptr && plugin->ParseAlert(static_cast<char*>(exchange.m_reply), exchange.m_replySize, &newRow);
    if (resultCell != nullptr)
        *resultCell = taken;
    return true;
}
int TrackContextMenu(HWND list, std::span<const MenuRow> rows, const std::function<bool(int)>& enabled)
{
    if (list == nullptr)
        return 0;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return 0;
    for (const MenuRow& row : rows)
    {
        if (row.command == 0)
        {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT state = enabled(row.command) ? MF_ENABLED : (MF_DISABLED | MF_GRAYED);
        AppendMenuA(menu, MF_STRING | state, static_cast<UINT_PTR>(row.command), korrin::Text(row.textId).c_str());
    }
    return velcore::TrackMenuAtCursor(menu, list);
}

int ContextMenuCommand(CCatalog& catalog, int row, int code, const void* newRow, const void*& object)
{
    object = nullptr;
    CWndTable* table = catalog.GetTable();
    if (code != 2 || table == nullptr)
        return 0;
    object = table->GetObjectA(row);
    const void* selected = table->GetListWnd() ? table->GetSelectedObject() : nullptr;
    if (object && object != selected)
        table->SetSelectedObject(object, 0);
    if (newRow != nullptr && table->IsObjectInTable(newRow))
        return 0;
    return catalog.ShowContextMenu(object);
}

bool RunCatalogCommand(CCatalog& catalog, int command, int row)
{
    switch (command)
    {
    case CATALOG_COMMAND_ADD:
        catalog.OnRowAdd();
        return true;
    case CATALOG_COMMAND_EDIT:
        catalog.OnRowEdit(true);
        return true;
    case CATALOG_COMMAND_DELETE:
        catalog.OnRowDelete(row);
        return true;
    case CATALOG_COMMAND_EXPORT:
        catalog.OnExport();
        return true;
    default:
        return false;
    }
}
} // namespace korrin::catalog

// ------------------------------------------------------------- redraw lock

RedrawLock::RedrawLock(HWND window, bool children)
    : m_window(window != nullptr && IsWindow(window) && IsWindowVisible(window) ? window : nullptr),
      m_children(children)
{
    if (m_window)
        SendMessageA(m_window, WM_SETREDRAW, FALSE, 0);
}

RedrawLock::~RedrawLock()
{
    if (!m_window || !IsWindow(m_window))
        return;
    SendMessageA(m_window, WM_SETREDRAW, TRUE, 0);
    UINT flags = RDW_ERASE | RDW_FRAME | RDW_INVALIDATE;
    if (m_children)
        flags |= RDW_ALLCHILDREN;
    RedrawWindow(m_window, nullptr, nullptr, flags);
}

// ------------------------------------------------------ catalog plug-in base

CCatalogPluginBase::CCatalogPluginBase(CGlobalInfo* globalInfo, const void* emptyRow, int catalogType,
                                       const std::string& tableName, bool queryNow, const _CATALOG_FILTER* filter)
    : CCatalog(globalInfo, emptyRow), m_tableName(tableName)
{
    if (globalInfo)
        m_request = globalInfo->CreateRequest(catalogType);
    if (m_request)
    {
        m_request->SetTableName(tableName);
        m_request->SetFrom(Sender());
        if (queryNow)
            globalInfo->QueryCatalog(m_request, false, filter, 1);
    }
    // Through the member pointer of the virtual operation: the catalog
    // class's override is what the hub calls.
    m_subscription = Hub::Instance().Subscribe(m_tableName, this, &CCatalogPluginBase::OnChangeNotification);
}

CCatalogPluginBase::~CCatalogPluginBase()
{
    // Under the name it was made with: a catalog that renamed its request's
    // table must still leave the hub, or the hub would call a dead object.
    if (m_subscription)
    {
        Hub::Instance().Unsubscribe(m_tableName, m_subscription);
        m_subscription = nullptr;
    }
    // The panels hold the request object: they go before it.
    UnLockUI();
    DestroyDialogs();
    delete m_request;
    m_request = nullptr;
}

IRequestInfo* CCatalogPluginBase::GetCatalogReqInfo()
{
    return m_request;
}

void CCatalogPluginBase::UpdateDlgEditData(int)
{
}

bool CCatalogPluginBase::IsOwnRequest(const IRequestInfo*)
{
    return false;
}

void CCatalogPluginBase::OnNotice(int, int)
{
}

void CCatalogPluginBase::OnRowDelete(int)
{
    const void* selected = SelectedObject();
    if (!selected || !m_request || !m_globalInfo)
        return;
    korrin::catalog::SendKeyDelete(*m_globalInfo, *m_request, selected, m_request->GetTableName());
}

void CCatalogPluginBase::OnRowDelete()
{
    OnRowDelete(m_wndTable ? m_wndTable->GetSelectedRow() : -1);
}

void CCatalogPluginBase::DlgOnSave(const void* row, bool insert)
{
    const bool* answer = SaveAnswer();
    if (answer == nullptr)
    {
        // Nothing to wait for: the client core's save, which shows a send
        // error and goes on.
        CCatalog::DlgOnSave(row, insert);
        return;
    }
    if (IRequestInfo* request = GetCatalogReqInfo())
        request->SetFunction(insert ? Requests::InsertIntoTable : Requests::UpdateTable);
    SendAlert(row);
    if (!*answer)
        throw std::runtime_error(korrin::catalog::Text(korrin::catalog::TEXT_SAVE_FAILED));
    if (!insert)
        return;
    CWndTable* table = m_wndTable;
    const bool quiet = table != nullptr && table->IsQuiet();
    if (table)
        table->SetQuiet(true);
    DelEmptyRow();
    if (table)
        table->SetQuiet(quiet);
}

void CCatalogPluginBase::OnChangeNotification(const ChangeNotification*)
{
}

bool CCatalogPluginBase::IsOwnSender(const void* from) const
{
    if (from == nullptr)
        return false;
    return from == Sender() || from == static_cast<const ICatalogWindow*>(this) ||
           (m_dlgEdit &&
            (from == static_cast<const void*>(m_dlgEdit) || from == static_cast<const CDlg*>(m_dlgEdit))) ||
           (m_dlgFilters &&
            (from == static_cast<const void*>(m_dlgFilters) || from == static_cast<const CDlg*>(m_dlgFilters)));
}

void CCatalogPluginBase::ClearListRows()
{
    if (HWND list = ListWindow())
        DelLines(list, 1, -1);
}

CDlgFilters* CCatalogPluginBase::PlainFilters()
{
    if (!m_dlgFilters && ListWindow())
        m_dlgFilters = new CDlgFilters(this, m_globalInfo, korrin::catalog::DIALOG_PLAIN_FILTERS);
    return CCatalog::GetDlgFilters();
}

void CCatalogPluginBase::ApplyChangeToList(const void* object, int action)
{
    if (!object || !ListWindow())
        return;
    const bool selected = object == SelectedObject();
    switch (action)
    {
    case ChangeNotification::_INSERT:
        UpdateObject(object, UPDATE_OPERATION_INSERT);
        break;
    case ChangeNotification::_UPDATE:
        UpdateObject(object, UPDATE_OPERATION_UPDATE);
        if (selected && m_dlgEdit)
        {
            if (auto* panel = dynamic_cast<korrin::catalog::ChangedElsewherePanel*>(m_dlgEdit))
                panel->SetInfoChangedElsewhere(object);
            else
                m_dlgEdit->SetInfo(object, true);
        }
        break;
    case ChangeNotification::_DELETE:
        if (selected && m_dlgEdit)
        {
            const std::string text = korrin::catalog::Text(korrin::catalog::TEXT_DELETED_ELSEWHERE);
            const std::string caption = GetCurrentTitle();
            MessageBoxA(HWnd(), text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
            m_dlgEdit->SetInfo(nullptr, false);
        }
        UpdateObject(object, UPDATE_OPERATION_DELETE);
        break;
    default:
        break;
    }
}

int CCatalogPluginBase::SelectedRow() const
{
    return m_wndTable && ListWindow() ? m_wndTable->GetSelectedRow() : -1;
}

void CCatalogPluginBase::SelectRow(int row)
{
    HWND list = ListWindow();
    if (!list)
        return;
    if (row == -1)
    {
        // The first row in display order, when the list has one.
        row = GetNFixedRows(list);
        if (row >= GetNRows(list))
            return;
    }
    if (m_wndTable->SetSelectedRow(row, 1))
        ScrollIn(list, row);
}

void CCatalogPluginBase::BeginFill(bool keepSelection, int& keptRow, std::string& text, const void*& parameter)
{
    keptRow = keepSelection ? SelectedRow() : -1;
    // The bar's text as it stands: the text it last applied is updated only
    // after the catalog took the new one.
    if (m_dlgFilters)
    {
        text = m_dlgFilters->FilterUpperStr();
        parameter = m_dlgFilters->GetInfo();
    }
}

void CCatalogPluginBase::EndFill(int keptRow)
{
    SelectRow(keptRow);
    if (m_wndTable)
        m_wndTable->SetSearchDirty();
}

void CCatalogPluginBase::AddRow(const void* row, bool append)
{
    const LONG_PTR datum = reinterpret_cast<LONG_PTR>(row);
    if (append)
        PushBackWithData(ListWindow(), datum);
    else
        InsLineWithData(ListWindow(), datum);
}
