// The tab control wrapper.
#include "afxcmn.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id)
{
    return CWnd::Create(WC_TABCONTROLA, nullptr, style, rect, parentWnd, id);
}

int CTabCtrl::GetItemCount() const
{
    return TabCtrl_GetItemCount(m_hWnd);
}

BOOL CTabCtrl::GetItem(int item, TCITEMA* tabItem) const
{
    return TabCtrl_GetItem(m_hWnd, item, tabItem);
}

BOOL CTabCtrl::SetItem(int item, TCITEMA* tabItem)
{
    return TabCtrl_SetItem(m_hWnd, item, tabItem);
}

LONG CTabCtrl::InsertItem(int item, LPCSTR text)
{
    TCITEMA tab = {};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<LPSTR>(text);
    return TabCtrl_InsertItem(m_hWnd, item, &tab);
}

LONG CTabCtrl::InsertItem(int item, LPCSTR text, LPARAM param)
{
    TCITEMA tab = {};
    tab.mask = TCIF_TEXT | TCIF_PARAM;
    tab.pszText = const_cast<LPSTR>(text);
    tab.lParam = param;
    return TabCtrl_InsertItem(m_hWnd, item, &tab);
}

LONG CTabCtrl::InsertItem(int item, TCITEMA* tabItem)
{
    return TabCtrl_InsertItem(m_hWnd, item, tabItem);
}

BOOL CTabCtrl::DeleteItem(int item)
{
    return TabCtrl_DeleteItem(m_hWnd, item);
}

BOOL CTabCtrl::DeleteAllItems()
{
    return TabCtrl_DeleteAllItems(m_hWnd);
}

BOOL CTabCtrl::GetItemRect(int item, LPRECT rect) const
{
    return TabCtrl_GetItemRect(m_hWnd, item, rect);
}

int CTabCtrl::GetCurSel() const
{
    return TabCtrl_GetCurSel(m_hWnd);
}

int CTabCtrl::SetCurSel(int item)
{
    return TabCtrl_SetCurSel(m_hWnd, item);
}

int CTabCtrl::GetCurFocus() const
{
    return TabCtrl_GetCurFocus(m_hWnd);
}

void CTabCtrl::SetCurFocus(int item)
{
    TabCtrl_SetCurFocus(m_hWnd, item);
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect)
{
    TabCtrl_AdjustRect(m_hWnd, larger, rect);
}

int CTabCtrl::GetRowCount() const
{
    return TabCtrl_GetRowCount(m_hWnd);
}
