// The back-office plug-in as the fuzz targets of its readers run it: started
// without the server exchange, connected, with a host window and a firms
// catalog over the template shown in it. Made once per process and never
// destroyed (the window model's state of the thread goes first at exit).
#pragma once

#include "kit/CatalogTemplate.h"
#include "plugin/PluginMivo.h"
#include "tests/FirmsOnTemplate.h"

#include "velcore/plugin/PluginModule.h"

#include <win32ui/Resources.h>

#include "Domain/CInfoFirm.h"

#include "ClientFuzz.h"
#include "PluginFuzz.h"

#include <cstdio>
#include <string>

namespace catalogfuzz
{
inline HINSTANCE Module()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&Module));
}

using FirmCatalog = korrin_test::FirmsOnTemplate;

class FuzzMivo : public CPluginMivo
{
public:
    FuzzMivo() : CPluginMivo(Module()) {}

    void* Start(HWND window) { return clientfuzz::StartOffline(*this, table, window); }

    _CLIENT2PL_FUNC table{};
};

struct World
{
    World()
    {
        clientfuzz::AnswerEveryBox();
        host = clientfuzz::MakeHost(Module(), "CatalogReplyHost", "Firms", 800, 600);
        handle = plugin.Start(host);
        catalog = new FirmCatalog(plugin.GetPluginGlobalInfo());
        plugin.AddCatalog(catalog);
        _SHOW_CATALOG_PARAMS params;
        params.parent = host;
        params.title = "Firms";
        catalog->ShowWndCatalog(&params, nullptr);
    }

    FuzzMivo plugin;
    void* handle = nullptr;
    HWND host = nullptr;
    FirmCatalog* catalog = nullptr;
};

// A firms catalog of the plug-in, not yet shown.
inline FirmCatalog* AddFirmCatalog(World& world)
{
    auto* catalog = new FirmCatalog(world.plugin.GetPluginGlobalInfo());
    world.plugin.AddCatalog(catalog);
    return catalog;
}
} // namespace catalogfuzz
