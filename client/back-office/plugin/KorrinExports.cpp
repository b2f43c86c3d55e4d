// The library's load and unload hooks and its exports: PLUGIN_Init starts
// the one plug-in object; the seven forwarders hand the program's calls to
// the client core's entry points through the plug-in's own table (calling
// the core's exports by name would land on these very forwarders).
#include "users/forms/EditorForms.h"
#include "keys/KeyOptionPages.h"
#include "keys/KeyPanels.h"
#include "common/PluginMivo.h"
#include "common/Vocabulary.h"

#include <afxwin.h>

#define KORRIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
// The library's application object, made when the library is loaded. The
// plug-in object its start makes ends in ExitInstance, which the program's
// unloading of the library runs before the library's static objects go:
// the plug-in's catalogs, caches and shared catalogs use those to the end.
class KorrinApp : public CWinApp
{
public:
    KorrinApp() : CWinApp("korrin")
    {
        // The rights editors of the user cards and trade roles show the
        // client-code forms; the test programs choose their own.
        korrin::forms::InstallPermForms();
        korrin::keys::RegisterKeyPanels();
        // ---- keyopts ----
        // The key pages of the options window and the logins' row dialog.
        korrin::keys::RegisterOptionPages();
        // (end of keyopts)
        SetThePlugin(new CPluginMivo(korrin::PluginModule()));
    }
    // Made again when the library, let go once, is loaded again: its code
    // stays mapped, so its static objects are made only once.
    BOOL InitInstance() override
    {
        if (ThePlugin() == nullptr)
            SetThePlugin(new CPluginMivo(korrin::PluginModule()));
        return TRUE;
    }
    ~KorrinApp() override { EndPlugin(); }
    KorrinApp(const KorrinApp&) = delete;
    KorrinApp& operator=(const KorrinApp&) = delete;
    int ExitInstance() override
    {
        EndPlugin();
        return 1;
    }

private:
    static void EndPlugin()
    {
        CPluginMivo* plugin = ThePlugin();
        SetThePlugin(nullptr);
        delete plugin;
    }
};

KorrinApp g_app;

template <class Entry, class... Args>
auto Forward(Entry _CLIENT2PL_FUNC::*entry, Args... args)
{
    using Result = decltype((ThePlugin()->EntryTable().*entry)(args...));
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr || (plugin->EntryTable().*entry) == nullptr)
        return Result{};
    return (plugin->EntryTable().*entry)(args...);
}
} // namespace

KORRIN_EXPORT void* PLUGIN_Init(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module,
                                CZntPluginNameInfo* names)
{
    // The library's application (and with it the plug-in object) starts
    // here at the latest.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr)
        return nullptr;
    return plugin->Init(out, services, module, names, false);
}

KORRIN_EXPORT long PLUGIN_AlertRecieved(void* handle, char* data, int length)
{
    return Forward(&_CLIENT2PL_FUNC::AlertRecieved, handle, data, length);
}

KORRIN_EXPORT long PLUGIN_CheckDataBase(void* handle)
{
    return Forward(&_CLIENT2PL_FUNC::CheckDataBase, handle);
}

KORRIN_EXPORT long PLUGIN_CreateMenu(void* handle, HMENU menu, char* title, int size)
{
    return Forward(&_CLIENT2PL_FUNC::CreateMenu, handle, menu, title, size);
}

KORRIN_EXPORT int PLUGIN_GetMivoOptiopnsTitle(void* handle, char* title, unsigned size)
{
    return static_cast<int>(Forward(&_CLIENT2PL_FUNC::GetMivoOptiopnsTitle, handle, title, size));
}

KORRIN_EXPORT long PLUGIN_OnCommand(void* handle, HWND window, unsigned id, HWND control, unsigned code)
{
    return Forward(&_CLIENT2PL_FUNC::OnCommand, handle, window, id, control, code);
}

KORRIN_EXPORT long PLUGIN_OnKeyPush(void* handle, HWND window, unsigned key, long flags)
{
    return Forward(&_CLIENT2PL_FUNC::OnKeyPush, handle, window, key, flags);
}

KORRIN_EXPORT long PLUGIN_SetFonts(void* handle, ZNT_FONT_SETTINGS* fonts, int flag)
{
    return Forward(&_CLIENT2PL_FUNC::SetFonts, handle, fonts, flag);
}
