/*
 * Holds one record per connected user in a map keyed by user id and shows those records as the
 * rows of a list. A table reply from the server replaces the whole map, while change notifications
 * and delete replies edit single records in place. The list keeps the addresses of map records, so
 * rows must leave the list before their records leave the map. Names are not part of a record:
 * they are looked up in the shared users catalog whenever a cell, a filter or a question needs
 * them, and users missing there are fetched after each reply or notification.
 */
#include "users/catalog/CatalogActiveUsers.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "kit/ReferenceCatalog.h"
#include "users/catalog/DlgActiveUsers.h"
#include "kit/KeyDelete.h"
#include "kit/Link.h"
#include "kit/Services.h"
#include "common/Vocabulary.h"

#include "Domain/AlertForm.h"
#include "Domain/AlertVisitors.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/rights/MyRolePerms.h"

#include <cstdio>
#include <memory>

namespace
{
// The first number of each entry is the column identifier that GetCellData switches on, from 1 to
// 9. Column 0 has no case there, and a column added here without a case stays empty through the
// default branch.
_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, 1},      {1, 40324, 50, 6},  {2, 40325, 150, 6}, {3, 40326, 150, 6}, {4, 40327, 150, 6},
    {5, 40328, 120, 6}, {6, 40329, 180, 9}, {7, 25434, 80, 6},  {8, 42500, 100, 6}, {9, 42501, 180, 9},
};

using korrin::refcat::CopyCell;
using korrin::refcat::Pair;

// Works on its own copy of the text and raises it in place by the system's ANSI rules, so letters
// outside ASCII are covered too.
std::string Upper(std::string text)
{
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The text with its %d and %s filled in order by the arguments, which stay
// plain text (a name holding "%s" is not a format).
std::string FillIn(std::string text, const std::vector<std::string>& arguments)
{
    // The search resumes behind each inserted argument, which keeps inserted text from being
    // scanned again: "%d: %s" with "7" and "A%s" gives "7: A%s".
    std::string::size_type from = 0;
    for (const std::string& argument : arguments)
    {
        const std::string::size_type at = text.find('%', from);
        // With no placeholder left, or a lone '%' at the very end, the remaining arguments are
        // dropped.
        if (at == std::string::npos || at + 1 >= text.size())
            break;
        // Two characters are replaced whatever the second one is, so the text may hold only
        // two-character placeholders, without widths such as "%05d".
        text.replace(at, 2, argument);
        from = at + argument.size();
    }
    return text;
}

} // namespace

const Mivo::CInfoActiveUser& CCatalogActiveUsers::EmptyRow()
{
    // Never freed: a list that outlives static destruction may still show it.
    static const Mivo::CInfoActiveUser* const empty = new Mivo::CInfoActiveUser(EMPTY_ROW_ID);
    return *empty;
}

// EmptyRow is static, so its address can go to the base before any member of this object exists.
CCatalogActiveUsers::CCatalogActiveUsers(CGlobalInfo* globalInfo, bool queryNow)
    : CCatalogPlugin<65>(globalInfo, &EmptyRow(), TABLE_NAME, queryNow, nullptr)
{
}

CCatalogActiveUsers::~CCatalogActiveUsers()
{
    // The list must not point into the map once it is gone.
    DestroyDialogs();
    ClearListRows();
    m_rows.clear();
}

// Gives null without the plug-in's services as well as for an unknown user, so callers must test
// the result in either case.
const Mivo::CInfoUser* CCatalogActiveUsers::LookUpUser(int userId, bool request)
{
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    return plugin ? plugin->FindUser(userId, request) : nullptr;
}

void CCatalogActiveUsers::FetchMissingUsers(const std::vector<int>& userIds)
{
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    if (userIds.empty() || plugin == nullptr)
        return;
    // The cast gives null when the shared catalog is of another type, and then nothing is fetched.
    // The full list of ids may be passed, because RequestMissingUsers leaves out users it already
    // holds.
    if (auto* users = dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(1)))
        users->RequestMissingUsers(userIds);
}

bool CCatalogActiveUsers::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    // Replies to other senders' requests are turned away, so another window's query on the same
    // table cannot replace these rows.
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    // Read aside first: a reply that breaks off leaves the rows as they were.
    RowMap read = ReadReplyRows<RowMap>(
        rows, count,
        [](CAlert& row)
        {
            Mivo::CInfoActiveUser user;
            CFromAlertDomainVisitor reader(&row);
            user.Accept(&reader);
            return user;
        },
        [](const Mivo::CInfoActiveUser& user) { return user.UserId; });
    // The rows leave the list before the swap, because the swap hands the old records to the local
    // map, which destroys them on return.
    ClearListRows();
    m_rows.swap(read);
    // The ids are gathered first so that the missing names cost one question for the whole table,
    // not one per row.
    std::vector<int> ids;
    for (const auto& entry : m_rows)
        ids.push_back(entry.first);
    FetchMissingUsers(ids);
    return true;
}

void CCatalogActiveUsers::Fill()
{
    FillList(m_rows, true, false);
}

void CCatalogActiveUsers::Clear()
{
    // The list lets go of the records before the map destroys them.
    ClearListRows();
    m_rows.clear();
    CCatalog::Clear();
}

CDlgCatalog* CCatalogActiveUsers::GetDlgEdit()
{
    // The panel is made on first use and not before there is a list window for it to belong to.
    // Until then the base answers with what it has.
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgActiveUsers(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

CDlgFilters* CCatalogActiveUsers::GetDlgFilters()
{
    if (!m_dlgFilters && ListWindow())
        m_dlgFilters = new CDlgActiveUsersFilter(this, m_globalInfo);
    return CCatalog::GetDlgFilters();
}

void CCatalogActiveUsers::OnConnectionEvent(int connected)
{
    // The member is tested directly instead of calling GetDlgFilters, so a connection event does
    // not create the panel.
    if (m_dlgFilters)
        m_dlgFilters->OnConnectionEvent(connected);
    // After a lost connection no notifications arrive, so the rows would go stale. They are
    // dropped until the table is read again.
    if (!connected)
        Clear();
}

bool CCatalogActiveUsers::IsEnableMenuItem(int)
{
    // The command number is ignored, since the menu has a single command. It needs the right, a
    // live connection and a selected real row that is not the user's own connection.
    if (!MyRolePerms::Instance().IsTarvel() || !m_globalInfo || !m_globalInfo->Connected())
        return false;
    const auto* selected = static_cast<const Mivo::CInfoActiveUser*>(SelectedObject());
    return selected != nullptr && !IsEmptyRow(selected) && selected->UserId != EMPTY_ROW_ID && !selected->IsSelf;
}

int CCatalogActiveUsers::ShowContextMenu(const void*)
{
    static constexpr korrin::catalog::MenuRow MENU[] = {{CATALOG_COMMAND_DELETE, TEXT_DISCONNECT}};
    return korrin::catalog::TrackContextMenu(ListWindow(), MENU,
                                             [this](int command) { return IsEnableMenuItem(command); });
}

void CCatalogActiveUsers::OnRowDelete(int row)
{
    if (!m_wndTable || !m_request || !m_globalInfo)
        return;
    const auto* record = static_cast<const Mivo::CInfoActiveUser*>(m_wndTable->GetObjectA(row));
    if (record == nullptr || IsEmptyRow(record))
        return;
    // Here the server may be asked for the user, unlike in cell drawing. A user who still cannot
    // be found is not disconnected, because the question could not name him.
    const Mivo::CInfoUser* user = LookUpUser(record->UserId, true);
    if (user == nullptr)
        return;
    const Mivo::CInfoName& name = user->Person.Name;
    // The arguments fill the placeholders by position, so the text must name the id, last name,
    // first name and middle name in this order.
    const std::string text = FillIn(korrin::Text(TEXT_CONFIRM_DISCONNECT),
                                    {std::to_string(record->UserId), name.LastName, name.FirstName, name.MiddleName});
    // Anything but Yes, including a box that could not be shown, sends nothing.
    if (MessageBoxA(ListWindow(), text.c_str(), korrin::Text(korrin::catalog::TEXT_ATTENTION).c_str(),
                    MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The row's own record, for the key and for the reply that removes it.
    m_request->SetKey("USER_ID", record->UserId);
    korrin::catalog::SendKeyDelete(*m_globalInfo, *m_request, record, TABLE_NAME);
}

void CCatalogActiveUsers::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetFunction() != korrin::catalog::FUNCTION_DELETE)
        return;
    // The reply's data is an untyped pointer. It is taken as an IDomain first, so that the dynamic
    // cast can give null for a record of another type.
    const auto* record = dynamic_cast<const Mivo::CInfoActiveUser*>(static_cast<const IDomain*>(reply->GetData()));
    if (record != nullptr)
        EraseStored(m_rows, record->UserId, reply);
}

// The record passed must be the one inside m_rows, because the list keeps its address. A
// notification's temporary copy would dangle.
void CCatalogActiveUsers::ShowChange(const Mivo::CInfoActiveUser& stored, int action)
{
    if (action == ChangeNotification::_INSERT)
        UpdateObject(&stored, UPDATE_OPERATION_INSERT);
    else
        ApplyChangeToList(&stored, action);
}

void CCatalogActiveUsers::OnChangeNotification(const ChangeNotification* notification)
{
    if (notification == nullptr)
        return;
    const int action = notification->GetActionType();
    if (action == ChangeNotification::_INSERT || action == ChangeNotification::_UPDATE)
    {
        // The copy belongs to this method and is freed at the end of the branch, so its contents
        // must be copied into the map before anything is shown.
        std::unique_ptr<IDomain> copy(notification->GetDomainObjectCopy());
        const auto* user = dynamic_cast<const Mivo::CInfoActiveUser*>(copy.get());
        if (user == nullptr)
            return;
        auto found = m_rows.find(user->UserId);
        // The map decides between adding and overwriting, not the action: an insert for a user
        // already held overwrites his record, and an update for an unknown user adds one.
        if (found == m_rows.end())
            found = m_rows.emplace(user->UserId, *user).first;
        else if (!found->second.IsEqual(user))
            // Assignment keeps the stored record's address, which the list holds.
            found->second = *user;
        // The name is fetched before the row is shown, so the row can be drawn with it.
        FetchMissingUsers({user->UserId});
        ShowChange(found->second, action);
    }
    else if (action == ChangeNotification::_DELETE)
    {
        const auto found = m_rows.find(notification->GetKey());
        if (found == m_rows.end())
            return;
        // The list is told while the record still exists, because it is given the record's
        // address.
        if (ListWindow())
            UpdateObject(&found->second, UPDATE_OPERATION_DELETE);
        // Erased too, so that a later Fill does not bring a gone user back.
        m_rows.erase(found);
    }
    RefreshPanel();
}

void CCatalogActiveUsers::RefreshPanel()
{
    // Shows the selected record again, since a notification may have changed or removed what the
    // panel displays.
    if (ListWindow() && m_dlgEdit)
        m_dlgEdit->SetInfo(SelectedObject(), false);
}

void CCatalogActiveUsers::UpdateDlgEditData(int type)
{
    if (type != PERSONS_CATALOG_TYPE || !ListWindow())
        return;
    // Every row's names are drawn again from the users store.
    InvalidateRect(ListWindow(), nullptr, TRUE);
    RefreshPanel();
}

bool CCatalogActiveUsers::IsObjectInFilter(const void* row, const char* pattern, const void* filter)
{
    const auto* record = static_cast<const Mivo::CInfoActiveUser*>(row);
    if (record == nullptr)
        return false;
    if (filter != nullptr)
    {
        // The filter points to a user id, where -1 or less means any user. It is applied before
        // the pattern, so a row must pass both.
        const int user = *static_cast<const int*>(filter);
        if (user > -1 && user != record->UserId)
            return false;
    }
    if (pattern == nullptr || *pattern == '\0')
        return true;
    const std::string wanted = pattern;
    // The id matches on any part of its digits: the pattern "12" finds user 312.
    if (std::to_string(record->UserId).find(wanted) != std::string::npos)
        return true;
    std::vector<std::string> texts;
    // No server question is asked here, as this runs for row after row. A user not yet in the
    // store can still match by id, address, time or state.
    if (const Mivo::CInfoUser* user = LookUpUser(record->UserId, false))
    {
        const Mivo::CInfoName& name = user->Person.Name;
        texts = {name.FirstName, name.LastName, name.MiddleName};
    }
    texts.push_back(record->Address);
    texts.push_back(record->ConnectTime.ToDateTimeString());
    texts.push_back(CDlgActiveUsers::KindText(record->State));
    for (const std::string& text : texts)
        if (Upper(text).find(wanted) != std::string::npos)
            return true;
    return false;
}

int CCatalogActiveUsers::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns)
        *columns = g_columns;
    // The count is returned even when no table is asked for.
    return static_cast<int>(sizeof g_columns / sizeof g_columns[0]);
}

void CCatalogActiveUsers::OnRowEdit(bool focus)
{
    EditSelected<Mivo::CInfoActiveUser>(focus, false);
}

int CCatalogActiveUsers::CompareRows(long first, long second, int, _SORTFIELD*)
{
    // The column and sort field are ignored: rows compare by their unique key alone.
    return korrin::catalog::CompareByUniqueKey<Mivo::CInfoActiveUser>(first, second);
}

bool CCatalogActiveUsers::Filter(const char* text, INT_PTR parameter)
{
    return CCatalogPlugin<65>::Filter(text, parameter, m_rows);
}

double CCatalogActiveUsers::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto* record = static_cast<const Mivo::CInfoActiveUser*>(row);
    if (record == nullptr || IsEmptyRow(record))
        return 0;
    // Cells are drawn often, so the server is not asked. Until the user is in the store the whole
    // row stays blank, its id included.
    const Mivo::CInfoUser* user = LookUpUser(record->UserId, false);
    if (user == nullptr)
        return 0;
    const Mivo::CInfoName& name = user->Person.Name;
    switch (columnId)
    {
    case 1:
        CopyCell(std::to_string(record->UserId), buffer, size);
        return record->UserId;
    case 2:
        CopyCell(name.LastName, buffer, size);
        return 0;
    case 3:
        CopyCell(name.FirstName, buffer, size);
        return 0;
    case 4:
        CopyCell(name.MiddleName, buffer, size);
        return 0;
    case 5:
        CopyCell(record->Address, buffer, size);
        return 0;
    case 6:
        CopyCell(record->ConnectTime.ToDateTimeString(), buffer, size);
        // The text serves the display and the returned number carries the time itself, which keeps
        // its order where the date text may not.
        return static_cast<double>(record->ConnectTime.ToInt64());
    case 7:
        CopyCell(CDlgActiveUsers::KindText(record->State), buffer, size);
        return 0;
    case 8:
        CopyCell(record->DealerLibrary, buffer, size);
        return 0;
    case 9:
        if (!record->DealerLibraryOpenTime.IsUndefined())
            CopyCell(record->DealerLibraryOpenTime.ToDateTimeString(), buffer, size);
        // An undefined time leaves the cell empty, yet its raw value is still returned.
        return static_cast<double>(record->DealerLibraryOpenTime.ToInt64());
    default:
        return 0;
    }
}

std::string CCatalogActiveUsers::GetCatalogTitle()
{
    return korrin::Text(TEXT_TITLE);
}

bool CCatalogActiveUsers::GetRoleUsers(std::vector<int>& users)
{
    // Emptied first, so each way out with false leaves the caller with an empty list.
    users.clear();
    if (!m_globalInfo || !m_request || !m_globalInfo->Connected())
        return false;
    // A fresh number for this exchange, which is sent and answered here and does not pass through
    // OnGetTableReply.
    m_request->SetRequestID(GetUniqueRequestNumber());
    m_request->SetFunction(Requests::GetTable);
    m_request->SetData(nullptr);
    CAlert body;
    body << Pair(korrin::catalog::PARAM_TABLENAME, m_tableName) << Pair("FILTER", std::string(FILTER_ROLE_USERS));
    CAlert alert;
    // The order is fixed, as the fields are read by position: database, function, request number,
    // body. The reply begins with the same three and then an error flag.
    alert << m_globalInfo->GetDataBaseName() << std::string(Requests::GetTable) << m_request->GetRequestID() << body;
    void* reply = nullptr;
    std::int32_t size = 0;
    if (!korrin::link::SendRecv(alert, korrin::catalog::SEND_TIMEOUT_MS, &reply, &size) || reply == nullptr)
    {
        // A failed exchange may still have filled the pointer, so it is released on this path too.
        korrin::link::FreeReply(reply);
        return false;
    }
    bool read = false;
    try
    {
        CAlert whole(reply, static_cast<unsigned>(size));
        std::string database;
        std::string function;
        int number = 0;
        int errorFlag = 0;
        whole >> database >> function >> number >> errorFlag;
        if (errorFlag == 0)
        {
            CAlert data;
            whole >> data;
            std::string table;
            int first = 0;
            int count = 0;
            int second = 0;
            CAlert list;
            // The unused fields are read as well, because the list can be reached only by passing
            // over those before it.
            data >> table >> first >> count >> second >> list;
            DomainForm::ReadIntList(list, users);
            // Set after the list was read in full, so a list that breaks off does not count as an
            // answer.
            read = true;
        }
    }
    catch (const std::exception&)
    {
        // An answer that cannot be read is no answer.
        users.clear();
        read = false;
    }
    korrin::link::FreeReply(reply);
    return read;
}
