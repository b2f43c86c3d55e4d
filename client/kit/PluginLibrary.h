// The load and unload hooks and the exports of a plug-in library, the same
// for every plug-in: the library's application object makes the one plug-in
// object when the library is loaded, and ends it in ExitInstance, which the
// program's unloading of the library runs before the library's static
// objects go (the plug-in's catalogs and caches use those to the end).
// PLUGIN_Init starts the plug-in; the seven forwarders hand the program's
// calls to the client core's entry points through the plug-in's own table
// (calling the core's exports by name would land on these very forwarders).
//
// A plug-in library's exports file describes its plug-in and then names it
// once, at namespace level:
//
//     struct AuditorLibrary
//     {
//         using Plugin = CPluginAuditor;
//         static constexpr const char* kName = "auditor"; // the application's
//         static void Register();      // once, before the first plug-in object
//         static Plugin* Make();       // a new plug-in object
//         static Plugin* Get();        // the one there is, or null
//         static void Set(Plugin* plugin);
//     };
//     KIT_PLUGIN_LIBRARY(AuditorLibrary)
//
// Threads: the program's window thread.
#pragma once

#include <afxwin.h>

#include "velcore/plugin/PluginTables.h"

namespace kit
{
template <class Library>
class PluginApp : public CWinApp
{
public:
    PluginApp() : CWinApp(Library::kName)
    {
        Library::Register();
        Library::Set(Library::Make());
    }
    // Made again when the library, let go once, is loaded again: its code
    // stays mapped, so its static objects are made only once.
    BOOL InitInstance() override
    {
        if (Library::Get() == nullptr)
            Library::Set(Library::Make());
        return TRUE;
    }
    ~PluginApp() override { EndPlugin(); }
    PluginApp(const PluginApp&) = delete;
    PluginApp& operator=(const PluginApp&) = delete;
    int ExitInstance() override
    {
        EndPlugin();
        return 1;
    }

private:
    static void EndPlugin()
    {
        typename Library::Plugin* plugin = Library::Get();
        Library::Set(nullptr);
        delete plugin;
    }
};

// The entry of the plug-in's table, called with the program's arguments;
// the result's zero without a plug-in or without that entry.
template <class Library, class Entry, class... Args>
auto ForwardToPlugin(Entry _CLIENT2PL_FUNC::*entry, Args... args)
{
    using Result = decltype((Library::Get()->EntryTable().*entry)(args...));
    typename Library::Plugin* plugin = Library::Get();
    if (plugin == nullptr || (plugin->EntryTable().*entry) == nullptr)
        return Result{};
    return (plugin->EntryTable().*entry)(args...);
}

// The library's start: its application (and with it the plug-in object)
// starts here at the latest.
template <class Library>
void* InitPlugin(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module, CZntPluginNameInfo* names)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    typename Library::Plugin* plugin = Library::Get();
    if (plugin == nullptr)
        return nullptr;
    return plugin->Init(out, services, module, names, false);
}
} // namespace kit

#define KIT_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The library's application object and its eight exports.
#define KIT_PLUGIN_LIBRARY(Library)                                                                                    \
    namespace                                                                                                          \
    {                                                                                                                  \
    kit::PluginApp<Library> g_pluginApp;                                                                               \
    }                                                                                                                  \
    KIT_PLUGIN_EXPORT void* PLUGIN_Init(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module,        \
                                        CZntPluginNameInfo* names)                                                     \
    {                                                                                                                  \
        return kit::InitPlugin<Library>(out, services, module, names);                                                 \
    }                                                                                                                  \
    KIT_PLUGIN_EXPORT long PLUGIN_AlertRecieved(void* handle, char* data, int length)                                  \
    {                                                                                                                  \
        return kit::ForwardToPlugin<Library>(&_CLIENT2PL_FUNC::AlertRecieved, handle, data, length);                   \
    }                                                                                                                  \
    KIT_PLUGIN_EXPORT long PLUGIN_CheckDataBase(void* handle)                                                          \
    {                                                                                                                  \
        return kit::ForwardToPlugin<Library>(&_CLIENT2PL_FUNC::CheckDataBase, handle);                                 \
    }                                                                                                                  \
    KIT_PLUGIN_EXPORT long PLUGIN_CreateMenu(void* handle, HMENU menu, char* title, int size)                          \
    {                                                                                                                  \
        return kit::ForwardToPlugin<Library>(&_CLIENT2PL_FUNC::CreateMenu, handle, menu, title, size);                 \
    }                                                                                                                  \
    KIT_PLUGIN_EXPORT int PLUGIN_GetMivoOptiopnsTitle(void* handle, char* title, unsigned size)                        \
    {                                                                                                                  \
        return static_cast<int>(                                                                                       \
            kit::ForwardToPlugin<Library>(&_CLIENT2PL_FUNC::GetMivoOptiopnsTitle, handle, title, size));               \
    }                                                                                                                  \
    KIT_PLUGIN_EXPORT long PLUGIN_OnCommand(void* handle, HWND window, unsigned id, HWND control, unsigned code)       \
    {                                                                                                                  \
        return kit::ForwardToPlugin<Library>(&_CLIENT2PL_FUNC::OnCommand, handle, window, id, control, code);          \
    }                                                                                                                  \
    KIT_PLUGIN_EXPORT long PLUGIN_OnKeyPush(void* handle, HWND window, unsigned key, long flags)                       \
    {                                                                                                                  \
        return kit::ForwardToPlugin<Library>(&_CLIENT2PL_FUNC::OnKeyPush, handle, window, key, flags);                 \
    }                                                                                                                  \
    KIT_PLUGIN_EXPORT long PLUGIN_SetFonts(void* handle, ZNT_FONT_SETTINGS* fonts, int flag)                           \
    {                                                                                                                  \
        return kit::ForwardToPlugin<Library>(&_CLIENT2PL_FUNC::SetFonts, handle, fonts, flag);                         \
    }
