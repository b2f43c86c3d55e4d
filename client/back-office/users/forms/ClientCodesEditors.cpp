/*
 * Two dialogs edit lists of client codes as delimited text, one list for a class row and two for a
 * market row, over a common base that ties them to the shared find dialog. Text goes from the
 * edits through ParseClientCodeList into vectors, and JoinCodes makes text of them again. The
 * callers' vectors are taken by reference and get the result on OK. The last focused edit and the
 * match counter are shared by the find messages, F3 and the focus notices. The market dialog
 * settles a list when the focus moves to the other one, and OnOK settles whatever is left.
 */
#include "users/forms/ClientCodesEditors.h"

#include "common/Vocabulary.h"
#include "users/catalog/UserCardHelpers.h"

#include "velcore/dialogs/DlgFind.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginDescriptors.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace korrin::forms
{
namespace
{
// Keeps the length, so an offset found in the upper-cased copy is valid in the original text too.
// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// A search the shared find dialog has no parameters for yet.
SEARCH_PARAMS g_ownSearch;

// Takes the find dialog's own parameters first, then the global ones, then the local fallback, so
// the result is never null.
SEARCH_PARAMS* SearchParams()
{
    if (std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance())
        if (find->GetSearchParams() != nullptr)
            return find->GetSearchParams();
    if (SEARCH_PARAMS* shared = CDlgFind::GetGlobalSearchParams())
        return shared;
    return &g_ownSearch;
}
} // namespace

// Offsets are from 0 and the search wraps at both ends. In "AB,AB,AB" with needle "AB" the total
// is 3; a continued search down from selection 0-2 starts at 3 and finds 3, and one from 6-8 finds
// nothing more and wraps to 0.
TextMatch FindInText(const std::string& text, const std::string& needle, bool caseSensitive, bool down,
                     int selectionStart, int selectionEnd, bool continued)
{
    TextMatch match;
    if (needle.empty() || text.empty())
        return match;
    const std::string haystack = caseSensitive ? text : Upper(text);
    const std::string wanted = caseSensitive ? needle : Upper(needle);
    // Steps over the whole needle, so overlapping matches count once: "AA" in "AAAA" gives 2, not
    // 3.
    for (std::size_t at = haystack.find(wanted); at != std::string::npos;
         at = haystack.find(wanted, at + wanted.size()))
        ++match.total;
    if (match.total == 0)
        return match;
    const int length = static_cast<int>(haystack.size());
    if (down)
    {
        // The clamp matters at the end of the text: selection end 8 plus 1 in an 8-character text
        // becomes 8, which find accepts and answers with no match, leading to the wrap.
        const int from = std::clamp(selectionEnd + (continued ? 1 : 0), 0, length);
        std::size_t at = haystack.find(wanted, static_cast<std::size_t>(from));
        if (at == std::string::npos)
            at = haystack.find(wanted);
        match.start = at == std::string::npos ? -1 : static_cast<int>(at);
    }
    else
    {
        // The last offset a match may start at. A continued search up from selection start 3 gives
        // 1 and finds the match at 0; from start 0 the value is negative and the search wraps to
        // the last match.
        const int before = selectionStart - (continued ? 1 : 0) - 1;
        std::size_t at = before >= 0 ? haystack.rfind(wanted, static_cast<std::size_t>(before)) : std::string::npos;
        if (at == std::string::npos)
            at = haystack.rfind(wanted);
        match.start = at == std::string::npos ? -1 : static_cast<int>(at);
    }
    return match;
}

// A needle of up to 14 characters is shown whole; one of 15 becomes its first 14 and "...". The
// vocabulary text is used as a printf format with one string argument, so it must hold no other
// conversions.
std::string NoMatchesText(const std::string& needle)
{
    const std::string shown = needle.size() > 14 ? needle.substr(0, 14) + "..." : needle;
    const std::string pattern = Text(TEXT_NO_MATCHES);
    std::string out(pattern.size() + shown.size() + 8, '\0');
    const int written = std::snprintf(out.data(), out.size(), pattern.c_str(), shown.c_str());
    // Cuts the spare bytes and the terminator off; a formatting error (negative result) gives an
    // empty string.
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

// ------------------------------------------------------------ the shared part

CClientCodesDialog::CClientCodesDialog(UINT templateId, CGlobalInfo* globalInfo, std::string title, std::string label,
                                       char delimiter, CWnd* parent)
    : CDialog(templateId, parent), m_globalInfo(globalInfo), m_title(std::move(title)), m_label(std::move(label)),
      m_delimiter(delimiter)
{
}

// Matters only when WM_DESTROY did not unsubscribe already; m_subscribed makes a second call do
// nothing.
CClientCodesDialog::~CClientCodesDialog()
{
    Unsubscribe();
}

// Whole-word matching is switched off in the shared dialog while this editor uses it, and
// Unsubscribe switches it back on. The window and title given here must be the same pair that
// Unsubscribe passes.
void CClientCodesDialog::Subscribe()
{
    std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance();
    if (!find || m_hWnd == nullptr)
        return;
    find->SetEnableMatchWholeWord(false);
    find->Subscribe({m_hWnd, Text(TEXT_SEARCH_TITLE)});
    m_subscribed = true;
}

void CClientCodesDialog::Unsubscribe()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    if (std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance())
    {
        find->SetEnableMatchWholeWord(true);
        find->SetEnableSearchAllFields(true);
        find->Unsubscribe({m_hWnd, Text(TEXT_SEARCH_TITLE)});
    }
}

BOOL CClientCodesDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title.c_str());
    SetDlgItemText(IDC_EDITOR_LABEL, m_label.c_str());
    // A limit of 0 lifts the edit control's default limit, so long lists can be typed or pasted.
    // An edit the template lacks is skipped. Derived classes call this first and then fill the
    // edits; ShowListB sets its own tighter limit afterwards.
    for (int id : {IDC_EDITOR_LIST_A, IDC_EDITOR_LIST_B})
        if (HWND edit = ::GetDlgItem(m_hWnd, id))
            ::SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    Subscribe();
    return TRUE;
}

void CClientCodesDialog::OpenFind()
{
    std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance();
    if (!find)
    {
        // Creating the dialog passes this window as its subscriber, so Subscribe is not called
        // here and its two effects, the flag and the whole-word setting, are repeated below.
        CDlgFind::CreateInstance(SearchParams(), m_globalInfo, {m_hWnd, Text(TEXT_SEARCH_TITLE)});
        if (!CDlgFind::GetInstance())
            return;
        m_subscribed = true;
        CDlgFind::GetInstance()->SetEnableMatchWholeWord(false);
    }
    else
        Subscribe();
    std::shared_ptr<CDlgFind>& dialog = CDlgFind::GetInstance();
    // Only a hidden dialog is moved to its saved position; a visible one stays where the user has
    // it.
    if (dialog->IsDialogVisible() != 1)
        dialog->AlignToSavedUserPos();
    dialog->SetFocusOnSearchString();
    dialog->ResetAndHideStaticTextControls();
    dialog->SetDlgTitle(Text(TEXT_SEARCH_TITLE));
    dialog->ShowDialog(SW_SHOW);
}

// Selects the next match in the edit and reports it in the find dialog, if there is one. The
// selection itself is the search position, so moving the caret changes where the next search
// starts. False when nothing was found.
bool CClientCodesDialog::SearchClientCodes(int editId, bool down, bool continued)
{
    HWND edit = ::GetDlgItem(m_hWnd, editId);
    SEARCH_PARAMS* params = SearchParams();
    if (edit == nullptr || params == nullptr)
        return false;
    const std::string needle = params->GetSearchText();
    // The offsets are read through pointers because the message's return value packs them into 16
    // bits each, too few for long lists.
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const TextMatch match = FindInText(ItemText(m_hWnd, editId), needle, params->GetSearchFlag(), down,
                                       static_cast<int>(start), static_cast<int>(end), continued);
    std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance();
    if (match.start < 0)
    {
        if (find)
        {
            find->HideResultMessageInDlg();
            find->ShowInfoMessageInDlg(NoMatchesText(needle));
            find->SetFocusOnSearchString();
        }
        return false;
    }
    ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(match.start), static_cast<LPARAM>(match.start + needle.size()));
    ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    // The counter tells how many matches were stepped through in one direction, not the match's
    // place in the text. With 3 matches it shows 1, 2, 3 and then 1 again; turning round also
    // restarts it at 1.
    if (down != m_lastDown || m_matchCounter >= match.total)
        m_matchCounter = 0;
    m_lastDown = down;
    ++m_matchCounter;
    if (find)
    {
        find->ShowResultMessageInDlg(m_matchCounter, match.total);
        if (m_matchCounter < match.total)
            find->HideInfoMessageInDlg();
    }
    return true;
}

// The keys are caught here because they are sent to the focused edit, not to the dialog.
BOOL CClientCodesDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN)
    {
        const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (msg->wParam == 'F' && control)
        {
            OpenFind();
            return TRUE;
        }
        if (msg->wParam == VK_F3)
        {
            // Takes over what was typed in the find dialog since its last search. The direction of
            // F3 comes from Shift alone, not from the dialog.
            if (std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance())
            {
                find->ActualizeSearchString();
                find->ActualizeSearchFlags();
            }
            SearchClientCodes(m_lastFocused, !shift, true);
            return TRUE;
        }
        // FALSE lets the edit receive the Tab itself; otherwise the base class uses it to move the
        // focus.
        if (msg->wParam == VK_TAB && OnTab())
            return FALSE;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CClientCodesDialog::WindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_FIND_SEARCH)
    {
        SEARCH_PARAMS* params = SearchParams();
        SearchClientCodes(m_lastFocused, params == nullptr || params->IsSearchDown(), false);
        return 0;
    }
    if (message == WM_FIND_SEARCH + 1)
    {
        if (HWND edit = ::GetDlgItem(m_hWnd, IDC_EDITOR_LIST_A))
            ::SetFocus(edit);
        return 0;
    }
    // Must run before the base class handles the message: the subscription is keyed by m_hWnd,
    // which is gone by the time the destructor runs.
    if (message == WM_DESTROY)
        Unsubscribe();
    return CDialog::WindowProc(message, wparam, lparam);
}

BOOL CClientCodesDialog::OnCommand(WPARAM wparam, LPARAM lparam)
{
    const int id = LOWORD(wparam);
    const int code = HIWORD(wparam);
    // A changed text or another edit makes the running match count meaningless, so it starts
    // again.
    if ((id == IDC_EDITOR_LIST_A || id == IDC_EDITOR_LIST_B) && (code == EN_CHANGE || code == EN_SETFOCUS))
    {
        m_matchCounter = 0;
        if (code == EN_SETFOCUS)
            OnEditFocus(id);
    }
    return CDialog::OnCommand(wparam, lparam);
}

// ------------------------------------------------------------ class rows

CDlgEditClientsCodes::CDlgEditClientsCodes(CGlobalInfo* globalInfo, std::string title, std::string label,
                                           std::vector<std::string>& list, char delimiter, CWnd* parent)
    : CClientCodesDialog(IDD_CLASS_CODES_EDITOR, globalInfo, std::move(title), std::move(label), delimiter, parent),
      m_list(list)
{
    // A list that starts with the MIXED marker opens as an empty edit, so the marker is never
    // shown as a code.
    if (m_list.empty() || m_list.front() != MIXED)
        m_initial = JoinCodes(m_list, m_delimiter, false, false);
}

BOOL CDlgEditClientsCodes::OnInitDialog()
{
    CClientCodesDialog::OnInitDialog();
    SetDlgItemText(IDC_EDITOR_LIST_A, m_initial.c_str());
    return TRUE;
}

void CDlgEditClientsCodes::OnOK()
{
    const std::string text = ItemText(m_hWnd, IDC_EDITOR_LIST_A);
    if (IsBlank(text))
    {
        m_list.clear();
        EndDialog(IDOK);
        return;
    }
    // Unchanged text leaves the caller's list as it was, without parsing it again.
    if (text == m_initial)
    {
        EndDialog(IDOK);
        return;
    }
    // When parsing fails the dialog stays open with the typed text.
    if (ParseClientCodeList(m_hWnd, m_list, text, m_delimiter))
        EndDialog(IDOK);
}

// ------------------------------------------------------------ market rows

CDlgEditClientCodesMarket::CDlgEditClientCodesMarket(CGlobalInfo* globalInfo, std::string title, std::string label,
                                                     std::vector<std::string>& current, std::vector<std::string>& all,
                                                     std::vector<std::string>& some, char delimiter, CWnd* parent)
    : CClientCodesDialog(IDD_MARKET_CODES_EDITOR, globalInfo, std::move(title), std::move(label), delimiter, parent),
      m_current(current), m_all(all), m_some(some), m_someAtStart(some), m_a(all), m_b(some)
{
}

BOOL CDlgEditClientCodesMarket::OnInitDialog()
{
    CClientCodesDialog::OnInitDialog();
    ShowListA();
    ShowListB();
    return TRUE;
}

// m_textA keeps the text as shown, which CommitList compares with the edit to detect changes.
// m_showing keeps OnCommand from taking this write for the user's typing.
void CDlgEditClientCodesMarket::ShowListA()
{
    m_showing = true;
    m_textA = JoinCodes(m_a, m_delimiter, false, false);
    SetDlgItemText(IDC_EDITOR_LIST_A, m_textA.c_str());
    SetDlgItemText(IDC_EDITOR_COUNT_A, (Text(TEXT_CODES_COUNT) + " " + std::to_string(m_a.size())).c_str());
    m_aChecked = true;
    m_showing = false;
}

void CDlgEditClientCodesMarket::ShowListB()
{
    m_showing = true;
    const std::string text = JoinCodes(m_b, m_delimiter, false, false);
    m_textB = text;
    SetDlgItemText(IDC_EDITOR_LIST_B, text.c_str());
    // A limit of 0 would mean no limit, but an empty list has its edit disabled, so nothing can be
    // typed there.
    if (HWND edit = ::GetDlgItem(m_hWnd, IDC_EDITOR_LIST_B))
    {
        // The list may only lose codes: its text never grows.
        ::SendMessageA(edit, EM_LIMITTEXT, text.size(), 0);
        ::EnableWindow(edit, text.empty() ? FALSE : TRUE);
    }
    SetDlgItemText(IDC_EDITOR_COUNT_B, (Text(TEXT_CODES_COUNT) + " " + std::to_string(m_b.size())).c_str());
    if (HWND first = ::GetDlgItem(m_hWnd, IDC_EDITOR_LIST_A))
        ::SendMessageA(first, EM_SETSEL, 0, 0);
    m_bChecked = true;
    m_showing = false;
}

void CDlgEditClientCodesMarket::Report(unsigned textId, const std::vector<std::string>& codes)
{
    ::MessageBoxA(m_hWnd, CodesReport(Text(textId), codes).c_str(), Text(TEXT_ATTENTION).c_str(),
                  MB_OK | MB_ICONWARNING);
}

// Settles one list if it changed: parses it, takes the codes of the first list out of the second,
// shows the result and reports what was removed. False only when the text does not parse; the list
// then stays unchecked and is tried again next time.
bool CDlgEditClientCodesMarket::CommitList(int editId)
{
    // Message boxes and the disabling of an edit move the focus, which leads back here through
    // OnEditFocus; the nested call must not settle anything.
    if (m_committing)
        return true;
    struct Guard
    {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_committing);
    // The first list wins: with m_a {A1, A2} and m_b {A2, B1}, m_b becomes {B1} and {A2} is
    // returned. The binary search needs m_a sorted.
    auto removeInA = [this]
    {
        std::vector<std::string> removed;
        std::vector<std::string> kept;
        for (const std::string& code : m_b)
            (std::binary_search(m_a.begin(), m_a.end(), code) ? removed : kept).push_back(code);
        m_b = kept;
        return removed;
    };
    // A list changed since its last check when its text is not the one
    // shown then.
    if (ItemText(m_hWnd, IDC_EDITOR_LIST_A) != m_textA)
        m_aChecked = false;
    if (ItemText(m_hWnd, IDC_EDITOR_LIST_B) != m_textB)
        m_bChecked = false;
    if (editId == IDC_EDITOR_LIST_A && !m_aChecked)
    {
        // Parsing into a copy keeps m_a intact when the text is rejected.
        std::vector<std::string> parsed = m_a;
        if (!ParseClientCodeList(m_hWnd, parsed, ItemText(m_hWnd, IDC_EDITOR_LIST_A), m_delimiter))
            return false;
        m_a = parsed;
        m_aChecked = true;
        const std::vector<std::string> removed = removeInA();
        // Both lists are shown settled before a report takes the focus: the
        // focus coming back must find nothing left to settle.
        if (!removed.empty())
            ShowListB();
        ShowListA();
        if (!removed.empty())
            Report(TEXT_REMOVED_IN_ALL, removed);
    }
    else if (editId == IDC_EDITOR_LIST_B && !m_bChecked)
    {
        std::vector<std::string> parsed = m_b;
        if (!ParseClientCodeList(m_hWnd, parsed, ItemText(m_hWnd, IDC_EDITOR_LIST_B), m_delimiter))
            return false;
        m_bChecked = true;
        std::vector<std::string> denied;
        m_b.clear();
        // The second list can only lose codes. With {B1, B2} at the start and "B2" and "C9" typed,
        // B2 is kept and C9 is denied. The comparison is with the starting list, so a code removed
        // earlier still passes.
        for (const std::string& code : parsed)
            (std::find(m_someAtStart.begin(), m_someAtStart.end(), code) != m_someAtStart.end() ? m_b : denied)
                .push_back(code);
        const std::vector<std::string> removed = removeInA();
        ShowListB();
        if (!denied.empty())
            Report(TEXT_REMOVED_NEW, denied);
        if (!removed.empty())
            Report(TEXT_REMOVED_IN_ALL, removed);
    }
    return true;
}

// Settles the list before the focus leaves it. The result is ignored and false returned, so Tab
// moves on even from a text that does not parse.
bool CDlgEditClientCodesMarket::OnTab()
{
    CommitList(m_lastFocused);
    return false;
}

void CDlgEditClientCodesMarket::OnEditFocus(int editId)
{
    // Focusing one list settles the other.
    CommitList(editId == IDC_EDITOR_LIST_A ? IDC_EDITOR_LIST_B : IDC_EDITOR_LIST_A);
    // Set even when the other list failed to settle; find and F3 search the edit remembered here.
    m_lastFocused = editId;
}

BOOL CDlgEditClientCodesMarket::OnCommand(WPARAM wparam, LPARAM lparam)
{
    const int id = LOWORD(wparam);
    if (HIWORD(wparam) == EN_CHANGE && !m_showing)
    {
        if (id == IDC_EDITOR_LIST_A)
            m_aChecked = false;
        else if (id == IDC_EDITOR_LIST_B)
            m_bChecked = false;
    }
    return CClientCodesDialog::OnCommand(wparam, lparam);
}

// The first list is settled first because that can take codes out of the second. The callers'
// vectors are written only after both succeed, so a rejected text or a cancel leaves them
// untouched.
void CDlgEditClientCodesMarket::OnOK()
{
    if (!CommitList(IDC_EDITOR_LIST_A) || !CommitList(IDC_EDITOR_LIST_B))
        return;
    m_all = m_a;
    m_some = m_b;
    // The row has one common list only when no code is held by just some: all {A1} and some {}
    // give {A1}, while some {B1} gives the MIXED marker alone.
    if (m_b.empty())
        m_current = m_a;
    else
        m_current = {MIXED};
    EndDialog(IDOK);
}
} // namespace korrin::forms
