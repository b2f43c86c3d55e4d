// The records the program defines and the plug-ins fill, beside the client
// core's own (velcore/PluginTypes.h, PluginModule.h, PluginTables.h).
// The client core declares _CREATE_CATALOG without its layout; this is the
// layout, in the order its catalogs fill it. It belongs in the core's
// header both sides include; until it is there the program and the test
// plug-in take it from here.
#pragma once

#include <cstdint>
#include <string>

#include "velcore/PluginModule.h"
#include "velcore/PluginTables.h"
#include "velcore/PluginTypes.h"

struct _CREATE_CATALOG
{
    void* catalog = nullptr;    // the catalog, null when its window existed already
    std::string text;           // the catalog's title
    HWND table = nullptr;       // the table window the tab shows
    HWND editDialog = nullptr;  // GetDlgEdit
    HWND templates = nullptr;   // GetDlgTemplates
    HWND filters = nullptr;     // GetDlgFilters
    int catalogType = 0;        // the request's GetCatalogType
    std::string hostText;       // the show parameters' third text
    std::int32_t lastValue = 0; // the show parameters' last value when not restored
};

// A plug-in's one entry point of its own.
typedef void*(WINAPI* PLUGIN_INIT_PROC)(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module,
                                        CZntPluginNameInfo* names);
