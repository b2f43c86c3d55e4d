#include "ServiceImpl.h"

#include "EventSeam.h"
#include "IniFile.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>

namespace Library::Srv
{
namespace
{

// Counts the check points of pending states across the process's life.
DWORD g_checkPoint = 1;

// Entry points (ServiceMain, control handlers) still running. The dispatcher
// returns as soon as the service reports stopped, which the server's
// service_stop does from inside the control handler, while the handler and
// ServiceMain still have their last reports to make; the dispatcher's caller
// then destroys the service object and ends the process, so it first waits
// for them to leave.
std::mutex g_handlersLock;
std::condition_variable g_handlersDone;
int g_handlersRunning = 0;

class EntryScope
{
public:
    EntryScope()
    {
        std::lock_guard<std::mutex> guard(g_handlersLock);
        ++g_handlersRunning;
    }
    ~EntryScope()
    {
        {
            std::lock_guard<std::mutex> guard(g_handlersLock);
            --g_handlersRunning;
        }
        g_handlersDone.notify_all();
    }
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;
};

void WaitForHandlers()
{
    std::unique_lock<std::mutex> guard(g_handlersLock);
    g_handlersDone.wait(guard, [] { return g_handlersRunning == 0; });
}

void CopyName(char (&target)[256], const std::string& text)
{
    std::snprintf(target, sizeof(target), "%s", text.c_str());
}

} // namespace

ServiceSystemCalls& GetServiceSystemCalls()
{
    static ServiceSystemCalls calls{&::SetServiceStatus, &::RegisterEventSourceA, &::ReportEventA,
                                    &::DeregisterEventSource};
    return calls;
}

std::atomic<Service::Impl*> Service::impl{nullptr};
int Service::ref_counter = 0;

Service::Impl::Impl(Service* owner_) : owner(owner_)
{
    const Library::Ini::CIniFile settings(owner->GetSettingsPath());
    CopyName(serviceName, settings.GetValue("Service", "name", "Service"));
    CopyName(displayName, settings.GetValue("Service", "displayname", "Display Name"));
}

Service::Impl* Service::Impl::Current()
{
    return Service::impl.load();
}

bool Service::Impl::ReportStatus(DWORD state, DWORD exitCode, DWORD waitHint)
{
    SERVICE_STATUS report{};
    SERVICE_STATUS_HANDLE handle = nullptr;
    {
        std::lock_guard<std::mutex> guard(statusLock);
        if (debug)
            return true;
        status.dwControlsAccepted = state == SERVICE_START_PENDING ? 0 : SERVICE_ACCEPT_STOP;
        status.dwCurrentState = state;
        status.dwWin32ExitCode = exitCode;
        status.dwWaitHint = waitHint;
        if (state == SERVICE_RUNNING || state == SERVICE_STOPPED)
            status.dwCheckPoint = 0;
        else
            status.dwCheckPoint = g_checkPoint++;
        report = status;
        handle = statusHandle;
    }
    // Handed over outside the lock: the service control manager may hold a
    // stopped report until the control handler has answered, and the handler
    // reports too.
    const bool reported = GetServiceSystemCalls().setServiceStatus(handle, &report) != FALSE;
    if (!reported)
        ReportError("SetServiceStatus");
    return reported;
}

void Service::Impl::ReportError(const char* text)
{
    if (debug)
        return;
    lastError = GetLastError();
    const ServiceSystemCalls& calls = GetServiceSystemCalls();
    const HANDLE source = calls.registerEventSource(nullptr, serviceName);
    if (source == nullptr)
        return;
    char message[300];
    std::snprintf(message, sizeof(message), "%s error: %lu", serviceName, static_cast<unsigned long>(lastError));
    LPCSTR strings[2] = {message, text};
    calls.reportEvent(source, EVENTLOG_INFORMATION_TYPE, 0, 0, nullptr, 2, 0, strings, nullptr);
    calls.deregisterEventSource(source);
}

char* Service::Impl::FormatLastError(char (&buffer)[256])
{
    const DWORD code = GetLastError();
    LPSTR text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                       nullptr, code, LANG_NEUTRAL, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    // Room for " (0x" and eight hex digits and ")" beside the text.
    if (length == 0 || text == nullptr || length > sizeof(buffer) - 14)
        buffer[0] = '\0';
    else
    {
        // The system's texts end in a line break, which the report drops.
        DWORD end = length;
        while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
            --end;
        text[end] = '\0';
        std::snprintf(buffer, sizeof(buffer), "%s (0x%lx)", text, static_cast<unsigned long>(code));
    }
    if (text != nullptr)
        LocalFree(text);
    return buffer;
}

void WINAPI Service::Impl::ServiceMain(DWORD argc, LPSTR* argv)
{
    const EntryScope running;
    Impl* self = Current();
    if (self == nullptr)
        return;
    const SERVICE_STATUS_HANDLE handle = RegisterServiceCtrlHandlerA(self->serviceName, &ServiceCtrlHandler);
    {
        std::lock_guard<std::mutex> guard(self->statusLock);
        self->statusHandle = handle;
    }
    if (handle != nullptr)
    {
        {
            std::lock_guard<std::mutex> guard(self->statusLock);
            self->status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
            self->status.dwServiceSpecificExitCode = 0;
        }
        if (self->debug)
            self->owner->service_start(argc, argv);
        else if (!self->ReportStatus(SERVICE_START_PENDING, NO_ERROR, 3000))
            self->ReportError("SetServiceStatus");
        else
            // Returns when the server has stopped; the server reports running
            // and stopped itself.
            self->owner->service_start(argc, argv);
    }

    SERVICE_STATUS report{};
    SERVICE_STATUS_HANDLE statusHandle = nullptr;
    {
        std::lock_guard<std::mutex> guard(self->statusLock);
        if (self->statusHandle == nullptr || self->debug)
            return;
        self->status.dwCurrentState = SERVICE_STOPPED;
        self->status.dwWin32ExitCode = self->lastError;
        self->status.dwControlsAccepted = SERVICE_ACCEPT_STOP;
        self->status.dwCheckPoint = 0;
        self->status.dwWaitHint = 0;
        report = self->status;
        statusHandle = self->statusHandle;
    }
    if (!GetServiceSystemCalls().setServiceStatus(statusHandle, &report))
        self->ReportError("SetServiceStatus");
}

void WINAPI Service::Impl::ServiceCtrlHandler(DWORD control)
{
    const EntryScope running;
    Impl* self = Current();
    if (self == nullptr)
        return;
    if (control == SERVICE_CONTROL_STOP || control == SERVICE_CONTROL_SHUTDOWN)
    {
        self->ReportStatus(SERVICE_STOP_PENDING, NO_ERROR, 0);
        devent(0, "Stopping %s.\n", self->displayName);
        self->owner->service_stop();
    }
    DWORD state = 0;
    DWORD exitCode = 0;
    {
        std::lock_guard<std::mutex> guard(self->statusLock);
        state = self->status.dwCurrentState;
        exitCode = self->status.dwWin32ExitCode;
    }
    self->ReportStatus(state, exitCode, 0);
}

BOOL WINAPI Service::Impl::ConsoleCtrlHandler(DWORD type)
{
    Impl* self = Current();
    if (self == nullptr)
        return FALSE;
    switch (type)
    {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        devent(0, "Stopping %s.\n", self->displayName);
        self->owner->service_stop();
        return TRUE;
    default:
        return FALSE;
    }
}

Service::Service(const std::string& settingsPath) : m_settingsPath(settingsPath)
{
    if (impl.load() == nullptr)
        impl.store(new Impl(this));
    ++ref_counter;
}

Service::~Service()
{
    if (--ref_counter == 0)
        delete impl.exchange(nullptr);
}

bool Service::ReportStatus(unsigned long state, unsigned long exitCode, unsigned long waitHint)
{
    Impl* self = Impl::Current();
    return self != nullptr && self->ReportStatus(state, exitCode, waitHint);
}

bool Service::StartCtrlDispartcher()
{
    Impl& self = *impl.load();
    SERVICE_TABLE_ENTRYA table[] = {{self.serviceName, &Impl::ServiceMain}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherA(table))
    {
        self.ReportError("StartServiceCtrlDispatcher failed.");
        return false;
    }
    WaitForHandlers();
    return true;
}

void Service::CmdInstallService()
{
    Impl& self = *impl.load();
    char program[512] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, 511);
    if (length == 0 || length >= 511)
    {
        if (length >= 511)
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
        devent(0, "Unable to install %s - %s\n", self.displayName, self.FormatLastError(self.errorText));
        return;
    }
    // Quoted: the service control manager splits an unquoted command line at
    // its first blank, so a program folder with a blank in its path would
    // start whatever program that first part names.
    char commandLine[sizeof(program) + 2];
    std::snprintf(commandLine, sizeof(commandLine), "\"%s\"", program);

    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr)
    {
        devent(0, "OpenSCManager failed - %s\n", self.FormatLastError(self.errorText));
        return;
    }
    const SC_LOCK lock = LockServiceDatabase(manager);
    if (lock == nullptr)
    {
        devent(0, "LockServiceDatabase failed - %s\n", self.FormatLastError(self.errorText));
        CloseServiceHandle(manager);
        return;
    }
    const SC_HANDLE service = CreateServiceA(manager, self.serviceName, self.displayName, SERVICE_ALL_ACCESS,
                                             SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                             commandLine, nullptr, nullptr, self.dependencies, nullptr, nullptr);
    if (service != nullptr)
    {
        devent(0, "%s installed.\n", self.displayName);
        CloseServiceHandle(service);
    }
    else
        devent(0, "CreateService failed - %s\n", self.FormatLastError(self.errorText));
    UnlockServiceDatabase(lock);
    CloseServiceHandle(manager);
}

void Service::CmdRemoveService()
{
    Impl& self = *impl.load();
    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr)
    {
        devent(0, "OpenSCManager failed - %s\n", self.FormatLastError(self.errorText));
        return;
    }
    const SC_HANDLE service = OpenServiceA(manager, self.serviceName, SERVICE_ALL_ACCESS);
    if (service == nullptr)
    {
        devent(0, "OpenService failed - %s\n", self.FormatLastError(self.errorText));
        CloseServiceHandle(manager);
        return;
    }
    SERVICE_STATUS status{};
    if (ControlService(service, SERVICE_CONTROL_STOP, &status))
    {
        devent(0, "Stopping %s.", self.displayName);
        Sleep(200);
        while (QueryServiceStatus(service, &status))
        {
            if (status.dwCurrentState != SERVICE_STOP_PENDING)
                break;
            devent(0, ".");
            Sleep(200);
        }
        if (status.dwCurrentState == SERVICE_STOPPED)
            devent(0, "\n%s stopped.\n", self.displayName);
        else
            devent(0, "\n%s failed to stop.\n", self.displayName);
    }
    if (DeleteService(service))
        devent(0, "%s removed.\n", self.displayName);
    else
        devent(0, "DeleteService failed - %s\n", self.FormatLastError(self.errorText));
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

void Service::CmdDebugService(int argc, char** argv)
{
    Impl& self = *impl.load();
    {
        std::lock_guard<std::mutex> guard(self.statusLock);
        self.debug = true;
    }
    devent(0, "Debugging %s.\n", self.displayName);
    SetConsoleCtrlHandler(&Impl::ConsoleCtrlHandler, TRUE);
    service_start(static_cast<unsigned>(argc), argv);
    SetConsoleCtrlHandler(&Impl::ConsoleCtrlHandler, FALSE);
}

} // namespace Library::Srv
