// The dump switches and forced thread termination.

#include <ravek/crash.h>

#include <pthread.h>
#include <sstream>
#include <string>

// The dump switches accept calls and change nothing, so the query answers 0 whatever was set. The
// remaining function logs a thread's handle, requests its cancellation and lets go of it.
extern "C"
{

    int IsAutoDumpCreationEnabled()
    {
        return 0;
    }

    void EnableAutoDumpCreation(bool)
    {
    }

    void SetDisableDumpsOnProcessStop(bool)
    {
    }

    bool MTerminateThreadEx(std::thread& thread)
    {
        std::ostringstream line;
        line << "MTerminateThread.Terminating thread ";
        if (thread.joinable())
            line << static_cast<unsigned long>(thread.native_handle());
        else
            line << "thread::id of a non-executing thread";
        line << ".";
        exc_h_print("%s", line.str().c_str());
        if (thread.joinable())
        {
            ::pthread_cancel(thread.native_handle());
            // Cancellation is only a request, so the thread may still run after the return.
            // Detaching leaves the caller's object non-joinable, and its destructor then does not
            // end the process.
            thread.detach();
        }
        return true;
    }

} // extern "C"
