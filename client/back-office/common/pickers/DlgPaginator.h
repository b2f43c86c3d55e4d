// The page navigation bar under the plug-in's long lists: a frameless child
// dialog (1101) along the bottom of a list window that pages through a row
// list the server delivers one page at a time.
//
// Ownership. The owner (a catalog window or a picker) owns the identifier
// list, the total and its thread id; the bar keeps pointers to them, so they
// must outlive the bar. Position i of the list holds the identifier of row i
// of the whole list, 0 for a row not received yet. The bar keeps the page
// number and a copy of the owner's page callback.
//
// Threads. The window, its buttons and Layout belong to the thread of the
// attached window. LoadPage and GetPageIds may be called from another thread
// (the owner's loader when a page arrives): the callback runs on the calling
// thread, and GetPageIds redraws the bar only on the owner's thread. Nothing
// here locks: the owner serialises its loads.
#pragma once

#include "common/pickers/DlgPaginatorIds.h"

#include "velcore/dialogs/Dlg.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

class CGlobalInfo;

namespace korrin
{
namespace paginator
{
// "User ID: %d - %d   (Total: %d)"
constexpr int kStatusText = 50412;
// The window property of the attached window that names its bar.
constexpr const char* kProperty = "CPaginatorProp";
} // namespace paginator
} // namespace korrin

class CDlgPaginator : public CDlg
{
public:
    // Called with an identifier to bring into view, or -1 for the current page.
    using PageCallback = std::function<void(int32_t)>;

    // No window yet: the first Attach that shows the bar makes it. The bar
    // registers itself with the plug-in as an open dialog. An empty callback
    // makes LoadPage and the buttons do nothing.
    CDlgPaginator(CGlobalInfo* globalInfo, std::vector<int32_t>* ids, int32_t* total, DWORD* ownerThread,
                  PageCallback onPage);
    ~CDlgPaginator() override;
    CDlgPaginator(const CDlgPaginator&) = delete;
    CDlgPaginator& operator=(const CDlgPaginator&) = delete;

    // Binds the bar to a list window ("MultiList": the bar lives in its parent
    // and shortens the list) or to any other window, and shows or hides it.
    void Attach(HWND target, bool show);

    // The current page's identifiers (gaps stay 0), empty when the page has
    // not been received (its first and last identifiers are both 0).
    std::vector<int32_t> GetPageIds();
    uint32_t GetFirstIndex() const;
    // The page that holds the row index.
    void SetFirstIndex(uint32_t rowIndex);
    uint32_t GetPageCount() const;
    void Reset() { m_page = 0; }
    int32_t GetPage() const { return m_page; }

    // Remembers id as the row to select after the owner's refill, calls the
    // owner back and redraws the bar.
    void LoadPage(int32_t id);
    int32_t TakePendingId(bool clear);
    // True when the page field has the focus: the typed page is loaded. A host
    // dialog calls it from its own OK handling.
    bool HandleEnter();
    // Shows the page number, page count and status line for ids (for the
    // current page when ids is empty) and updates the buttons.
    void Refresh(const std::vector<int32_t>& ids);
    void UpdateButtons();
    void Layout();

    HWND GetAttached() const { return m_attached; }
    HWND GetListChild() const { return m_listChild; }

    // The plug-in's page size option, read anew at every use.
    static uint32_t GetPageSize();

    // ------------------------------------------------------------- CDlg
    // Ends the attached window (WM_CLOSE), not the bar.
    void EndDialog(unsigned result) override;
    BOOL DestroyWindow() override;
    void EnableControls() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;

private:
    static LRESULT CALLBACK PaginatorWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnAttachedWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void Unsubclass();
    // The current page's slice, without redrawing.
    std::vector<int32_t> PageSlice() const;
    bool OnOwnerThread() const;

    int32_t m_page = 0;
    int32_t m_pendingId = -1;
    std::vector<int32_t>* m_ids;
    PageCallback m_onPage;
    int32_t* m_total;
    DWORD* m_ownerThread;
    HWND m_attached = nullptr;
    HWND m_listChild = nullptr;
    WNDPROC m_oldProc = nullptr;
    bool m_registered = false;
};
