#pragma once
// kerbo::Thread: the base of the library's own background workers (the
// memory, traffic and timing monitors). A worker is started once under a
// short name; its thread binds the logs under that name as the thread's
// mark, installs the crash translator and then runs the cycle until a stop
// is asked for. Whatever escapes the worker's own code ends that thread
// with one debug record, never the process.
//
// Contract: the base destructor neither stops nor joins. A concrete worker
// calls stop() and join() in its own destructor, before this base goes; a
// thread still joinable when the base is destroyed ends the process.
// start(), stop() and join() belong to the controlling thread; the stop
// flag is the only state the worker thread shares with it.

#include "kerbo/Lock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kerbo
{

class Thread : public Noncopyable
{
public:
    Thread();

    // Stores name and creates the thread. True; false (nothing done) while
    // an earlier thread of this object is still joinable. A thread the
    // system cannot create throws std::system_error, and the object stays
    // as it was (not started).
    bool start(const std::string& name);

    // onStop() on the calling thread, then the stop flag. Does not wait:
    // the cycle in progress finishes first.
    void stop();

    // Waits for the thread to end; nothing when there is none to wait for.
    void join();

    bool isStopping() const;
    std::string name() const;

    // One cycle of the worker's work, called again and again until stopped.
    virtual void run() = 0;

protected:
    // First thing on the new thread. The base installs the crash translator
    // and binds the thread's events and errors logs with the name as mark.
    virtual void init();
    // On the worker thread after the loop ended because of a stop.
    virtual void onExit();
    // On the thread calling stop(), before the flag is set.
    virtual void onStop();

public:
    virtual ~Thread();

private:
    void body();

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kerbo
