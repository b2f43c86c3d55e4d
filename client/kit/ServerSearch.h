// The search a list window runs on the server when it shows only one page
// of a long list: a search among the shown rows would miss nearly all
// records, so the text goes to the server, which answers the identifiers
// of the matching records a page at a time. The plug-in that keeps such a
// list implements it; the list wrapper (WndTableEx.h) steps through what it
// found.
//
// The table-window messages the wrapper hands to its catalog, on the
// window's own thread, are named here once: the plug-in posts them and its
// catalog answers them.
// Threads: every call is the window thread's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class ICatalogWindow;

namespace korrin::search
{
// The filter panel's "Clear" (forgets the search), the unlock after the
// search's worker ended (wParam 1: the catalog also refills), and a store
// failure met off the window's thread.
inline constexpr UINT MSG_RESET_SEARCH = 1135;
inline constexpr UINT MSG_UNLOCK = 1136;
inline constexpr UINT MSG_STORE_FAILURE = WM_APP + 0x2C5;
} // namespace korrin::search

namespace korrin
{
class IServerSearch
{
public:
    IServerSearch(const IServerSearch&) = delete;
    IServerSearch& operator=(const IServerSearch&) = delete;

    // Starts (or repeats) the search of the window's list for the text and
    // answers how many records match so far.
    virtual int Find(ICatalogWindow* window, const std::string& text, bool exactMatch, bool allColumns) = 0;
    // The identifiers found so far, in the server's order.
    virtual std::vector<int32_t> GetFound() const = 0;
    // Asks for the next page of found identifiers; the window is told with
    // MSG_UNLOCK when it is there.
    virtual void NextPage() = 0;
    // The window turns to the page that holds the record and selects it.
    virtual void SelectFound(ICatalogWindow* window, int id) = 0;

protected:
    IServerSearch() = default;
    ~IServerSearch() = default;
};
} // namespace korrin
