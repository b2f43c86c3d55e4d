// The server's check of the ODBC environment at start: the driver manager
// must hand out an ODBC 3 environment; the installed drivers and the data
// sources it knows are written to the events log.
#pragma once

namespace hestor
{

// False when no ODBC environment could be allocated or set to ODBC 3;
// otherwise logs at level 10 "InstalledDrivers: %s" and
// "InfoAccessibleDataSources: %s" (names joined by ", ") and answers true.
// Any thread; the environment is released again before it returns.
bool DumpDriversAndDataSources();

} // namespace hestor
