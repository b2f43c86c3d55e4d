// The user filter's process: reading the conditions, running their tasks
// and combining the sets they found.
#include "CFilterTask.h"
#include "FilterTasks.h"

#include "ReaderRows.h"
#include "TMIVODB.h"

#include <ravek/events.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace
{
constexpr char kSource[] = "CFilterTask";
// More conditions than this wait for a free thread.
constexpr std::size_t kMaxRunningTasks = 8;

// The writes of the tasks of every filter into their request contexts.
std::mutex g_requestWrites;

// Mode letters by the kind of their condition.
struct ModeKind
{
    int kind;
    char letter;
};
constexpr ModeKind kModeKinds[] = {{5, 'l'},  {6, 'z'},  {7, 'W'},  {8, 'P'},  {9, 'r'},
                                   {10, 's'}, {11, 'h'}, {12, 'n'}, {14, '$'}, {15, 'Q'}};

const ModeKind* FindModeKind(int kind)
{
    for (const ModeKind& row : kModeKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

bool Flag(CAlert& condition)
{
    short flag = 0;
    condition >> flag;
    return flag != 0;
}

// A date condition is either absent (both texts empty) or one of the five
// comparisons with a date the database can read; anything else is refused
// before a statement is built.
bool IsDateText(const std::string& date)
{
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int used = 0;
    if (std::sscanf(date.c_str(), "%4u-%2u-%2u%n", &year, &month, &day, &used) != 3 || used != 10)
        return false;
    if (date.size() != 10)
    {
        int rest = 0;
        if (std::sscanf(date.c_str() + 10, "T%2u:%2u:%2u%n", &hour, &minute, &second, &rest) != 3 ||
            static_cast<std::size_t>(10 + rest) != date.size() || hour > 23 || minute > 59 || second > 59)
            return false;
    }
    static const unsigned days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1753 || month < 1 || month > 12 || day < 1 || day > days[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

void CheckDatePair(int kind, const std::string& op, const std::string& date)
{
    if (op.empty() && date.empty())
        return;
    if (!CFTValidDate::PairTakesPart(op, date) || !IsDateText(date))
        throw std::invalid_argument("User filter condition " + std::to_string(kind) + ": incorrect date condition [" +
                                    op + "] [" + date + "]");
}
} // namespace

CFilterTask::CFilterTask(MHDX& request) : m_request(request)
{
}

CFilterTask::~CFilterTask()
{
    join();
}

void CFilterTask::start()
{
    m_thread = std::thread(
        [this]
        {
            try
            {
                run();
            }
            catch (const std::exception& error)
            {
                // Nothing leaves a task: its failure is the request's.
                Record(SQL_ERROR, std::string("User filter task failed: ") + error.what());
            }
        });
}

void CFilterTask::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CFilterTask::Record(short code, const std::string& detail)
{
    std::lock_guard<std::mutex> lock(g_requestWrites);
    m_request.sqlResult = code;
    if (code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO)
        return;
    m_request.errorDetail = detail;
    if (!m_failed)
    {
        m_failed = true;
        m_failedCode = code;
        m_failedDetail = detail;
    }
}

bool CFilterTask::ExecSQL(const std::string& sql, std::set<unsigned int>& out, const std::vector<std::string>& texts)
{
    TMIVODB* module = m_request.GetMIVODBObject();
    CCommandDynamic command(module->GetConnector());
    const SQLRETURN opened =
        ReaderRows::OpenWithTexts(command, module->GetConnector()->GetConnection(m_request.connectionName), sql, texts);
    if (!SQL_SUCCEEDED(opened))
    {
        std::string detail;
        {
            std::lock_guard<std::mutex> lock(g_requestWrites);
            command.QueryFailed(static_cast<short>(opened), detail, kSource, __LINE__);
        }
        Record(static_cast<short>(opened), detail);
        return false;
    }
    Record(static_cast<short>(opened), std::string());
    while (true)
    {
        if (m_request.IsDisconnected())
            return false;
        const SQLRETURN fetched = SQLFetch(command.GetStatement());
        if (fetched == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(fetched))
        {
            const std::string detail = command.GetError();
            devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched), detail.c_str());
            Record(static_cast<short>(fetched), detail);
            return false;
        }
        int id = 0;
        command.GetValue<int>(id, 1);
        out.insert(static_cast<unsigned int>(id));
    }
}

std::vector<int> ReadCountedIds(CAlert& list)
{
    unsigned count = 0;
    list.get_field(&count);
    // One by one: a count beyond the fields present ends in the alert's
    // error instead of reserving what the peer merely claims.
    std::vector<int> ids;
    for (unsigned i = 0; i < count; ++i)
    {
        int id = 0;
        list.get_field(&id);
        ids.push_back(id);
    }
    return ids;
}

bool CFilterProcess(MHDX& request, std::vector<unsigned int>& users)
{
    bool failed = false;
    return CFilterProcess(request, users, failed);
}

bool CFilterProcess(MHDX& request, std::vector<unsigned int>& users, bool& failed)
{
    failed = false;
    users.clear();
    std::vector<std::shared_ptr<CFilterTask>> tasks;
    std::vector<FindMode_t> modes;
    std::string beginOperator, beginDate, endOperator, endDate;
    std::vector<int> excluded;
    bool exclusion = false;

    while (request.data.get_fields_count() > 0)
    {
        CAlert condition;
        request.data >> condition;
        int kind = 0;
        condition >> kind;
        if (const ModeKind* mode = FindModeKind(kind))
        {
            const bool wanted = Flag(condition);
            modes.push_back({mode->letter, wanted});
            if (kind == 15 && wanted)
            {
                std::string cryptoType;
                condition >> cryptoType;
                tasks.push_back(std::make_shared<CFTCryptoType>(request, cryptoType));
            }
            continue;
        }
        switch (kind)
        {
        case 1:
        {
            std::string code;
            int match = 0;
            condition >> code >> match;
            tasks.push_back(std::make_shared<CFTClientCode>(request, code, match));
            break;
        }
        case 2:
        {
            int moduleType = 0, moduleId = 0, value = 0;
            condition >> moduleType >> moduleId >> value;
            tasks.push_back(std::make_shared<CFTPluginRights>(request, moduleType, moduleId, value));
            break;
        }
        case 3:
        {
            const std::vector<int> roles = ReadCountedIds(condition);
            tasks.push_back(std::make_shared<CFTTradeRoles>(request, std::set<int>(roles.begin(), roles.end())));
            break;
        }
        case 4:
        {
            std::string text;
            condition >> text;
            const bool exact = Flag(condition);
            const bool allColumns = Flag(condition);
            tasks.push_back(std::make_shared<CFTBySubstring>(request, text, exact, allColumns));
            break;
        }
        case 13:
        {
            int authId = 0;
            condition >> authId;
            tasks.push_back(std::make_shared<CFTAuthType>(request, authId));
            break;
        }
        case 16:
        case 17:
        {
            std::string op, date;
            condition >> op >> date;
            CheckDatePair(kind, op, date);
            (kind == 16 ? beginOperator : endOperator) = op;
            (kind == 16 ? beginDate : endDate) = date;
            break;
        }
        case 18:
        {
            int days = 0;
            condition >> days;
            tasks.push_back(std::make_shared<CFTLastLogin>(request, days));
            break;
        }
        case 19:
            tasks.push_back(std::make_shared<CFTUsersSelectParent>(request));
            break;
        case 20:
            excluded = ReadCountedIds(condition);
            exclusion = true;
            break;
        default:
            // Kinds this module does not know are left out.
            break;
        }
    }
    if (CFTValidDate::PairTakesPart(beginOperator, beginDate) || CFTValidDate::PairTakesPart(endOperator, endDate))
        tasks.push_back(std::make_shared<CFTValidDate>(request, beginOperator, beginDate, endOperator, endDate));
    if (!modes.empty())
        tasks.push_back(std::make_shared<CFTModes>(request, modes));

    bool applied = !tasks.empty();
    if (applied)
    {
        // In waves, every started task joined before the next wave or the
        // way out.
        for (std::size_t first = 0; first < tasks.size() && !failed; first += kMaxRunningTasks)
        {
            const std::size_t end = std::min(first + kMaxRunningTasks, tasks.size());
            std::size_t started = first;
            try
            {
                for (; started < end; ++started)
                    tasks[started]->start();
            }
            catch (const std::exception& error)
            {
                failed = true;
                request.sqlResult = static_cast<short>(SQL_ERROR);
                request.errorDetail = std::string("Could not start a user filter thread: ") + error.what();
                devent(0, "Error DataBase: %s", request.errorDetail.c_str());
            }
            for (std::size_t i = first; i < started; ++i)
                tasks[i]->join();
        }
        // A user who left ends the request here.
        request.TestCancelExecution();
        for (const auto& task : tasks)
        {
            if (failed || !task->failed())
                continue;
            failed = true;
            request.sqlResult = task->failedCode();
            request.errorDetail = task->failedDetail();
        }
        if (failed)
            return true;

        std::stable_sort(tasks.begin(), tasks.end(),
                         [](const auto& a, const auto& b) { return a->result().size() < b->result().size(); });
        users.assign(tasks.front()->result().begin(), tasks.front()->result().end());
        for (std::size_t i = 1; i < tasks.size() && !users.empty(); ++i)
        {
            std::vector<unsigned int> both;
            std::set_intersection(users.begin(), users.end(), tasks[i]->result().begin(), tasks[i]->result().end(),
                                  std::back_inserter(both));
            users.swap(both);
        }
    }
    else if (exclusion)
    {
        // Leaving users out is a filter of its own, over the whole index.
        users = request.GetMIVODBObject()->UsersIndexCopy();
        request.sqlResult = static_cast<short>(SQL_SUCCESS);
        applied = true;
    }

    std::vector<unsigned int> leftOut(excluded.begin(), excluded.end());
    std::sort(leftOut.begin(), leftOut.end());
    std::vector<unsigned int> kept;
    std::set_difference(users.begin(), users.end(), leftOut.begin(), leftOut.end(), std::back_inserter(kept));
    users.swap(kept);
    return applied;
}

namespace Library
{
namespace Utils
{
std::set<unsigned int> SetIntersect(const std::set<unsigned int>& a, const std::set<unsigned int>& b)
{
    std::set<unsigned int> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
    return both;
}

std::string ContainerOfNumsToString(const std::set<unsigned int>& numbers, const std::string& separator)
{
    std::string text;
    for (unsigned int number : numbers)
    {
        if (!text.empty())
            text += separator;
        text += std::to_string(number);
    }
    return text;
}

std::vector<unsigned int> VecIntersect(const std::vector<unsigned int>& a, const std::vector<unsigned int>& b)
{
    std::vector<unsigned int> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}
} // namespace Utils
} // namespace Library
