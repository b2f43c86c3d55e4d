// The audit plug-in library's load and unload hooks and its exports: the
// log window's catalog class is registered before the plug-in is made.
#include "CatalogLog.h"
#include "PluginAuditor.h"

#include "kit/PluginLibrary.h"

namespace
{
struct AuditorLibrary
{
    using Plugin = Maudit::CPluginAuditor;
    static constexpr const char* kName = "auditor";
    static void Register() { Maudit::CCatalogLog::Register(); }
    static Plugin* Make() { return new Plugin(Maudit::AuditorModule()); }
    static Plugin* Get() { return Maudit::ThePluginAuditor(); }
    static void Set(Plugin* plugin) { Maudit::SetThePluginAuditor(plugin); }
};
} // namespace

KIT_PLUGIN_LIBRARY(AuditorLibrary)
