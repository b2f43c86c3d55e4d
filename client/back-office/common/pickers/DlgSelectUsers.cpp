#include "common/pickers/DlgSelectUsers.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "kit/PickerSearch.h"
#include "kit/TableSettingsStore.h"
#include "common/catalogs/UserFilterRequests.h"
#include "common/Vocabulary.h"
#include "kit/RowvaneControl.h"
#include "kit/Services.h"

#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>

#include <cstdio>
#include <cstring>

using namespace korrin::selectusers;

namespace
{
// The fixed row-header column, then the identifier and the three names.
const _COLUMN_PARAM kColumns[] = {
    {0, 0, 30, LDT_INT32},      {1, 25111, 50, LDT_INT32},  {2, 50161, 180, LDT_TEXT3},
    {3, 50160, 180, LDT_TEXT3}, {4, 50162, 180, LDT_TEXT3},
};
constexpr int kColumnCount = static_cast<int>(sizeof(kColumns) / sizeof(kColumns[0]));
constexpr int kSearchLimit = 255;

CCatalogMivoUsers* UsersCatalog(int flag)
{
    korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr ? dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(flag)) : nullptr;
}

// The process-wide default check takes every user.
const CDlgSelectUsers::UserCheck& DefaultUserCheck()
{
    static const CDlgSelectUsers::UserCheck accept = [](const Mivo::CInfoUser&) { return true; };
    return accept;
}

void CopyText(char* buffer, int size, const char* text, std::size_t field)
{
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t length = std::min(strnlen(text, field), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}
} // namespace

CDlgSelectUsers::CDlgSelectUsers(CGlobalInfo* globalInfo, int userId, const korrin::UserFilterParams* filter)
    : CDlgSelect(kDialogId, globalInfo), m_ownerThread(static_cast<DWORD>(GetCurrentThreadId())),
      m_paginator(globalInfo, &m_ids, &m_total, &m_ownerThread, [this](int32_t id) { OnPageRequest(id); }),
      m_userId(userId), m_userCheck(DefaultUserCheck()), m_emptyUser(-1), m_filter(filter)
{
}

CDlgSelectUsers::~CDlgSelectUsers()
{
    WaitForSearch();
}

void CDlgSelectUsers::WaitForSearch()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CDlgSelectUsers::SetUserCheck(UserCheck check)
{
    m_userCheck = check ? std::move(check) : DefaultUserCheck();
}

Mivo::CInfoUser CDlgSelectUsers::GetSelectedUser()
{
    if (m_list == nullptr)
        return m_emptyUser;
    const int row = GetSelection(m_list);
    if (row < 0)
        return m_emptyUser;
    const LONG_PTR datum = GetProperty(m_list, row, -1, ROWVANE_P_DATA);
    if (datum == ROWVANE_NO_DATA)
        return m_emptyUser;
    const int id = static_cast<int>(datum);
    if (id == korrin::EMPTY_ROW_ID)
        return CCatalogMivoUsers::Placeholder();
    CCatalogMivoUsers* users = id > 0 ? UsersCatalog(0) : nullptr;
    Mivo::CInfoUser user = m_emptyUser;
    if (users != nullptr && !users->Store().CopyByIndex(id, user))
        user = m_emptyUser;
    return user;
}

// ------------------------------------------------------------------ search

void CDlgSelectUsers::OnPageRequest(int32_t)
{
    if (m_resultPending)
    {
        if (!m_searchDone.load(std::memory_order_acquire))
        {
            MessageBoxA(GetActiveWindow(), "Processing...", "Please wait", MB_OK | MB_ICONWARNING);
            // The bar has already moved to the page it asked for; it goes back
            // to the page being searched, so that it names the rows it shows.
            m_paginator.SetFirstIndex(m_searchFirstIndex);
            return;
        }
        TakeSearchResult();
    }
    if (m_list != nullptr && IsWindowVisible(m_list))
        Lock(m_list);
    // The worker starts from the list as it stands and fills a copy.
    m_foundIds = m_ids;
    m_foundTotal = m_total;
    m_searchDone.store(false, std::memory_order_release);
    m_resultPending = true;
    const std::string database = m_globalInfo != nullptr ? m_globalInfo->GetDataBaseName() : korrin::MAIN_DATABASE;
    m_searchFirstIndex = m_paginator.GetFirstIndex();
    m_worker = std::thread(&CDlgSelectUsers::RunSearch, this, m_searchText, database, m_searchFirstIndex);
    if (m_hWnd != nullptr)
        SetTimer(m_hWnd, kRefreshTimer, kRefreshDelayMs, nullptr);
}

void CDlgSelectUsers::RunSearch(std::string text, std::string databaseName, uint32_t firstIndex)
{
    try
    {
        Search(databaseName, text, firstIndex, m_foundTotal, m_foundIds);
    }
    catch (const std::exception&)
    {
        // A failed search leaves the list as it was; the flag below must be
        // set whatever happens, or the dialog would wait for ever.
    }
    m_searchDone.store(true, std::memory_order_release);
}

void CDlgSelectUsers::Search(const std::string& databaseName, const std::string& text, uint32_t firstIndex,
                             int32_t& total, std::vector<int32_t>& ids)
{
    FindUsersByFilter(databaseName, text, false, false, true, firstIndex, total, ids, m_filter);
}

void CDlgSelectUsers::TakeSearchResult()
{
    if (!m_resultPending || !m_searchDone.load(std::memory_order_acquire))
        return;
    WaitForSearch();
    m_resultPending = false;
    m_ids = std::move(m_foundIds);
    m_total = m_foundTotal;
    m_foundIds.clear();
}

void CDlgSelectUsers::RefreshList()
{
    if (!m_searchDone.load(std::memory_order_acquire))
        return;
    TakeSearchResult();

    char typed[kSearchLimit + 1] = {};
    ::GetDlgItemTextA(m_hWnd, kSearchField, typed, sizeof(typed));
    CharUpperA(typed);
    if (m_searchText != typed)
    {
        m_searchText = typed;
        m_ids.clear();
        m_paginator.Reset();
        m_paginator.LoadPage(m_userId);
        return;
    }

    if (m_hWnd != nullptr)
        KillTimer(m_hWnd, kRefreshTimer);
    Unlock();
    m_paginator.Attach(m_hWnd, true);
    if (m_list == nullptr)
        return;
    const int selectedRow = GetSelection(m_list);
    const LONG_PTR remembered =
        selectedRow >= 0 ? GetProperty(m_list, selectedRow, -1, ROWVANE_P_DATA) : ROWVANE_NO_DATA;
    DelLines(m_list, 1, -1);
    const std::vector<int32_t> page = m_paginator.GetPageIds();
    bool rememberedShown = false;
    for (int32_t id : page)
    {
        InsLineWithData(m_list, static_cast<LONG_PTR>(id));
        rememberedShown = rememberedShown || (remembered != ROWVANE_NO_DATA && id == remembered);
    }
    // The row the paginator was asked to bring into view wins over the old
    // selection once it is on the page.
    const int32_t pending = m_paginator.TakePendingId(true);
    if (pending > 0 && HasLineWithData(m_list, pending))
        SetSelectionWithData(m_list, pending, FALSE);
    else if (rememberedShown)
        SetSelectionWithData(m_list, remembered, FALSE);
    else if (m_userId != korrin::EMPTY_ROW_ID && GetNRows(m_list) > 1)
        SetSelection(m_list, korrin::wnd::DefaultIndexByCurrentRow(1, m_list), FALSE);
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    EnableControls();
    SetFocus(GetDlgItem(kSearchField));
}

// ------------------------------------------------------------------- dialog

int CDlgSelectUsers::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SendDlgItemMessageA(kSearchField, EM_LIMITTEXT, kSearchLimit, 0);
    m_list = GetDlgItem(kList);
    if (m_list == nullptr || !InitRowvane(m_list, &UserListCellText, kColumns, kColumnCount, &UserListCompare, -1,
                                          static_cast<long>(reinterpret_cast<LONG_PTR>(this)), &m_fonts))
    {
        m_list = nullptr;
        return 0;
    }
    TableSettingsStore::Load(kSettingsKind, korrin::Text(kUsersTitle), korrin::LAYOUT_SEL_USERS, m_list);
    CCatalogMivoUsers* users = UsersCatalog(1);
    if (users != nullptr && users->IsDataLoaded())
        RefreshList();
    else
        SetTimer(m_hWnd, kCatalogTimer, kCatalogPollMs, nullptr);
    return CDlg::OnInitDialog(wparam, lparam);
}

int CDlgSelectUsers::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == static_cast<unsigned>(kClearButton) && code == 0)
    {
        SetDlgItemTextA(kSearchField, "");
        RefreshList();
    }
    else if (id == static_cast<unsigned>(kSearchField) && code == EN_CHANGE)
    {
        SetTimer(m_hWnd, kRefreshTimer, kRefreshDelayMs, nullptr);
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgSelectUsers::OnTimer(int id, TIMERPROC proc)
{
    if (id == kRefreshTimer)
    {
        RefreshList();
    }
    else if (id == kCatalogTimer)
    {
        korrin::Services* plugin = korrin::TheServices();
        ICatalog* found = plugin != nullptr ? plugin->FindCatalogByTable(CCatalogMivoUsers::TABLE_NAME) : nullptr;
        auto* users = dynamic_cast<CCatalogMivoUsers*>(found);
        if (users != nullptr && users->IsDataLoaded())
        {
            KillTimer(m_hWnd, kCatalogTimer);
            SetTimer(m_hWnd, kRefreshTimer, kRefreshSoonMs, nullptr);
        }
    }
    return CDlg::OnTimer(id, proc);
}

void CDlgSelectUsers::OnDestroy()
{
    KillTimer(m_hWnd, kRefreshTimer);
    KillTimer(m_hWnd, kCatalogTimer);
    if (m_list != nullptr)
    {
        TableSettingsStore::Save(kSettingsKind, korrin::Text(kUsersTitle), korrin::LAYOUT_SEL_USERS, m_list);
        DestroyRowvane(m_list);
        m_list = nullptr;
    }
    CDlgSelect::OnDestroy();
}

void CDlgSelectUsers::EnableControls()
{
    EnableItem(IDOK, GetSelectedUser().UserId >= 0);
}

int CDlgSelectUsers::OnOK()
{
    if (m_paginator.HandleEnter())
        return 1;
    const Mivo::CInfoUser user = GetSelectedUser();
    if (user.UserId < 0 || !m_userCheck(user))
        return 1;
    m_userId = user.UserId;
    return CDlg::OnOK();
}

void CDlgSelectUsers::OnListSelChange(int, int)
{
    EnableControls();
}

void CDlgSelectUsers::OnListDblClick(int row, int column)
{
    OnListSelChange(row, column);
    HWND select = GetDlgItem(IDOK);
    if (select != nullptr && IsWindowEnabled(select))
        OnOK();
}

void CDlgSelectUsers::OnListNeedRefill()
{
    RefreshList();
}

int CALLBACK CDlgSelectUsers::UserListCellText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                               tagROWVANE_NUMBER* number)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    const int id = static_cast<int>(datum);
    if (id <= 0 || datum == ROWVANE_NO_DATA)
        return 0;
    bool filled = false;
    auto write = [&](const Mivo::CInfoUser* user)
    {
        if (user == nullptr)
            return;
        filled = true;
        const Mivo::CInfoName& name = user->Person.Name;
        switch (column)
        {
        case 1:
            if (buffer != nullptr && size > 0)
                std::snprintf(buffer, static_cast<std::size_t>(size), "%d", user->UserId);
            if (number != nullptr)
                number->asInt = user->UserId;
            break;
        case 2:
            CopyText(buffer, size, name.LastName, sizeof(name.LastName));
            break;
        case 3:
            CopyText(buffer, size, name.FirstName, sizeof(name.FirstName));
            break;
        case 4:
            CopyText(buffer, size, name.MiddleName, sizeof(name.MiddleName));
            break;
        default:
            break;
        }
    };
    if (id == korrin::EMPTY_ROW_ID)
    {
        write(&CCatalogMivoUsers::Placeholder());
        return filled ? 1 : 0;
    }
    // A search thread may be storing users meanwhile: read under the store's
    // lock, never through a bare record address.
    korrin::Services* plugin = korrin::TheServices();
    ICatalog* found = plugin != nullptr ? plugin->FindCatalogByTable(CCatalogMivoUsers::TABLE_NAME) : nullptr;
    if (auto* users = dynamic_cast<CCatalogMivoUsers*>(found))
        users->Store().ReadByIndex(id, write);
    return filled ? 1 : 0;
}

int CALLBACK CDlgSelectUsers::UserListCompare(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const bool firstNone = first == ROWVANE_NO_DATA;
    const bool secondNone = second == ROWVANE_NO_DATA;
    if (firstNone || secondNone)
        return firstNone == secondNone ? 0 : (firstNone ? -1 : 1);
    return first < second ? -1 : (first > second ? 1 : 0);
}

bool SelectUserDialog(CGlobalInfo* globalInfo, HWND owner, int preselected, int& chosen)
{
    korrin::pickers::ResourceScope resources(korrin::PluginModule());
    CDlgSelectUsers dialog(globalInfo, preselected, nullptr);
    if (dialog.DoModal(owner) != IDOK || dialog.GetUserId() < 0)
        return false;
    chosen = dialog.GetUserId();
    return true;
}
