// The table window of a catalog that shows one page of a long server list
// (the users catalog). A search among its rows would miss nearly all
// records: the text typed into the process-wide find dialog goes to the
// server through the plug-in's server search, and find-next and
// find-previous step through the records found, turning the catalog's pages
// as needed. A row's datum is a record identifier.
//
// It also hands the messages that other threads post to the window (the
// unlock after a worker ended, a store failure met on a worker) and the
// filter panel's "Clear" to its catalog, on the window's own thread.
// Threads: the window thread only.
#pragma once

#include "kit/ServerSearch.h"

#include "velcore/catalog/WndTable.h"

class CWndTableEx : public CWndTable
{
public:
    // The identifier GetSelectedUserId answers when no row is selected.
    static constexpr int NO_SELECTION = 0x7FFFFFFF;
    // "Search by catalogs" and "No matches found for \"%s\"."
    static constexpr unsigned TEXT_FIND_TITLE = 50287;
    static constexpr unsigned TEXT_NO_MATCHES = 50290;
    // How much of a search text the no-matches line shows.
    static constexpr std::size_t SHOWN_TEXT_LENGTH = 14;

    // The search outlives the window.
    CWndTableEx(ICatalogWindow* owner, HWND parent, TablePluginCallback callback, _TOOLBAR_TYPE toolbarType,
                CGlobalInfo* globalInfo, korrin::IServerSearch& search);

    void Subscribe() override;
    void CreateOrShowFindDlg() override;
    void SearchTextBegin() override;
    void SearchTextNext(bool up) override;
    // Steps to the next (search down) or previous found user.
    void SearchText(const SEARCH_PARAMS& params, BOOL restart) override;
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override;

    int GetSelectedUserId() const;
    int GetFoundCount() const { return m_foundCount; }
    int GetCurrentMatch() const { return m_currentMatch; }

    // The no-matches line for a search text: cut to 14 characters and "...".
    static std::string NoMatchesText(const std::string& text);

private:
    void RunSearch(const SEARCH_PARAMS& params);

    korrin::IServerSearch& m_search;
    int m_foundCount = 0;
    int m_currentMatch = 0;
};
