// Window subclassing the comctl32 way: a chain of (procedure, id, data)
// entries in front of a window's procedure. One procedure of ours takes the
// window's place; it runs the newest entry, and DefSubclassProc passes on
// to the next entry and finally to the procedure it replaced.
#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "controls/common/CommonSupport.h"

namespace win32ui::comctl
{
namespace
{

struct Entry
{
    SUBCLASSPROC proc = nullptr;
    UINT_PTR id = 0;
    DWORD_PTR data = 0;
    bool removed = false;
};

struct Chain
{
    WNDPROC original = nullptr;
    std::vector<std::shared_ptr<Entry>> entries; // newest first
};

std::mutex g_mutex;
std::unordered_map<HWND, std::shared_ptr<Chain>> g_chains;

// A call running through a window's chain on this thread: the entries as
// they were when the message arrived, and how far it has come.
struct Frame
{
    HWND hwnd;
    std::shared_ptr<Chain> chain;
    std::vector<std::shared_ptr<Entry>> entries;
    std::size_t next;
};
thread_local std::vector<Frame*> t_frames;

LRESULT CALLBACK MasterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

std::shared_ptr<Chain> ChainOf(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_chains.find(hwnd);
    return it == g_chains.end() ? nullptr : it->second;
}

// Runs the next live entry of the frame, or the replaced procedure.
LRESULT RunNext(Frame& f, UINT msg, WPARAM wParam, LPARAM lParam)
{
    while (f.next < f.entries.size())
    {
        std::shared_ptr<Entry> e = f.entries[f.next++];
        bool removed;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            removed = e->removed;
        }
        if (!removed)
            return e->proc(f.hwnd, msg, wParam, lParam, e->id, e->data);
    }
    WNDPROC original;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        original = f.chain->original;
    }
    return original != nullptr ? CallWindowProcA(original, f.hwnd, msg, wParam, lParam)
                               : DefWindowProcA(f.hwnd, msg, wParam, lParam);
}

// Puts the replaced procedure back once no entry is left, provided nobody
// subclassed the window after us (then our procedure stays and passes
// everything through).
void Unhook(HWND hwnd, const std::shared_ptr<Chain>& chain)
{
    WNDPROC original;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const auto& e : chain->entries)
            if (!e->removed)
                return;
        auto it = g_chains.find(hwnd);
        if (it == g_chains.end() || it->second != chain)
            return;
        original = chain->original;
    }
    const bool running = std::any_of(t_frames.begin(), t_frames.end(), [&](Frame* f) { return f->hwnd == hwnd; });
    if (running)
        return; // the outermost call finishes the job
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) != MasterProc)
        return;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    std::lock_guard<std::mutex> lock(g_mutex);
    g_chains.erase(hwnd);
}

LRESULT CALLBACK MasterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Chain> chain = ChainOf(hwnd);
    if (chain == nullptr)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    Frame frame{hwnd, chain, {}, 0};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        frame.entries = chain->entries;
    }
    t_frames.push_back(&frame);
    const LRESULT r = RunNext(frame, msg, wParam, lParam);
    t_frames.pop_back();
    if (msg == WM_NCDESTROY)
    {
        // The window is gone: so is its chain.
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_chains.find(hwnd);
        if (it != g_chains.end() && it->second == chain)
            g_chains.erase(it);
        return r;
    }
    Unhook(hwnd, chain);
    return r;
}

} // namespace
} // namespace win32ui::comctl

using namespace win32ui::comctl;

BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass, DWORD_PTR refData)
{
    if (proc == nullptr || !IsWindow(hwnd))
        return FALSE;
    std::shared_ptr<Chain> chain = ChainOf(hwnd);
    if (chain != nullptr)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto& e : chain->entries)
            if (!e->removed && e->proc == proc && e->id == idSubclass)
            {
                e->data = refData;
                return TRUE;
            }
        auto e = std::make_shared<Entry>();
        e->proc = proc;
        e->id = idSubclass;
        e->data = refData;
        chain->entries.insert(chain->entries.begin(), e);
        return TRUE;
    }
    chain = std::make_shared<Chain>();
    auto e = std::make_shared<Entry>();
    e->proc = proc;
    e->id = idSubclass;
    e->data = refData;
    chain->entries.push_back(e);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_chains[hwnd] = chain;
    }
    const LONG_PTR old = SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MasterProc));
    if (old == 0)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_chains.erase(hwnd);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    chain->original = reinterpret_cast<WNDPROC>(old);
    return TRUE;
}

BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass, DWORD_PTR* refData)
{
    std::shared_ptr<Chain> chain = ChainOf(hwnd);
    if (chain != nullptr)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto& e : chain->entries)
            if (!e->removed && e->proc == proc && e->id == idSubclass)
            {
                if (refData != nullptr)
                    *refData = e->data;
                return TRUE;
            }
    }
    if (refData != nullptr)
        *refData = 0;
    return FALSE;
}

BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass)
{
    std::shared_ptr<Chain> chain = ChainOf(hwnd);
    if (chain == nullptr)
        return FALSE;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto it = chain->entries.begin(); it != chain->entries.end(); ++it)
            if (!(*it)->removed && (*it)->proc == proc && (*it)->id == idSubclass)
            {
                // Frames running now hold the entry: they see the mark.
                (*it)->removed = true;
                chain->entries.erase(it);
                found = true;
                break;
            }
    }
    if (!found)
        return FALSE;
    if (IsWindow(hwnd))
        Unhook(hwnd, chain);
    return TRUE;
}

LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it)
        if ((*it)->hwnd == hwnd)
            return RunNext(**it, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
