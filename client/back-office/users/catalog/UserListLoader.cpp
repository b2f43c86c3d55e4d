#include "users/catalog/UserListLoader.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "common/pickers/DlgPaginator.h"
#include "common/catalogs/UserFilterRequests.h"

#include "velcore/dialogs/DlgFind.h"
#include "velcore/plugin/GlobalInfo.h"

#include <windows.h>

#include <dlfcn.h>

namespace
{
using WaitCallback = bool (*)(void* argument, bool done);

void* ConnectionEntry(const char* name)
{
    void* library = dlopen("libparlink.so", RTLD_LAZY | RTLD_NOLOAD);
    void* entry = library != nullptr ? dlsym(library, name) : nullptr;
    return entry != nullptr ? entry : dlsym(RTLD_DEFAULT, name);
}

bool AlwaysWait(void*, bool)
{
    return true;
}

// The process-wide wait callback swapped for one that always waits, and the
// previous one put back when the scope ends, whichever way it ends.
class WaitCallbackSwap
{
public:
    WaitCallbackSwap()
    {
        using Get = void (*)(void**, WaitCallback*);
        using Set = std::intptr_t (*)(void*, WaitCallback);
        m_set = reinterpret_cast<Set>(ConnectionEntry("G_SetCallbackAddr"));
        if (auto get = reinterpret_cast<Get>(ConnectionEntry("G_GetCallbackData")))
            get(&m_argument, &m_callback);
        if (m_set != nullptr)
            m_set(m_argument, &AlwaysWait);
    }
    ~WaitCallbackSwap()
    {
        if (m_set != nullptr)
            m_set(m_argument, m_callback);
    }
    WaitCallbackSwap(const WaitCallbackSwap&) = delete;
    WaitCallbackSwap& operator=(const WaitCallbackSwap&) = delete;

private:
    std::intptr_t (*m_set)(void*, WaitCallback) = nullptr;
    void* m_argument = nullptr;
    WaitCallback m_callback = nullptr;
};

CCatalogMivoUsers* UsersCatalogOf(ICatalogWindow* window)
{
    return window != nullptr ? dynamic_cast<CCatalogMivoUsers*>(window) : nullptr;
}
} // namespace

UserListLoader& UserListLoader::Instance()
{
    static UserListLoader loader;
    return loader;
}

UserListLoader::~UserListLoader()
{
    Join();
}

void UserListLoader::Join()
{
    if (m_worker.joinable())
        m_worker.join();
}

int UserListLoader::Find(ICatalogWindow* window, const std::string& text, bool exactMatch, bool allColumns,
                         bool lockCatalog)
{
    if (UsersCatalogOf(window) == nullptr)
        return 0;
    if (text == m_text && exactMatch == m_exactMatch.load() && allColumns == m_allColumns.load() &&
        window == m_window.load())
        return GetTotal();
    if (!m_idle.load())
    {
        // The running worker still writes the cached search: nothing of it
        // changes until it ends.
        MessageBoxA(GetActiveWindow(), korrin::loader::TEXT_BUSY, korrin::loader::TEXT_BUSY_CAPTION,
                    MB_OK | MB_ICONWARNING);
        return GetTotal();
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_firstRow = 0;
        m_total = 0;
        m_found.clear();
    }
    m_text = text;
    m_exactMatch.exchange(exactMatch);
    m_allColumns.exchange(allColumns);
    m_lockCatalog.exchange(lockCatalog);
    m_window.exchange(window);
    Start();
    // The count of a search just started is not known yet, however fast its
    // worker: the matches come with the worker's unlock, which asks the
    // dialog to search again. Answering what a fast worker had already
    // stored would take the step now and once more at that unlock.
    return 0;
}

void UserListLoader::NextPage()
{
    if (!m_idle.load())
    {
        MessageBoxA(GetActiveWindow(), korrin::loader::TEXT_BUSY, korrin::loader::TEXT_BUSY_CAPTION,
                    MB_OK | MB_ICONWARNING);
        return;
    }
    const uint32_t pageSize = CDlgPaginator::GetPageSize();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (static_cast<int64_t>(m_firstRow) + pageSize < static_cast<int64_t>(m_total))
            m_firstRow += pageSize;
    }
    Start();
}

void UserListLoader::SelectFound(ICatalogWindow* window, int userId)
{
    if (CCatalogMivoUsers* users = UsersCatalogOf(window))
        users->Paginator().LoadPage(userId);
}

void UserListLoader::Reset()
{
    m_window.exchange(nullptr);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_firstRow = 0;
        m_total = 0;
        m_found.clear();
    }
    m_text.clear();
    m_exactMatch.exchange(false);
    m_allColumns.exchange(false);
    m_lockCatalog.exchange(false);
}

void UserListLoader::Forget(ICatalogWindow* window)
{
    // A worker for that window must end before the window does.
    if (m_window.load() == window)
    {
        Join();
        Reset();
    }
}

std::vector<int32_t> UserListLoader::GetFound() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_found;
}

int32_t UserListLoader::GetTotal() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_total;
}

void UserListLoader::Start()
{
    if (m_worker.joinable())
    {
        if (!m_idle.load())
        {
            MessageBoxA(GetActiveWindow(), korrin::loader::TEXT_BUSY, korrin::loader::TEXT_BUSY_CAPTION,
                        MB_OK | MB_ICONWARNING);
            return;
        }
        m_worker.join();
    }
    ICatalogWindow* window = m_window.load();
    const bool lockCatalog = m_lockCatalog.load();
    if (lockCatalog)
    {
        if (CCatalogMivoUsers* users = UsersCatalogOf(window))
            users->LockUI();
    }
    else if (const std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance())
        find->Lock();
    uint32_t firstRow = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        firstRow = m_firstRow;
    }
    // Cleared here, not on the worker: a Find right after Start must see
    // the worker as running.
    m_idle.store(false);
    m_worker = std::thread(&UserListLoader::Run, this, window, m_text, m_exactMatch.load(), m_allColumns.load(),
                           lockCatalog, firstRow);
}

void UserListLoader::Run(ICatalogWindow* window, std::string text, bool exactMatch, bool allColumns, bool lockCatalog,
                         uint32_t firstRow)
{
    {
        WaitCallbackSwap swap;
        int32_t total = 0;
        std::vector<int32_t> found;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            total = m_total;
            found = m_found;
        }
        CGlobalInfo* info = m_globalInfo.load();
        const std::string database = info != nullptr ? info->GetDataBaseName() : std::string();
        try
        {
            FindUsersByFilter(database, text, exactMatch, allColumns, false, firstRow, total, found, nullptr);
        }
        catch (const std::exception&)
        {
            // The search counts as failed: the cache stays as it was.
            total = -1;
        }
        if (total >= 0)
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_total = total;
            m_found = std::move(found);
        }
        if (lockCatalog)
        {
            // The catalog unlocks and refills on its own thread.
            CCatalogMivoUsers* users = UsersCatalogOf(window);
            if (users != nullptr && users->GetTable() != nullptr && users->GetTable()->GetHwnd() != nullptr)
                PostMessageA(users->GetTable()->GetHwnd(), korrin::users::MSG_UNLOCK, 1, 0);
        }
        else if (const std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance())
            find->Unlock();
    }
    m_idle.store(true);
}
