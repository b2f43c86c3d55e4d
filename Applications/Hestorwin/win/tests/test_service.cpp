// The service body in the test process: names, status reports, event-log
// entries, the control and console handlers and debug mode, with recorders
// in place of the service control manager and the event log.
#include "EventSeam.h"
#include "ServiceImpl.h"
#include "WinTestUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Library::Srv::Service;
using namespace hestor::wintest;

struct EventEntry
{
    std::string source;
    WORD type;
    WORD category;
    DWORD id;
    std::vector<std::string> strings;
};

std::vector<SERVICE_STATUS> g_reports;
BOOL g_reportResult = TRUE;
DWORD g_reportError = 0;
std::vector<EventEntry> g_events;
bool g_registerFails = false;
std::string g_lastSource;

BOOL WINAPI RecordStatus(SERVICE_STATUS_HANDLE, LPSERVICE_STATUS status)
{
    g_reports.push_back(*status);
    if (!g_reportResult)
        SetLastError(g_reportError);
    return g_reportResult;
}

HANDLE WINAPI RecordRegister(LPCSTR, LPCSTR source)
{
    if (g_registerFails)
        return nullptr;
    g_lastSource = source;
    return reinterpret_cast<HANDLE>(0x1234);
}

BOOL WINAPI RecordEvent(HANDLE, WORD type, WORD category, DWORD id, PSID, WORD count, DWORD, LPCSTR* strings, LPVOID)
{
    EventEntry entry{g_lastSource, type, category, id, {}};
    for (WORD i = 0; i < count; ++i)
        entry.strings.emplace_back(strings[i]);
    g_events.push_back(entry);
    return TRUE;
}

BOOL WINAPI RecordDeregister(HANDLE)
{
    return TRUE;
}

class TestService : public Service
{
public:
    explicit TestService(const std::string& settings)
        : Service(settings), stopped(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~TestService() override { CloseHandle(stopped); }

    void service_start(unsigned, char**) override
    {
        runningReported = ReportStatus(SERVICE_RUNNING, NO_ERROR, 0);
        started = true;
        WaitForSingleObject(stopped, INFINITE);
    }
    void service_stop() override
    {
        ++stops;
        ReportStatus(SERVICE_STOP_PENDING, NO_ERROR, 0);
        SetEvent(stopped);
        ReportStatus(SERVICE_STOPPED, NO_ERROR, 0);
    }

    HANDLE stopped;
    std::atomic<bool> started{false};
    std::atomic<bool> runningReported{false};
    std::atomic<int> stops{0};
};

class ServiceBody : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Library::Srv::GetServiceSystemCalls();
        Library::Srv::GetServiceSystemCalls() = {&RecordStatus, &RecordRegister, &RecordEvent, &RecordDeregister};
        g_reports.clear();
        g_events.clear();
        g_reportResult = TRUE;
        g_registerFails = false;
        folder = FreshFolder("service-body");
        logPath = folder + "\\events.log";
        hestor::win::SetEventSeamFile(logPath.c_str());
    }
    void TearDown() override
    {
        Library::Srv::GetServiceSystemCalls() = saved;
        hestor::win::SetEventSeamFile(nullptr);
    }

    std::string Settings(const std::string& text)
    {
        const std::string path = folder + "\\hestor.ini";
        WriteFile(path, text);
        return path;
    }
    static Service::Impl& Impl() { return *Service::Impl::Current(); }

    Library::Srv::ServiceSystemCalls saved{};
    std::string folder;
    std::string logPath;
};

TEST_F(ServiceBody, NamesComeFromTheServiceSection)
{
    const std::string longName(300, 'n');
    struct Case
    {
        const char* settings;
        std::string name;
        std::string display;
    } cases[] = {
        {"[Service]\nname=Alpha\ndisplayname=Alpha Server\n", "Alpha", "Alpha Server"},
        {"[General]\nname=Other\n", "Service", "Display Name"},
        {"[Service]\nname=OnlyName\n", "OnlyName", "Display Name"},
        {"", "Service", "Display Name"},
    };
    for (const Case& c : cases)
    {
        TestService service(Settings(c.settings));
        EXPECT_EQ(Impl().serviceName, c.name) << c.settings;
        EXPECT_EQ(Impl().displayName, c.display) << c.settings;
        EXPECT_EQ(Impl().dependencies[0], '\0');
        EXPECT_EQ(Impl().dependencies[1], '\0');
    }
    // No settings file at all.
    {
        TestService service(folder + "\\missing.ini");
        EXPECT_STREQ(Impl().serviceName, "Service");
        EXPECT_STREQ(Impl().displayName, "Display Name");
    }
    // Kept up to 255 characters.
    TestService service(Settings("[Service]\nname=" + longName + "\n"));
    EXPECT_EQ(std::string(Impl().serviceName), longName.substr(0, 255));
}

TEST_F(ServiceBody, TheLastServiceObjectEndsTheSharedState)
{
    auto first = std::make_unique<TestService>(Settings("[Service]\nname=First\n"));
    Service::Impl* shared = Service::Impl::Current();
    ASSERT_NE(shared, nullptr);
    {
        TestService second(Settings("[Service]\nname=Second\n"));
        EXPECT_EQ(Service::Impl::Current(), shared);
        EXPECT_STREQ(shared->serviceName, "First");
    }
    EXPECT_EQ(Service::Impl::Current(), shared);
    first.reset();
    EXPECT_EQ(Service::Impl::Current(), nullptr);
    EXPECT_FALSE(Service::ReportStatus(SERVICE_RUNNING, NO_ERROR, 0));
}

TEST_F(ServiceBody, PendingStatesCountCheckPoints)
{
    TestService service(Settings("[Service]\nname=Alpha\n"));
    ASSERT_TRUE(Service::ReportStatus(SERVICE_START_PENDING, NO_ERROR, 3000));
    ASSERT_TRUE(Service::ReportStatus(SERVICE_START_PENDING, NO_ERROR, 2000));
    ASSERT_TRUE(Service::ReportStatus(SERVICE_RUNNING, NO_ERROR, 0));
    ASSERT_TRUE(Service::ReportStatus(SERVICE_STOP_PENDING, NO_ERROR, 0));
    ASSERT_TRUE(Service::ReportStatus(SERVICE_STOPPED, 1067, 0));
    ASSERT_EQ(g_reports.size(), 5u);

    const DWORD first = g_reports[0].dwCheckPoint;
    EXPECT_GE(first, 1u);
    struct Expected
    {
        DWORD state, checkPoint, controls, exitCode, waitHint;
    } expected[] = {
        {SERVICE_START_PENDING, first, 0, 0, 3000},
        {SERVICE_START_PENDING, first + 1, 0, 0, 2000},
        {SERVICE_RUNNING, 0, SERVICE_ACCEPT_STOP, 0, 0},
        {SERVICE_STOP_PENDING, first + 2, SERVICE_ACCEPT_STOP, 0, 0},
        {SERVICE_STOPPED, 0, SERVICE_ACCEPT_STOP, 1067, 0},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_reports[i].dwCurrentState, expected[i].state);
        EXPECT_EQ(g_reports[i].dwCheckPoint, expected[i].checkPoint);
        EXPECT_EQ(g_reports[i].dwControlsAccepted, expected[i].controls);
        EXPECT_EQ(g_reports[i].dwWin32ExitCode, expected[i].exitCode);
        EXPECT_EQ(g_reports[i].dwWaitHint, expected[i].waitHint);
    }
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ServiceBody, AFailedReportGoesToTheEventLog)
{
    TestService service(Settings("[Service]\nname=Alpha\ndisplayname=Alpha Server\n"));
    g_reportResult = FALSE;
    g_reportError = ERROR_INVALID_HANDLE;
    EXPECT_FALSE(Service::ReportStatus(SERVICE_RUNNING, NO_ERROR, 0));
    ASSERT_EQ(g_events.size(), 1u);
    const EventEntry& entry = g_events[0];
    EXPECT_EQ(entry.source, "Alpha");
    EXPECT_EQ(entry.type, EVENTLOG_INFORMATION_TYPE);
    EXPECT_EQ(entry.category, 0);
    EXPECT_EQ(entry.id, 0u);
    EXPECT_EQ(entry.strings, (std::vector<std::string>{"Alpha error: 6", "SetServiceStatus"}));
    EXPECT_EQ(Impl().lastError, static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // Without an event source nothing is written, but the error is kept.
    g_events.clear();
    g_registerFails = true;
    g_reportError = ERROR_ACCESS_DENIED;
    EXPECT_FALSE(Service::ReportStatus(SERVICE_RUNNING, NO_ERROR, 0));
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(Impl().lastError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(ServiceBody, AStopControlReportsStopPendingThenStopsTheServer)
{
    TestService service(Settings("[Service]\nname=Alpha\ndisplayname=Alpha Server\n"));
    ASSERT_TRUE(Service::ReportStatus(SERVICE_RUNNING, NO_ERROR, 0));
    g_reports.clear();

    Service::Impl::ServiceCtrlHandler(SERVICE_CONTROL_STOP);
    EXPECT_EQ(service.stops.load(), 1);
    ASSERT_GE(g_reports.size(), 2u);
    EXPECT_EQ(g_reports.front().dwCurrentState, static_cast<DWORD>(SERVICE_STOP_PENDING));
    EXPECT_NE(g_reports.front().dwCheckPoint, 0u);
    EXPECT_EQ(g_reports.back().dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));
    EXPECT_EQ(g_reports.back().dwCheckPoint, 0u);
    EXPECT_NE(ReadFile(logPath).find("Stopping Alpha Server.\n"), std::string::npos);

    // Any other control only reports the current state again.
    g_reports.clear();
    Service::Impl::ServiceCtrlHandler(SERVICE_CONTROL_INTERROGATE);
    EXPECT_EQ(service.stops.load(), 1);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));

    // A shutdown stops as a stop does.
    Service::Impl::ServiceCtrlHandler(SERVICE_CONTROL_SHUTDOWN);
    EXPECT_EQ(service.stops.load(), 2);
}

TEST_F(ServiceBody, DebugModeRunsInTheConsoleWithoutReports)
{
    TestService service(Settings("[Service]\nname=Alpha\ndisplayname=Alpha Server\n"));
    std::thread console([&] { service.CmdDebugService(0, nullptr); });
    while (!service.started)
        Sleep(10);
    EXPECT_TRUE(service.runningReported.load());

    // Console events that are not a stop are not handled.
    EXPECT_FALSE(Service::Impl::ConsoleCtrlHandler(3));
    EXPECT_FALSE(Service::Impl::ConsoleCtrlHandler(4));
    EXPECT_EQ(service.stops.load(), 0);
    // The interrupt key.
    EXPECT_TRUE(Service::Impl::ConsoleCtrlHandler(CTRL_C_EVENT));
    console.join();
    EXPECT_EQ(service.stops.load(), 1);

    // Neither the status reports nor a failed one reach anything.
    g_reportResult = FALSE;
    EXPECT_TRUE(Service::ReportStatus(SERVICE_STOPPED, NO_ERROR, 0));
    Impl().ReportError("SetServiceStatus");
    EXPECT_TRUE(g_reports.empty());
    EXPECT_TRUE(g_events.empty());

    const std::string log = ReadFile(logPath);
    EXPECT_NE(log.find("Debugging Alpha Server.\n"), std::string::npos);
    EXPECT_NE(log.find("Stopping Alpha Server.\n"), std::string::npos);
}

TEST_F(ServiceBody, EveryStopConsoleEventStops)
{
    for (DWORD type : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT})
    {
        TestService service(Settings("[Service]\nname=Alpha\n"));
        EXPECT_TRUE(Service::Impl::ConsoleCtrlHandler(type)) << type;
        EXPECT_EQ(service.stops.load(), 1) << type;
    }
    // Without a service object nothing is handled.
    EXPECT_FALSE(Service::Impl::ConsoleCtrlHandler(CTRL_C_EVENT));
}

TEST_F(ServiceBody, FormatLastErrorGivesTheSystemTextAndCode)
{
    TestService service(Settings(""));
    char buffer[256];
    SetLastError(ERROR_FILE_NOT_FOUND);
    const std::string text = Impl().FormatLastError(buffer);
    EXPECT_EQ(text.c_str(), std::string(buffer));
    ASSERT_GT(text.size(), std::string(" (0x2)").size());
    EXPECT_EQ(text.substr(text.size() - 6), " (0x2)");
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);

    // A code without a system text gives the empty text.
    SetLastError(0x2000ABCD);
    EXPECT_STREQ(Impl().FormatLastError(buffer), "");
}

} // namespace
