#include "kit/WndTableEx.h"

#include "kit/Vocabulary.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/DlgFind.h"

#include <rowvane.h>

#include <cstdio>
#include <cstring>

namespace
{
std::string TextOf(const SEARCH_PARAMS& params)
{
    return std::string(params.m_text, strnlen(params.m_text, SEARCH_TEXT_SIZE - 1));
}
} // namespace

CWndTableEx::CWndTableEx(ICatalogWindow* owner, HWND parent, TablePluginCallback callback, _TOOLBAR_TYPE toolbarType,
                         CGlobalInfo* globalInfo, korrin::IServerSearch& search)
    : CWndTable(owner, parent, callback, toolbarType, globalInfo), m_search(search)
{
}

std::string CWndTableEx::NoMatchesText(const std::string& text)
{
    std::string shown = text;
    if (shown.size() > SHOWN_TEXT_LENGTH)
        shown = shown.substr(0, SHOWN_TEXT_LENGTH) + "...";
    const std::string format = korrin::Text(TEXT_NO_MATCHES);
    const int length = std::snprintf(nullptr, 0, format.c_str(), shown.c_str());
    if (length < 0)
        return shown;
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), shown.c_str());
    out.resize(static_cast<std::size_t>(length));
    return out;
}

int CWndTableEx::GetSelectedUserId() const
{
    const int row = GetSelectedRow();
    if (row < 0 || m_list == nullptr)
        return NO_SELECTION;
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
    return datum == 0 || datum == -1 ? NO_SELECTION : static_cast<int>(datum);
}

void CWndTableEx::Subscribe()
{
    m_dlgFind = CDlgFind::GetInstance();
    if (!m_dlgFind)
        return;
    m_dlgFind->SetEnableMatchWholeWord(true);
    m_dlgFind->SetEnableSearchAllFields(true);
    m_dlgFind->Subscribe({m_hWnd, korrin::Text(TEXT_FIND_TITLE)});
}

void CWndTableEx::CreateOrShowFindDlg()
{
    if (searchParams.m_text[0] == '\0')
    {
        m_foundCount = 0;
        m_currentMatch = 0;
    }
    // A dialog already shown is left as the person has it.
    if (OpenFindDlg(korrin::Text(TEXT_FIND_TITLE), false, m_currentMatch, m_foundCount))
        searchParams.SetFirstSearchStatus(true);
}

void CWndTableEx::SearchTextBegin()
{
    if (m_dlgFind)
        RunSearch(searchParams);
}

void CWndTableEx::SearchTextNext(bool up)
{
    searchParams.m_searchDown = up ? 0 : 1;
    RunSearch(searchParams);
}

void CWndTableEx::RunSearch(const SEARCH_PARAMS& params)
{
    const std::string text = TextOf(params);
    if (text.empty())
        return;
    m_foundCount = m_search.Find(m_owner, text, params.GetMatchWholeWord(), params.GetAllColumns());
    if (m_dlgFind)
        m_dlgFind->ResetAndHideStaticTextControls();
    SetSearchDirty();
    m_searchDirty = false;
    m_lastSearch = params;
    if (m_foundCount > 0)
    {
        searchParams.SetFirstSearchStatus(false);
        SearchText(params, TRUE);
        return;
    }
    m_currentMatch = 0;
    if (!m_dlgFind)
        return;
    m_dlgFind->HideResultMessageInDlg();
    // A search still running keeps the dialog locked: no verdict yet.
    if (!m_dlgFind->IsLocked())
        m_dlgFind->ShowInfoMessageInDlg(NoMatchesText(text));
    m_dlgFind->SetFocusOnSearchString();
    searchParams.SetFirstSearchStatus(true);
}

void CWndTableEx::SearchText(const SEARCH_PARAMS& params, BOOL)
{
    if (!m_dlgFind || params.m_text[0] == '\0')
        return;
    const std::vector<int32_t> found = m_search.GetFound();
    const int selected = GetSelectedUserId();
    const bool down = params.IsSearchDown();
    if (down)
    {
        if (m_currentMatch < m_foundCount)
            ++m_currentMatch;
    }
    else if (m_currentMatch > 1)
        --m_currentMatch;
    if (m_currentMatch < 1)
        m_currentMatch = 1;

    int target = selected;
    if (found.size() >= static_cast<std::size_t>(m_currentMatch))
    {
        // Identifiers compare as unsigned numbers: "no selection" is the
        // largest, so find-next from it wraps to the first match.
        const auto key = [](int id) { return static_cast<uint32_t>(id); };
        int index = -1;
        if (down)
        {
            for (std::size_t i = 0; i < found.size() && index < 0; ++i)
                if (found[i] != 0 && key(found[i]) > key(selected))
                    index = static_cast<int>(i);
            for (std::size_t i = 0; i < found.size() && index < 0; ++i)
                if (found[i] != 0)
                    index = static_cast<int>(i);
        }
        else
        {
            for (std::size_t i = found.size(); i-- > 0 && index < 0;)
                if (found[i] != 0 && key(found[i]) < key(selected))
                    index = static_cast<int>(i);
            for (std::size_t i = found.size(); i-- > 0 && index < 0;)
                if (found[i] != 0)
                    index = static_cast<int>(i);
        }
        if (index >= 0)
        {
            target = found[static_cast<std::size_t>(index)];
            m_currentMatch = index + 1;
        }
    }
    else if (m_currentMatch < m_foundCount)
    {
        // The search goes on when the page of matches has arrived.
        m_search.NextPage();
        return;
    }

    const void* row = reinterpret_cast<const void*>(static_cast<std::intptr_t>(target));
    if (target != NO_SELECTION && IsObjectInTable(row))
        SetSelectedObject(row, 0);
    else if (target != NO_SELECTION)
        m_search.SelectFound(m_owner, target);

    m_dlgFind->ShowResultMessageInDlg(m_currentMatch, m_foundCount);
    if (m_currentMatch < m_foundCount)
        m_dlgFind->HideInfoMessageInDlg();
    if (m_dlgFind->IsDialogVisible() <= 0 && GetFocus() != m_list)
        SetFocus(m_list);
}

LRESULT CWndTableEx::WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The find dialog's request to search again (after the search's worker
    // unlocked it) when no host loop took it first.
    if (message == WM_FIND_SEARCH)
    {
        SearchTextBegin();
        return 0;
    }
    if (message == korrin::search::MSG_RESET_SEARCH || message == korrin::search::MSG_UNLOCK ||
        message == korrin::search::MSG_STORE_FAILURE)
    {
        if (auto* catalog = dynamic_cast<ICatalog*>(m_owner))
        {
            MSG posted{};
            posted.hwnd = hwnd;
            posted.message = message;
            posted.wParam = wparam;
            posted.lParam = lparam;
            catalog->ProcessMessage(&posted);
            // A worker's unlock (wParam 1) also refills, on this thread.
            if (message == korrin::search::MSG_UNLOCK && wparam == 1)
                catalog->Fill();
        }
        return 0;
    }
    return CWndTable::WndProc(hwnd, message, wparam, lparam);
}
