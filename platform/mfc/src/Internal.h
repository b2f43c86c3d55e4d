// What the library's parts share and the headers do not show: the thread's
// handle maps and the module of an address.
#pragma once

#include <memory>
#include <unordered_map>

#include "afxwin.h"

namespace mfc_internal
{

// The module (its load address, the window model's instance handle) that
// holds the address.
HINSTANCE ModuleOfAddress(const void* address);
// The program's module.
HINSTANCE ProgramModule();

// Handle-to-object maps of one kind of object, per thread. Permanent
// entries are the objects' owners' (Attach/Detach); temporary ones are made
// by FromHandle for handles without an object and deleted at idle time or
// when the thread ends, after their handle member is cleared so that their
// destructors leave the handle alone.
template <class Object, class Handle>
class HandleMap
{
public:
    using ClearFn = void (*)(Object*);
    using MakeFn = Object* (*)(Handle);

    HandleMap(MakeFn make, ClearFn clear) : m_make(make), m_clear(clear) {}
    ~HandleMap() { DeleteTemporary(); }

    Object* Permanent(Handle h) const
    {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    Object* FromHandle(Handle h)
    {
        if (h == nullptr)
        {
            return nullptr;
        }
        if (Object* object = Permanent(h))
        {
            return object;
        }
        auto it = m_temporary.find(h);
        if (it != m_temporary.end())
        {
            return it->second.get();
        }
        std::unique_ptr<Object, Deleter> made(m_make(h), Deleter{m_clear});
        Object* object = made.get();
        m_temporary.emplace(h, std::move(made));
        return object;
    }
    bool Add(Handle h, Object* object)
    {
        if (h == nullptr || m_permanent.count(h) != 0)
        {
            return false;
        }
        m_permanent.emplace(h, object);
        // A permanent object replaces a temporary one of the same handle.
        m_temporary.erase(h);
        return true;
    }
    void Remove(Handle h, const Object* object)
    {
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == object)
        {
            m_permanent.erase(it);
        }
    }
    void DeleteTemporary() { m_temporary.clear(); }

private:
    struct Deleter
    {
        ClearFn clear;
        void operator()(Object* object) const
        {
            clear(object);
            delete object;
        }
    };

    MakeFn m_make;
    ClearFn m_clear;
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object, Deleter>> m_temporary;
};

HandleMap<CWnd, HWND>& WindowMap();
HandleMap<CDC, HDC>& DcMap();
HandleMap<CGdiObject, HGDIOBJ>& GdiMap();
HandleMap<CMenu, HMENU>& MenuMap();
// Every temporary object of the thread.
void DeleteTemporaryObjects();

// The procedures of windows whose object let go of them while another
// procedure was on top of ours: AfxWndProc passes their messages on to it.
void RememberOrphanSuper(HWND hwnd, WNDPROC super);
WNDPROC OrphanSuper(HWND hwnd);
void ForgetOrphan(HWND hwnd);

// Starts the application object of a library's module state when it has
// one that has not started yet.
void StartModuleApp(AFX_MODULE_STATE* state);
// The state of a module, made when missing (no application start).
AFX_MODULE_STATE* StateOfModule(HINSTANCE module);

// The whole text of a window (empty for a bad handle).
CString WindowText(HWND hwnd);

// Pairs AfxHookWindowCreate with AfxUnhookWindowCreate on every way out.
class CreationHook
{
public:
    explicit CreationHook(CWnd* wnd) { AfxHookWindowCreate(wnd); }
    ~CreationHook()
    {
        if (!m_done)
        {
            AfxUnhookWindowCreate();
        }
    }
    CreationHook(const CreationHook&) = delete;
    CreationHook& operator=(const CreationHook&) = delete;
    // FALSE when no window took the binding.
    BOOL Unhook()
    {
        m_done = true;
        return AfxUnhookWindowCreate();
    }

private:
    bool m_done = false;
};

// While one lives on a thread, the dialog manager's modal loops offer each
// message to the class library's pre-translation first.
class PreTranslateFilter
{
public:
    PreTranslateFilter();
    ~PreTranslateFilter();
    PreTranslateFilter(const PreTranslateFilter&) = delete;
    PreTranslateFilter& operator=(const PreTranslateFilter&) = delete;
};

} // namespace mfc_internal
