// The service body under the service control manager of the wine prefix: the
// probe program installs itself, is started and stopped through the manager
// and removes itself, each step as the real server's would.
#include "WinTestUtils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace hestor::wintest;

struct Report
{
    DWORD state, checkPoint, controls, exitCode;
};

// The probe copied into a folder of its own, whose path has a blank in it,
// with settings that name the service after the test.
class ServiceManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        name = "HestorProbe" + test + std::to_string(GetCurrentProcessId());
        display = "Hestor probe " + test;
        folder = FreshFolder("service probe " + test);
        program = folder + "\\hestor_win_service_probe.exe";
        ASSERT_TRUE(CopyFileA((TestFolder() + "\\hestor_win_service_probe.exe").c_str(), program.c_str(), FALSE));
        WriteFile(folder + "\\hestor.ini", "[Service]\nname=" + name + "\ndisplayname=" + display + "\n");
        manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        // A test that failed half way leaves no service behind.
        if (SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS))
        {
            SERVICE_STATUS status{};
            ControlService(service, SERVICE_CONTROL_STOP, &status);
            DeleteService(service);
            CloseServiceHandle(service);
        }
        if (manager != nullptr)
            CloseServiceHandle(manager);
    }

    std::string Log() const { return ReadFile(folder + "\\hestor_win_service_probe.log"); }

    void Install()
    {
        ASSERT_EQ(RunProgram(program, "install", folder), 0);
        ASSERT_NE(Log().find(display + " installed.\n"), std::string::npos) << Log();
    }

    // Polls the manager until the service is in the state (bounded).
    DWORD WaitForState(SC_HANDLE service, DWORD state)
    {
        SERVICE_STATUS status{};
        for (int i = 0; i < 600; ++i)
        {
            if (!QueryServiceStatus(service, &status))
                return 0;
            if (status.dwCurrentState == state)
                break;
            Sleep(50);
        }
        return status.dwCurrentState;
    }

    std::vector<Report> Reports() const
    {
        std::istringstream in(ReadFile(folder + "\\status.txt"));
        std::vector<Report> reports;
        Report report{};
        while (in >> report.state >> report.checkPoint >> report.controls >> report.exitCode)
            reports.push_back(report);
        return reports;
    }

    std::string name;
    std::string display;
    std::string folder;
    std::string program;
    SC_HANDLE manager = nullptr;
};

TEST_F(ServiceManager, InstallRegistersTheQuotedProgramPath)
{
    Install();
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
    ASSERT_NE(service, nullptr);
    std::vector<char> buffer(8192);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    DWORD needed = 0;
    ASSERT_TRUE(QueryServiceConfigA(service, config, static_cast<DWORD>(buffer.size()), &needed));
    EXPECT_EQ(std::string(config->lpBinaryPathName), "\"" + program + "\"");
    EXPECT_EQ(config->dwServiceType, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS));
    EXPECT_EQ(config->dwStartType, static_cast<DWORD>(SERVICE_DEMAND_START));
    EXPECT_EQ(config->dwErrorControl, static_cast<DWORD>(SERVICE_ERROR_NORMAL));
    EXPECT_EQ(std::string(config->lpDisplayName), display);
    CloseServiceHandle(service);

    // A second install of the same name fails with the system's text.
    ASSERT_EQ(RunProgram(program, "install", folder), 0);
    EXPECT_NE(Log().find("CreateService failed - "), std::string::npos) << Log();
}

TEST_F(ServiceManager, StartAndStopReportEveryState)
{
    Install();
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(StartServiceA(service, 0, nullptr)) << GetLastError();
    ASSERT_EQ(WaitForState(service, SERVICE_RUNNING), static_cast<DWORD>(SERVICE_RUNNING));

    SERVICE_STATUS status{};
    ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status)) << GetLastError();
    EXPECT_TRUE(status.dwCurrentState == SERVICE_STOP_PENDING || status.dwCurrentState == SERVICE_STOPPED)
        << status.dwCurrentState;
    ASSERT_EQ(WaitForState(service, SERVICE_STOPPED), static_cast<DWORD>(SERVICE_STOPPED));
    CloseServiceHandle(service);

    // Wait for the probe's last report (after the stopped one of its
    // server) before reading them all.
    std::vector<Report> reports;
    for (int i = 0; i < 200; ++i)
    {
        reports = Reports();
        if (reports.size() >= 2 && reports.back().state == SERVICE_STOPPED &&
            reports[reports.size() - 2].state == SERVICE_STOPPED)
            break;
        Sleep(50);
    }
    ASSERT_GE(reports.size(), 5u);
    // Start: pending with check points 1, 2 (no control accepted), then
    // running with check point 0.
    EXPECT_EQ(reports[0].state, static_cast<DWORD>(SERVICE_START_PENDING));
    EXPECT_EQ(reports[0].checkPoint, 1u);
    EXPECT_EQ(reports[0].controls, 0u);
    EXPECT_EQ(reports[1].state, static_cast<DWORD>(SERVICE_START_PENDING));
    EXPECT_EQ(reports[1].checkPoint, 2u);
    EXPECT_EQ(reports[1].controls, 0u);
    EXPECT_EQ(reports[2].state, static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(reports[2].checkPoint, 0u);
    EXPECT_EQ(reports[2].controls, static_cast<DWORD>(SERVICE_ACCEPT_STOP));
    // Stop: pending at once, then stopped with check point 0 and no error.
    EXPECT_EQ(reports[3].state, static_cast<DWORD>(SERVICE_STOP_PENDING));
    EXPECT_EQ(reports[3].checkPoint, 3u);
    bool stopped = false;
    for (std::size_t i = 3; i < reports.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(reports[i].state == SERVICE_STOP_PENDING || reports[i].state == SERVICE_STOPPED);
        if (reports[i].state == SERVICE_STOPPED)
        {
            stopped = true;
            EXPECT_EQ(reports[i].checkPoint, 0u);
            EXPECT_EQ(reports[i].exitCode, 0u);
        }
        else
            EXPECT_FALSE(stopped) << "stop pending after stopped";
    }
    EXPECT_TRUE(stopped);
    EXPECT_NE(Log().find("Stopping " + display + ".\n"), std::string::npos) << Log();

    // Removing a service that is not running skips the stop messages.
    ASSERT_EQ(RunProgram(program, "remove", folder), 0);
    const std::string log = Log();
    EXPECT_NE(log.find(display + " removed.\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(display + " stopped."), std::string::npos) << log;
    EXPECT_EQ(OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
}

TEST_F(ServiceManager, RemoveStopsARunningServiceAndDeletesIt)
{
    Install();
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(StartServiceA(service, 0, nullptr)) << GetLastError();
    ASSERT_EQ(WaitForState(service, SERVICE_RUNNING), static_cast<DWORD>(SERVICE_RUNNING));
    CloseServiceHandle(service);

    ASSERT_EQ(RunProgram(program, "remove", folder), 0);
    const std::string log = Log();
    const std::size_t stopping = log.find("Stopping " + display + ".\n");
    const std::size_t stoppedAt = log.find("\n" + display + " stopped.\n");
    const std::size_t removed = log.find(display + " removed.\n");
    ASSERT_NE(stopping, std::string::npos) << log;
    ASSERT_NE(stoppedAt, std::string::npos) << log;
    ASSERT_NE(removed, std::string::npos) << log;
    EXPECT_LT(stopping, stoppedAt);
    EXPECT_LT(stoppedAt, removed);
    EXPECT_EQ(OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS), nullptr);
}

TEST_F(ServiceManager, RemovingAnUnknownServiceSaysSo)
{
    ASSERT_EQ(RunProgram(program, "remove", folder), 0);
    EXPECT_NE(Log().find("OpenService failed - "), std::string::npos) << Log();
}

} // namespace
