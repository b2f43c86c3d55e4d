// The tools this build does not carry yet: each says so in the log and
// changes nothing.
#include "Tools.h"

#include <ravek/events.h>

namespace hestor
{

void UpdateSettings(const SettingsFile&)
{
    devent(0, "ERROR: The settings update is not available in this build.");
}

void UpdatePluginsSettings(int, char**, const SettingsFile&)
{
    devent(0, "ERROR: The plug-in settings update is not available in this build.");
}

} // namespace hestor
