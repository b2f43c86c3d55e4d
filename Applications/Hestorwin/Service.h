// The process-level shell of the server. On Linux: console ("debug") and
// daemon modes with their signal handling, core dumps on crash signals and
// on request, and the stop sequence.
//
// main builds one object derived from Service and calls one of its mode
// operations; the operation calls the derived service_start, which blocks
// until service_stop has run.
//
// Signals: the handlers run on one 32 KiB alternate stack (installed on the
// thread of main) with every signal blocked. A stop signal (SIGTERM; SIGINT
// and SIGTSTP in console mode) and the dump request SIGUSR1 are only passed
// on, through a pipe, to a watcher thread that logs them and does the work:
// the stop (service_stop) takes locks and joins threads, which must never
// happen inside a handler. Crash signals (SIGSEGV, SIGFPE, SIGILL, SIGABRT)
// write a core dump in the handler itself (the dump writer is made for that)
// and then hand the signal on to the saved previous action, or abort.
// SIGBUS is ignored. A stop signal is handled once; the handler is reset by
// its delivery, so a second one gets the system's default action.
#pragma once

#include <atomic>
#include <string>

namespace Library::Srv
{

class Service
{
public:
    // The first Service of the process creates the shared daemon state: it
    // reads [General] MiniDump, CompressDump and DebugDump of the settings
    // file and creates the dump folder "dmp" in the program folder.
    explicit Service(const std::string& settingsPath);
    virtual ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Blocks until the service is stopped.
    virtual void service_start(unsigned argc, char** argv) = 0;
    // Stops what service_start started and lets it return. Called on the
    // signal watcher thread, never inside a signal handler.
    virtual void service_stop() = 0;

    // Not supported on Linux: each logs so and does nothing else.
    void CmdInstallService();
    void CmdRemoveService();
    // Console mode: returns when service_start returns.
    void CmdDebugService(int argc, char** argv);
    // Daemon mode (in the foreground; no fork): true when service_start
    // returned.
    bool StartCtrlDispartcher();

    const std::string& GetSettingsPath() const { return m_settingsPath; }

#ifdef _WIN32
    // The Windows body (win/Service.cpp) runs the same object as a Win32
    // service: install and remove register it with the service control
    // manager, debug runs it in the console, StartCtrlDispartcher hands it to
    // the service control manager (true when the dispatcher ran). service_start
    // reports running (or stopped with exit code 1067) through ReportStatus;
    // service_stop reports stop pending and then stopped. True when reported,
    // and always in debug mode, where nothing is reported. Any thread.
    static bool ReportStatus(unsigned long state, unsigned long exitCode, unsigned long waitHint);
#endif

    class Impl;

protected:
    std::string m_settingsPath;

private:
    static std::atomic<Impl*> impl;
    static int ref_counter;
};

} // namespace Library::Srv
