// The library's load and unload hooks and its exports: PLUGIN_Init starts
// the one plug-in object; the seven forwarders hand the program's calls to
// the client core's entry points through the plug-in's own table (calling
// the core's exports by name would land on these very forwarders).
#include "CatalogLog.h"
#include "PluginAuditor.h"

#include <afxwin.h>

#define AUDITOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
// The library's application object, made when the library is loaded. The
// plug-in object its start makes ends in ExitInstance, which the program's
// unloading of the library runs before the library's static objects go.
class AuditorApp : public CWinApp
{
public:
    AuditorApp() : CWinApp("auditor")
    {
        Maudit::CCatalogLog::Register();
        Maudit::SetThePluginAuditor(new Maudit::CPluginAuditor(Maudit::AuditorModule()));
    }
    // Made again when the library, let go once, is loaded again: its code
    // stays mapped, so its static objects are made only once.
    BOOL InitInstance() override
    {
        if (Maudit::ThePluginAuditor() == nullptr)
            Maudit::SetThePluginAuditor(new Maudit::CPluginAuditor(Maudit::AuditorModule()));
        return TRUE;
    }
    ~AuditorApp() override { EndPlugin(); }
    AuditorApp(const AuditorApp&) = delete;
    AuditorApp& operator=(const AuditorApp&) = delete;
    int ExitInstance() override
    {
        EndPlugin();
        return 1;
    }

private:
    static void EndPlugin()
    {
        Maudit::CPluginAuditor* plugin = Maudit::ThePluginAuditor();
        Maudit::SetThePluginAuditor(nullptr);
        delete plugin;
    }
};

AuditorApp g_app;

template <class Entry, class... Args>
auto Forward(Entry _CLIENT2PL_FUNC::*entry, Args... args)
{
    using Result = decltype((Maudit::ThePluginAuditor()->EntryTable().*entry)(args...));
    Maudit::CPluginAuditor* plugin = Maudit::ThePluginAuditor();
    if (plugin == nullptr || (plugin->EntryTable().*entry) == nullptr)
        return Result{};
    return (plugin->EntryTable().*entry)(args...);
}
} // namespace

AUDITOR_EXPORT void* PLUGIN_Init(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module,
                                 CZntPluginNameInfo* names)
{
    // The library's application (and with it the plug-in object) starts
    // here at the latest.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Maudit::CPluginAuditor* plugin = Maudit::ThePluginAuditor();
    if (plugin == nullptr)
        return nullptr;
    return plugin->Init(out, services, module, names, false);
}

AUDITOR_EXPORT long PLUGIN_AlertRecieved(void* handle, char* data, int length)
{
    return Forward(&_CLIENT2PL_FUNC::AlertRecieved, handle, data, length);
}

AUDITOR_EXPORT long PLUGIN_CheckDataBase(void* handle)
{
    return Forward(&_CLIENT2PL_FUNC::CheckDataBase, handle);
}

AUDITOR_EXPORT long PLUGIN_CreateMenu(void* handle, HMENU menu, char* title, int size)
{
    return Forward(&_CLIENT2PL_FUNC::CreateMenu, handle, menu, title, size);
}

AUDITOR_EXPORT int PLUGIN_GetMivoOptiopnsTitle(void* handle, char* title, unsigned size)
{
    return static_cast<int>(Forward(&_CLIENT2PL_FUNC::GetMivoOptiopnsTitle, handle, title, size));
}

AUDITOR_EXPORT long PLUGIN_OnCommand(void* handle, HWND window, unsigned id, HWND control, unsigned code)
{
    return Forward(&_CLIENT2PL_FUNC::OnCommand, handle, window, id, control, code);
}

AUDITOR_EXPORT long PLUGIN_OnKeyPush(void* handle, HWND window, unsigned key, long flags)
{
    return Forward(&_CLIENT2PL_FUNC::OnKeyPush, handle, window, key, flags);
}

AUDITOR_EXPORT long PLUGIN_SetFonts(void* handle, ZNT_FONT_SETTINGS* fonts, int flag)
{
    return Forward(&_CLIENT2PL_FUNC::SetFonts, handle, fonts, flag);
}
