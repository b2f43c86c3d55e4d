#include "MivoAdminService.h"

#include "ProcessExit.h"
#include "SettingsFile.h"

#include <ravek/events.h>

#include <exception>

CMivoAdminService::CMivoAdminService(const std::string& programName, const std::string& settingsPath)
    : Library::Srv::Service(settingsPath), m_stopEvent(true), m_settingsPath(settingsPath), m_programName(programName),
      m_core(settingsPath)
{
    // A core that cannot start wakes service_start instead of ending the
    // process under running threads.
    hestor::SetProcessExitHandler([this] { m_stopEvent.set(); });
}

CMivoAdminService::~CMivoAdminService()
{
    hestor::SetProcessExitHandler({});
}

void CMivoAdminService::service_start(unsigned /*argc*/, char** /*argv*/)
{
    try
    {
        const hestor::SettingsFile settings(m_settingsPath);
        SetDebugLevel(settings.GetValue("General", "DebugLevel", 1));
        m_core.Start();
        // The event's longest wait is about 49.7 days; a server runs longer.
        while (!m_stopEvent.wait(Library::Thread::INFINITE_WAIT))
        {
        }
    }
    catch (...)
    {
        devent(0, "unhandled exception service_start");
    }
}

void CMivoAdminService::service_stop()
{
    try
    {
        m_core.Stop();
        m_stopEvent.set();
    }
    catch (...)
    {
        devent(0, "unhandled exception service_stop");
    }
}
