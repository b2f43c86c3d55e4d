// The records the program and the plug-ins exchange: the client core's
// (velcore/plugin/PluginTypes.h with _CREATE_CATALOG and _SHOW_CATALOG_PARAMS,
// PluginModule.h, PluginTables.h, the name record of PluginDescriptors.h),
// which both sides include, and the program's own entry-point type.
#pragma once

#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginTables.h"
#include "velcore/plugin/PluginTypes.h"

// A plug-in's one entry point of its own.
typedef void*(WINAPI* PLUGIN_INIT_PROC)(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module,
                                        CZntPluginNameInfo* names);
