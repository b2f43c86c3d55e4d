// The user selection dialog (123): the administrator types a text, the
// server searches the users (on a worker thread of the dialog) and the page
// of found users shows in a list with the navigation bar below it. Callers
// open it modal and, after OK, read the chosen user's identifier.
//
// Ownership and threads. The identifier list and the total are the
// dialog's own. At most one search runs per dialog; it fills a list and a
// total of its own, which the window thread takes over only after it has
// seen the search done (and joined the thread). Everything else, windows and
// timers included, is the window thread's. The users the search stores and
// the list's cells read meet under the user store's lock. The caller's filter
// record is not owned and must outlive the dialog.
#pragma once

#include "common/pickers/DlgSelectUsersIds.h"

#include "common/pickers/DlgPaginator.h"
#include "common/UserFilterParams.h"

#include "velcore/dialogs/DlgSelect.h"

#include <rowvane.h>

#include "Domain/CInfoUser.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace korrin
{
namespace selectusers
{
// Refills the list (and retries while a search runs).
constexpr int kRefreshTimer = 21;
constexpr unsigned kRefreshDelayMs = 1000;
constexpr unsigned kRefreshSoonMs = 50;
// Waits for the users catalog to be loaded.
constexpr int kCatalogTimer = 28726;
constexpr unsigned kCatalogPollMs = 200;
constexpr int kSettingsKind = 9;
constexpr int kUsersTitle = 2320;
} // namespace selectusers
} // namespace korrin

class CDlgSelectUsers : public CDlgSelect
{
public:
    using UserCheck = std::function<bool(const Mivo::CInfoUser&)>;

    // userId: the caller's current user (brought into view and selected);
    // filter: the caller's base conditions, or null.
    CDlgSelectUsers(CGlobalInfo* globalInfo, int userId, const korrin::UserFilterParams* filter);
    // Waits for a running search.
    ~CDlgSelectUsers() override;
    CDlgSelectUsers(const CDlgSelectUsers&) = delete;
    CDlgSelectUsers& operator=(const CDlgSelectUsers&) = delete;

    // Decides whether the chosen user may be taken; the default takes all.
    void SetUserCheck(UserCheck check);
    // The caller's user on entry, the chosen one after OK.
    int GetUserId() const { return m_userId; }
    // The selected user (a copy), or an empty user (identifier -1).
    Mivo::CInfoUser GetSelectedUser();

    // Shows the page of the last search, or starts a search when the text
    // changed; nothing while a search runs.
    void RefreshList();
    bool IsSearching() const { return !m_searchDone.load(std::memory_order_acquire); }
    // Waits for a running search to end (a class that replaces Search calls
    // it in its own destructor, before its part is gone).
    void WaitForSearch();
    CDlgPaginator& Paginator() { return m_paginator; }
    const std::vector<int32_t>& GetIds() const { return m_ids; }
    int32_t GetTotal() const { return m_total; }

    // ------------------------------------------------------------- CDlg
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnTimer(int id, TIMERPROC proc) override;
    void OnDestroy() override;
    void EnableControls() override;
    int OnOK() override;
    void OnListDblClick(int row, int column) override;
    void OnListSelChange(int row, int column) override;
    void OnListNeedRefill() override;

    // The list's cell texts and order (the rowvane callbacks).
    static int CALLBACK UserListCellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                         tagROWVANE_NUMBER* number);
    static int CALLBACK UserListCompare(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                        const _SORTFIELD* fields);

protected:
    // One page of the search, on the worker thread: the server's search by
    // default (whole list, neither exact nor over all columns).
    virtual void Search(const std::string& databaseName, const std::string& text, uint32_t firstIndex, int32_t& total,
                        std::vector<int32_t>& ids);

private:
    // The navigation bar's page request: starts a search for the page.
    void OnPageRequest(int32_t id);
    void RunSearch(std::string text, std::string databaseName, uint32_t firstIndex);
    // Joins a finished search and takes over what it found.
    void TakeSearchResult();

    std::vector<int32_t> m_ids;
    int32_t m_total = 0;
    DWORD m_ownerThread;
    CDlgPaginator m_paginator;
    std::thread m_worker;
    std::atomic<bool> m_searchDone{true};
    // Filled by the worker alone while it runs.
    std::vector<int32_t> m_foundIds;
    int32_t m_foundTotal = 0;
    // The first row of the page the running search asks for.
    uint32_t m_searchFirstIndex = 0;
    // A search was started whose result the window thread has not taken.
    bool m_resultPending = false;
    std::string m_searchText = "NULL";
    int m_userId;
    UserCheck m_userCheck;
    Mivo::CInfoUser m_emptyUser;
    HWND m_list = nullptr;
    const korrin::UserFilterParams* m_filter;
};

// The settings editor's user selection over a global info of the plug-in:
// modal over owner, true with the chosen identifier after OK.
bool SelectUserDialog(CGlobalInfo* globalInfo, HWND owner, int preselected, int& chosen);
