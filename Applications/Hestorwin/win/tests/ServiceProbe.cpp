// A service on the server's service body: "install", "remove" and "debug"
// as the server's options, no option for a start by the service control
// manager. Its settings are hestor.ini beside it, its log lines go to
// hestor_win_service_probe.log beside it, and every status it hands to the
// service control manager is also written to status.txt beside it as
// "state check-point controls exit-code", one report a line.
#include "EventSeam.h"
#include "MiniDump.h"
#include "ServiceImpl.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

std::string g_statusPath;

BOOL WINAPI RecordStatus(SERVICE_STATUS_HANDLE handle, LPSERVICE_STATUS status)
{
    if (FILE* file = std::fopen(g_statusPath.c_str(), "ab"))
    {
        std::fprintf(file, "%lu %lu %lu %lu\n", status->dwCurrentState, status->dwCheckPoint,
                     status->dwControlsAccepted, status->dwWin32ExitCode);
        std::fclose(file);
    }
    return ::SetServiceStatus(handle, status);
}

class ProbeService : public Library::Srv::Service
{
public:
    ProbeService() : Service("hestor.ini"), m_stopped(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~ProbeService() override { CloseHandle(m_stopped); }

    void service_start(unsigned /*argc*/, char** /*argv*/) override
    {
        // A start that takes a while: one more start-pending report.
        ReportStatus(SERVICE_START_PENDING, NO_ERROR, 3000);
        ReportStatus(SERVICE_RUNNING, NO_ERROR, 0);
        devent(0, "probe running");
        WaitForSingleObject(m_stopped, INFINITE);
    }

    // As the server's: stop pending, the stop, then stopped.
    void service_stop() override
    {
        ReportStatus(SERVICE_STOP_PENDING, NO_ERROR, 0);
        SetEvent(m_stopped);
        ReportStatus(SERVICE_STOPPED, NO_ERROR, 0);
    }

private:
    HANDLE m_stopped;
};

} // namespace

int main(int argc, char** argv)
{
    hestor::win::InitProgramFolder();
    SetCurrentDirectoryA(hestor::win::g_programFolder);
    g_statusPath = std::string(hestor::win::g_programFolder) + "\\status.txt";
    Library::Srv::GetServiceSystemCalls().setServiceStatus = &RecordStatus;

    ProbeService service;
    const std::string option = argc > 1 ? argv[1] : "";
    if (option == "install")
        service.CmdInstallService();
    else if (option == "remove")
        service.CmdRemoveService();
    else if (option.empty())
        return service.StartCtrlDispartcher() ? 0 : 1;
    else
        return 2;
    return 0;
}
