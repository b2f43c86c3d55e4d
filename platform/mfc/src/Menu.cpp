// CMenu: owns its menu handle (destroyed with the object) unless temporary.
#include "Internal.h"

// Ties a menu handle to an object through the thread's menu map and forwards menu calls to
// Windows. Creating and loading functions end in Attach, which refuses null, a second handle or
// one already registered; DestroyMenu detaches first and then destroys.
IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* PASCAL CMenu::FromHandle(HMENU menu)
{
    return mfc_internal::MenuMap().FromHandle(menu);
}

BOOL CMenu::Attach(HMENU menu)
{
    if (menu == nullptr || m_hMenu != nullptr || !mfc_internal::MenuMap().Add(menu, this))
    {
        return FALSE;
    }
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    if (menu != nullptr)
    {
        mfc_internal::MenuMap().Remove(menu, this);
    }
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT id)
{
    return LoadMenu(MAKEINTRESOURCE(id));
}

BOOL CMenu::LoadMenu(LPCSTR name)
{
    return Attach(::LoadMenuA(AfxFindResourceHandle(name, RT_MENU), name));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
    {
        return FALSE;
    }
    // Detaching first removes the map entry while the handle is still valid. Windows destroys the
    // submenus along with the menu.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    return ::AppendMenuA(m_hMenu, flags, idNewItem, newItem);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    return ::InsertMenuA(m_hMenu, position, flags, idNewItem, newItem);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    return ::ModifyMenuA(m_hMenu, position, flags, idNewItem, newItem);
}

// Unlike DeleteMenu, this leaves the item's submenu alive, so someone must still hold and destroy
// it.
BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    return ::RemoveMenu(m_hMenu, position, flags);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    return ::DeleteMenu(m_hMenu, position, flags);
}

UINT CMenu::EnableMenuItem(UINT idEnableItem, UINT enable)
{
    // The result is the item's previous state; a missing item's -1 becomes the largest UINT.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, idEnableItem, enable));
}

UINT CMenu::CheckMenuItem(UINT idCheckItem, UINT check)
{
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, idCheckItem, check));
}

int CMenu::GetMenuItemCount() const
{
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int position) const
{
    return ::GetMenuItemID(m_hMenu, position);
}

UINT CMenu::GetMenuState(UINT id, UINT flags) const
{
    return ::GetMenuState(m_hMenu, id, flags);
}

int CMenu::GetMenuString(UINT idItem, CString& text, UINT flags) const
{
    // The first call only measures, without the terminator. For "File" it gives 4, and the second
    // call passes 5 to leave room for the zero.
    const int length = ::GetMenuStringA(m_hMenu, idItem, nullptr, 0, flags);
    if (length <= 0)
    {
        text.Empty();
        return 0;
    }
    const int got = ::GetMenuStringA(m_hMenu, idItem, text.GetBufferSetLength(length), length + 1, flags);
    text.ReleaseBuffer(got < 0 ? 0 : got);
    return text.GetLength();
}

int CMenu::GetMenuString(UINT idItem, LPSTR text, int maxCount, UINT flags) const
{
    return ::GetMenuStringA(m_hMenu, idItem, text, maxCount, flags);
}

CMenu* CMenu::GetSubMenu(int position) const
{
    // The result is usually a temporary wrapper, whose deletion does not destroy the submenu. An
    // item without a submenu gives null.
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect)
{
    // With TPM_RETURNCMD in the flags, the result is the chosen command's id and not merely
    // success.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, AfxGetSafeHwnd(wnd), rect);
}
