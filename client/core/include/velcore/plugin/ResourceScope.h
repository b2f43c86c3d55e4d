// The framework's resource handle set to a plug-in's library for as long as
// the scope lives (a command runs, a window opens), so that menus, dialogs
// and texts come from it; the handle before is back on every way out.
#pragma once

#include <afx.h>

class ResourceScope
{
public:
    explicit ResourceScope(HINSTANCE instance) : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(instance); }
    ~ResourceScope() { AfxSetResourceHandle(m_previous); }
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

private:
    HINSTANCE m_previous;
};
