#include "references/CatalogSendingMessages.h"

#include "common/SendMsgRequest.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "kit/CatalogCommands.h"
#include "kit/RowvaneControl.h"
#include "kit/Services.h"
#include "tables/CatalogRows.h"

#include "velcore/plugin/PluginTables.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "ThreadCompress.h"

#include <vector>

namespace
{
_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, 1},
    {1, CCatalogSendingMessages::TEXT_USER_ID, 50, 1},
    {2, CCatalogSendingMessages::TEXT_USER, 400, 6},
    {3, CCatalogSendingMessages::TEXT_ORG_COUNT, 50, 1},
};

using korrin::catalog::MenuRow;
constexpr MenuRow MENU_ROWS[] = {
    {CATALOG_COMMAND_ADD, CCatalogSendingMessages::TEXT_ADD},
    {CATALOG_COMMAND_EDIT, CCatalogSendingMessages::TEXT_EDIT},
    {CATALOG_COMMAND_DELETE, CCatalogSendingMessages::TEXT_REMOVE},
    {CCatalogSendingMessages::COMMAND_EXCHANGE, CCatalogSendingMessages::TEXT_EXCHANGE},
};

using korrin::refcat::CopyCell;
using korrin::refcat::Pair;

korrin::Services* PluginOf(CGlobalInfo* globalInfo)
{
    return korrin::ServicesOf(globalInfo);
}

// The program's status line, when the program gave the service.
void SetStatus(CGlobalInfo* globalInfo, const std::string& text)
{
    CPluginInterface* plugin = globalInfo ? globalInfo->GetPluginInfo() : nullptr;
    if (plugin == nullptr)
        return;
    const _PL2CLIENT_FUNC program = plugin->GetPlugin2ClientAPI();
    if (program.CLIENT_SetStatusText != nullptr)
        program.CLIENT_SetStatusText(text.c_str());
}

// The reading of a reply: the list does not redraw and the status line
// says so; both come back however the reading ends.
class FillingState
{
public:
    FillingState(CGlobalInfo* globalInfo, HWND list) : m_globalInfo(globalInfo), m_lock(list)
    {
        if (m_lock.IsLocked())
            SetStatus(m_globalInfo, korrin::Text(CCatalogSendingMessages::TEXT_FILLING));
    }
    ~FillingState()
    {
        if (m_lock.IsLocked())
            SetStatus(m_globalInfo, std::string());
    }
    FillingState(const FillingState&) = delete;
    FillingState& operator=(const FillingState&) = delete;

private:
    CGlobalInfo* m_globalInfo;
    RedrawLock m_lock;
};
} // namespace

CCatalogSendingMessages::CCatalogSendingMessages(CGlobalInfo* globalInfo, bool queryNow)
    : TRecordMapCatalog(globalInfo, TABLE_NAME, TEXT_TITLE, queryNow)
{
}

void CCatalogSendingMessages::QueryCatalog(bool wait)
{
    if (m_globalInfo)
        m_globalInfo->QueryCatalog(m_request, wait, nullptr, 1);
}

bool CCatalogSendingMessages::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    m_savedRow = SelectedRow();
    // The list points into the map: it lets go first.
    ClearListRows();
    m_records.clear();
    korrin::Services* plugin = PluginOf(m_globalInfo);
    auto* organizations = plugin ? dynamic_cast<CCatalogMivoOrganization*>(
                                      plugin->SharedCatalog(CCatalogMivoOrganization::TABLE_NAME))
                                : nullptr;
    if (organizations == nullptr)
        return false;
    {
        FillingState filling(m_globalInfo, m_wndTable && m_wndTable->GetListWnd() ? ListWindow() : nullptr);
        // An error of the inflater leaves from the part taken next; the map
        // then holds the users read before it.
        Library::Thread::CThreadDeCompress parts(rows);
        do
        {
            CAlert part = parts.Get();
            while (part.get_fields_count() >= 2)
            {
                int user = 0;
                int organization = 0;
                part >> user >> organization;
                if (organizations->FindById(organization) == nullptr)
                    continue;
                auto found = m_records.find(user);
                if (found == m_records.end())
                    found = m_records.emplace(user, CInfoSendMsg(user)).first;
                found->second.m_traderOrgs.insert(organization);
            }
        } while (parts.IsRunning());
        parts.Stop();
    }
    SetDataLoaded(true);
    FetchMissingUsers();
    return true;
}

void CCatalogSendingMessages::FetchMissingUsers()
{
    korrin::Services* plugin = PluginOf(m_globalInfo);
    if (plugin == nullptr || m_records.empty())
        return;
    auto* users = dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(1));
    if (users == nullptr || !users->IsDataLoaded())
        return;
    std::vector<int> ids;
    ids.reserve(m_records.size());
    for (const auto& entry : m_records)
        ids.push_back(entry.first);
    users->RequestMissingUsers(ids);
}

std::string CCatalogSendingMessages::UserName(int userId)
{
    korrin::Services* plugin = PluginOf(m_globalInfo);
    const Mivo::CInfoUser* user = plugin ? plugin->FindUser(userId, false) : nullptr;
    return user ? user->Person.Name.GetFullName() : std::string();
}

void CCatalogSendingMessages::Fill()
{
    FillList(m_records, m_savedRow == -1, true);
    if (m_savedRow != -1)
        SelectRow(m_savedRow);
    m_savedRow = -1;
}

CAlert CCatalogSendingMessages::SaveAlert(const CInfoSendMsg& record)
{
    m_request->SetFunction(FUNCTION_REPLACE);
    return korrin::SendMsgAlert(m_request->GetDatabaseName(), m_request->GetRequestID(), record,
                                m_request->GetTableName());
}

void CCatalogSendingMessages::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr)
        return;
    const std::string function = reply->GetFunction();
    // The bulk command carries no record: its reply reads the table again.
    if (function == FUNCTION_COMMAND)
    {
        QueryCatalog(false);
        return;
    }
    const auto* record = static_cast<const CInfoSendMsg*>(reply->GetData());
    if (record == nullptr || function != FUNCTION_REPLACE)
        return;
    auto found = m_records.find(record->m_client);
    if (found != m_records.end())
        found->second = *record;
    else
    {
        if (record->m_traderOrgs.empty())
            return;
        found = m_records.emplace(record->m_client, *record).first;
        UpdateObject(&found->second, UPDATE_OPERATION_INSERT);
    }
    if (!ListWindow())
        return;
    if (!found->second.m_traderOrgs.empty())
    {
        AfterUpdateInfo(reply, &found->second);
        return;
    }
    UpdateObject(&found->second, UPDATE_OPERATION_DELETE);
    if (m_dlgEdit)
        m_dlgEdit->SetInfo(SelectedObject(), false);
    m_records.erase(found);
}

void CCatalogSendingMessages::OnRowAdd()
{
    AddThroughPanel(CInfoSendMsg(NEW_USER));
}

std::string CCatalogSendingMessages::RemoveQuestion(const CInfoSendMsg& record)
{
    return korrin::refcat::FormatQuestion(TEXT_CONFIRM_REMOVE, UserName(record.m_client));
}

void CCatalogSendingMessages::OnRowDelete(int row)
{
    if (!m_wndTable)
        return;
    const auto* record = static_cast<const CInfoSendMsg*>(m_wndTable->GetObjectA(row));
    if (record == nullptr || IsEmptyRow(record))
        return;
    if (!Confirmed(RemoveQuestion(*record)))
        return;
    CInfoSendMsg emptied(*record);
    emptied.m_traderOrgs.clear();
    SendAlert(&emptied);
}

bool CCatalogSendingMessages::CanExchangeAll()
{
    HWND list = ListWindow();
    return m_globalInfo && m_globalInfo->Connected() && list != nullptr && GetNRows(list) > GetNFixedRows(list) &&
           MyRolePerms::Instance().CanEdit(PERM_ID, false);
}

void CCatalogSendingMessages::ExchangeAll()
{
    if (!m_globalInfo || !m_request || !CanExchangeAll())
        return;
    if (MessageBoxA(HWnd(), korrin::Text(TEXT_CONFIRM_EXCHANGE).c_str(),
                    korrin::Text(korrin::catalog::TEXT_ATTENTION).c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    CRequestInfo request(CATALOG_TYPE, "MIVO", FUNCTION_COMMAND, TABLE_NAME, nullptr);
    CAlert parameters;
    parameters << Pair(korrin::catalog::PARAM_TABLENAME, m_request->GetTableName())
               << Pair("COMMAND", std::string(COMMAND_EXCHANGE_ALL));
    CAlert alert;
    alert << request.GetDatabaseName() << std::string(FUNCTION_COMMAND) << request.GetRequestID() << parameters;
    korrin::catalog::SendModifyRequest(m_globalInfo, request, alert, false, nullptr);
}

int CCatalogSendingMessages::ShowContextMenu(const void*)
{
    korrin::wnd::ResourceHandleScope resources;
    // "Exchange among all users" follows its own rule, not the table's.
    return korrin::catalog::TrackContextMenu(ListWindow(), MENU_ROWS,
                                             [this](int command)
                                             { return command == COMMAND_EXCHANGE ? CanExchangeAll()
                                                                                  : IsEnableMenuItem(command); });
}

void CCatalogSendingMessages::OnListContextMenu(int row, int, int code)
{
    const void* object = nullptr;
    const int command = korrin::catalog::ContextMenuCommand(*this, row, code, m_emptyRow, object);
    if (command == COMMAND_EXCHANGE)
        ExchangeAll();
    else
        korrin::catalog::RunCatalogCommand(*this, command, row);
}

int CCatalogSendingMessages::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns)
        *columns = g_columns;
    return static_cast<int>(sizeof g_columns / sizeof g_columns[0]);
}

int CCatalogSendingMessages::CompareRows(long first, long second, int, _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const CInfoSendMsg*>(first);
    const auto* b = reinterpret_cast<const CInfoSendMsg*>(second);
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    // Compared, not subtracted: the empty row's identifier is near INT_MAX.
    return a->m_client < b->m_client ? -1 : (b->m_client < a->m_client ? 1 : 0);
}

double CCatalogSendingMessages::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto* record = static_cast<const CInfoSendMsg*>(row);
    if (record == nullptr || IsEmptyRow(record))
        return 0;
    switch (columnId)
    {
    case 1:
        CopyCell(std::to_string(record->m_client), buffer, size);
        return record->m_client;
    case 2:
        CopyCell(UserName(record->m_client), buffer, size);
        return 0;
    case 3:
    {
        const auto count = static_cast<int>(record->m_traderOrgs.size());
        CopyCell(std::to_string(count), buffer, size);
        return count;
    }
    default:
        return 0;
    }
}
