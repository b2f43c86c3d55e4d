// The table window's search through the process-wide find dialog: the hit
// map numbers every cell holding the text (row by row, left to right, the
// title row included) so that the dialog can show "Matches found: n of m".
#include "velcore/catalog/WndTable.h"

#include "../plugin/PluginText.h"

#include "velcore/dialogs/DlgFind.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"

#include <rowvane.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int kCellTextSize = 256;
constexpr std::size_t kShownTextLength = 14;
constexpr int kSubscriberTitleId = 50287;
constexpr int kNoMatchesId = 50290;

std::string UpperCase(std::string text)
{
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::string TextOf(const SEARCH_PARAMS& params)
{
    return std::string(params.m_text, strnlen(params.m_text, SEARCH_TEXT_SIZE - 1));
}

// A number typed with the user's decimal separator, in the form the number
// cells show: "." for the helpers, then the user's separators and groups.
std::string NumberForm(const std::string& text)
{
    std::string number = text;
    const char decimal = GetLocaleSettings()->decimalSeparator[0];
    for (char& c : number)
        if (c == decimal)
            c = '.';
    char shown[SEARCH_TEXT_SIZE] = {};
    FormatNumberText(shown, sizeof(shown), number.data(), true, true);
    return shown;
}

std::string FormatWithText(const std::string& format, const std::string& text)
{
    if (format.empty())
        return text;
    const int length = std::snprintf(nullptr, 0, format.c_str(), text.c_str());
    if (length < 0)
        return text;
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), text.c_str());
    out.resize(static_cast<std::size_t>(length));
    return out;
}
} // namespace

void CWndTable::SearchTextBegin()
{
    if (m_dlgFind)
        SearchText(searchParams, TRUE);
}

void CWndTable::SearchTextNext(bool backward)
{
    if (!m_dlgFind || searchParams.m_text[0] == '\0')
        return;
    SEARCH_PARAMS params(searchParams);
    params.m_searchDown = backward ? 0 : 1;
    SearchText(params, FALSE);
}

void CWndTable::SearchTextForwardOrBackward(bool backward)
{
    if (!m_dlgFind)
        return;
    m_dlgFind->ActualizeSearchString();
    m_dlgFind->ActualizeSearchFlags();
    SearchTextNext(backward);
}

void CWndTable::SearchText(const SEARCH_PARAMS& params, BOOL restart)
{
    CDlgFind* dialog = m_dlgFind.get();
    const int visible = dialog != nullptr ? dialog->IsDialogVisible() : -1;

    std::string text = TextOf(params);
    if (params.GetNumberFlag() && is_valid_input(text.c_str(), 10, 30, 1, 1, nullptr))
        text = NumberForm(text);

    if (m_searchDirty || params.GetSearchFlag() != m_lastSearch.GetSearchFlag() || text != m_lastSearchText)
    {
        m_hitCount = FillMapStringEntriesAndGetCount(text.c_str(), params.GetSearchFlag());
        if (dialog != nullptr)
            dialog->ResetAndHideStaticTextControls();
        m_searchDirty = false;
        m_lastSearch = params;
        m_lastSearchText = text;
        m_currentHit = 0;
    }

    if (m_hitCount > 0)
    {
        const BOOL caseSensitive = params.GetSearchFlag() ? TRUE : FALSE;
        const BOOL down = params.IsSearchDown() ? TRUE : FALSE;
        BOOL found = ::SearchString(m_list, restart, text.c_str(), caseSensitive, 0, down, TRUE);
        if (!found)
            found = ::SearchString(m_list, FALSE, text.c_str(), caseSensitive, 0, down, FALSE);
        if (found)
        {
            m_currentHit = GetEntryIndexFromSearchResult();
            m_lastSearch.m_searchDown = params.m_searchDown;
            if (dialog != nullptr)
            {
                dialog->ShowResultMessageInDlg(m_currentHit, m_hitCount);
                if (m_currentHit < m_hitCount)
                    dialog->HideInfoMessageInDlg();
            }
            if (GetFocus() != m_list && visible == 0)
                SetFocus(m_list);
            return;
        }
    }

    std::string shown = text;
    if (shown.size() > kShownTextLength)
        shown = shown.substr(0, kShownTextLength) + "...";
    if (dialog != nullptr)
    {
        dialog->HideResultMessageInDlg();
        dialog->ShowInfoMessageInDlg(FormatWithText(velcore::CoreText(kNoMatchesId), shown));
        dialog->SetFocusOnSearchString();
    }
}

int CWndTable::FillMapStringEntriesAndGetCount(const char* text, bool)
{
    m_hits.clear();
    if (text == nullptr || *text == '\0')
        return 0;
    const std::string wanted = UpperCase(text);
    const int rows = GetNRows(m_list);
    const int columns = GetNColumns(m_list);
    if (rows <= 0 || columns <= 0)
        return 0;
    m_hits.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(columns));
    int count = 0;
    char cell[kCellTextSize];
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            cell[0] = '\0';
            GetCellText(m_list, row, column, cell, sizeof(cell));
            const std::string shown = UpperCase(cell);
            if (shown.size() >= wanted.size() && shown.find(wanted) != std::string::npos)
                m_hits[{row, column}] = ++count;
        }
    return count;
}

int CWndTable::GetEntryIndexFromSearchResult()
{
    if (m_hits.empty())
        return 0;
    int row = -1;
    int column = -1;
    GetSearchResultInfo(m_list, &row, &column);
    if (row == -1 || column == -1)
        return 0;
    const auto found = m_hits.find({row, column});
    return found != m_hits.end() ? found->second : 0;
}

bool CWndTable::OpenFindDlg(const std::string& title, bool refreshShown, int hit, int count)
{
    const CDlgFind::Subscriber subscriber{m_hWnd, title};
    m_dlgFind = CDlgFind::GetInstance();
    if (!m_dlgFind)
        m_dlgFind = CDlgFind::CreateInstance(&searchParams, m_globalInfo, subscriber);
    if (!m_dlgFind)
        return false;
    m_dlgFind->Subscribe(subscriber);
    const bool hidden = m_dlgFind->IsDialogVisible() <= 0;
    if (hidden)
        m_dlgFind->AlignToSavedUserPos();
    if (hidden || refreshShown)
    {
        m_dlgFind->SetFocusOnSearchString();
        m_dlgFind->ResetAndHideStaticTextControls();
        m_dlgFind->ShowDialog(SW_SHOW);
    }
    if (hit > 0)
        m_dlgFind->ShowResultMessageInDlg(hit, count);
    return true;
}

void CWndTable::CreateOrShowFindDlg()
{
    OpenFindDlg(velcore::CoreText(kSubscriberTitleId), true, m_currentHit, m_hitCount);
}

void CWndTable::Subscribe()
{
    const std::shared_ptr<CDlgFind>& dialog = CDlgFind::GetInstance();
    if (!dialog)
        return;
    dialog->SetEnableMatchWholeWord(false);
    dialog->Subscribe({m_hWnd, velcore::CoreText(kSubscriberTitleId)});
}

void CWndTable::Unsubscribe()
{
    const std::shared_ptr<CDlgFind>& dialog = CDlgFind::GetInstance();
    if (!dialog)
        return;
    dialog->Unsubscribe({m_hWnd, velcore::CoreText(kSubscriberTitleId)});
}

void CWndTable::SetDlgFindInstance(const std::shared_ptr<CDlgFind>& dialog)
{
    if (!dialog)
        return;
    m_dlgFind = dialog;
    CDlgFind::SetGlobalDlgFindInstance(dialog);
}
