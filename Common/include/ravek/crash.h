#pragma once
// Crash reports, extended error notices to the outside control library,
// and the dump switches.

#include <ravek/events.h>

#include <csignal>
#include <cstdint>
#include <thread>

extern "C"
{

    typedef void (*ravek_signal_handler)(int signal, siginfo_t* info, void* context);

    // Installs handler for SIGSEGV, SIGBUS, SIGFPE and SIGILL (three-argument
    // form, alternate stack). Each failed installation is written as a warning;
    // the others are still installed. Affects the whole process.
    RAVEK_API void util_set_se_translator(ravek_signal_handler handler);

    // The crash handler: writes "Exception <what> occurred." with the call
    // stack to the events file at once, sends the crash notice to the control
    // library and aborts the process. Never returns.
    RAVEK_API __attribute__((noreturn)) void seh_translator(int signal, siginfo_t* info, void* context);

    // Hands the control library's SendInfo a 920-byte notice record built from
    // the arguments (message type 34) and returns SendInfo's result. Without the
    // control library an error record says so and the result is -1.
    RAVEK_API std::int32_t SendVornikError(std::int32_t first, std::int32_t second, std::int16_t third,
                                           std::int32_t fourth, std::int32_t fifth, bool sixth, const char* text);

    // Automatic crash dumps are never created by this library: the answer is
    // always 0, and the two switches accept their argument and change nothing.
    RAVEK_API int IsAutoDumpCreationEnabled();
    RAVEK_API void EnableAutoDumpCreation(bool enable);
    RAVEK_API void SetDisableDumpsOnProcessStop(bool disable);

    // Writes a line naming the thread, asks the system to cancel it (it ends
    // at its next cancellation point) and detaches it. A thread object without
    // a thread only gets its line. Returns true.
    RAVEK_API bool MTerminateThreadEx(std::thread& thread);

} // extern "C"
