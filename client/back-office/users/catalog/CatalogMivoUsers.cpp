/*
 * Shows the system's users page by page. The list rows hold bare user ids, the records lie in a
 * store, and m_ids with m_positions say which id stands at which place. A query first brings the
 * ids of a page and then, from inside that reply, asks for their records; a server-side filter
 * replaces the whole id list instead and loads its first page. Fill then draws the current page
 * from the store. Lookups may come from worker threads, so the positions and a pending failure
 * have locks, and windows and failure boxes are left to the thread that made the catalog.
 */
#include "common/catalogs/CatalogMivoUsers.h"

#include "users/DlgUser.h"
#include "users/DlgUserFilters.h"
#include "users/catalog/ExportUsers.h" // exports

#include "kit/Link.h"
#include "kit/Text.h"
#include "common/catalogs/UserFilterRequests.h"
#include "users/catalog/UserListLoader.h"
#include "users/catalog/UserCardHelpers.h"
#include "common/Vocabulary.h"
#include "kit/WndTableEx.h"

#include "velcore/dialogs/DlgFind.h"
#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/AlertForm.h"
#include "Domain/AlertVisitors.h"
#include "Protocol/RequestVocabulary.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace korrin::users
{
// The cases are generated from the rows of the .def file, so a new part is added there. Two rows
// with the same number do not compile, and a type without a row gives null, which callers take as
// "no such part".
const char* CardPartOfType(int type)
{
    switch (type)
    {
#define USER_CARD_PART(number, part)                                                                                   \
    case number:                                                                                                       \
        return part;
#include "users/catalog/UserCardParts.def"
#undef USER_CARD_PART
    default:
        return nullptr;
    }
}

// The address is turned to host byte order so that its first octet weighs most. An address
// starting with 9 then sorts before one starting with 10, which as text it would not. Null, empty
// and non-IPv4 text give 0.
double Ipv4SortValue(const char* address)
{
    in_addr parsed{};
    if (address == nullptr || inet_pton(AF_INET, address, &parsed) != 1)
        return 0;
    return static_cast<double>(ntohl(parsed.s_addr));
}
} // namespace korrin::users

namespace
{
using namespace korrin::users;

constexpr const char* FILTER_USERS = "USER_REQUEST_PARAMS";
// The server answers a page request with this kind, carrying ids only. FORM_IDS serves both ways:
// as the selector in a request for records and as the kind of the reply that brings them.
constexpr const char* FORM_PAGE = "USER_FIND_BY_FILTER";
constexpr const char* FORM_IDS = "USER_REQ_BY_USERID";
constexpr const char* KEY_USER_ID = "USER_ID";
constexpr unsigned TEXT_ATTENTION = 50125;
// The toolbar the program shows for the users window.
constexpr int USERS_TOOLBAR = 4;
// The delete question's buffer: the text is cut to 511 characters.
constexpr std::size_t QUESTION_SIZE = 512;

// The columns: identifier, caption, width, list data kind. The first entry
// is the table's fixed leading column.
const _COLUMN_PARAM COLUMNS[] = {
    {0, 0, 30, LDT_INT32},        {1, 25111, 50, LDT_INT32},    {2, 50161, 150, LDT_TEXT3},
    {3, 50160, 150, LDT_TEXT3},   {4, 50162, 150, LDT_TEXT3},   {5, 40208, 150, LDT_TEXT3},
    {6, 50014, 100, LDT_INT64_B}, {7, 50015, 100, LDT_INT64_B}, {8, 24507, 50, LDT_INT32},
    {9, 24506, 150, LDT_TEXT3},   {10, 24525, 70, LDT_TEXT3},   {11, 24526, 150, LDT_TEXT3},
    {12, 40220, 70, LDT_TEXT3},   {13, 43000, 180, LDT_INT32},  {14, 40379, 120, LDT_INT64_C},
    {15, 40380, 90, LDT_INT64},
};
constexpr int COLUMN_COUNT = static_cast<int>(sizeof(COLUMNS) / sizeof(COLUMNS[0]));

// The values count up from 1 and must stay equal to the identifiers in COLUMNS, ending with
// COL_ADDRESS at 15. A column inserted in one place only would shift the cells behind it.
enum Column
{
    COL_ID = 1,
    COL_LAST,
    COL_FIRST,
    COL_MIDDLE,
    COL_LOGIN,
    COL_EFFECTIVE,
    COL_EXPIRATION,
    COL_ORG_CODE,
    COL_ORG_NAME,
    COL_DISABLED,
    COL_COMMENT,
    COL_SERVICE,
    COL_MASTER,
    COL_LAST_LOGIN,
    COL_ADDRESS
};

// A row pointer in this catalog is the user id itself and must never be dereferenced. A null row
// gives 0, which is no user.
int IdOf(const void* row)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(row));
}

// The reverse of IdOf. The step through intptr_t widens the int to the size of a pointer before
// the cast.
const void* IdRow(int id)
{
    return reinterpret_cast<const void*>(static_cast<std::intptr_t>(id));
}

void Put(char* buffer, unsigned size, const char* text)
{
    // The text goes in as an argument, not as the format, so a '%' in a name is harmless. Text
    // that is too long is cut, and the buffer is still terminated.
    if (buffer != nullptr && size > 0)
        std::snprintf(buffer, size, "%s", text != nullptr ? text : "");
}

// The record's text fields are arrays of fixed size, and one filled to its last byte has no
// terminator. The length is therefore limited by the array.
std::string Bounded(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// The date cell: the user's short date, and the time as its sort value;
// both empty for an unset time.
double DateCell(const FileTime& time, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto ticks = static_cast<std::uint64_t>(time.ToInt64());
    if (ticks == 0)
        return 0;
    FILETIME value = korrin::TicksFileTime(static_cast<std::int64_t>(ticks));
    if (buffer != nullptr && size > 0)
        FileTimeToLocaleDate(&value, buffer, static_cast<int>(size), false);
    return static_cast<double>(ticks);
}

double LastLoginCell(const LastLoginInfo& login, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const SYSTEMTIMEEX& time = login.GetLastLogin();
    // A user who never logged in keeps the cleared cell and sorts as 0, before every real time.
    if (time.empty())
        return 0;
    if (buffer != nullptr && size > 0)
        std::snprintf(buffer, size, "%02d.%02d.%04d %02d:%02d:%02d", time.wDay, time.wMonth, time.wYear, time.wHour,
                      time.wMinute, time.wSecond);
    // The text starts with the day, so it cannot give the order in time. The ticks do.
    return static_cast<double>(korrin::SystemTimeTicks(time));
}

// The identifiers selector: its kind, then the list as one counted field.
void AppendIdsSelector(CAlert& params, const std::vector<int>& ids)
{
    CAlert entry;
    entry << FORM_IDS;
    const int count = static_cast<int>(ids.size());
    entry.set_field(&count);
    for (int id : ids)
        entry.set_field(&id);
    // The count and the ids are written without being counted and are then counted together once:
    // ids 5 and 9 go in as 2, 5, 9 and add a single field. The reader relies on this to take the
    // list as one field.
    entry.set_fields_count(entry.get_fields_count() + 1);
    params << entry;
}

Mivo::CInfoUser& MutablePlaceholder()
{
    // Never freed: lists that outlive static destruction may still show it.
    static Mivo::CInfoUser* const placeholder = new Mivo::CInfoUser(korrin::EMPTY_ROW_ID);
    return *placeholder;
}
} // namespace

// The base is told not to query, because the paginator and the filter request do not exist yet.
// The first query is made on the last line, when they do. The thread running this constructor
// becomes the owner thread.
CCatalogMivoUsers::CCatalogMivoUsers(CGlobalInfo* globalInfo, int lookupOnly)
    : CCatalogPlugin<9>(globalInfo, IdRow(korrin::EMPTY_ROW_ID), TABLE_NAME, false, nullptr),
      m_ownerThread(static_cast<DWORD>(GetCurrentThreadId()))
{
    // The paginator is given the addresses of m_ids, m_total and m_ownerThread and works on them
    // directly. These members must outlive it and must not be replaced by others.
    m_paginator = std::make_unique<CDlgPaginator>(globalInfo, &m_ids, &m_total, &m_ownerThread,
                                                  [this](int32_t id) { RequestPage(id); });
    const std::string database = globalInfo != nullptr ? globalInfo->GetDataBaseName() : std::string();
    // The filter has a request object of its own, so a table query that refills m_request while
    // the filter is waiting does not disturb it.
    m_filterRequest =
        std::make_unique<CRequestInfo>(FILTER_CATALOG_TYPE, database, Requests::CommandOnTable, TABLE_NAME, Sender());
    m_requestFilter.name = FILTER_USERS;
    UserListLoader::Instance().SetGlobalInfo(globalInfo);
    if (m_globalInfo != nullptr)
        m_globalInfo->AddCatalog(this);
    QueryCatalog(lookupOnly != 0);
}

CCatalogMivoUsers::~CCatalogMivoUsers()
{
    // The loader must not go on naming a window that is gone.
    UserListLoader::Instance().Forget(this);
    ClearListRows();
    // Released here, while the members it points into are still alive.
    m_paginator.reset();
}

const Mivo::CInfoUser& CCatalogMivoUsers::Placeholder()
{
    return MutablePlaceholder();
}

bool CCatalogMivoUsers::IsOwnerThread() const
{
    return m_ownerThread == static_cast<DWORD>(GetCurrentThreadId());
}

int CCatalogMivoUsers::PageSize() const
{
    return static_cast<int>(CDlgPaginator::GetPageSize());
}

// ------------------------------------------------------------------ paging

void CCatalogMivoUsers::QueryCatalog(bool lookupOnly)
{
    // -1 means the total is not known yet. ReadPageResult takes that as a sign to start from an
    // empty list.
    m_total = -1;
    if (!lookupOnly)
    {
        // An existing panel's filter is applied again. If the panel has none, control falls
        // through to the plain first page.
        if (auto* filters = dynamic_cast<CDlgUserFilters*>(m_dlgFilters))
        {
            if (const void* filter = filters->GetInfo())
            {
                ApplyFilter(*static_cast<const korrin::UserFilterParams*>(filter));
                return;
            }
        }
        // The filter panel applies the saved filter itself when it is made
        // with the window: an unfiltered page now would be thrown away.
        else if (HasSavedUserFilter(this, m_globalInfo))
            return;
    }
    // -1 names no user, so the page is chosen by position or by the ids already known. A
    // lookup-only query comes straight here and skips any filter.
    RequestPage(-1);
}

bool CCatalogMivoUsers::RequestPage(int userId)
{
    // A worker may get here too, so the window is touched only on its own thread.
    if (IsOwnerThread() && ListWindow())
        m_paginator->Attach(ListWindow(), true);
    if (m_globalInfo == nullptr || m_request == nullptr)
    {
        // Marked as not loaded, so Fill does not draw a page that was never answered.
        SetDataLoaded(false);
        return false;
    }
    // The reference is to a shared member that the next MakeRequestFilter call overwrites, so it
    // must not be kept beyond this request.
    const _CATALOG_FILTER& filter = MakeRequestFilter(userId, {});
    m_request->SetFrom(Sender());
    const bool answered = m_globalInfo->QueryCatalog(m_request, true, &filter, 1);
    SetDataLoaded(answered);
    return answered;
}

// Picks one of three selectors. A user id of 0 or more asks for the page holding that user; known
// ids, given or taken from the current page, ask for the records; with nothing known, the page is
// asked for by its first position.
const _CATALOG_FILTER& CCatalogMivoUsers::MakeRequestFilter(int userId, const std::vector<int>& ids)
{
    m_requestFilter.name = FILTER_USERS;
    // Started anew, because the selectors are appended and would otherwise pile up on those of the
    // previous request.
    m_requestFilter.params = CAlert();
    if (userId >= 0)
    {
        MakeFindByUserAlert(m_requestFilter.params, userId);
        return m_requestFilter;
    }
    std::vector<int> list = ids;
    if (list.empty())
        list = m_paginator->GetPageIds();
    // Unknown positions of a partly known page are not asked for.
    list.erase(std::remove(list.begin(), list.end(), 0), list.end());
    // A page of 11, 0, 13 asks for 11 and 13, while a page of nothing but zeros is asked for by
    // position.
    if (!list.empty())
        AppendIdsSelector(m_requestFilter.params, list);
    else
        MakeFindByPositionAlert(m_requestFilter.params, static_cast<int>(m_paginator->GetFirstIndex()), "", false,
                                false, false);
    return m_requestFilter;
}

void CCatalogMivoUsers::Refresh()
{
    // Remembered before Clear drops the rows, so that Fill can select the same user once the new
    // page is there.
    m_selectId = SelectedId();
    Clear();
    QueryCatalog(false);
}

void CCatalogMivoUsers::SetUserIds(const std::vector<int>& ids, int total)
{
    // The set sorts the ids and removes repeats: 9, 4, 9 becomes 4, 9, with user 4 at position 0
    // and user 9 at position 1. The total is kept as the server gave it.
    std::set<int> ordered(ids.begin(), ids.end());
    m_ids.assign(ordered.begin(), ordered.end());
    m_total = total;
    {
        std::lock_guard<std::mutex> lock(m_positionsLock);
        m_positions.clear();
        for (std::size_t i = 0; i < m_ids.size(); ++i)
            m_positions[m_ids[i]] = static_cast<int>(i);
    }
    // The paginator's old place belongs to the previous list, so it is reset before the first page
    // of the new one is loaded.
    m_paginator->Reset();
    m_paginator->LoadPage(-1);
}

// ------------------------------------------------------------------ replies

bool CCatalogMivoUsers::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int)
{
    if (request == nullptr)
        return false;
    // The card sends requests of its own on this catalog's request path, so its replies are
    // offered to it first. A reply it takes is not read as a list of users.
    if (IUserCard* card = Card())
        if (request->GetFrom() != nullptr && request->GetFrom() == static_cast<const void*>(m_dlgEdit) &&
            card->DispatchReply(request, rows))
            return false;
    const void* from = request->GetFrom();
    // A reply without a sender is accepted, one addressed to another window is not.
    if (request->GetTableName() != TABLE_NAME || (from != nullptr && from != Sender()))
        return false;
    const bool owner = IsOwnerThread();
    try
    {
        std::string kind;
        rows >> kind;
        if (kind == FORM_PAGE)
        {
            ReadPageResult(rows);
            // By now the nested request for the records has run as well, so "loaded" speaks of the
            // records and not only of the ids.
            if (IsDataLoaded() && owner)
                if (auto* plugin = dynamic_cast<CPluginZNT*>(m_globalInfo->GetPluginInfo()))
                    plugin->UpdateCatalogInfo(request);
        }
        else if (kind == FORM_IDS)
        {
            // The records are the last field: read where they lie, not
            // copied out of the rows first.
            CAlert users;
            rows.take_last(users);
            ReadUserRecords(users);
        }
        else
            // Another kind on this table is not ours to read: nothing of it
            // is taken, and the request counts as failed.
            return false;
    }
    catch (const CAlertException&)
    {
        // Only a malformed reply is turned into a failure here. A store failure on the window
        // thread passes through to the caller.
        return false;
    }
    // A worker gets false even when its records were stored, because the true result is kept for
    // the window thread with its data loaded.
    return IsDataLoaded() && owner;
}

void CCatalogMivoUsers::ReadPageResult(CAlert& rows)
{
    // With no total known, or an empty list, anything still held is left over from before. With a
    // positive total the page is merged into the ids already known.
    if (m_total <= 0)
        Clear();
    int start = 0;
    int total = 0;
    rows >> start >> total;
    m_total = total;
    CAlert list;
    rows >> list;
    unsigned count = 0;
    list >> count;
    // Only what the list holds is read, and a page never lands beyond the
    // total the same reply gives: a reply never makes the client allocate
    // what it merely claims.
    if (start < 0 || count > list.get_fields_count())
        return;
    m_paginator->SetFirstIndex(static_cast<uint32_t>(start));
    const std::size_t first = m_paginator->GetFirstIndex();
    // A negative total sets no bound, so the list may then not grow beyond what it already holds.
    const std::size_t limit = total >= 0 ? static_cast<std::size_t>(total) : m_ids.size();
    // With a total of 120 and 100 ids held, 25 ids from position 100 would end at 125 and are
    // refused, while 20 end at 120 and are taken.
    if (first + count > std::max(limit, m_ids.size()))
        return;
    std::vector<int> page = ReadPageIds(list, count);
    // Places skipped by a jump are filled with 0, the mark of an unknown id: a first page read at
    // position 100 puts 100 zeros in front of it.
    if (m_ids.size() < first + page.size())
        m_ids.resize(first + page.size(), 0);
    {
        std::lock_guard<std::mutex> lock(m_positionsLock);
        for (std::size_t i = 0; i < page.size(); ++i)
        {
            m_ids[first + i] = page[i];
            m_positions[page[i]] = static_cast<int>(first + i);
        }
    }
    // The second step: the page's ids are now known, so this call asks for their records. An empty
    // page has nothing to ask for, which ends the chain.
    if (!page.empty())
        RequestPage(-1);
}

// Gives -1 for a user who is held but stands nowhere in the list, such as one fetched by id for
// another window.
int CCatalogMivoUsers::PositionOf(int id)
{
    std::lock_guard<std::mutex> lock(m_positionsLock);
    auto found = m_positions.find(id);
    return found != m_positions.end() ? found->second : -1;
}

void CCatalogMivoUsers::ReadUserRecords(CAlert& users)
{
    try
    {
        // Each field is one user record and reading takes it out, so the loop ends when the fields
        // are used up.
        while (users.get_fields_count() > 0)
        {
            CAlert row;
            users >> row;
            Mivo::CInfoUser user;
            CFromAlertDomainVisitor reader(&row);
            user.Accept(&reader);
            m_store.Put(user.UserId, PositionOf(user.UserId), user);
        }
    }
    catch (const korrin::FileStorageException& failure)
    {
        // On the window thread the reply's handler is inside the plug-in
        // base, which shows it; a worker hands it to the window thread.
        if (IsOwnerThread())
            throw;
        ReportStoreFailure(failure.what());
    }
}

void CCatalogMivoUsers::ReportStoreFailure(const std::string& text)
{
    if (!IsOwnerThread())
    {
        // Never a box from a worker: the window thread shows it.
        {
            std::lock_guard<std::mutex> lock(m_failureLock);
            // One text is kept, so a later failure replaces one not yet shown.
            m_pendingFailure = text;
        }
        // The post comes after the lock is released. Without a window nothing is posted, and the
        // text waits until Fill picks it up.
        if (m_wndTable != nullptr && m_wndTable->GetHwnd() != nullptr)
            PostMessageA(m_wndTable->GetHwnd(), MSG_STORE_FAILURE, 0, 0);
        return;
    }
    // The same box and the same end as a failure inside a reply's handler.
    if (auto* plugin = m_globalInfo != nullptr ? dynamic_cast<CPluginZNT*>(m_globalInfo->GetPluginInfo()) : nullptr)
        plugin->ShowReplyFailure(text.c_str());
}

void CCatalogMivoUsers::ReportPendingFailure()
{
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(m_failureLock);
        // Taking the text out under the lock makes each failure appear once, even if Fill and the
        // posted message both come for it. The box is shown after the lock is released, so a
        // worker can store another failure meanwhile.
        failure.swap(m_pendingFailure);
    }
    if (!failure.empty())
        ReportStoreFailure(failure);
}

bool CCatalogMivoUsers::RequestMissingUsers(const std::vector<int>& ids)
{
    std::vector<int> missing;
    // Zero, negative and placeholder ids are no server users, and those already stored need no
    // question.
    for (int id : ids)
        if (id > 0 && id != korrin::EMPTY_ROW_ID && !m_store.Contains(id))
            missing.push_back(id);
    // Nothing missing counts as success, and no request is sent.
    if (missing.empty())
        return true;
    if (m_globalInfo == nullptr || m_request == nullptr)
        return false;
    // A filter of its own: the loader's worker fetches through here too.
    _CATALOG_FILTER filter;
    filter.name = FILTER_USERS;
    AppendIdsSelector(filter.params, missing);
    return m_globalInfo->QueryCatalog(m_request, true, &filter, 1);
}

// ------------------------------------------------------------------ lookups

template <class Read>
auto CCatalogMivoUsers::ReadStore(bool loadFirst, Read read) -> decltype(read())
{
    // The lookups below run through here, so a store failure is reported in one place and reaches
    // the caller as null or false instead of an exception.
    try
    {
        // The first lookup on the window thread loads the catalog if nothing is loaded yet. A
        // worker does not start that load and reads what the store has.
        if (loadFirst && !IsDataLoaded() && IsOwnerThread())
            QueryCatalog(true);
        return read();
    }
    catch (const korrin::FileStorageException& failure)
    {
        ReportStoreFailure(failure.what());
        return {};
    }
}

const Mivo::CInfoUser* CCatalogMivoUsers::FindUserById(int id, bool request)
{
    // The placeholder's id is answered without the store, so a row being added can be looked up
    // like any other.
    if (id == korrin::EMPTY_ROW_ID)
        return &Placeholder();
    if (id <= 0)
        return nullptr;
    return ReadStore(true,
                     [&]
                     {
                         const Mivo::CInfoUser* user = m_store.GetByIndex(id);
                         if (user == nullptr && request)
                         {
                             // The answer is put into the store by the reply's handler, so the
                             // store is read again. A user the server does not know stays null.
                             RequestMissingUsers({id});
                             user = m_store.GetByIndex(id);
                         }
                         return user;
                     });
}

bool CCatalogMivoUsers::HasListedUser(int id)
{
    // The placeholder counts as listed although the store does not hold it.
    if (id == korrin::EMPTY_ROW_ID)
        return true;
    if (id <= 0)
        return false;
    return ReadStore(true, [&] { return m_store.Contains(id); });
}

bool CCatalogMivoUsers::CopyListedUser(int id, Mivo::CInfoUser& out)
{
    if (id <= 0)
        return false;
    // Hands out a copy, so the caller's record does not change or vanish with the store.
    return ReadStore(true, [&] { return m_store.CopyByIndex(id, out); });
}

const Mivo::CInfoUser* CCatalogMivoUsers::FindUserByPersonId(int personId)
{
    return ReadStore(true, [&] { return m_store.GetByPersonId(personId); });
}

const Mivo::CInfoUser* CCatalogMivoUsers::FindUserByPosition(int position)
{
    // Does not load the catalog first, unlike the other lookups: a position means something only
    // in a list that is already there.
    return ReadStore(false, [&] { return m_store.GetByPosition(position); });
}

// ------------------------------------------------------------------ the list

int CCatalogMivoUsers::SelectedId() const
{
    // 0 stands for no selection.
    const void* selected = SelectedObject();
    return selected != nullptr ? IdOf(selected) : 0;
}

bool CCatalogMivoUsers::SelectId(int id)
{
    // Fails when the user is not on the page shown, and then leaves the selection as it was.
    // Callers use the result to decide what the card displays.
    if (m_wndTable == nullptr || id == 0 || !m_wndTable->IsObjectInTable(IdRow(id)))
        return false;
    m_wndTable->SetSelectedObject(IdRow(id), 1);
    ScrollInWithData(ListWindow(), static_cast<LONG_PTR>(id));
    return true;
}

void CCatalogMivoUsers::Fill()
{
    // The base's version is named on purpose: this class's UnLockUI calls Fill, so the two would
    // call each other without end.
    CCatalog::UnLockUI();
    ReportPendingFailure();
    if (!IsDataLoaded() || m_wndTable == nullptr)
        return;
    RefreshPage();
    // A user the paginator was asked to go to takes precedence over the selection saved by
    // Refresh.
    const int32_t target = m_paginator->TakePendingId(true);
    if (target > 0)
        m_selectId = target;
    if (m_selectId != 0)
    {
        SelectId(m_selectId);
        // Used once, so a later Fill does not pull the user's selection back.
        m_selectId = 0;
    }
}

bool CCatalogMivoUsers::RefreshPage()
{
    HWND list = ListWindow();
    if (list == nullptr)
        return false;
    // The card is emptied first and may refuse. The old page then stays, so the card and the list
    // still match.
    if (m_dlgEdit != nullptr && !m_dlgEdit->SetInfo(nullptr, true))
        return false;
    // Read before the lines are deleted, since the selection goes with them.
    const int kept = SelectedId();
    {
        RedrawLock lock(list);
        DelLines(list, 1, -1);
        m_paginator->Attach(list, true);
        for (int id : m_paginator->GetPageIds())
            if (id != 0 && HasListedUser(id))
                InsLineWithData(list, static_cast<LONG_PTR>(id));
    }
    // If the selected user is not on the new page, the view goes to the first row below the fixed
    // ones, provided there is one.
    if (!SelectId(kept) && GetNRows(list) > GetNFixedRows(list))
        ScrollIn(list, GetNFixedRows(list));
    // Search results were gathered over the old rows and have to be worked out again.
    m_wndTable->SetSearchDirty();
    return true;
}

void CCatalogMivoUsers::Clear()
{
    // The rows, ids, positions, paginator, total and store go together. Ids left without records,
    // or positions without ids, would send later pages to the wrong places.
    CCatalog::Clear();
    ClearListRows();
    m_ids.clear();
    {
        std::lock_guard<std::mutex> lock(m_positionsLock);
        m_positions.clear();
    }
    m_paginator->Reset();
    m_total = -1;
    m_store.Clear();
}

int CCatalogMivoUsers::GetColumnParams(_COLUMN_PARAM** columns)
{
    // The interface wants a writable pointer, but the table is constant and must not be written
    // through it.
    if (columns != nullptr)
        *columns = const_cast<_COLUMN_PARAM*>(COLUMNS);
    return COLUMN_COUNT;
}

double CCatalogMivoUsers::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const int id = IdOf(row);
    // The cell is drawn from a copy of the record. As long as there is no card, the cells stay
    // empty and sort as users without a record.
    Mivo::CInfoUser copy;
    if (m_dlgEdit == nullptr || id == korrin::EMPTY_ROW_ID || !CopyListedUser(id, copy))
        return NO_USER_SORT;
    const Mivo::CInfoUser* user = &copy;
    const auto& name = user->Person.Name;
    switch (columnId)
    {
    case COL_ID:
        if (buffer != nullptr && size > 0)
            std::snprintf(buffer, size, "%d", user->UserId);
        return user->UserId;
    case COL_LAST:
        Put(buffer, size, Bounded(name.LastName, sizeof name.LastName).c_str());
        return 0;
    case COL_FIRST:
        Put(buffer, size, Bounded(name.FirstName, sizeof name.FirstName).c_str());
        return 0;
    case COL_MIDDLE:
        Put(buffer, size, Bounded(name.MiddleName, sizeof name.MiddleName).c_str());
        return 0;
    case COL_LOGIN:
        Put(buffer, size, Bounded(user->Login, sizeof user->Login).c_str());
        return 0;
    case COL_EFFECTIVE:
        return DateCell(user->BeginDate, buffer, size);
    case COL_EXPIRATION:
        return DateCell(user->EndDate, buffer, size);
    case COL_ORG_CODE:
        if (buffer != nullptr && size > 0)
            std::snprintf(buffer, size, "%d", user->Person.OrgCode);
        return user->Person.OrgCode;
    case COL_ORG_NAME:
        Put(buffer, size, Bounded(user->Person.OrgName, sizeof user->Person.OrgName).c_str());
        return 0;
    case COL_DISABLED:
    case COL_SERVICE:
    {
        // Mode is a set of letters in which each flag is present or absent: 'l' for the disabled
        // column, '$' for the service one. The search is limited to the array, which may lack a
        // terminator.
        const char letter = columnId == COL_DISABLED ? 'l' : '$';
        const bool has = std::memchr(user->Mode, letter, strnlen(user->Mode, sizeof user->Mode)) != nullptr;
        Put(buffer, size, korrin::Text(has ? TEXT_YES : TEXT_NO).c_str());
        return 0;
    }
    case COL_COMMENT:
        Put(buffer, size, Bounded(user->Info, sizeof user->Info).c_str());
        return 0;
    case COL_MASTER:
    {
        // The number comes from the card, not from the record. 0 means no master and leaves the
        // cell empty.
        const int master = Card() != nullptr ? Card()->GetMasterUid(user->UserId) : 0;
        if (master != 0 && buffer != nullptr && size > 0)
            std::snprintf(buffer, size, "%d", master);
        return master;
    }
    case COL_LAST_LOGIN:
        return LastLoginCell(user->LastLogin, buffer, size);
    case COL_ADDRESS:
    {
        // Kept in a local string because its characters are used twice, for the text and for the
        // sort value.
        const std::string address = user->LastLogin.GetLastIP();
        Put(buffer, size, address.c_str());
        return Ipv4SortValue(address.c_str());
    }
    default:
        return 0;
    }
}

int CCatalogMivoUsers::CompareRows(long first, long second, int, _SORTFIELD*)
{
    // A row without an id goes first. The column and sort field are ignored, so rows compare by id
    // alone.
    if (first == 0)
        return -1;
    if (second == 0)
        return 1;
    // Compared, not subtracted: the difference of two identifiers can overflow.
    return first < second ? -1 : (first > second ? 1 : 0);
}

bool CCatalogMivoUsers::Filter(const char*, INT_PTR)
{
    // The text is ignored, because filtering is done by the server through ApplyFilter. Here the
    // current page is just drawn again.
    return RefreshPage();
}

void CCatalogMivoUsers::UnLockUI()
{
    // Posted rather than called, so that ProcessMessage can unlock on the window's own thread
    // whichever thread this runs on.
    if (m_wndTable != nullptr && m_wndTable->GetHwnd() != nullptr)
        PostMessageA(m_wndTable->GetHwnd(), MSG_UNLOCK, 0, 0);
    Fill();
}

std::string CCatalogMivoUsers::GetCatalogTitle()
{
    return korrin::Text(TEXT_TITLE);
}

bool CCatalogMivoUsers::ShowWndCatalog(_SHOW_CATALOG_PARAMS* params, CArchive* archive)
{
    if (params == nullptr)
        return false;
    if (m_wndTable == nullptr)
    {
        // The window is made once, before the base shows it, so that the base finds this class's
        // own kind of table with the loader attached.
        HWND host = m_globalInfo != nullptr ? m_globalInfo->GetPluginModule().firstWindow : nullptr;
        m_wndTable =
            new CWndTableEx(this, host, m_pluginCallback, USERS_TOOLBAR, m_globalInfo, UserListLoader::Instance());
    }
    return CCatalog::ShowWndCatalog(params, archive);
}

// ------------------------------------------------------------- catalog types

bool CCatalogMivoUsers::IsCatalogType(int type)
{
    // Type 9 too: the plug-in's reply routing finds the users catalogs by it.
    return type == CATALOG_TYPE || type == 35 || type == 59 || type == 68 || type == 69;
}

void CCatalogMivoUsers::UpdateDlgEditData(int type)
{
    // Passed to the card if there is one; a catalog change does not create it.
    if (m_dlgEdit != nullptr)
        m_dlgEdit->OnCatalogUpdated(type, nullptr);
}

bool CCatalogMivoUsers::IsOwnRequest(const IRequestInfo* request)
{
    return request != nullptr && request->GetFrom() == Sender();
}

CDlgCatalog* CCatalogMivoUsers::GetDlgEdit()
{
    // ---- card: the user card is the edit panel ----
    if (m_dlgEdit == nullptr && ListWindow())
        m_dlgEdit = new CDlgUser(this, m_request, m_globalInfo);
    // (end of card)
    return CCatalog::GetDlgEdit();
}

CDlgFilters* CCatalogMivoUsers::GetDlgFilters()
{
    if (!ListWindow())
        return nullptr;
    // Tried and not waited for: if the mutex is held, the caller gets the panel as it stands,
    // possibly null, instead of blocking the interface.
    std::unique_lock<std::mutex> hold(m_uiMutex, std::try_to_lock);
    if (!hold.owns_lock())
        return m_dlgFilters;
    if (m_dlgFilters == nullptr)
    {
        auto* filters = new CDlgUserFilters(this, m_globalInfo);
        // The panel knows nothing of requests. It hands each filter to this handler, which points
        // back to the catalog, so the panel must not call it once the catalog is gone.
        filters->SetFilterHandler([this](const korrin::UserFilterParams& filter) { ApplyFilter(filter); });
        m_dlgFilters = filters;
    }
    return CCatalog::GetDlgFilters();
}

// ------------------------------------------------------------ modify replies

void CCatalogMivoUsers::OnModifyReply(const IRequestInfo* request)
{
    if (request == nullptr || request->GetData() == nullptr)
        return;
    const std::string function = request->GetFunction();
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        // For an update or insert the data is a pointer to a user record, for a delete it is an id
        // in the form of a pointer. Reading one as the other would be wrong, so the function name
        // is settled first.
        const auto* user = static_cast<const Mivo::CInfoUser*>(request->GetData());
        // A user this catalog does not hold is left alone, as there is no record or row to renew.
        if (m_store.Contains(user->UserId))
        {
            m_store.Put(user->UserId, PositionOf(user->UserId), *user);
            AfterUpdateInfo(request, IdRow(user->UserId));
        }
        return;
    }
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        const int newId = request->GetNewRowID();
        if (newId <= 0)
            return;
        // The record may already have arrived another way and is then kept. The row is shown in
        // both cases.
        if (!m_store.Contains(newId))
        {
            // The card's record still carries the placeholder's identifier:
            // it is stored as the user the server made.
            Mivo::CInfoUser user(*static_cast<const Mivo::CInfoUser*>(request->GetData()));
            user.UserId = newId;
            m_store.Put(newId, PositionOf(newId), user);
        }
        AfterUpdateInfo(request, IdRow(newId));
        return;
    }
    if (function != korrin::catalog::FUNCTION_DELETE)
        return;
    const int id = IdOf(request->GetData());
    if (!m_store.Contains(id))
        return;
    // The row leaves the list while the record is still in the store, since its cells are drawn
    // from there.
    UpdateObject(IdRow(id), UPDATE_OPERATION_DELETE);
    int erase = 0;
    // The record and its place go only when the request carries this key with the value 1.
    // Otherwise just the row is removed.
    if (request->GetKey(korrin::KEY_ERASE_USER_ON_DELETE, erase) && erase == 1)
    {
        m_store.ReleaseByIndex(id);
        auto found = std::find(m_ids.begin(), m_ids.end(), id);
        if (found != m_ids.end())
        {
            m_ids.erase(found);
            {
                std::lock_guard<std::mutex> lock(m_positionsLock);
                // Everyone behind the erased user moves up by one, so the positions are built
                // anew: with 4, 7, 9, erasing 7 moves 9 from position 2 to 1. Zeros are unknown
                // places and get no entry.
                m_positions.clear();
                for (std::size_t i = 0; i < m_ids.size(); ++i)
                    if (m_ids[i] != 0)
                        m_positions[m_ids[i]] = static_cast<int>(i);
            }
            --m_total;
            const int selected = SelectedId();
            // The page is loaded again around the selected user, so that the gap left by the
            // erased one is filled from the next page.
            m_paginator->LoadPage(selected > 0 ? selected : -1);
        }
    }
    AfterUpdateInfo(request, nullptr);
}

void CCatalogMivoUsers::AfterUpdateInfo(const IRequestInfo* request, const void* row)
{
    if (request == nullptr || m_wndTable == nullptr)
        return;
    const std::string function = request->GetFunction();
    // Tells the card's own save from a change made elsewhere, which decides below whether the
    // selection may be moved.
    const bool fromCard = m_dlgEdit != nullptr && request->GetFrom() == static_cast<const void*>(m_dlgEdit);
    const int id = IdOf(row);
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        UpdateObject(row, UPDATE_OPERATION_UPDATE);
        if (fromCard)
        {
            // After its own save the card is given the user's row again. If he is not on the page
            // it is emptied, so it never shows a user the list cannot select.
            const bool shown = SelectId(id);
            m_dlgEdit->SetInfo(shown ? row : nullptr, false);
            if (m_globalInfo != nullptr)
                m_globalInfo->OnCatalogUpdated(static_cast<_CATALOG_TYPE>(CATALOG_TYPE), row);
        }
        else if (m_dlgEdit != nullptr && SelectedId() == id)
            m_dlgEdit->SetInfo(row, false);
        return;
    }
    if (function == korrin::catalog::FUNCTION_INSERT)
    {
        UpdateObject(row, UPDATE_OPERATION_INSERT);
        if (fromCard)
            m_dlgEdit->SetInfo(SelectId(id) ? row : nullptr, false);
        return;
    }
    if (function == korrin::catalog::FUNCTION_DELETE)
    {
        // The row passed for a delete may be null, so the id is taken from the request's data.
        if (IUserCard* card = Card())
            card->ForgetUser(IdOf(request->GetData()));
        CCatalog::AfterUpdateInfo(request, row);
    }
}

// ------------------------------------------------------------------ delete, add, edit

void CCatalogMivoUsers::OnRowDelete(int row)
{
    if (m_wndTable == nullptr)
        return;
    const int id = IdOf(m_wndTable->GetObjectA(row));
    // The server is not asked: a row on the page has its record in the store already, and without
    // a record there is no name to put in the question.
    const Mivo::CInfoUser* user = id != korrin::EMPTY_ROW_ID ? FindUserById(id, false) : nullptr;
    if (user == nullptr)
        return;
    char question[QUESTION_SIZE] = {};
    // The text itself is the format, so it must hold a string placeholder for the full name and
    // then a number placeholder for the id.
    std::snprintf(question, sizeof question, korrin::Text(TEXT_ASK_DELETE).c_str(),
                  user->Person.Name.GetFullName().c_str(), id);
    if (MessageBoxA(HWnd(), question, korrin::Text(TEXT_ATTENTION).c_str(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The sender and the key are set before the base takes over, so the request names this window
    // and the user to delete.
    m_request->SetFrom(Sender());
    m_request->SetKey(KEY_USER_ID, id);
    CCatalogPluginBase::OnRowDelete(row);
}

void CCatalogMivoUsers::OnRowAdd()
{
    CDlgCatalog* card = m_dlgEdit;
    if (card == nullptr)
        return;
    // Overwritten in place, so what was typed for an earlier new user is gone while the record's
    // address stays valid for those who hold it.
    MutablePlaceholder() = Mivo::CInfoUser(korrin::EMPTY_ROW_ID);
    // The name and organisation dialog comes with the user card; until then
    // the card takes the placeholder as it is.
    if (!card->SetInfo(IdRow(korrin::EMPTY_ROW_ID), false))
        return;
    AddEmptyRow();
    m_request->SetData(IdRow(korrin::EMPTY_ROW_ID));
    if (card->GetHwnd() != nullptr)
    {
        SetFocus(GetParent(card->GetHwnd()));
        SetFocus(card->GetHwnd());
    }
}

void CCatalogMivoUsers::OnRowEdit(bool focus)
{
    if (m_globalInfo == nullptr || !m_globalInfo->Connected())
        return;
    const int id = SelectedId();
    // Unlike OnRowAdd, this makes the card if it does not exist yet.
    CDlgCatalog* card = GetDlgEdit();
    if (id == 0 || card == nullptr)
        return;
    if (card->SetInfo(IdRow(id), true) && focus && card->GetHwnd() != nullptr)
        SetFocus(GetParent(card->GetHwnd()));
}

void CCatalogMivoUsers::OnExport()
{
    // ---- exports ----
    // The users export dialog over this catalog, modal over its window.
    ExportUsers dialog(m_globalInfo, this);
    dialog.DoModal(HWnd());
    // (end of exports)
}

int CCatalogMivoUsers::ShowContextMenu(const void* row)
{
    // This kind of user gets a menu with the edit command alone, everyone else the base's full
    // menu.
    if (!MyRolePerms::Instance().IsSubbroker())
        return CCatalog::ShowContextMenu(row);
    HMENU menu = CreatePopupMenu();
    // 0 is no command, so a menu that could not be made acts like one that was dismissed.
    if (menu == nullptr)
        return 0;
    const bool enabled = IsEnableMenuItem(CATALOG_COMMAND_EDIT);
    AppendMenuA(menu, MF_STRING | (enabled ? 0u : static_cast<UINT>(MF_GRAYED | MF_DISABLED)), CATALOG_COMMAND_EDIT,
                korrin::Text(TEXT_EDIT).c_str());
    return velcore::TrackMenuAtCursor(menu, ListWindow() != nullptr ? ListWindow() : HWnd());
}

// ------------------------------------------------------------------ events

void CCatalogMivoUsers::OnConnectionEvent(int connected)
{
    // Done on connecting as well as on losing the connection, so the loader does not carry its
    // state from one connection into the next.
    UserListLoader::Instance().Reset();
    // A filter request may have locked the interface, and its reply will not come any more. The
    // lock is lifted here.
    if (connected == 0)
        CCatalog::UnLockUI();
    if (const std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance())
        find->OnConnectionEvent(connected);
    CCatalog::OnConnectionEvent(connected);
}

void CCatalogMivoUsers::OnCatalogUpdated(_CATALOG_TYPE type, const void* data)
{
    // The data may be read as a person only for the persons catalog, so the type is checked before
    // the cast.
    if (static_cast<int>(type) != korrin::CATALOG_PERSONS || data == nullptr)
        return;
    const auto* person = static_cast<const Mivo::CInfoPerson*>(data);
    const Mivo::CInfoUser* stored = FindUserByPersonId(person->PersonId);
    if (stored == nullptr)
        return;
    // The stored record is read-only and is changed by putting a new one in its place. The copy
    // also keeps the person intact when the caller passed one that lies inside a record, as
    // RefreshCard does.
    Mivo::CInfoUser user(*stored);
    user.Person = *person;
    m_store.Put(user.UserId, PositionOf(user.UserId), user);
    UpdateObject(IdRow(user.UserId), UPDATE_OPERATION_UPDATE);
}

bool CCatalogMivoUsers::ProcessMessage(MSG* message)
{
    if (message == nullptr)
        return false;
    if (message->message == MSG_RESET_SEARCH)
    {
        UserListLoader::Instance().Reset();
        if (m_wndTable != nullptr && m_wndTable->GetHwnd() != nullptr)
            SetFocus(m_wndTable->GetHwnd());
        return true;
    }
    if (message->message == MSG_STORE_FAILURE)
    {
        ReportPendingFailure();
        return true;
    }
    // This message goes on to the base afterwards, whereas the two above end here.
    if (message->message == MSG_UNLOCK)
        CCatalog::UnLockUI();
    return CCatalog::ProcessMessage(message);
}

// ------------------------------------------------------------------ the filter

void CCatalogMivoUsers::ApplyFilter(const korrin::UserFilterParams& filter)
{
    {
        std::unique_lock<std::mutex> hold(m_uiMutex, std::try_to_lock);
        // Held: the filter panel is being made and applies its saved
        // filter; the interface stays as it is.
        if (hold.owns_lock())
            LockUI();
    }
    if (m_globalInfo == nullptr)
        return;
    // The number is kept to recognise the reply. A newer filter overwrites it, so a late reply to
    // an older one is ignored.
    m_filterNumber = GetUniqueRequestNumber();
    m_filterRequest->SetRequestID(m_filterNumber);
    m_filterRequest->SetFrom(Sender());
    CAlert conditions;
    UserFilterToAlert(conditions, filter);
    CAlert table;
    table << std::string("TABLENAME") << std::string(TABLE_NAME);
    CAlert command;
    command << std::string("COMMAND") << std::string(FILTER_COMMAND);
    CAlert data;
    data << std::string("DATA") << conditions;
    CAlert body;
    body << table << command << data;
    CAlert alert;
    // The fields are read by position: database, function, number, then a body made of the table,
    // command and data parts.
    alert << m_globalInfo->GetDataBaseName() << std::string(Requests::CommandOnTable) << m_filterNumber << body;
    // Registered and marked as waiting before sending, so that a reply coming at once already
    // finds its request.
    m_globalInfo->RegisterAlert(m_filterRequest.get());
    m_filterWaiting = true;
    if (!korrin::link::SendAlert(alert))
    {
        // No reply will follow a failed send, so the registration, the waiting mark and the
        // interface lock are all taken back.
        m_globalInfo->UnRegisterAlert(static_cast<unsigned>(m_filterNumber));
        m_filterWaiting = false;
        CCatalog::UnLockUI();
    }
}

bool CCatalogMivoUsers::ReadModifyReply(const IRequestInfo& request, CAlert& body)
{
    // False leaves the reply to its usual handling. Only the answer to the latest filter is taken
    // here, and only once, as OnFilterReply ends the waiting.
    if (!m_filterWaiting || request.GetRequestID() != m_filterNumber)
        return false;
    OnFilterReply(request, body);
    return true;
}

void CCatalogMivoUsers::OnFilterReply(const IRequestInfo& request, CAlert& data)
{
    if (request.GetRequestID() != m_filterNumber)
        return;
    m_filterWaiting = false;
    if (HWND host = HWnd())
        KillTimer(host, korrin::USERS_WAIT_TIMER);
    std::vector<int> ids;
    int total = 0;
    try
    {
        // The reply data starts with the six result fields.
        data.ignore(6);
        // A reply with nothing after the result fields means that no user matched: the list
        // becomes empty and the total 0.
        if (data.get_fields_count() > 0)
        {
            DomainForm::ReadIntList(data, ids);
            data >> total;
        }
    }
    catch (const CAlertException&)
    {
        // A reply that cannot be read leaves the previous list in place and just frees the
        // interface.
        CCatalog::UnLockUI();
        return;
    }
    // Replaces the ids and loads the first page before the panel is told that its filter was
    // answered.
    SetUserIds(ids, total);
    if (auto* filters = dynamic_cast<CDlgUserFilters*>(m_dlgFilters))
        filters->OnFilterAnswered();
    CCatalog::UnLockUI();
}

void CCatalogMivoUsers::RefreshCurrentUserCard(int catalogType)
{
    // The user comes from the card itself, so the checks in RefreshCard fail only when there is no
    // card or it edits nobody.
    RefreshCard(GetCardUser(), catalogType);
}

void CCatalogMivoUsers::OnUserFilterPreset(int action, const std::string& presetName)
{
    if (auto* filters = dynamic_cast<CDlgUserFilters*>(m_dlgFilters))
        filters->OnPresetsChanged(action != 0, presetName.c_str());
}

void CCatalogMivoUsers::RefreshCard(const Mivo::CInfoUser* user, int type)
{
    IUserCard* card = Card();
    const Mivo::CInfoUser* shown = card != nullptr ? card->GetEditedUser() : nullptr;
    // The card must be editing the same user with the same person data. Otherwise the change
    // concerns someone it does not show, or an older state of him.
    if (user == nullptr || shown == nullptr || shown->UserId != user->UserId || !(shown->Person == user->Person))
        return;
    // This call renews the stored record and the row for the persons type and does nothing for
    // others. The part of the card is reloaded after it, so the store is current by then.
    OnCatalogUpdated(static_cast<_CATALOG_TYPE>(type), &user->Person);
    if (korrin::users::CardPartOfType(type) != nullptr)
        card->ReloadPart(type);
}

const Mivo::CInfoUser* CCatalogMivoUsers::GetCardUser() const
{
    IUserCard* card = Card();
    return card != nullptr ? card->GetEditedUser() : nullptr;
}
