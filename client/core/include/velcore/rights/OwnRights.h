// The logged-on administrator's own rights, read from the server once per
// log-on for every plug-in of the process, whichever plug-ins are loaded:
// the first plug-in that needs them after a log-on asks the server, and each
// plug-in that applies rights to its commands takes them when they have
// come (CPluginZNT::ApplyOwnRightsOnArrival), never before.
//
// Threads: the user-interface thread, as MyRolePerms.
#pragma once

#include "velcore/records/RecordShape.h"

class CPluginZNT;

namespace velcore::own_rights
{
// True once the rights of the current log-on have come.
VELCORE_API bool Arrived();
// Asks the server for the rights unless they came in this log-on (again:
// whatever came); when they come, every plug-in that waits for them takes
// them. True when they are here. The server's refusal throws
// std::runtime_error and nothing counts as come; no answer answers false.
VELCORE_API bool Fetch(bool again = false);
// The log-on ended: the next log-on's rights are asked for anew.
VELCORE_API void EndLogOn();
// The plug-ins that take the rights whenever they come; a plug-in leaves
// the list when it is destroyed.
VELCORE_API void Listen(CPluginZNT* plugin);
VELCORE_API void Forget(CPluginZNT* plugin);
} // namespace velcore::own_rights
