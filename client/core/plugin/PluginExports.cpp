// The entry points of the plug-in's table and their C exports. The table
// words point at the library's own functions, never at the exported names,
// so a plug-in that exports forwards under the same names cannot be called
// back through its own forward.
#include "PluginEntries.h"

#include "velcore/plugin/PluginZNT.h"

#include <cstdlib>
#include <exception>

namespace
{
// Set while the exception in flight was already reported with its dump.
thread_local bool t_reported = false;
// The bytes of the innermost alert entry of this thread.
thread_local const char* t_heldData = nullptr;
// Holds compares the length as well as the pointer, so a shorter range that starts at the same
// address does not count as held.
thread_local int t_heldLength = 0;

// The way back from void* goes through CPluginInterface, so a handle must have been made from a
// CPluginInterface pointer. The second cast then corrects the address if that base does not lie at
// the start of CPluginZNT; a direct cast from void* would leave out this correction.
CPluginZNT* Of(void* handle)
{
    return static_cast<CPluginZNT*>(static_cast<CPluginInterface*>(handle));
}

void Report(CPluginZNT* plugin, const char* text)
{
    // One mark silences one report: the flag is cleared as it is used, so the next exception on
    // this thread is reported again.
    if (t_reported)
    {
        t_reported = false;
        return;
    }
    // The program may have left this entry empty; the exception then ends here and the caller sees
    // just the 0 from Guarded.
    const _PL2CLIENT_FUNC program = plugin->GetPlugin2ClientAPI();
    if (program.CLIENT_ReportError)
        program.CLIENT_ReportError(plugin, 0, text);
}

// Runs the body for a non-null handle; an exception becomes a report to the
// program and the answer 0.
template <class Result, class Body>
Result Guarded(void* handle, Result nullAnswer, Body body)
{
    // Checked before the try block, because Report needs a plug-in to reach the program's table.
    // The null answer is the caller's choice: CheckDataBase gives -1 for a null handle but 0 for
    // an exception, while OnCommand gives 0 for both.
    if (!handle)
        return nullAnswer;
    CPluginZNT* plugin = Of(handle);
    // A mark left by an earlier call on this thread would swallow the report of a new exception,
    // so each guarded call starts without one.
    t_reported = false;
    try
    {
        return body(plugin);
    }
    catch (const std::exception& error)
    {
        Report(plugin, error.what());
    }
    catch (...)
    {
        Report(plugin, "Unknown error");
    }
    // Reached only from the two handlers. The value-initialised result is 0 for long and a null
    // handle for HMENU, which lets one template serve both.
    return Result{};
}

long SetFonts(void* handle, ZNT_FONT_SETTINGS* fonts, int flag)
{
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return p->SetFonts(fonts, flag); });
}

// Three answers: -1 for no plug-in, 1 for true, and 0 for either false or an exception that was
// caught.
long CheckDataBase(void* handle)
{
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return p->CheckDatabase() ? 1L : 0L; });
}

long AlertRecieved(void* handle, char* data, int length)
{
    // Set before ParseAlert runs, since the parsing relies on Holds to recognise these bytes. It
    // stands outside Guarded, so the bytes still count as held while an exception is being
    // reported, and the previous ones come back on return.
    const velcore::entries::HeldForTheCall held(data, length);
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return p->ParseAlert(data, length, nullptr) ? 1L : 0L; });
}

long CreateMenu(void* handle, HMENU menu, char* title, int size)
{
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return p->CreateMenu(menu, title, size) ? 1L : 0L; });
}

long OnCommand(void* handle, HWND window, unsigned id, HWND control, unsigned code)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return p->OnCommand(window, id, control, code); });
}

// The last argument is ignored. The id becomes an int because the menu pairs are kept as ints, and
// it is the program's id, not the plug-in's own.
long OnMenuCommand(void* handle, HWND window, unsigned id, bool)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return p->OnMenuCommand(window, static_cast<int>(id)); });
}

// An answer of 1 means the message has been consumed; 0 means that nothing in the plug-in took it.
long DlgProcessMessage(void* handle, MSG* message)
{
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return p->DlgProcessMessage(message) ? 1L : 0L; });
}

long OnChangeLocale(void* handle)
{
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return p->OnChangeLocale() ? 1L : 0L; });
}

long OnDestroy(void* handle)
{
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return static_cast<long>(p->OnDestroy()); });
}

long OnKeyPush(void* handle, HWND window, unsigned key, long flags)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return p->OnKeyPush(window, key, flags); });
}

long EventNotify(void* handle, _EVENT_NOTIFY_ID id, long a, long b, long c)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return static_cast<long>(p->OnEventNotify(id, a, b, c)); });
}

long LoadCatalog(void* handle, _SHOW_CATALOG_PARAMS* params)
{
    // Tested here, so the plug-in's LoadCatalog can count on params being present. LoadTool below
    // has no such test and passes a null on.
    if (!params)
        return 0;
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return p->LoadCatalog(params); });
}

long LoadTool(void* handle, HWND parent, _SHOW_TOOL_PARAMS* params)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return p->LoadTool(parent, params); });
}

long GetCatalogData(void* handle, void* catalog, void** data, int* size)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return p->GetCatalogData(catalog, data, size); });
}

long GetDialogData(void* handle, void* dialog, void** data, int* size)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return p->GetDialogData(dialog, data, size); });
}

// Needs no plug-in, so it works with a null handle too. The memory must come from malloc or its
// relatives in the same C runtime, not from new; a null pointer does nothing.
void Free(void*, void* memory)
{
    std::free(memory);
}

HMENU GetSettingsMenu(void* handle)
{
    // The cast makes Result deduce as HMENU; a bare nullptr would deduce nullptr_t, and the menu
    // handle could not be returned.
    return Guarded(handle, static_cast<HMENU>(nullptr), [&](CPluginZNT* p) { return p->GetSettingsMenu(); });
}

long LoadToolBar(void* handle, CMFCToolBar* toolbar, CMFCToolBarImages* images)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return static_cast<long>(p->LoadToolBar(toolbar, images)); });
}

// With a null handle or after an early exception the text may still hold what the caller put
// there, so the answer must be looked at before the text is used.
long GetTextByID(void* handle, unsigned id, CString& text)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return static_cast<long>(p->GetTextByID(id, text)); });
}

long GetDlgSettingsParams(void* handle, HWND window, DLGSETTINGS_PARAMS** params, unsigned* count)
{
    return Guarded(handle, 0L,
                   [&](CPluginZNT* p) { return static_cast<long>(p->GetDlgSettingsParams(window, params, count)); });
}

long GetInternalData(void* handle, _DATA_FROM_NEIGHBOR kind, void** data)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return static_cast<long>(p->GetInternalData(kind, data)); });
}

long GetMivoOptiopnsTitle(void* handle, char* title, unsigned size)
{
    return Guarded(handle, 0L, [&](CPluginZNT* p) { return static_cast<long>(p->GetMivoOptiopnsTitle(title, size)); });
}

long PluginRun(void* handle)
{
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return static_cast<long>(p->PluginRun()); });
}

long IsToolBarButtonEnable(void* handle, CMFCToolBar* toolbar, int index)
{
    return Guarded(handle, -1L,
                   [&](CPluginZNT* p) { return static_cast<long>(p->IsToolBarButtonEnable(toolbar, index)); });
}

// The program asks with its own menu id, which is turned into the plug-in's id first. With the
// pair (5001, 120), a question about 5001 becomes IsCommandEnabled(120). An id without a pair
// answers -1, the same as a null handle, and so stays distinct from 0 for a disabled command.
long IsCommandEnabled(void* handle, int programMenuId)
{
    return Guarded(handle, -1L,
                   [&](CPluginZNT* p)
                   {
                       const int pluginId = p->FindPluginMenuIdByAppMenuId(programMenuId);
                       if (pluginId == -1)
                           return -1L;
                       return p->IsCommandEnabled(pluginId) ? 1L : 0L;
                   });
}

long OnCloseApp(void* handle)
{
    return Guarded(handle, -1L, [&](CPluginZNT* p) { return static_cast<long>(p->OnCloseApp()); });
}
} // namespace

namespace velcore::entries
{
// The initialisers save the outer entry's bytes before the body overwrites them. If an entry
// holding 100 bytes leads to another holding 20, Holds matches the 20 until the inner object dies,
// then the 100 again.
HeldForTheCall::HeldForTheCall(const char* data, int length) noexcept
    : m_previousData(t_heldData), m_previousLength(t_heldLength)
{
    t_heldData = data;
    t_heldLength = length;
}

// Restoring works because the objects die in reverse order of their making, as locals do; one kept
// on the heap could put back bytes of an entry that has already ended.
HeldForTheCall::~HeldForTheCall()
{
    t_heldData = m_previousData;
    t_heldLength = m_previousLength;
}

// Null is refused explicitly: outside an alert entry the held pair is null and 0, which an empty
// body would otherwise match.
bool HeldForTheCall::Holds(const char* data, int length) noexcept
{
    return data != nullptr && data == t_heldData && length == t_heldLength;
}

// Assigned by member name, so the order of these lines does not matter. Other members of the table
// keep the values they had.
void FillTable(_CLIENT2PL_FUNC& table)
{
    table.SetFonts = &SetFonts;
    table.CheckDataBase = &CheckDataBase;
    table.AlertRecieved = &AlertRecieved;
    table.CreateMenu = &CreateMenu;
    table.OnCommand = &OnCommand;
    table.OnMenuCommand = &OnMenuCommand;
    table.DlgProcessMessage = &DlgProcessMessage;
    table.OnChangeLocale = &OnChangeLocale;
    table.OnDestroy = &OnDestroy;
    table.OnKeyPush = &OnKeyPush;
    table.EventNotify = &EventNotify;
    table.LoadCatalog = &LoadCatalog;
    table.LoadTool = &LoadTool;
    table.GetCatalogData = &GetCatalogData;
    table.GetDialogData = &GetDialogData;
    table.Free = &Free;
    table.GetSettingsMenu = &GetSettingsMenu;
    table.LoadToolBar = &LoadToolBar;
    table.GetTextByID = &GetTextByID;
    table.GetDlgSettingsParams = &GetDlgSettingsParams;
    table.GetInternalData = &GetInternalData;
    table.GetMivoOptiopnsTitle = &GetMivoOptiopnsTitle;
    table.PluginRun = &PluginRun;
    // This word and the two after it have no PLUGIN_ export below.
    table.IsToolBarButtonEnable = &IsToolBarButtonEnable;
    table.IsCommandEnabled = &IsCommandEnabled;
    table.OnCloseApp = &OnCloseApp;
}

// To be called on the throwing thread, shortly before the throw: the flag is per thread, and any
// guarded entry that begins in between clears it.
void MarkReported()
{
    t_reported = true;
}
} // namespace velcore::entries

// The exported names of words 1-23; the plug-ins forward theirs to these.
#define VELCORE_EXPORT extern "C" __attribute__((visibility("default")))

// Each export calls the internal function of the same name without its prefix, so it gets the same
// null answers and exception handling as the table word. C linkage keeps the names unmangled for
// lookup, which also means that they cannot be overloaded.
VELCORE_EXPORT long PLUGIN_SetFonts(void* h, ZNT_FONT_SETTINGS* f, int flag)
{
    return SetFonts(h, f, flag);
}
VELCORE_EXPORT long PLUGIN_CheckDataBase(void* h)
{
    return CheckDataBase(h);
}
VELCORE_EXPORT long PLUGIN_AlertRecieved(void* h, char* data, int length)
{
    return AlertRecieved(h, data, length);
}
VELCORE_EXPORT long PLUGIN_CreateMenu(void* h, HMENU menu, char* title, int size)
{
    return CreateMenu(h, menu, title, size);
}
VELCORE_EXPORT long PLUGIN_OnCommand(void* h, HWND w, unsigned id, HWND control, unsigned code)
{
    return OnCommand(h, w, id, control, code);
}
VELCORE_EXPORT long PLUGIN_OnMenuCommand(void* h, HWND w, unsigned id, bool flag)
{
    return OnMenuCommand(h, w, id, flag);
}
VELCORE_EXPORT long PLUGIN_DlgProcessMessage(void* h, MSG* message)
{
    return DlgProcessMessage(h, message);
}
VELCORE_EXPORT long PLUGIN_OnChangeLocale(void* h)
{
    return OnChangeLocale(h);
}
VELCORE_EXPORT long PLUGIN_OnDestroy(void* h)
{
    return OnDestroy(h);
}
VELCORE_EXPORT long PLUGIN_OnKeyPush(void* h, HWND w, unsigned key, long flags)
{
    return OnKeyPush(h, w, key, flags);
}
VELCORE_EXPORT long PLUGIN_EventNotify(void* h, _EVENT_NOTIFY_ID id, long a, long b, long c)
{
    return EventNotify(h, id, a, b, c);
}
VELCORE_EXPORT long PLUGIN_LoadCatalog(void* h, _SHOW_CATALOG_PARAMS* params)
{
    return LoadCatalog(h, params);
}
VELCORE_EXPORT long PLUGIN_LoadTool(void* h, HWND parent, _SHOW_TOOL_PARAMS* params)
{
    return LoadTool(h, parent, params);
}
VELCORE_EXPORT long PLUGIN_GetCatalogData(void* h, void* catalog, void** data, int* size)
{
    return GetCatalogData(h, catalog, data, size);
}
VELCORE_EXPORT long PLUGIN_GetDialogData(void* h, void* dialog, void** data, int* size)
{
    return GetDialogData(h, dialog, data, size);
}
VELCORE_EXPORT void PLUGIN_Free(void* h, void* memory)
{
    Free(h, memory);
}
VELCORE_EXPORT HMENU PLUGIN_GetSettingsMenu(void* h)
{
    return GetSettingsMenu(h);
}
VELCORE_EXPORT long PLUGIN_LoadToolBar(void* h, CMFCToolBar* toolbar, CMFCToolBarImages* images)
{
    return LoadToolBar(h, toolbar, images);
}
// C linkage changes the name but not the types: the caller must still be C++ code that shares this
// CString layout.
VELCORE_EXPORT long PLUGIN_GetTextByID(void* h, unsigned id, CString& text)
{
    return GetTextByID(h, id, text);
}
VELCORE_EXPORT long PLUGIN_GetDlgSettingsParams(void* h, HWND w, DLGSETTINGS_PARAMS** params, unsigned* count)
{
    return GetDlgSettingsParams(h, w, params, count);
}
VELCORE_EXPORT long PLUGIN_GetInternalData(void* h, _DATA_FROM_NEIGHBOR kind, void** data)
{
    return GetInternalData(h, kind, data);
}
VELCORE_EXPORT long PLUGIN_GetMivoOptiopnsTitle(void* h, char* title, unsigned size)
{
    return GetMivoOptiopnsTitle(h, title, size);
}
VELCORE_EXPORT long PLUGIN_PluginRun(void* h)
{
    return PluginRun(h);
}
