// The process-wide map from plug-in object to its reply handlers.
#pragma once

class CPluginZNT;

namespace velcore::handlers
{
// Forgets every handler of the plug-in.
void Drop(const CPluginZNT* plugin);
} // namespace velcore::handlers
