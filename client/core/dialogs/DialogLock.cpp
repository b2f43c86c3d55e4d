// The lock of a dialog over a long request (see DialogLock.h).
#include "DialogLock.h"

#include <vector>

namespace
{

BOOL CALLBACK CollectChild(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// Every descendant, enabled or disabled as one. They are collected first, as
// enabling one may change the set.
void EnableDescendants(HWND dialog, bool enable)
{
    if (dialog == nullptr)
        return;
    std::vector<HWND> children;
    EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children)
        if (IsWindow(child))
            EnableWindow(child, enable);
}

} // namespace

namespace dialoglock
{

std::unique_ptr<CLockSplash> MakeSplash(CGlobalInfo* info)
{
    return std::make_unique<CLockSplash>(info != nullptr ? info->GetHInst() : nullptr);
}

HWND Lock(HWND dialog, CLockSplash* splash, HWND over)
{
    HWND focus = GetFocus();
    EnableDescendants(dialog, false);
    if (splash != nullptr && splash->Lock(over))
        splash->Show();
    return focus;
}

void Release(HWND dialog, CLockSplash* splash, CGlobalInfo* info)
{
    if (splash != nullptr)
        splash->Unlock();
    const bool connected = info != nullptr && info->Connected() != 0;
    EnableDescendants(dialog, connected);
}

void RestoreFocus(HWND focus)
{
    if (focus != nullptr && IsWindow(focus))
        SetFocus(focus);
}

} // namespace dialoglock
