// The server-side text search behind the users window's find dialog. The
// users list shows one page of a list that may be very long, so the server
// searches: one page of matching identifiers per request, then the records
// of the matches the user store lacks. Both requests are synchronous and may
// take long, so they run on one worker thread while the find dialog (or the
// users catalog) is locked.
//
// One process-wide loader keeps the last search (text, options, window),
// the identifiers found so far and the total, and answers a repeated search
// from them without a request.
//
// Threads: Find, NextPage, SelectFound, Reset and Forget are the window
// thread's. The worker writes the cached total and identifiers only when its
// requests are done, under the loader's lock; a new search is refused while
// a worker runs, so the cache is never rewritten under it. While the worker
// waits, the connection library's process-wide wait callback always waits
// on (the regular one belongs to the window thread and may pump messages);
// the regular one is back on every way out of the worker.
#pragma once

#include "kit/ServerSearch.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CGlobalInfo;
class ICatalogWindow;

namespace korrin::loader
{
inline constexpr const char* TEXT_BUSY = "Processing...";
inline constexpr const char* TEXT_BUSY_CAPTION = "Please wait";
} // namespace korrin::loader

class UserListLoader final : public korrin::IServerSearch
{
public:
    // Made on first use, ended with the plug-in's library.
    static UserListLoader& Instance();
    ~UserListLoader();
    UserListLoader(const UserListLoader&) = delete;
    UserListLoader& operator=(const UserListLoader&) = delete;

    void SetGlobalInfo(CGlobalInfo* globalInfo) { m_globalInfo.store(globalInfo); }

    // Answers the number of users found. 0 and nothing stored for a window
    // that is not a users catalog's. The same text, options and window as
    // the last search: the cached total, nothing sent. While a worker runs:
    // "Processing..." and the cached total, nothing changed. Otherwise the
    // cache is emptied, the search stored and a worker started (0).
    int Find(ICatalogWindow* window, const std::string& text, bool exactMatch, bool allColumns, bool lockCatalog);
    // The users window's find dialog: the catalog stays unlocked.
    int Find(ICatalogWindow* window, const std::string& text, bool exactMatch, bool allColumns) override
    {
        return Find(window, text, exactMatch, allColumns, false);
    }
    // The next page of found identifiers (the same page when none is left).
    void NextPage() override;
    // The users catalog turns to the page that holds the user and selects it.
    void SelectFound(ICatalogWindow* window, int userId) override;
    // Forgets the search (not a running worker).
    void Reset();
    // A users catalog that goes: the loader stops naming it.
    void Forget(ICatalogWindow* window);

    // The cache, for stepping through the matches.
    std::vector<int32_t> GetFound() const override;
    int32_t GetTotal() const;
    bool IsIdle() const { return m_idle.load(); }
    // Waits for a running worker to end (its thread is joined).
    void Join();

private:
    UserListLoader() = default;
    void Start();
    void Run(ICatalogWindow* window, std::string text, bool exactMatch, bool allColumns, bool lockCatalog,
             uint32_t firstRow);

    std::atomic<CGlobalInfo*> m_globalInfo{nullptr};
    std::atomic<ICatalogWindow*> m_window{nullptr};
    std::atomic<bool> m_idle{true};
    std::atomic<bool> m_exactMatch{false};
    std::atomic<bool> m_allColumns{false};
    std::atomic<bool> m_lockCatalog{false};
    std::string m_text;
    std::thread m_worker;
    uint32_t m_firstRow = 0;
    mutable std::mutex m_lock;
    int32_t m_total = 0;
    std::vector<int32_t> m_found;
};
