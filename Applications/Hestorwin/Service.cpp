/*
 * Runs one service object in console or daemon mode and turns signals into dumps or an ordered
 * stop. The first Service creates a shared Impl, on which both modes work, and the last one
 * destroyed deletes it. A mode installs the alternate stack, starts the watcher thread, subscribes
 * the signals, blocks in service_start and then stops the watcher. Stop and dump requests travel
 * as one byte from Handler through the pipe to WatchSignals, which calls RequestStop or
 * CreateDump; fault signals are dumped in Handler itself.
 */
#include "Service.h"

#include "DumpWriter.h"
#include "FileUtils.h"
#include "SettingsFile.h"
#include "Thread.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace Library::Srv
{

namespace
{

// The one alternate stack of the signal handlers.
alignas(16) char g_signalStack[32768];

// Handler -> watcher: one byte per signal number; 0 ends the watcher. Made
// once, never closed, so a late handler never writes into a reused number.
int g_signalPipe[2] = {-1, -1};

// The result may point into buffer, so it must not outlive it. A number without a case, SIGUSR1
// among them, gives its text there, such as "Unknown signal: 10".
const char* SignalName(int sig, char* buffer, std::size_t size)
{
    switch (sig)
    {
    case SIGINT:
        return "SIGINT";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGTERM:
        return "SIGTERM";
    case SIGTSTP:
        return "SIGTSTP";
    default:
        std::snprintf(buffer, size, "Unknown signal: %d", sig);
        return buffer;
    }
}

// The two handler fields may share storage, so SA_SIGINFO decides which one can be read. Both the
// default and the ignore action count as no handler.
bool HasHandler(const struct sigaction& action)
{
    if (action.sa_flags & SA_SIGINFO)
        return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

#ifdef HESTOR_HAVE_DUMP_WRITER
void DumpLogLine(const char* line)
{
    devent(0, "%s", line);
}
#endif

std::string LogFile(const hestor::SettingsFile& settings, const char* key, const char* extension)
{
    return Library::FileUtils::GetFullPath(
        settings.GetValue("Files", key, Library::FileUtils::GetModuleName() + extension));
}

// The array reference fixes the size at 256: longer text is cut to 255 characters, and the zero at
// the end is kept.
void CopyText(char (&target)[256], const std::string& text)
{
    std::snprintf(target, sizeof(target), "%s", text.c_str());
}

} // namespace

class Service::Impl
{
public:
    explicit Impl(Service* owner);
    virtual ~Impl();

    Service* service;
    char programName[256] = {};
    char displayName[256] = {};
    char reserved[256] = {};
    bool daemon = false;
    // Never cleared once set, so one Impl calls service_stop at most once.
    std::atomic<bool> stopping{false};
    int miniDump = 0;
    int compressDump = 1;
    int debugDump = 0;
    std::string dumpFolder;
    char dumpPath[4096] = {};
    // One action kept for all subscribed signals; Subscribe chooses which.
    struct sigaction previous
    {
    };
    bool previousSaved = false;

    std::string eventsLogFile;
    std::string errorsLogFile;
    std::thread watcher;

    void CreateDump();
    void Subscribe(int sig);
    void SubscribeAll(const int* first, std::size_t count);
    void InstallAlternateStack();
    void StartWatcher();
    void StopWatcher();
    void WatchSignals();
    void RequestStop();

    static void Handler(int sig, siginfo_t* info, void* context);
};

// Atomic because a handler may load it on any thread while the last destructor swaps it out.
std::atomic<Service::Impl*> Service::impl{nullptr};
int Service::ref_counter = 0;

// Runs inside the Service constructor, before the derived part exists. GetSettingsPath works
// because its member is already set; the virtual service methods must not be called from here.
Service::Impl::Impl(Service* owner) : service(owner)
{
    const std::string name = Library::FileUtils::GetModuleName();
    CopyText(programName, name);
    CopyText(displayName, name);
    const hestor::SettingsFile settings(owner->GetSettingsPath());
    miniDump = settings.GetValue("General", "MiniDump", 0);
    compressDump = settings.GetValue("General", "CompressDump", 1);
    debugDump = settings.GetValue("General", "DebugDump", 0);
    eventsLogFile = LogFile(settings, "logs", ".log");
    errorsLogFile = LogFile(settings, "errors", ".err");
    dumpFolder = Library::FileUtils::GetCurrentDirectory() + "/dmp";
    Library::FileUtils::CreateDirectory(dumpFolder);
#ifdef HESTOR_HAVE_DUMP_WRITER
    hestordump::set_dump_log_hook(&DumpLogLine);
#endif
}

Service::Impl::~Impl()
{
    // Must come first: destroying a std::thread that is still joinable ends the process.
    StopWatcher();
#ifdef HESTOR_HAVE_DUMP_WRITER
    hestordump::set_dump_log_hook(nullptr);
#endif
}

void Service::Impl::CreateDump()
{
    struct stat st
    {
    };
    // Checked for each dump, since the folder may have been removed after the constructor made it.
    if (::stat(dumpFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    {
        devent(0, "Creating dump dir.");
        if (::mkdir(dumpFolder.c_str(), 0700) != 0)
        {
            devent(0, "Couldn't create dump dir.");
            return;
        }
    }

    // File names use UTC. tm_year counts from 1900 and tm_mon from 0, so 125 and 2 print as
    // 2025-03. Two dumps within one second get the same name.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char fileName[1024];
    std::snprintf(fileName, sizeof(fileName), "%s_%04d-%02d-%02d_%02d-%02d-%02d.core", programName, utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    // Built on the stack, so the path given to build_dump cannot change if another thread enters
    // CreateDump; dumpPath receives a copy.
    char path[sizeof(dumpPath)];
    std::snprintf(path, sizeof(path), "%s/%s", dumpFolder.c_str(), fileName);
    std::memcpy(dumpPath, path, sizeof(dumpPath));

    devent(0, "Ready to create dump.");
    if (build_dump(path, miniDump != 0, debugDump != 0, compressDump != 0) == 0)
        devent(0, "Dump has been created: %s.", path);
    else
        devent(0, "Couldn't create dump.");
}

void Service::Impl::Subscribe(int sig)
{
    struct sigaction action
    {
    };
    action.sa_sigaction = &Impl::Handler;
    // With every signal blocked during the handler, no second handler nests on the same thread and
    // its stack.
    sigfillset(&action.sa_mask);
    // SA_ONSTACK lets the handler run even when the thread's normal stack has overflowed, provided
    // that thread has an alternate one.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    // Only the dump request stays installed; every other signal is handled
    // once and then gets its default action.
    if (sig != SIGUSR1)
        action.sa_flags |= SA_RESETHAND;
    struct sigaction old
    {
    };
    if (::sigaction(sig, &action, &old) != 0)
    {
        char buffer[64];
        devent(0, "Failed to subscribed to %s: %s", SignalName(sig, buffer, sizeof(buffer)), std::strerror(errno));
        return;
    }
    // The first real handler found is kept; until then each newer action replaces the saved one.
    // If SIGTERM had the default action and SIGSEGV a handler, the SIGSEGV one stays, whatever is
    // subscribed later.
    if (!previousSaved || !HasHandler(previous))
    {
        previous = old;
        previousSaved = true;
    }
}

void Service::Impl::SubscribeAll(const int* first, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Subscribe(first[i]);
}

// An alternate stack belongs to the calling thread alone, so this must run on the thread that goes
// on to service_start.
void Service::Impl::InstallAlternateStack()
{
    stack_t stack{};
    stack.ss_sp = g_signalStack;
    stack.ss_size = sizeof(g_signalStack);
    stack.ss_flags = 0;
    if (::sigaltstack(&stack, nullptr) != 0)
        devent(0, "Failed to install the signal stack: %s", std::strerror(errno));
}

void Service::Impl::StartWatcher()
{
    if (g_signalPipe[0] < 0)
    {
        // If this fails, no watcher runs, and Handler drops stop and dump requests because the
        // write end is still -1.
        if (::pipe2(g_signalPipe, O_CLOEXEC) != 0)
        {
            devent(0, "Failed to create the signal pipe: %s", std::strerror(errno));
            return;
        }
        // A handler must never block on a full pipe.
        ::fcntl(g_signalPipe[1], F_SETFL, ::fcntl(g_signalPipe[1], F_GETFL) | O_NONBLOCK);
    }
    if (!watcher.joinable())
        watcher = std::thread(&Impl::WatchSignals, this);
}

void Service::Impl::StopWatcher()
{
    if (!watcher.joinable())
        return;
    // The end mark queues behind signals already in the pipe, so those are worked off first.
    const unsigned char end = 0;
    while (::write(g_signalPipe[1], &end, 1) < 0 && errno == EINTR)
    {
    }
    // Also waits for a service_stop still running on the watcher. Calling this from the watcher
    // itself would make it wait for itself.
    watcher.join();
}

void Service::Impl::WatchSignals()
{
    MA::SetThreadName("signals");
    util_init(eventsLogFile.c_str(), errorsLogFile.c_str(), "MA_SIG", nullptr);
    for (;;)
    {
        unsigned char byte = 0;
        const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == 0)
            return;
        const int sig = byte;
        char buffer[64];
        devent(0, "Got signal %s[%d]", SignalName(sig, buffer, sizeof(buffer)), sig);
        if (sig == SIGUSR1)
            CreateDump();
        else
            RequestStop();
    }
}

void Service::Impl::RequestStop()
{
    // exchange returns the old value: the first request gets false and goes on, a SIGTERM after a
    // SIGINT gets true and returns.
    if (stopping.exchange(true))
        return;
    devent(0, "Stopping %s.\n", displayName);
    service->service_stop();
}

void Service::Impl::Handler(int sig, siginfo_t* /*info*/, void* /*context*/)
{
    // The interrupted code may be about to read errno, which the calls below can change.
    const int savedErrno = errno;
    Impl* self = Service::impl.load();
    switch (sig)
    {
    case SIGTERM:
    case SIGINT:
    case SIGTSTP:
    case SIGUSR1:
        // Logged and worked on by the watcher thread.
        if (self != nullptr && g_signalPipe[1] >= 0)
        {
            // Linux signal numbers run from 1 to 64, so a byte holds each of them and 0 stays free
            // as the end mark.
            const unsigned char byte = static_cast<unsigned char>(sig);
            [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
        }
        break;
    default:
    {
        char buffer[64];
        devent(0, "Got signal %s[%d]", SignalName(sig, buffer, sizeof(buffer)), sig);
        if (self == nullptr)
            break;
        // Dumped before returning, because the return from a real fault runs the faulting
        // instruction again.
        self->CreateDump();
        if (!self->previousSaved)
            std::abort();
        // The repeated fault meets the previous action.
        ::sigaction(sig, &self->previous, nullptr);
        break;
    }
    }
    errno = savedErrno;
}

Service::Service(const std::string& settingsPath) : m_settingsPath(settingsPath)
{
    // Later Service objects only raise the count. Impl stays tied to the first one, so that
    // object's settings are used and its service_stop is called.
    if (impl.load() == nullptr)
        impl.store(new Impl(this));
    ++ref_counter;
}

Service::~Service()
{
    if (--ref_counter == 0)
    {
        // Swapped out before the delete, so a handler that starts from here on loads null instead
        // of a deleted object.
        Impl* old = impl.exchange(nullptr);
        delete old;
    }
}

void Service::CmdInstallService()
{
    devent(0, "Daemon installation not supported.");
}

void Service::CmdRemoveService()
{
    devent(0, "Daemon uninstallation not supported.");
}

void Service::CmdDebugService(int argc, char** argv)
{
    Impl& state = *impl.load();
    state.daemon = false;
    devent(0, "Debugging %s.\n", state.displayName);
    // The stack and the pipe must be in place before the first SubscribeAll, since a signal can
    // arrive as soon as its handler is set.
    state.InstallAlternateStack();
    state.StartWatcher();
    static const int stops[] = {SIGTSTP, SIGINT, SIGTERM};
    state.SubscribeAll(stops, std::size(stops));
    Sleep(1000);
    static const int others[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT, SIGUSR1};
    state.SubscribeAll(others, std::size(others));
    ::signal(SIGBUS, SIG_IGN);
    service_start(static_cast<unsigned>(argc), argv);
    // Reached once service_start has returned; after it no thread of this Impl runs.
    state.StopWatcher();
}

bool Service::StartCtrlDispartcher()
{
    Impl& state = *impl.load();
    state.daemon = true;
    devent(0, "Started as: %d", static_cast<int>(::getppid()));
    state.InstallAlternateStack();
    state.StartWatcher();
    // Only SIGTERM stops a daemon; SIGINT and SIGTSTP keep the action they had.
    static const int stops[] = {SIGTERM};
    state.SubscribeAll(stops, std::size(stops));
    Sleep(1000);
    static const int others[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT, SIGUSR1};
    state.SubscribeAll(others, std::size(others));
    ::signal(SIGBUS, SIG_IGN);
    service_start(0, nullptr);
    state.StopWatcher();
    return true;
}

} // namespace Library::Srv
