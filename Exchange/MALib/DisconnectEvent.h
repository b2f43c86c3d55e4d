// The registry of per-user cancel flags. A long operation of a module (a
// report, a large table read) takes the flag of the user and port it works
// for and stops when the flag turns true; the server sets it, through Close,
// when it closes that user's connection, and the user's next connection then
// gets a fresh flag.
//
// GetEvent and Close run under the registry's lock; a flag is atomic, set
// with a full barrier, and read by its holders without a lock. Flags live as
// long as their last holder, also past the registry.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class DisconnectEvent
{
public:
    typedef std::shared_ptr<std::atomic<bool>> Flag;

    // The process-wide registry, made on first use and destroyed at the end
    // of the process.
    static DisconnectEvent& Get();

    DisconnectEvent() = default;
    DisconnectEvent(const DisconnectEvent&) = delete;
    DisconnectEvent& operator=(const DisconnectEvent&) = delete;
    ~DisconnectEvent() = default;

    // "USER_DISCONN_EVENT_<process id>_<user>_<port>" of this process.
    static std::string GetUniqName(int user, int port);
    // The same name for a given process id.
    static std::string MakeUniqName(unsigned int processId, int user, int port);

    // The flag registered for the user and port; a new false flag is
    // registered and answered when there is none.
    Flag GetEvent(int user, int port);
    // Nothing for an empty pointer; otherwise sets the flag to true and
    // removes the first registry entry that holds this very flag.
    void Close(Flag& flag);

private:
    std::recursive_mutex m_lock;
    std::map<std::string, Flag> m_flags;
};
