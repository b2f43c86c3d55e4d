// The administration server hestor: a daemon (a console program in debug
// mode) or one of its one-shot tools, selected by the one option on the
// command line.

#include "CommandLine.h"
#include "FileUtils.h"
#include "MetricsIndicator.h"
#include "MivoAdminService.h"
#include "ProcessExit.h"
#include "SettingsFile.h"
#include "SettingsUpdate.h"
#include "Tools.h"

#include <ravek/events.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    // Decimal points in number texts are always dots.
    std::setlocale(LC_NUMERIC, "C");

    if (!hestor::CheckMatchLinuxUser())
        return 0;

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    const std::string programName = Library::FileUtils::GetModuleName();
    const unsigned mode = hestor::ParseArgs(argc, argv, programName);
    if (mode == hestor::RUN_NONE)
        return 0;

    Library::FileUtils::SetCurrentDirectory(Library::FileUtils::GetCurrentDirectory());

    const std::string settingsPath = Library::FileUtils::GetFullPath(programName + ".ini");
    const hestor::SettingsFile settings(settingsPath);
    const std::string eventsLog =
        Library::FileUtils::GetFullPath(settings.GetValue("Files", "logs", programName + ".log"));
    const std::string errorsLog =
        Library::FileUtils::GetFullPath(settings.GetValue("Files", "errors", programName + ".err"));

    if (hestor::ModeLogsToConsole(mode))
        EnableForwardLogToConsole();
    util_init(eventsLog.c_str(), errorsLog.c_str(), "MA_M", nullptr);
    // Whatever the mode, the log writer gets everything out before main
    // returns.
    struct LogsGuard
    {
        ~LogsGuard() { shutdown_logs(); }
    } logsGuard;

    if (mode == hestor::RUN_VERSION)
    {
        devent(0, "%s %s", programName.c_str(),
               Library::FileUtils::GetFileVersion(Library::FileUtils::GetFullModuleName(),
                                                  Library::FileUtils::VERSION_NUMBER_4)
                   .c_str());
        return 0;
    }

    if (!settings.Exists())
    {
        devent(0, "ERROR: no file with the settings [%s].", settingsPath.c_str());
        return 0;
    }

    hestor::metrics::StartMetricsIndicator(false, eventsLog.c_str());
    {
        CMivoAdminService service(programName, settingsPath);
        switch (mode)
        {
        case hestor::RUN_DAEMON:
            if (settings.GetRecords("Instances").empty())
                devent(0, "ERROR: section [Instances] of the file [%s] empty.", settingsPath.c_str());
            else
                service.StartCtrlDispartcher();
            break;
        case hestor::RUN_INSTALL:
            service.CmdInstallService();
            break;
        case hestor::RUN_REMOVE:
            service.CmdRemoveService();
            break;
        case hestor::RUN_DEBUG:
            service.CmdDebugService(argc, argv);
            break;
        case hestor::RUN_SET_ADMIN:
            hestor::SetAdminRight(argc, argv, settings);
            break;
        case hestor::RUN_UPDATE:
            hestor::services::UpdateSettings(settingsPath);
            break;
        case hestor::RUN_UPDATE_PLUGINS:
            // The gate names follow the option.
            hestor::services::UpdatePluginsSettings(argc - 2, argv + 2, settingsPath);
            break;
        default:
            break;
        }
    }
    hestor::metrics::StopMetricsIndicator();
    // 0 unless the server core could not start.
    return hestor::GetProcessExitCode();
}
