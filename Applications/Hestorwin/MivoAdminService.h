// The server's service object: the daemon or console shell around the server
// core. service_start starts the core and blocks on the stop event until
// service_stop (or a fatal start failure of the core) sets it; destroying the
// object waits for the core's thread.
#pragma once

#include "Hestorwin.h"
#include "Service.h"
#include "Thread.h"

#include <string>

class CMivoAdminService : public Library::Srv::Service
{
public:
    CMivoAdminService(const std::string& programName, const std::string& settingsPath);
    ~CMivoAdminService() override;

    // Sets the debug level from [General] DebugLevel (default 1), starts the
    // server core and waits, without a time limit, for the stop.
    void service_start(unsigned argc, char** argv) override;
    // Stops the server core, then sets the stop event.
    void service_stop() override;

private:
    Library::Thread::Event m_stopEvent;
    std::string m_settingsPath;
    std::string m_programName;
    CHestorwin m_core;
};
