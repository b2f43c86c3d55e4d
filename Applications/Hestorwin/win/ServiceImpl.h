// The Windows body of Library::Srv::Service: the state that one process
// keeps for its service while it runs under the service control manager or
// in the console, and the service's entry points. Declared here, beside its
// source, so that the tests of this layer reach the handlers directly.
//
// Threads: ServiceMain runs on the thread the service control manager makes
// for the service and blocks in service_start; ServiceCtrlHandler runs on the
// dispatcher thread (the program's main thread), ConsoleCtrlHandler on a
// thread the system makes for console events. Every status report updates
// the status record and copies it under statusLock, so the reports of these
// threads never mix fields and every check point is counted once; the copy
// is handed to the service control manager outside the lock, because the
// manager may hold a stopped report until the control handler has answered
// while the handler makes reports of its own.
#pragma once

#include "Service.h"

#include <windows.h>

#include <mutex>

namespace Library::Srv
{

// The system calls through which the service reports its status and writes
// into the event log. They are the system's own unless a test puts its
// recorders in (then it restores them before it ends); wine's event log
// takes entries and throws them away, so only a recorder can read them.
struct ServiceSystemCalls
{
    BOOL(WINAPI* setServiceStatus)(SERVICE_STATUS_HANDLE, LPSERVICE_STATUS);
    HANDLE(WINAPI* registerEventSource)(LPCSTR, LPCSTR);
    BOOL(WINAPI* reportEvent)(HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCSTR*, LPVOID);
    BOOL(WINAPI* deregisterEventSource)(HANDLE);
};
ServiceSystemCalls& GetServiceSystemCalls();

class Service::Impl
{
public:
    // Reads the service's names from [Service] of the owner's settings file.
    explicit Impl(Service* owner);

    // The first service object of the process; its service_start and
    // service_stop start and stop the server.
    Service* owner;
    SERVICE_STATUS status{};
    SERVICE_STATUS_HANDLE statusHandle = nullptr;
    // The system error kept by the last ReportError: the exit code of the
    // final stopped report.
    DWORD lastError = 0;
    // Console mode: nothing goes to the service control manager or the
    // event log.
    bool debug = false;
    char errorText[256] = {};
    char serviceName[256] = {};
    char displayName[256] = {};
    // A list of zero-terminated names ended by an empty one: none.
    char dependencies[256] = {};
    // Guards status, statusHandle and the process's check-point counter.
    std::mutex statusLock;

    bool ReportStatus(DWORD state, DWORD exitCode, DWORD waitHint);
    void ReportError(const char* text);
    // The system's text of the calling thread's last error as
    // "text (0xcode)", or empty; returns buffer.
    char* FormatLastError(char (&buffer)[256]);

    static void WINAPI ServiceMain(DWORD argc, LPSTR* argv);
    static void WINAPI ServiceCtrlHandler(DWORD control);
    static BOOL WINAPI ConsoleCtrlHandler(DWORD type);

    // The one Impl of the process, or null.
    static Impl* Current();
};

} // namespace Library::Srv
