/*
 * Keeps one shared flag per name of process id, user and port, so callers asking for the same pair
 * before a Close share one flag.
 */
#include "DisconnectEvent.h"

#include <unistd.h>

DisconnectEvent& DisconnectEvent::Get()
{
    static DisconnectEvent registry;
    return registry;
}

std::string DisconnectEvent::MakeUniqName(unsigned int processId, int user, int port)
{
    return "USER_DISCONN_EVENT_" + std::to_string(processId) + "_" + std::to_string(user) + "_" + std::to_string(port);
}

std::string DisconnectEvent::GetUniqName(int user, int port)
{
    return MakeUniqName(static_cast<unsigned int>(::getpid()), user, port);
}

DisconnectEvent::Flag DisconnectEvent::GetEvent(int user, int port)
{
    const std::string name = GetUniqName(user, port);
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Flag& flag = m_flags[name];
    if (!flag)
        flag = std::make_shared<std::atomic<bool>>(false);
    return flag;
}

void DisconnectEvent::Close(Flag& flag)
{
    if (!flag)
        return;
    flag->store(true, std::memory_order_seq_cst);
    // The flag is raised before the lock is taken, so holders see it without waiting for the
    // registry.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Searches by pointer, not name: a newer flag under the same name stays.
    for (auto it = m_flags.begin(); it != m_flags.end(); ++it)
        if (it->second == flag)
        {
            m_flags.erase(it);
            break;
        }
}
