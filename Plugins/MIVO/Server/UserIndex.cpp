// "MIVO.USERS": the details of given users, and the paged user index with
// the stored filter results and the search cache of each administrator.
#include "MHDX.h"
#include "ReaderRows.h"
#include "RowFields.h"
#include "TMIVODB.h"

#include "CFilterTask/CFilterTask.h"

#include "Command.h"

#include <ravek/events.h>

#include <algorithm>
#include <stdexcept>

namespace
{
constexpr std::size_t kUsersPerStatement = 16384;

constexpr char kNoIds[] = "No ReqIDs are given";

// The enabled ordinary users above an id, ascending.
constexpr char kNewUsers[] = "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE DISABLED = 'n' AND "
                             "(BEHAVIOR = 0 or BEHAVIOR IS NULL) AND USER_ID > ";
// The users up to an id that are no longer enabled ordinary users.
constexpr char kGoneUsers[] = "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE NOT (DISABLED = 'n' AND "
                              "(BEHAVIOR = 0 or BEHAVIOR IS NULL)) AND USER_ID <= ";

// One page-form entry of the request.
struct PageRequest
{
    bool asked = false;
    int locateUser = -1;
    int start = 0;
    int pageSize = 0;
    std::string text;
    int exactMatch = 0;
    int allColumns = 0;
    int wholeIndex = 0;
};

void ReadPageRequest(CAlert& entry, PageRequest& page)
{
    page.asked = true;
    entry >> page.locateUser >> page.start >> page.pageSize;
    if (entry.get_fields_count() > 0)
        entry >> page.text;
    if (entry.get_fields_count() > 0)
        entry >> page.exactMatch;
    if (entry.get_fields_count() > 0)
        entry >> page.allColumns;
    if (entry.get_fields_count() > 0)
        entry >> page.wholeIndex;
}
} // namespace

std::vector<unsigned> TMIVODB::UsersIndexCopy() const
{
    Library::Thread::Lock lock(m_usersIndexLock);
    return m_usersIndex;
}

void TMIVODB::AddIntoUserIndex(std::vector<unsigned>& list, unsigned id)
{
    const auto place = std::lower_bound(list.begin(), list.end(), id);
    if (place == list.end() || *place != id)
        list.insert(place, id);
}

void TMIVODB::DelFromUserIndex(std::vector<unsigned>& list, unsigned id)
{
    const auto place = std::lower_bound(list.begin(), list.end(), id);
    if (place != list.end() && *place == id)
        list.erase(place);
}

void TMIVODB::AddUserToLists(unsigned id)
{
    Library::Thread::Lock lock(m_usersIndexLock);
    AddIntoUserIndex(m_usersIndex, id);
    for (auto& stored : m_additionalFilters)
        AddIntoUserIndex(stored.second, id);
    // A search may or may not find the newcomer: it runs again.
    m_pagedLists.clear();
}

void TMIVODB::RemoveUserFromLists(unsigned id)
{
    Library::Thread::Lock lock(m_usersIndexLock);
    DelFromUserIndex(m_usersIndex, id);
    for (auto& stored : m_additionalFilters)
        DelFromUserIndex(stored.second, id);
    for (auto& search : m_pagedLists)
        DelFromUserIndex(search.second.users, id);
}

void TMIVODB::KeepSubBrokerUsers(MHDX& request, std::vector<unsigned>& users)
{
    if (request.subBrokerRecord == nullptr)
        return;
    std::set<int> visible;
    FillSubBrokerUserID(request.userId, request.connectionName, *request.subBrokerRecord, visible);
    std::vector<unsigned> own;
    for (unsigned id : users)
        if (visible.count(static_cast<int>(id)) != 0)
            own.push_back(id);
    users.swap(own);
}

bool TMIVODB::GetUSERS(MHDX& request)
{
    std::set<unsigned> allowed;
    if (request.subBrokerRecord != nullptr)
    {
        std::set<int> visible;
        FillSubBrokerUserID(request.userId, request.connectionName, *request.subBrokerRecord, visible);
        allowed.insert(visible.begin(), visible.end());
    }

    std::vector<unsigned> ids;
    if (request.filter == "USER")
    {
        int user = -1;
        RowFields().Int("USER_ID", user).Read(request.filterParams);
        if (user == -1)
            throw std::logic_error(kNoIds);
        request.AddExtra(" UserId:" + std::to_string(user));
        ids.push_back(static_cast<unsigned>(user));
    }
    else if (request.filter == "USER_REQUEST_PARAMS")
    {
        PageRequest page;
        while (request.filterParams.get_fields_count() > 0)
        {
            CAlert entry;
            request.filterParams >> entry;
            if (entry.get_fields_count() == 0)
                continue;
            std::string name;
            entry >> name;
            if (name == "USER_REQ_BY_USERID")
            {
                const std::vector<int> given = ReadCountedIds(entry);
                ids.assign(given.begin(), given.end());
            }
            else if (name == "USER_FIND_BY_FILTER")
                ReadPageRequest(entry, page);
        }
        if (page.asked)
            return GetUsersHeaders(request, page.locateUser, page.start, page.pageSize, page.text, page.exactMatch != 0,
                                   page.allColumns != 0, page.wholeIndex != 0);
    }
    else
        throw std::logic_error(kNoIds);
    if (ids.empty())
        throw std::logic_error(kNoIds);

    CAlert objects;
    for (std::size_t first = 0; first < ids.size(); first += kUsersPerStatement)
    {
        const std::size_t end = std::min(first + kUsersPerStatement, ids.size());
        const std::vector<unsigned> chunk(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                          ids.begin() + static_cast<std::ptrdiff_t>(end));
        devent(50, "Fetching Users [%d - %d] for %d", static_cast<int>(chunk.front()), static_cast<int>(chunk.back()),
               request.userId);
        if (!FetchUsers(request, objects, chunk, allowed))
            return false;
    }
    request.rows << std::string("USER_REQ_BY_USERID") << objects;
    request.columns << std::string();
    return true;
}

bool TMIVODB::UpdateIndex(MHDX& request, bool& changed, bool reportError)
{
    changed = false;
    unsigned last = 0;
    {
        Library::Thread::Lock lock(m_usersIndexLock);
        if (!m_usersIndex.empty())
            last = m_usersIndex.back();
    }
    auto select = [&](const char* sql, std::vector<unsigned>& found)
    {
        CCommandDynamic command(GetConnector());
        const std::string text = sql + std::to_string(last);
        if (reportError)
        {
            if (!ReaderRows::Open(request, command, text, __LINE__))
                return false;
        }
        else
        {
            request.sqlResult = static_cast<short>(
                ReaderRows::OpenWithTexts(command, GetConnector()->GetConnection(request.connectionName), text, {}));
            std::string detail;
            if (command.QueryFailed(static_cast<short>(request.sqlResult), detail, ReaderRows::kSource, __LINE__))
                return false;
        }
        while (command.MoveNext())
        {
            request.TestCancelExecution();
            int id = 0;
            command.GetValue<int>(id, 1);
            found.push_back(static_cast<unsigned>(id));
        }
        return true;
    };
    std::vector<unsigned> added, gone;
    if (!select(kNewUsers, added) || !select(kGoneUsers, gone))
        return false;

    Library::Thread::Lock lock(m_usersIndexLock);
    for (unsigned id : added)
    {
        changed = true;
        AddIntoUserIndex(m_usersIndex, id);
    }
    for (unsigned id : gone)
    {
        if (!std::binary_search(m_usersIndex.begin(), m_usersIndex.end(), id))
            continue;
        changed = true;
        RemoveUserFromLists(id);
    }
    // What a search found before may now be incomplete.
    if (changed)
        m_pagedLists.clear();
    return true;
}

bool TMIVODB::GetUsersHeaders(MHDX& request, int locateUser, int start, int pageSize, const std::string& text,
                              bool exactMatch, bool allColumns, bool wholeIndex)
{
    Library::Thread::Lock lock(m_usersIndexLock);
    if (pageSize <= 0)
        throw std::logic_error("Incorrect pagesize");
    bool changed = false;
    if (!UpdateIndex(request, changed, true))
        return false;

    std::vector<unsigned> base = m_usersIndex;
    if (!wholeIndex)
    {
        const auto stored = m_additionalFilters.find(request.userId);
        if (stored != m_additionalFilters.end())
            base = stored->second;
    }
    KeepSubBrokerUsers(request, base);

    const bool conditions = request.data.get_fields_count() > 0;
    if (text.empty() && !conditions)
        return SelectPageByUser(request, locateUser, start, pageSize, base);

    const auto cached = m_pagedLists.find(request.userId);
    if (cached != m_pagedLists.end())
    {
        if (!conditions && cached->second.text == text && cached->second.exactMatch == exactMatch &&
            cached->second.allColumns == allColumns)
            return SelectPageByUser(request, -1, start, pageSize,
                                    Library::Utils::VecIntersect(cached->second.users, base));
        m_pagedLists.erase(cached);
    }

    // The search text is one more condition of the filter.
    if (!text.empty())
    {
        CAlert all;
        while (request.data.get_fields_count() > 0)
        {
            CAlert condition;
            request.data >> condition;
            all << condition;
        }
        CAlert condition;
        condition << 4 << text << static_cast<short>(exactMatch ? 1 : 0) << static_cast<short>(allColumns ? 1 : 0);
        all << condition;
        all.set_begin();
        request.data = std::move(all);
    }
    std::vector<unsigned> found;
    bool failed = false;
    const bool applied = CFilterProcess(request, found, failed);
    if (failed)
    {
        // Nothing of a failed search is kept.
        ReaderRows::AnswerReadError(request);
        return false;
    }
    FindUsersCache entry{text, exactMatch, allColumns, applied ? found : m_usersIndex};
    const std::vector<unsigned> page = Library::Utils::VecIntersect(entry.users, base);
    m_pagedLists[request.userId] = std::move(entry);
    return SelectPageByUser(request, -1, start, pageSize, page);
}

bool TMIVODB::SelectPageByUser(MHDX& request, int locateUser, int start, int pageSize,
                               const std::vector<unsigned>& list)
{
    Library::Thread::Lock lock(m_usersIndexLock);
    std::size_t first = 0;
    if (locateUser >= 0)
    {
        const auto place = std::lower_bound(list.begin(), list.end(), static_cast<unsigned>(locateUser));
        first = place == list.end() ? list.size()
                                    : static_cast<std::size_t>(place - list.begin()) /
                                          static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(pageSize);
        start = static_cast<int>(first);
    }
    else if (start < 0 || static_cast<std::size_t>(start) > list.size())
        // Nothing outside the list is read: the page is empty.
        first = list.size();
    else
        first = static_cast<std::size_t>(start);
    const std::size_t end = std::min(list.size(), first + static_cast<std::size_t>(pageSize));
    const std::vector<unsigned> page(list.begin() + static_cast<std::ptrdiff_t>(first),
                                     list.begin() + static_cast<std::ptrdiff_t>(end));
    return SendIndex(request, start, page, static_cast<int>(list.size()));
}

bool TMIVODB::SendIndex(MHDX& request, int start, const std::vector<unsigned>& page, int total)
{
    request.rowCount = static_cast<int>(page.size());
    CAlert ids;
    ids << static_cast<unsigned>(page.size());
    for (unsigned id : page)
        ids << id;
    request.rows << std::string("USER_FIND_BY_FILTER") << start << total << ids;
    request.columns << std::string();
    return true;
}
