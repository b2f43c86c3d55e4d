#include "velcore/rights/OwnRights.h"

#include "velcore/plugin/PluginZNT.h"
#include "velcore/rights/MyRolePerms.h"

#include <algorithm>
#include <vector>

namespace velcore::own_rights
{
namespace
{
bool g_arrived = false;

std::vector<CPluginZNT*>& Listeners()
{
    static std::vector<CPluginZNT*> listeners;
    return listeners;
}
} // namespace

bool Arrived()
{
    return g_arrived;
}

bool Fetch(bool again)
{
    if (g_arrived && !again)
        return true;
    MyRolePerms& rights = MyRolePerms::Instance();
    if (!rights.RequestServer())
        return g_arrived;
    g_arrived = true;
    // A plug-in may leave the list while it takes them (its command shows a
    // box that ends it): each is looked for again before it is told.
    const std::vector<CPluginZNT*> waiting = Listeners();
    for (CPluginZNT* plugin : waiting)
        if (std::find(Listeners().begin(), Listeners().end(), plugin) != Listeners().end())
            plugin->TakeOwnRights(rights);
    return true;
}

void EndLogOn()
{
    g_arrived = false;
}

void Listen(CPluginZNT* plugin)
{
    if (plugin != nullptr && std::find(Listeners().begin(), Listeners().end(), plugin) == Listeners().end())
        Listeners().push_back(plugin);
}

void Forget(CPluginZNT* plugin)
{
    std::erase(Listeners(), plugin);
}
} // namespace velcore::own_rights
