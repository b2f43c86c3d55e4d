// The running-task record of the select tasks.
#include "IOLog.h"

#include <ravek/events.h>

// Shared by the records of all select tasks. Start adds an id and the destructor removes it.
std::set<int> IOLog::m_active;
std::mutex IOLog::m_mutex;

std::string IOLog::Mark()
{
    std::string mark;
    for (int id : m_active)
        mark += std::to_string(id);
    return mark;
}

void IOLog::Start(const std::string& eventsLogPath, const std::string& errorsLogPath)
{
    std::string mark;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_active.insert(m_id);
        // Taken as a local copy under the lock, so the log call below can use it after the lock is
        // released.
        mark = Mark();
        util_init(eventsLogPath.c_str(), errorsLogPath.c_str(), mark.c_str(), nullptr);
    }
    m_started = true;
    devent(250, "%d %s Start %s", m_id, m_name.c_str(), mark.c_str());
}

IOLog::~IOLog()
{
    // Without Start there is no id to remove and no Start line to pair with, so nothing is logged.
    if (!m_started)
        return;
    std::string mark;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_active.erase(m_id);
        // Built after the erase: when 3 ends among 1, 3 and 5, the mark is "15".
        mark = Mark();
    }
    devent(250, "%d %s Finish %s", m_id, m_name.c_str(), mark.c_str());
}
