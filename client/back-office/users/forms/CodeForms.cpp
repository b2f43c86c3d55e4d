/*
 * Keeps a permission row's dealer code and client code list in step with the form's controls, and
 * couples the check boxes that bear on them. BindCodeList points m_codes at vectors inside the
 * caller's market rows, and the focus handlers, the display and the editor dialogs then work on
 * those vectors directly. What is typed is held while an edit has the focus and is stored when it
 * loses it. MIXED is a marker shown in place of a value, so it is hidden during editing and put
 * back if nothing was typed. After an accepted change AfterCodesAccepted sorts, shows and counts
 * the list again.
 */
#include "users/forms/CodeForms.h"

#include "users/forms/ClientCodesEditors.h"
#include "users/forms/FormLetters.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/VlkClasses.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace korrin::forms
{
namespace
{
constexpr UINT_PTR HIGHLIGHT_TIMER = 1;

std::string Format(unsigned textId, const std::string& value)
{
    const std::string pattern = Text(textId);
    // Room for a pattern with one %s: the result is shorter than pattern plus value, so nothing is
    // cut. A pattern with a second placeholder would read an argument that is not passed.
    std::string out(pattern.size() + value.size() + 16, '\0');
    const int written = std::snprintf(out.data(), out.size(), pattern.c_str(), value.c_str());
    // Drops the zero bytes left in the buffer; a failed format (negative result) gives an empty
    // string.
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

} // namespace

// ------------------------------------------------------------ client codes and dealer code

CClientCodeDealerCodeEdit::~CClientCodeDealerCodeEdit()
{
    // The timer is tied to the window and the brush to this object, so each is released on its own
    // condition: the brush exists only once a highlight has been painted.
    if (m_window != nullptr)
        KillTimer(m_window, HIGHLIGHT_TIMER);
    if (m_highlightBrush != nullptr)
        DeleteObject(m_highlightBrush);
}

bool CClientCodeDealerCodeEdit::Create(HWND hostWindow, IFormHost* host)
{
    // The base goes first: the edits looked up below exist only once it has created the form.
    if (!CBaseForm::Create(hostWindow, host))
        return false;
    if (HWND dealer = Item(IDC_DEALER_CODE))
        SendMessageA(dealer, EM_LIMITTEXT, 12, 0);
    // One character more than the 1024 that CommitCodeList keeps. The limit holds for typing and
    // pasting, not for text set by the program.
    if (HWND codes = Item(IDC_CODES))
        SendMessageA(codes, EM_LIMITTEXT, 1025, 0);
    return true;
}

void CClientCodeDealerCodeEdit::FocusFirstEdit()
{
    if (HWND dealer = Item(IDC_DEALER_CODE))
        SetFocus(dealer);
}

// Getting the focus takes a snapshot of the row's code, each change updates m_dealerText, and
// losing the focus compares the two and stores the code. The row therefore keeps its old code
// while the user types.
int CClientCodeDealerCodeEdit::OnDealerCodeNotify(int code, int id, PERM_DESC& row, int rowKind)
{
    if (id != IDC_DEALER_CODE)
        return 1;
    HWND edit = Item(IDC_DEALER_CODE);
    switch (code)
    {
    case EN_SETFOCUS:
        m_dealerFocus = true;
        m_dealerAtFocus = row.GetCodeAtDealer();
        m_dealerText = m_dealerAtFocus;
        if (rowKind == MARKET_ROW)
        {
            if (GetText(IDC_DEALER_CODE) == MIXED)
            {
                // MIXED is not a code to be edited, so the edit starts empty; the guard keeps the
                // EN_CHANGE caused by emptying it from counting as typing.
                m_dealerMarker = MIXED;
                m_inDealerRule = true;
                SetText(IDC_DEALER_CODE, std::string());
                m_inDealerRule = false;
            }
            else
                m_dealerMarker.clear();
        }
        return 1;
    case EN_CHANGE:
    {
        // Changes made without the focus or by this class's own SetText calls are not the user's
        // and must not reach m_dealerText.
        if (!m_dealerFocus || m_inDealerRule || edit == nullptr)
            return 0;
        m_firms.CommitIfUnresolved(row, rowKind, RoleMode());
        // Held until the end of the case, because rewriting the edit below sends EN_CHANGE again
        // and would re-enter this code.
        m_inDealerRule = true;
        CheckInputText(edit, EN_CHANGE, 12, is_valid_input);
        std::string text = GetText(IDC_DEALER_CODE);
        bool cut = true;
        if (rowKind == MARKET_ROW)
        {
            if (!m_dealerMarker.empty())
            {
                m_dealerMarker.clear();
                cut = false;
            }
            else if (!text.empty() && text[0] != ' ')
                m_dealerEdited = true;
        }
        if (cut)
        {
            // A dealer code ends at its first blank: "AB12 X" has it at index 4 and becomes
            // "AB12", while a leading blank leaves an empty code.
            const std::size_t blank = text.find(' ');
            if (blank != std::string::npos)
            {
                text.erase(blank);
                SetWindowTextA(edit, text.c_str());
            }
            m_dealerText = text;
        }
        SendMessageA(edit, EM_SETSEL, text.size(), text.size());
        m_inDealerRule = false;
        return 1;
    }
    case EN_KILLFOCUS:
        m_dealerFocus = false;
        if (rowKind == MARKET_ROW)
        {
            // A market row is written when a plain code differs from the snapshot or when
            // something was typed over it; a MIXED row nobody typed in gets its marker back and
            // stays unchanged.
            if ((m_dealerAtFocus != MIXED && m_dealerText != m_dealerAtFocus) || m_dealerEdited)
                row.SetCodeAtDealer(m_dealerText);
            else if (m_dealerAtFocus == MIXED)
            {
                m_inDealerRule = true;
                SetText(IDC_DEALER_CODE, MIXED);
                m_inDealerRule = false;
            }
        }
        else if (m_dealerText != m_dealerAtFocus)
            row.SetCodeAtDealer(m_dealerText);
        m_dealerEdited = false;
        return 1;
    default:
        return 1;
    }
}

// The result tells the editor whether the row changed when the list loses the focus or the editor
// button is clicked. The lists come from m_codes, so BindCodeList must have run for this row.
int CClientCodeDealerCodeEdit::OnCodeListNotify(int code, int id, PERM_DESC& row, int rowKind, MarketRows&)
{
    if (id == IDC_CODES)
    {
        switch (code)
        {
        case EN_SETFOCUS:
            m_codesAtFocus = GetText(IDC_CODES);
            if (rowKind == MARKET_ROW)
            {
                if (m_codesAtFocus == MIXED)
                {
                    // Set before the edit is emptied, so that a notification raised by the
                    // emptying finds the marker and merely clears it, leaving untouchedMarker
                    // true.
                    m_codes.marker = MIXED;
                    m_codes.untouchedMarker = true;
                    SetText(IDC_CODES, std::string());
                }
                else
                    m_codes.marker.clear();
            }
            return 0;
        case EN_CHANGE:
        case EN_UPDATE:
            if (rowKind == MARKET_ROW)
            {
                if (!m_codes.marker.empty())
                    m_codes.marker.clear();
                else if (m_codes.untouchedMarker)
                {
                    // Only text that starts with something other than a blank counts as typing;
                    // until then CommitCodeList leaves a market row's list alone.
                    const std::string text = GetText(IDC_CODES);
                    if (!text.empty() && text[0] != ' ')
                        m_codes.untouchedMarker = false;
                }
            }
            return 1;
        case EN_KILLFOCUS:
        {
            bool changed = false;
            if (CommitCodeList(row, rowKind, changed))
                AfterCodesAccepted(row, rowKind);
            // A commit that changed the list is a change of the row: the
            // editor marks it modified and saves it.
            return changed || m_dealerEdited ? 1 : 0;
        }
        default:
            return 1;
        }
    }
    if (id == IDC_CODES_EDIT && code == BN_CLICKED)
        return OpenCodesEditor(row, rowKind);
    return 1;
}

// Returns true when the caller should refresh the display, which is not the same as a change: an
// untouched market list returns true with changed still false.
bool CClientCodeDealerCodeEdit::CommitCodeList(PERM_DESC&, int rowKind, bool& changed)
{
    changed = false;
    if (m_codes.codes == nullptr)
        return false;
    std::string text = GetText(IDC_CODES);
    if (text.size() > 1024)
        text.resize(1024);
    std::vector<std::string>& codes = *m_codes.codes;
    if (codes.size() > 10)
        // The edit shows a shortened list: it is not the list.
        return rowKind == MARKET_ROW;
    if (rowKind == MARKET_ROW && m_codes.untouchedMarker)
    {
        if ((!codes.empty() && codes.front() == MIXED) || text == MIXED)
        {
            SetText(IDC_CODES, MIXED);
            return false;
        }
        return true;
    }
    // Parsing works on a copy, so refused text leaves the bound list as it was, and the focus goes
    // back to the edit for correction.
    std::vector<std::string> parsed = codes;
    if (!ParseClientCodeList(m_window, parsed, text, Options().delimiter))
    {
        if (HWND edit = Item(IDC_CODES))
            SetFocus(edit);
        return false;
    }
    // Must be compared before the list is overwritten. Vector comparison counts order too, so {A,
    // B} and {B, A} differ.
    changed = parsed != codes;
    codes = parsed;
    if (rowKind == MARKET_ROW)
    {
        // Codes typed for the market hold for all its classes, so the all-classes list becomes a
        // copy and the some-classes list is emptied. With {A} in all and {B} in some, an accepted
        // {A, C} leaves {A, C} and nothing.
        if (m_codes.target != nullptr)
            *m_codes.target = codes;
        if (m_codes.pending != nullptr)
            m_codes.pending->clear();
    }
    return true;
}

// The common end of a typed commit and of an editor closed with OK. The list is shown first
// because ShowCodeList sorts it, and the test for MIXED looks only at the front element.
void CClientCodeDealerCodeEdit::AfterCodesAccepted(PERM_DESC& row, int rowKind)
{
    m_firms.CommitIfUnresolved(row, rowKind, RoleMode());
    ShowCodeList(rowKind);
    if (m_codes.codes != nullptr && (m_codes.codes->empty() || m_codes.codes->front() != MIXED))
    {
        row.SetQtyCodes(static_cast<int>(m_codes.codes->size()));
        ShowCodeCount(row.GetQtyCodes());
    }
    // Uses the new count, so a list that has just grown from 10 to 11 codes turns read-only at
    // once.
    EnableCodeList(row.GetQtyCodes());
}

// The dialogs receive the bound vectors by reference and fill them on OK, so nothing has to be
// copied back here; after any other answer the row is reported as unchanged.
int CClientCodeDealerCodeEdit::OpenCodesEditor(PERM_DESC& row, int rowKind)
{
    if (m_codes.codes == nullptr)
        return 0;
    const std::string label = GetText(IDC_CODES_LABEL);
    const std::string title = Text(rowKind == CLASS_ROW ? TEXT_EDITOR_CLASS : TEXT_EDITOR_MARKET) + row.GetName() + ")";
    INT_PTR answer = IDCANCEL;
    CWnd* parent = CWnd::FromHandle(GetParent(m_window));
    if (rowKind == CLASS_ROW)
    {
        CDlgEditClientsCodes dialog(m_globalInfo, title, label, *m_codes.codes, Options().delimiter, parent);
        answer = dialog.DoModal();
    }
    else
    {
        static std::vector<std::string> none;
        std::vector<std::string>& target = m_codes.target != nullptr ? *m_codes.target : none;
        std::vector<std::string>& pending = m_codes.pending != nullptr ? *m_codes.pending : none;
        CDlgEditClientCodesMarket dialog(m_globalInfo, title, label, *m_codes.codes, target, pending,
                                         Options().delimiter, parent);
        answer = dialog.DoModal();
    }
    if (answer != IDOK)
        return 0;
    AfterCodesAccepted(row, rowKind);
    return 1;
}

void CClientCodeDealerCodeEdit::ApplyNoPermsTemplate(PERM_DESC& row, int rowKind)
{
    // Has to happen here, since ClearDealerCode deliberately leaves MIXED in the row.
    if (row.GetCodeAtDealer() == MIXED)
        row.SetCodeAtDealer(std::string());
    CBaseForm::ApplyNoPermsTemplate(row, rowKind);
}

// Stores borrowed pointers into marketRows: they dangle once the entry or its vectors are
// destroyed, so bind again after such a change. Clearing all three first keeps a row that is not
// found from using the previous row's lists.
void CClientCodeDealerCodeEdit::BindCodeList(PERM_DESC& row, int rowKind, MarketRows& marketRows)
{
    m_codes.codes = nullptr;
    m_codes.target = nullptr;
    m_codes.pending = nullptr;
    if (rowKind == CLASS_ROW)
    {
        // A class row has a single list, taken from the first market that has one for the class;
        // target and pending stay null.
        for (auto& [id, market] : marketRows)
            if (std::vector<std::string>* codes = market.GetVecOfClientCodesForClassID(row.GetID()))
            {
                m_codes.codes = codes;
                break;
            }
    }
    else
    {
        const auto found = marketRows.find(row.GetID());
        if (found != marketRows.end())
        {
            m_codes.codes = &found->second.m_marketCodes;
            m_codes.target = &found->second.m_commonCodes;
            m_codes.pending = &found->second.m_partialCodes;
        }
    }
    const int size = m_codes.codes != nullptr ? static_cast<int>(m_codes.codes->size()) : 0;
    EnableCodeList(size);
    const bool mixed = m_codes.codes != nullptr && !m_codes.codes->empty() && m_codes.codes->front() == MIXED;
    ShowCodeCount(mixed ? -1 : size);
}

// Not a pure display step: without the sub-administrator box, or in role mode, it also empties the
// row's stored code unless that is MIXED. The box must therefore be set before this is called.
void CClientCodeDealerCodeEdit::ShowDealerCode(PERM_DESC& row)
{
    if (RoleMode() || !IsChecked(IDC_SUBADMIN))
    {
        ClearDealerCode(row);
        return;
    }
    EnableDealerCode(true);
    m_inDealerRule = true;
    // The edit's limit does not apply to text set by the program, so the code is cut to the same
    // 12 characters here.
    SetText(IDC_DEALER_CODE, row.GetCodeAtDealer().substr(0, 12));
    m_inDealerRule = false;
}

void CClientCodeDealerCodeEdit::ShowCodeList(int)
{
    if (m_codes.codes == nullptr)
        return;
    std::vector<std::string>& codes = *m_codes.codes;
    // Sorts the bound list itself, not a copy, so the stored order changes as well.
    std::stable_sort(codes.begin(), codes.end());
    if (!codes.empty() && codes.front() == MIXED)
        SetText(IDC_CODES, MIXED);
    else
        SetText(IDC_CODES, JoinCodes(codes, Options().delimiter, true, true));
}

// A non-empty m_modeLevelClass means a conflict is pending. The user is told of it, then the
// recorded level decides the role: 3 checks the sub-administrator box and adds S, 2 checks the
// firm's client box and adds C, and other values add neither.
bool CClientCodeDealerCodeEdit::ResolveRoleConflict(HWND window, int, PERM_DESC& row, int rowKind)
{
    MARKET_STRING_MODES* modes = row.m_marketModes;
    if (modes == nullptr || modes->m_modeLevelClass.empty())
        return true;
    // Zero means the message box could not be shown; the conflict then stays pending and nothing
    // is changed.
    if (MessageBoxA(window, Format(TEXT_ROLE_CONFLICT, modes->m_modeLevelClass).c_str(), Text(TEXT_ATTENTION).c_str(),
                    MB_OK | MB_ICONINFORMATION) == 0)
        return false;
    modes->m_modeLevelClass.clear();
    SetCheckStyle(IDC_SUBADMIN, CLASS_ROW);
    SetCheckStyle(IDC_FIRMS_CLIENT, CLASS_ROW);
    std::string mode = row.GetMode();
    if (modes->m_modeLevel == 3)
    {
        Check(IDC_SUBADMIN, BST_CHECKED);
        Check(IDC_FIRMS_CLIENT, BST_UNCHECKED);
        ::AddPerm(mode, 'S');
    }
    else if (modes->m_modeLevel == 2)
    {
        Check(IDC_FIRMS_CLIENT, BST_CHECKED);
        Check(IDC_SUBADMIN, BST_UNCHECKED);
        ::AddPerm(mode, 'C');
    }
    // The row needs the new letters before the dependencies are applied, and ShowDealerCode comes
    // last because it reads the sub-administrator box.
    row.SetMode(mode);
    modes->m_modeLevel = 0;
    ApplyDependencies(row, rowKind);
    ShowDealerCode(row);
    return true;
}

HBRUSH CClientCodeDealerCodeEdit::OnCtlColorStatic(HDC dc, HWND control, int)
{
    const int id = GetDlgCtrlID(control);
    if ((id == IDC_ACTIVE_OPS && m_highlightActive) || (id == IDC_SPECIAL_OPS && m_highlightSpecial))
    {
        // Created on first use and kept, because the system paints with the returned brush after
        // this call; the destructor deletes it.
        if (m_highlightBrush == nullptr)
            m_highlightBrush = CreateSolidBrush(HIGHLIGHT_COLOUR);
        SetBkColor(dc, HIGHLIGHT_COLOUR);
        return m_highlightBrush;
    }
    return nullptr;
}

void CClientCodeDealerCodeEdit::EndHighlight()
{
    // The flags go first: the repaint asks OnCtlColorStatic for the colour again and must find
    // them false.
    m_highlightActive = false;
    m_highlightSpecial = false;
    for (int id : {IDC_SPECIAL_OPS, IDC_ACTIVE_OPS})
        if (HWND item = Item(id))
            InvalidateRect(item, nullptr, TRUE);
}

// Special operations require active ones. Checking special also checks active and adds x;
// unchecking active also unchecks special and removes M. The highlight marks the box the rule
// changed, not the one clicked, whose own letter is not touched here.
void CClientCodeDealerCodeEdit::CoupleSpecialActive(int id, PERM_DESC& row)
{
    if (id == IDC_SPECIAL_OPS && IsChecked(IDC_SPECIAL_OPS) && !IsChecked(IDC_ACTIVE_OPS))
    {
        m_highlightActive = true;
        row.AddPerm('x');
        Check(IDC_ACTIVE_OPS, BST_CHECKED);
    }
    else if (id == IDC_ACTIVE_OPS && !IsChecked(IDC_ACTIVE_OPS) && IsChecked(IDC_SPECIAL_OPS))
    {
        m_highlightSpecial = true;
        row.DelPerm('M');
        Check(IDC_SPECIAL_OPS, BST_UNCHECKED);
    }
    else
        return;
    // One timer per form: a new highlight replaces a running one.
    SetTimer(m_window, HIGHLIGHT_TIMER, HIGHLIGHT_MS, nullptr);
    for (int box : {IDC_SPECIAL_OPS, IDC_ACTIVE_OPS})
        if (HWND item = Item(box))
            InvalidateRect(item, nullptr, TRUE);
}

// Letters are gathered in the caller's mode string and reach the row through SetMode. The firm's
// client box is disabled because a sub-administrator implies it.
void CClientCodeDealerCodeEdit::SubadminGiven(PERM_DESC& row, std::string& mode)
{
    SetCheckStyle(IDC_FIRMS_CLIENT, CLASS_ROW);
    ::AddPerm(mode, 'S');
    CheckAndAdd(IDC_FIRMS_CLIENT, mode);
    Enable(IDC_FIRMS_CLIENT, false);
    DropMixed(row, "SC");
    row.SetMode(mode);
    EnableDealerCode(!RoleMode());
}

// Only S is removed: the firm's client box keeps its check mark and merely becomes editable again.
void CClientCodeDealerCodeEdit::SubadminTaken(PERM_DESC& row, std::string& mode)
{
    ::DelPerm(mode, 'S');
    Enable(IDC_FIRMS_CLIENT, true);
    DropMixed(row, "S");
    row.SetMode(mode);
    ClearDealerCode(row);
}

void CClientCodeDealerCodeEdit::ClearDealerCode(PERM_DESC& row)
{
    if (row.GetCodeAtDealer() != MIXED)
        row.SetCodeAtDealer(std::string());
    // Without the guard, emptying a focused edit would be handled as typing.
    m_inDealerRule = true;
    SetText(IDC_DEALER_CODE, std::string());
    m_inDealerRule = false;
    EnableDealerCode(false);
}

void CClientCodeDealerCodeEdit::EnableDealerCode(bool enable)
{
    Enable(IDC_DEALER_LABEL, enable);
    Enable(IDC_DEALER_CODE, enable);
}

// The limit of ten must match the one in CommitCodeList, which ignores the edit's text for longer
// lists; a higher limit here would let the user type text that is dropped.
void CClientCodeDealerCodeEdit::EnableCodeList(int count)
{
    if (RoleMode())
    {
        for (int id : {IDC_CODES_LABEL, IDC_CODES, IDC_CODES_EDIT, IDC_CODES_COUNT})
            Enable(id, false);
        return;
    }
    // Up to ten codes are all shown and may be typed over; a longer list is
    // shown shortened and only the editor changes it.
    if (HWND edit = Item(IDC_CODES))
    {
        EnableWindow(edit, TRUE);
        SendMessageA(edit, EM_SETREADONLY, count > 10 ? TRUE : FALSE, 0);
    }
}

void CClientCodeDealerCodeEdit::ShowCodeCount(int count)
{
    // A count of -1 stands for a mixed list, whose size would mean nothing.
    SetText(IDC_CODES_COUNT, Text(TEXT_CODES_COUNT) + " " + (count == -1 ? std::string(MIXED) : std::to_string(count)));
}

void CClientCodeDealerCodeEdit::ShowCodeListLabel(const std::string& mode)
{
    // The closing bracket is added after the delimiter, so the vocabulary texts must leave theirs
    // open.
    SetText(IDC_CODES_LABEL, Text(HasPerm(mode, 'S') ? TEXT_SUBADMIN_CODES : TEXT_DEALER_CODES) + " " +
                                 std::string(1, Options().delimiter) + ")");
}

// Empties the bound vector itself; a market's target and pending lists are not touched.
void CClientCodeDealerCodeEdit::ClearCodeList(PERM_DESC& row)
{
    if (m_codes.codes != nullptr)
        m_codes.codes->clear();
    SetText(IDC_CODES, std::string());
    row.SetQtyCodes(m_codes.codes != nullptr ? static_cast<int>(m_codes.codes->size()) : 0);
    ShowCodeCount(row.GetQtyCodes());
}

// ------------------------------------------------------------ securities form

bool CSimpleForm::IsLocked(int id) const
{
    // The locks concern sub-brokers only; for other users every box is free.
    if (!Options().subbroker)
        return false;
    switch (id)
    {
    case IDC_STOP_TRANSFER:
        // This box and the next can be released one by one: a G in moreRightsEditors frees this
        // one, a B the market-buy box. The group below stays locked whatever the letters.
        return Options().moreRightsEditors.find('G') == std::string::npos;
    case IDC_MARKET_BUY:
        return Options().moreRightsEditors.find('B') == std::string::npos;
    case IDC_CONFIRM_REQUIRED:
    case IDC_GTD:
    case IDC_SET_POSITIONS:
    case IDC_CASH_POSITIONS:
    case IDC_INSTR_POSITIONS:
    case IDC_BROKER_FIRM:
    case IDC_CLIENT_ERRORS:
    case IDC_SPECIAL_OPS:
    case IDC_IGNORE_POSITIONS:
    case IDC_VIEW_POSITIONS:
    case IDC_ALL_BROKERS:
        return true;
    default:
        return false;
    }
}
} // namespace korrin::forms
