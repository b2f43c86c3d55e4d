// The start/finish record of one running select task, and the process-wide
// set of the ids of the select tasks whose job runs. The set shows in the
// thread's log mark: the ids in ascending order, written one after the
// other (tasks 1, 3 and 5 give "135"), so a log line tells which readers of
// the whole module were busy beside it.
//
// m_mutex guards m_active and the building of a mark; nothing else is ever
// locked while it is held.
#pragma once

#include <mutex>
#include <set>
#include <string>

class IOLog
{
public:
    IOLog(int id, std::string name) : m_id(id), m_name(std::move(name)) {}
    // Takes the id out of the running set and logs "<id> <name> Finish
    // <mark of those left>" at level 250, when Start was called.
    ~IOLog();
    IOLog(const IOLog&) = delete;
    IOLog& operator=(const IOLog&) = delete;

    // On the task's thread: puts the id into the running set, binds the
    // thread's logs to the two files with the new mark, and logs "<id>
    // <name> Start <mark>" at level 250.
    void Start(const std::string& eventsLogPath, const std::string& errorsLogPath);

    // The mark of the running set; the caller holds m_mutex.
    static std::string Mark();

    static std::set<int> m_active;
    static std::mutex m_mutex;

private:
    int m_id;
    std::string m_name;
    bool m_started = false;
};
