#include "common/pickers/DlgPaginator.h"

#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/plugin/PluginZNT.h"

#include <rowvane.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace korrin::paginator;

namespace
{
// Formatted texts of the bar fit this buffer.
constexpr std::size_t kTextBuffer = 256;
constexpr int kPageFieldLimit = 6;

CPluginZNT* PluginOf(CGlobalInfo* globalInfo)
{
    return globalInfo != nullptr ? dynamic_cast<CPluginZNT*>(globalInfo->GetPluginInfo()) : nullptr;
}
} // namespace

CDlgPaginator::CDlgPaginator(CGlobalInfo* globalInfo, std::vector<int32_t>* ids, int32_t* total, DWORD* ownerThread,
                             PageCallback onPage)
    : CDlg(kDialogId, globalInfo), m_ids(ids), m_onPage(std::move(onPage)), m_total(total), m_ownerThread(ownerThread)
{
    if (CPluginZNT* plugin = PluginOf(globalInfo))
    {
        plugin->AddDialog(this, 0);
        m_registered = true;
    }
}

CDlgPaginator::~CDlgPaginator()
{
    // The attached window may outlive the bar: it must not call into a bar
    // that is gone.
    Unsubclass();
    DestroyWindow();
    if (m_registered && m_globalInfo != nullptr)
        m_globalInfo->DeleteDialog(this);
}

uint32_t CDlgPaginator::GetPageSize()
{
    const korrin::Services* plugin = korrin::TheServices();
    const int size = plugin != nullptr ? plugin->GetPageSize() : 0;
    // The option is never below 1 once read; before that the default holds.
    return size > 0 ? static_cast<uint32_t>(size) : 10000u;
}

uint32_t CDlgPaginator::GetFirstIndex() const
{
    return static_cast<uint32_t>(m_page) * GetPageSize();
}

void CDlgPaginator::SetFirstIndex(uint32_t rowIndex)
{
    m_page = static_cast<int32_t>(rowIndex / GetPageSize());
}

uint32_t CDlgPaginator::GetPageCount() const
{
    const uint32_t total = m_total != nullptr ? static_cast<uint32_t>(*m_total) : 0u;
    const uint32_t size = GetPageSize();
    return total / size + (total % size != 0 ? 1u : 0u);
}

bool CDlgPaginator::OnOwnerThread() const
{
    // Thread ids are kept as DWORD: the comparison is made at that width.
    return m_ownerThread != nullptr && *m_ownerThread == static_cast<DWORD>(GetCurrentThreadId());
}

std::vector<int32_t> CDlgPaginator::PageSlice() const
{
    std::vector<int32_t> slice;
    if (m_ids == nullptr)
        return slice;
    const std::size_t length = m_ids->size();
    const std::size_t start = GetFirstIndex();
    if (start >= length)
        return slice;
    const std::size_t end = std::min<std::size_t>(start + GetPageSize(), length);
    if (end == start || ((*m_ids)[start] == 0 && (*m_ids)[end - 1] == 0))
        return slice;
    slice.assign(m_ids->begin() + static_cast<std::ptrdiff_t>(start),
                 m_ids->begin() + static_cast<std::ptrdiff_t>(end));
    return slice;
}

std::vector<int32_t> CDlgPaginator::GetPageIds()
{
    std::vector<int32_t> slice = PageSlice();
    if (!slice.empty() && OnOwnerThread())
        Refresh(slice);
    return slice;
}

void CDlgPaginator::LoadPage(int32_t id)
{
    if (!m_onPage)
        return;
    m_pendingId = id;
    m_onPage(id);
    if (OnOwnerThread())
        Refresh({});
}

int32_t CDlgPaginator::TakePendingId(bool clear)
{
    const int32_t id = m_pendingId;
    if (clear)
        m_pendingId = -1;
    return id;
}

bool CDlgPaginator::HandleEnter()
{
    if (m_hWnd == nullptr || GetFocus() != GetDlgItem(kPageField) || GetFocus() == nullptr)
        return false;
    OnCommand(kGoButton, GetDlgItem(kGoButton), 0);
    return true;
}

void CDlgPaginator::Refresh(const std::vector<int32_t>& given)
{
    if (m_hWnd == nullptr)
        return;
    const bool visible = IsWindowVisible(m_hWnd) != FALSE;
    if (visible)
        SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);

    const std::vector<int32_t> ids = given.empty() ? PageSlice() : given;
    if (ids.empty())
    {
        EnableItem(kPageField, FALSE);
        SetDlgItemTextA(kPageField, "");
        SetDlgItemTextA(kPageCount, "");
        SetDlgItemTextA(kStatusLine, "");
    }
    else
    {
        const uint32_t pages = GetPageCount();
        EnableItem(kPageField, pages > 1 ? TRUE : FALSE);
        char text[kTextBuffer];
        std::snprintf(text, sizeof(text), "%d", m_page + 1);
        SetDlgItemTextA(kPageField, text);
        std::snprintf(text, sizeof(text), "/ %d", static_cast<int>(pages));
        SetDlgItemTextA(kPageCount, text);
        const std::string format = korrin::Text(kStatusText);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(text, sizeof(text), format.c_str(), ids.front(), ids.back(), m_total != nullptr ? *m_total : 0);
#pragma GCC diagnostic pop
        SetDlgItemTextA(kStatusLine, text);
    }
    UpdateButtons();

    if (visible)
    {
        SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

void CDlgPaginator::UpdateButtons()
{
    if (m_hWnd == nullptr)
        return;
    const int32_t total = m_total != nullptr ? *m_total : 0;
    const bool navigation = total > 0 && static_cast<int64_t>(total) > static_cast<int64_t>(GetPageSize());
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    {
        const int id = GetDlgCtrlID(child);
        const bool show = id == kStatusLine || (id != kGoButton && navigation);
        ShowWindow(child, show ? SW_SHOW : SW_HIDE);
    }
    const int64_t lastPage = static_cast<int64_t>(GetPageCount()) - 1;
    EnableItem(kFirstButton, m_page > 0);
    EnableItem(kPrevButton, m_page > 0);
    EnableItem(kNextButton, m_page < lastPage);
    EnableItem(kLastButton, m_page < lastPage);
}

void CDlgPaginator::Layout()
{
    if (m_hWnd == nullptr || m_attached == nullptr)
        return;
    RECT host{};
    RECT own{};
    GetClientRect(m_attached, &host);
    GetClientRect(m_hWnd, &own);
    const int height = own.bottom - own.top;
    const int width = m_listChild != nullptr ? host.right - host.left : own.right - own.left;
    SetWindowPos(m_hWnd, nullptr, 0, host.bottom - height, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    HWND last = GetDlgItem(kLastButton);
    HWND status = GetDlgItem(kStatusLine);
    if (last != nullptr && status != nullptr)
    {
        RECT button{};
        GetWindowRect(last, &button);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&button), 2);
        RECT line{};
        GetClientRect(status, &line);
        const int lineHeight = line.bottom - line.top;
        SetWindowPos(status, nullptr, button.right + 5, height / 2 - lineHeight / 2, width - button.right - 10,
                     lineHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_listChild != nullptr)
        SetWindowPos(m_listChild, nullptr, 0, 0, host.right - host.left, host.bottom - host.top - height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgPaginator::Attach(HWND target, bool show)
{
    char className[256] = {};
    if (target != nullptr)
        GetClassNameA(target, className, sizeof(className));
    if (strcasecmp(className, ROWVANE_CLASS) == 0)
    {
        m_listChild = target;
        m_attached = GetParent(target);
    }
    else
    {
        m_attached = target;
    }

    if (m_hWnd != nullptr && IsWindow(m_hWnd))
    {
        ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
    }
    else if (show && m_attached != nullptr)
    {
        if (CreateDlg(m_attached, 1) != nullptr && m_oldProc == nullptr)
        {
            SetPropA(m_attached, kProperty, reinterpret_cast<HANDLE>(this));
            m_oldProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(m_attached, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaginatorWndProc)));
        }
    }
    Refresh({});
}

LRESULT CALLBACK CDlgPaginator::PaginatorWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* bar = reinterpret_cast<CDlgPaginator*>(GetPropA(window, kProperty));
    if (bar == nullptr)
        return DefWindowProcA(window, message, wparam, lparam);
    return bar->OnAttachedWindowMessage(window, message, wparam, lparam);
}

LRESULT CDlgPaginator::OnAttachedWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    const LRESULT result = m_oldProc != nullptr ? CallWindowProcA(m_oldProc, window, message, wparam, lparam)
                                                : DefWindowProcA(window, message, wparam, lparam);
    switch (message)
    {
    case WM_DESTROY:
        Unsubclass();
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        Layout();
        break;
    case WM_SHOWWINDOW:
        Attach(m_attached, wparam != 0);
        break;
    default:
        break;
    }
    return result;
}

void CDlgPaginator::Unsubclass()
{
    if (m_oldProc == nullptr || m_attached == nullptr)
        return;
    if (IsWindow(m_attached))
    {
        SetPropA(m_attached, kProperty, nullptr);
        SetWindowLongPtrA(m_attached, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
    }
    m_oldProc = nullptr;
}

void CDlgPaginator::EndDialog(unsigned)
{
    // Escape or Enter in the bar means the window it sits in.
    if (m_attached != nullptr)
        PostMessageA(m_attached, WM_CLOSE, 0, 0);
}

BOOL CDlgPaginator::DestroyWindow()
{
    if (m_registered && m_globalInfo != nullptr)
    {
        m_globalInfo->DeleteDialog(this);
        m_registered = false;
    }
    return CDlg::DestroyWindow();
}

void CDlgPaginator::EnableControls()
{
    UpdateButtons();
}

int CDlgPaginator::OnCommand(unsigned id, HWND, unsigned)
{
    if (!m_onPage)
        return 0;
    const int32_t old = m_page;
    int32_t page = old;
    switch (id)
    {
    case kGoButton:
    {
        BOOL read = FALSE;
        const UINT typed = ::GetDlgItemInt(m_hWnd, kPageField, &read, FALSE);
        page = static_cast<int32_t>((read ? typed : 0u) - 1u);
        SetFocus(GetDlgItem(kPageField));
        break;
    }
    case kFirstButton:
        page = 0;
        break;
    case kPrevButton:
        page = old - 1;
        break;
    case kNextButton:
        page = old + 1;
        break;
    case kLastButton:
        page = static_cast<int32_t>(GetPageCount()) - 1;
        break;
    default:
        return 0;
    }
    // Clamped first: a typed page beyond either end that lands on the shown
    // page asks the owner for nothing.
    const int32_t last = static_cast<int32_t>(GetPageCount()) - 1;
    page = std::max(page, 0);
    page = std::min(page, std::max(last, 0));
    if (page == old)
        return 0;
    m_page = page;
    m_onPage(-1);
    Refresh({});
    return 0;
}

int CDlgPaginator::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SendDlgItemMessageA(kPageField, EM_LIMITTEXT, kPageFieldLimit, 0);
    Layout();
    Refresh({});
    return CDlg::OnInitDialog(wparam, lparam);
}
