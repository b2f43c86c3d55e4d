// The window tree: parents, owners, siblings, enumeration and search.
#include <algorithm>
#include <cstring>

#include <strings.h>
#include <unistd.h>

#include "core/Model.h"

using namespace win32ui::core;

namespace
{

bool ClassMatches(const Window& w, LPCSTR className)
{
    return className == nullptr || NameMatches(*w.cls, className);
}

bool TextMatches(const Window& w, LPCSTR name)
{
    return name == nullptr || strcasecmp(w.text.c_str(), name) == 0;
}

// Every descendant, depth-first, each window before its children.
void CollectDescendantsLocked(const Window& w, std::vector<HWND>& out)
{
    for (HWND c : w.children)
        if (Window* cw = Find(c))
        {
            out.push_back(c);
            CollectDescendantsLocked(*cw, out);
        }
}

} // namespace

HWND GetDesktopWindow()
{
    EnsureSystemClasses();
    Lock lock(M().mutex);
    return M().desktop;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Lock lock(M().mutex);
    if (Find(parent) == nullptr)
        return FALSE;
    // Only through child windows: an owned popup is not a child.
    Window* w = Find(hwnd);
    while (w != nullptr && (w->style & WS_CHILD))
    {
        if (w->parent == parent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr || hwnd == M().desktop)
        return nullptr;
    switch (flags)
    {
    case GA_PARENT:
        return w->messageOnly ? nullptr : w->parent;
    case GA_ROOT:
        return TopLevelLocked(w)->hwnd;
    case GA_ROOTOWNER:
    {
        Window* r = TopLevelLocked(w);
        for (int guard = 0; guard < 10000; ++guard)
        {
            Window* o = (r->style & WS_CHILD) ? nullptr : Find(r->owner);
            if (o == nullptr)
                break;
            r = TopLevelLocked(o);
        }
        return r->hwnd;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return nullptr;
    auto siblings = [&]() -> const std::vector<HWND>*
    {
        if (w->messageOnly)
            return &M().messageOnly;
        Window* p = Find(w->parent);
        return p != nullptr ? &p->children : nullptr;
    };
    switch (cmd)
    {
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    case GW_OWNER:
        return (w->style & WS_CHILD) ? nullptr : w->owner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
    {
        const std::vector<HWND>* list = siblings();
        if (list == nullptr || list->empty())
            return nullptr;
        if (cmd == GW_HWNDFIRST)
            return list->front();
        if (cmd == GW_HWNDLAST)
            return list->back();
        auto it = std::find(list->begin(), list->end(), hwnd);
        if (it == list->end())
            return nullptr;
        if (cmd == GW_HWNDNEXT)
            return it + 1 == list->end() ? nullptr : *(it + 1);
        return it == list->begin() ? nullptr : *(it - 1);
    }
    case GW_ENABLEDPOPUP:
    {
        Window* desk = Find(M().desktop);
        for (HWND h : desk->children)
        {
            Window* o = Find(h);
            if (o != nullptr && o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
                return h;
        }
        return nullptr;
    }
    default:
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (hwnd == nullptr)
        hwnd = GetDesktopWindow();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT cmd)
{
    if (cmd != GW_HWNDNEXT && cmd != GW_HWNDPREV)
        return nullptr;
    return GetWindow(hwnd, cmd);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    if (proc == nullptr)
        return FALSE;
    std::vector<HWND> list;
    {
        Lock lock(M().mutex);
        Window* p = Find(parent == nullptr ? M().desktop : parent);
        if (p == nullptr)
            return FALSE;
        CollectDescendantsLocked(*p, list);
    }
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, param))
            break;
    return TRUE;
}

namespace
{

// Calls proc for each window of the list still there; FALSE when it stops.
BOOL EnumList(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM param)
{
    if (proc == nullptr)
        return FALSE;
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, param))
            return FALSE;
    return TRUE;
}

} // namespace

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param)
{
    return EnumList(TopLevelWindows(), proc, param);
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param)
{
    return EnumList(TopLevelWindows(threadId), proc, param);
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId)
{
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return 0;
    if (processId != nullptr)
        *processId = static_cast<DWORD>(::getpid());
    return w->thread;
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName)
{
    EnsureSystemClasses();
    Lock lock(M().mutex);
    const std::vector<HWND>* list = nullptr;
    if (parent == HWND_MESSAGE)
        list = &M().messageOnly;
    else
    {
        Window* p = FindOrFail(parent == nullptr ? M().desktop : parent);
        if (p == nullptr)
            return nullptr;
        list = &p->children;
    }
    auto it = list->begin();
    if (childAfter != nullptr)
    {
        it = std::find(list->begin(), list->end(), childAfter);
        if (it == list->end())
            return nullptr;
        ++it;
    }
    for (; it != list->end(); ++it)
    {
        Window* w = Find(*it);
        if (w != nullptr && ClassMatches(*w, className) && TextMatches(*w, windowName))
            return *it;
    }
    return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName)
{
    return FindWindowExA(nullptr, nullptr, className, windowName);
}
