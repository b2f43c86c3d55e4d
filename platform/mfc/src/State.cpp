// Module states (one per module, process-wide) and the thread state.
#include "Internal.h"

#include "win32ui/Resources.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace
{

struct ModuleRegistry
{
    std::mutex lock;
    std::map<HINSTANCE, std::unique_ptr<AFX_MODULE_STATE>> states;
    bool exitHookSet = false;
};

ModuleRegistry& Registry()
{
    // Never destroyed: library applications end at exit through the exit
    // hook, which must still find their states.
    static ModuleRegistry* registry = new ModuleRegistry;
    return *registry;
}

thread_local _AFX_THREAD_STATE t_threadState;

void EndLibraryApplications();

} // namespace

namespace mfc_internal
{

HINSTANCE ModuleOfAddress(const void* address)
{
    return static_cast<HINSTANCE>(win32ui::ModuleOf(address));
}

HINSTANCE ProgramModule()
{
    return static_cast<HINSTANCE>(win32ui::ProgramModule());
}

AFX_MODULE_STATE* StateOfModule(HINSTANCE module)
{
    ModuleRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto& slot = registry.states[module];
    if (!slot)
    {
        slot = std::make_unique<AFX_MODULE_STATE>();
        slot->m_hCurrentInstanceHandle = module;
        slot->m_hCurrentResourceHandle = module;
        slot->m_bDLL = module != ProgramModule();
    }
    return slot.get();
}

void StartModuleApp(AFX_MODULE_STATE* state)
{
    CWinApp* app = state->m_pCurrentWinApp;
    if (app == nullptr || !state->m_bDLL || state->m_bAppStarted)
    {
        return;
    }
    // Marked first: InitInstance may ask for the state again.
    state->m_bAppStarted = TRUE;
    {
        ModuleRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.lock);
        if (!registry.exitHookSet)
        {
            registry.exitHookSet = true;
            // Registered after the libraries' objects were made, so it runs
            // before their destructors at exit.
            std::atexit(EndLibraryApplications);
        }
    }
    AFX_MAINTAIN_STATE2 scope(state);
    app->SetCurrentHandles();
    if (app->InitApplication())
    {
        app->InitInstance();
    }
}

} // namespace mfc_internal

namespace
{

void EndLibraryApplications()
{
    std::vector<AFX_MODULE_STATE*> running;
    {
        ModuleRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.lock);
        for (auto& entry : registry.states)
        {
            if (entry.second->m_bDLL && entry.second->m_bAppStarted && entry.second->m_pCurrentWinApp != nullptr)
            {
                running.push_back(entry.second.get());
            }
        }
    }
    for (AFX_MODULE_STATE* state : running)
    {
        state->m_bAppStarted = FALSE;
        AFX_MAINTAIN_STATE2 scope(state);
        state->m_pCurrentWinApp->ExitInstance();
    }
}

} // namespace

AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState()
{
    static AFX_MODULE_STATE* program = mfc_internal::StateOfModule(mfc_internal::ProgramModule());
    return program;
}

AFX_MODULE_STATE* AFXAPI AfxGetModuleState()
{
    AFX_MODULE_STATE* state = t_threadState.m_pModuleState;
    return state != nullptr ? state : AfxGetAppModuleState();
}

AFX_MODULE_STATE* AFXAPI AfxModuleStateOfAddress(const void* address)
{
    HINSTANCE module = mfc_internal::ModuleOfAddress(address);
    if (module == nullptr)
    {
        return AfxGetAppModuleState();
    }
    AFX_MODULE_STATE* state = mfc_internal::StateOfModule(module);
    mfc_internal::StartModuleApp(state);
    return state;
}

_AFX_THREAD_STATE* AFXAPI AfxGetThreadState()
{
    return &t_threadState;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_pPrevModuleState(t_threadState.m_pModuleState)
{
    if (state != nullptr)
    {
        t_threadState.m_pModuleState = state;
    }
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2()
{
    t_threadState.m_pModuleState = m_pPrevModuleState;
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AFXAPI AfxSetResourceHandle(HINSTANCE resources)
{
    AfxGetModuleState()->m_hCurrentResourceHandle = resources;
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR name, LPCSTR type)
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (FindResourceA(state->m_hCurrentResourceHandle, name, type) != nullptr)
    {
        return state->m_hCurrentResourceHandle;
    }
    if (FindResourceA(state->m_hCurrentInstanceHandle, name, type) != nullptr)
    {
        return state->m_hCurrentInstanceHandle;
    }
    return state->m_hCurrentResourceHandle;
}

namespace
{

// The module (load address) of a library the loader handed out a handle
// for.
HINSTANCE ModuleOfLoaderHandle(void* handle)
{
    struct link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
    {
        return nullptr;
    }
    return mfc_internal::ModuleOfAddress(map->l_ld);
}

} // namespace

HINSTANCE AFXAPI AfxLoadLibrary(LPCSTR name)
{
    HMODULE loaded = LoadLibraryA(name);
    if (loaded == nullptr)
    {
        return nullptr;
    }
    // The library's objects are made by now; its application starts here.
    if (HINSTANCE module = ModuleOfLoaderHandle(loaded))
    {
        mfc_internal::StartModuleApp(mfc_internal::StateOfModule(module));
    }
    return static_cast<HINSTANCE>(loaded);
}

BOOL AFXAPI AfxFreeLibrary(HINSTANCE library)
{
    if (library == nullptr)
    {
        return FALSE;
    }
    if (HINSTANCE module = ModuleOfLoaderHandle(library))
    {
        AFX_MODULE_STATE* state = mfc_internal::StateOfModule(module);
        if (state->m_bAppStarted && state->m_pCurrentWinApp != nullptr)
        {
            state->m_bAppStarted = FALSE;
            AFX_MAINTAIN_STATE2 scope(state);
            state->m_pCurrentWinApp->ExitInstance();
        }
    }
    return FreeLibrary(library);
}
