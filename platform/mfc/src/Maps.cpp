// The per-thread handle maps and the orphaned window procedures.
#include "Internal.h"

namespace
{

CWnd* MakeWnd(HWND h)
{
    CWnd* wnd = new CWnd;
    wnd->m_hWnd = h;
    return wnd;
}

void ClearWnd(CWnd* wnd)
{
    wnd->m_hWnd = nullptr;
}

CDC* MakeDc(HDC h)
{
    CDC* dc = new CDC;
    dc->m_hDC = h;
    dc->m_hAttribDC = h;
    return dc;
}

void ClearDc(CDC* dc)
{
    dc->m_hDC = nullptr;
    dc->m_hAttribDC = nullptr;
}

CGdiObject* MakeGdi(HGDIOBJ h)
{
    CGdiObject* object;
    switch (::GetObjectType(h))
    {
    case OBJ_FONT:
        object = new CFont;
        break;
    case OBJ_BRUSH:
        object = new CBrush;
        break;
    case OBJ_PEN:
        object = new CPen;
        break;
    case OBJ_BITMAP:
        object = new CBitmap;
        break;
    case OBJ_REGION:
        object = new CRgn;
        break;
    default:
        object = new CGdiObject;
        break;
    }
    object->m_hObject = h;
    return object;
}

void ClearGdi(CGdiObject* object)
{
    object->m_hObject = nullptr;
}

CMenu* MakeMenu(HMENU h)
{
    CMenu* menu = new CMenu;
    menu->m_hMenu = h;
    return menu;
}

void ClearMenu(CMenu* menu)
{
    menu->m_hMenu = nullptr;
}

struct ThreadMaps
{
    mfc_internal::HandleMap<CWnd, HWND> windows{&MakeWnd, &ClearWnd};
    mfc_internal::HandleMap<CDC, HDC> dcs{&MakeDc, &ClearDc};
    mfc_internal::HandleMap<CGdiObject, HGDIOBJ> gdi{&MakeGdi, &ClearGdi};
    mfc_internal::HandleMap<CMenu, HMENU> menus{&MakeMenu, &ClearMenu};
    std::unordered_map<HWND, WNDPROC> orphans;
};

// The maps live until the thread ends; objects with static storage that are
// destroyed after that (a global CWnd at exit) find an empty map, never a
// destroyed one.
thread_local ThreadMaps* t_maps = nullptr;
thread_local bool t_mapsGone = false;

struct MapsReaper
{
    ~MapsReaper()
    {
        ThreadMaps* maps = t_maps;
        t_maps = nullptr;
        t_mapsGone = true;
        delete maps;
    }
};
thread_local MapsReaper t_reaper;

ThreadMaps& Maps()
{
    if (t_maps == nullptr)
    {
        if (t_mapsGone)
        {
            // After the thread's end (objects with static storage destroyed
            // at exit): one set that answers "nothing known", kept for good.
            static ThreadMaps* s_late = new ThreadMaps;
            return *s_late;
        }
        (void)&t_reaper;
        t_maps = new ThreadMaps;
    }
    return *t_maps;
}

} // namespace

namespace mfc_internal
{

HandleMap<CWnd, HWND>& WindowMap()
{
    return Maps().windows;
}

HandleMap<CDC, HDC>& DcMap()
{
    return Maps().dcs;
}

HandleMap<CGdiObject, HGDIOBJ>& GdiMap()
{
    return Maps().gdi;
}

HandleMap<CMenu, HMENU>& MenuMap()
{
    return Maps().menus;
}

void DeleteTemporaryObjects()
{
    ThreadMaps& maps = Maps();
    maps.windows.DeleteTemporary();
    maps.dcs.DeleteTemporary();
    maps.gdi.DeleteTemporary();
    maps.menus.DeleteTemporary();
}

void RememberOrphanSuper(HWND hwnd, WNDPROC super)
{
    Maps().orphans[hwnd] = super;
}

WNDPROC OrphanSuper(HWND hwnd)
{
    auto& orphans = Maps().orphans;
    auto it = orphans.find(hwnd);
    return it == orphans.end() ? nullptr : it->second;
}

void ForgetOrphan(HWND hwnd)
{
    Maps().orphans.erase(hwnd);
}

} // namespace mfc_internal
