// The securities form (dialog 237) with its futures and report variants.
#include "users/forms/CodeForms.h"
#include "users/forms/FormLetters.h"

#include "common/Vocabulary.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace korrin::forms
{
namespace
{
// The boxes of dialog 237 that "No perms" clears for every administrator,
// and the twelve a sub-broker keeps when locked.
const Boxes NO_PERMS_BOXES = {
    IDC_CLASS_AVAILABLE, IDC_TIME_AND_SALES,  IDC_ADVANCED,   IDC_QUOTES,           IDC_TRADES,
    IDC_ORDERS,          IDC_STOP_ORDERS,     IDC_DICTIONARY, IDC_ACTIVE_OPS,       IDC_CONFIRM_ORDERS,
    IDC_IGNORE_COMMENT,  IDC_SUBADMIN,        IDC_CASH_ONLY,  IDC_TRADING_SUBADMIN, IDC_LEVERAGE,
    IDC_FIRMS_CLIENT,    IDC_CODES_INVERSION, IDC_CLASS_NAME, IDC_TWO_SIDED,        IDC_ADVANCED_QUOTES,
    IDC_GROUP_ORDERS,    IDC_BY_SMS,          IDC_BY_PUSH,    IDC_CHAT_USERS,       IDC_CHAT_DESKS,
    IDC_CHAT_ORGS,
};
// The same twelve ids as LOCKABLE below, here paired with their letters because NoPermsLetters
// also takes the letters out of the mode. Keep both lists in step.
const Boxes MANAGER_BOXES = {
    IDC_BROKER_FIRM, IDC_CASH_POSITIONS,   IDC_INSTR_POSITIONS,  IDC_SPECIAL_OPS,    IDC_CLIENT_ERRORS,
    IDC_ALL_BROKERS, IDC_SET_POSITIONS,    IDC_IGNORE_POSITIONS, IDC_VIEW_POSITIONS, IDC_MARKET_BUY,
    IDC_GTD,         IDC_CONFIRM_REQUIRED,
};
// The boxes a sub-broker may be refused.
const std::initializer_list<int> LOCKABLE = {
    IDC_BROKER_FIRM, IDC_CASH_POSITIONS,  IDC_INSTR_POSITIONS,  IDC_SPECIAL_OPS,    IDC_CLIENT_ERRORS,
    IDC_ALL_BROKERS, IDC_SET_POSITIONS,   IDC_IGNORE_POSITIONS, IDC_VIEW_POSITIONS, IDC_MARKET_BUY,
    IDC_GTD,         IDC_CONFIRM_REQUIRED};
// SetupForClass enables these for every securities or futures class. The rules that run during
// Fill may disable some again, such as "cash only" when the row has no sub-administrator right.
const std::initializer_list<int> ALWAYS_ENABLED = {
    IDC_CLASS_AVAILABLE, IDC_ADVANCED,     IDC_QUOTES,          IDC_TRADES,         IDC_ORDERS,    IDC_STOP_ORDERS,
    IDC_DICTIONARY,      IDC_ACTIVE_OPS,   IDC_CONFIRM_ORDERS,  IDC_IGNORE_COMMENT, IDC_CASH_ONLY, IDC_TRADING_SUBADMIN,
    IDC_LEVERAGE,        IDC_FIRMS_CLIENT, IDC_CODES_INVERSION, IDC_CLASS_NAME};
} // namespace

// Changes the box alone. A letter the row already holds stays in its mode, so a right that this
// administrator may not edit survives.
void CSimpleForm::Lock(int id)
{
    Check(id, BST_UNCHECKED);
    Enable(id, false);
}

// CLASS_ROW is the style with two states, whatever the kind of the current row. A locked box gets
// no new style and is cleared and disabled again.
void CSimpleForm::TwoState(int id)
{
    if (IsLocked(id))
        Lock(id);
    else
        SetCheckStyle(id, CLASS_ROW);
}

// The base has to create the window first, since the boxes are looked up in it. Without a SWAP box
// the chat boxes keep the places the dialog gave them.
bool CSimpleForm::Create(HWND hostWindow, IFormHost* host)
{
    if (!CClientCodeDealerCodeEdit::Create(hostWindow, host))
        return false;
    // The chat boxes sit under the SWAP box, as wide as their texts.
    HWND swap = Item(IDC_SWAP_RATE);
    if (swap != nullptr)
    {
        RECT anchor{};
        GetWindowRect(swap, &anchor);
        // MoveWindow expects client coordinates of the parent, so the screen rectangles are mapped
        // to the form here and for each chat box below.
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&anchor), 2);
        for (int id : {IDC_CHAT_USERS, IDC_CHAT_DESKS, IDC_CHAT_ORGS})
            if (HWND box = Item(id))
            {
                RECT place{};
                GetWindowRect(box, &place);
                MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&place), 2);
                // A text of 10 characters with an edge of 2 pixels gives 10 * 6 + 13 + 2 * 2 = 77.
                // Only the left side and the width change; top and height stay.
                const int width = static_cast<int>(GetText(id).size()) * 6 + 13 + 2 * GetSystemMetrics(SM_CXEDGE);
                MoveWindow(box, anchor.left, place.top, width, place.bottom - place.top, FALSE);
            }
    }
    return true;
}

// Brings the boxes and letters that hang on S in line with the sub-administrator box. An
// indeterminate box changes nothing, so a mixed market row keeps its differences. FirmsClientRule
// reads the same box, which is why the callers run this rule first.
void CSimpleForm::SubadminRule(PERM_DESC& row, int rowKind)
{
    std::string mode = row.GetMode();
    const UINT state = Checked(IDC_SUBADMIN);
    if (state == BST_CHECKED)
    {
        SubadminGiven(row, mode);
        for (int id : {IDC_CONFIRM_ORDERS, IDC_CASH_ONLY, IDC_TRADING_SUBADMIN, IDC_LEVERAGE})
            Enable(id, true);
    }
    else if (state == BST_UNCHECKED)
    {
        // The boxes return to two states before they are cleared, as a right that is gone for the
        // whole row can no longer be mixed.
        for (int id : {IDC_CASH_ONLY, IDC_TRADING_SUBADMIN, IDC_LEVERAGE})
            SetCheckStyle(id, CLASS_ROW);
        ::DelPerm(mode, 'S');
        // Cash only, trading sub-administrator and leverage make sense only together with S, so
        // their letters leave with it and the boxes are disabled.
        UncheckRemoveDisable(IDC_CASH_ONLY, mode);
        UncheckRemoveDisable(IDC_TRADING_SUBADMIN, mode);
        UncheckRemoveDisable(IDC_LEVERAGE, mode);
        Enable(IDC_FIRMS_CLIENT, true);
        // Confirming orders needs either S or the absence of C. With S gone and "firm's client"
        // checked, F has to go too; with that box unchecked, F stays.
        if (IsChecked(IDC_FIRMS_CLIENT))
        {
            SetCheckStyle(IDC_FIRMS_CLIENT, CLASS_ROW);
            SetCheckStyle(IDC_CONFIRM_ORDERS, CLASS_ROW);
            UncheckRemoveDisable(IDC_CONFIRM_ORDERS, mode);
            DropMixed(row, "F");
        }
        DropMixed(row, "SUOg");
        row.SetMode(mode);
        ClearDealerCode(row);
    }
    (void)rowKind;
}

// Applies what C excludes. A firm's client loses the special operations, position, error and
// all-brokers rights, while unchecking the box opens them again without giving back any letter.
// With filling true, cash and instrument positions are left as the row has them, so merely showing
// a row does not strip P and d; a click does.
void CSimpleForm::FirmsClientRule(PERM_DESC& row, int, bool filling)
{
    const UINT state = Checked(IDC_FIRMS_CLIENT);
    if (state == BST_INDETERMINATE)
        return;
    std::string mode = row.GetMode();
    // Returns false for a locked box, whose letter stays in the mode. The callers use the result
    // to leave the mixed mark of such a letter alone as well.
    auto starred = [this](int id, std::string& m, char letter, bool disable)
    {
        if (IsLocked(id))
        {
            Lock(id);
            return false;
        }
        if (disable)
            UncheckRemoveDisable(id, m, letter);
        else
            UncheckAndRemove(id, m, letter);
        return true;
    };
    if (state == BST_CHECKED)
    {
        for (int id : {IDC_SPECIAL_OPS, IDC_SET_POSITIONS, IDC_IGNORE_POSITIONS, IDC_VIEW_POSITIONS, IDC_CLIENT_ERRORS,
                       IDC_ALL_BROKERS})
            TwoState(id);
        ::AddPerm(mode, 'C');
        starred(IDC_SPECIAL_OPS, mode, 'M', true);
        const bool setPositions = starred(IDC_SET_POSITIONS, mode, 'L', true);
        // A sub-administrator who is also a firm's client keeps the order confirmation; for a
        // plain client F is taken and the box disabled.
        if (!IsChecked(IDC_SUBADMIN))
        {
            SetCheckStyle(IDC_SUBADMIN, CLASS_ROW);
            SetCheckStyle(IDC_CONFIRM_ORDERS, CLASS_ROW);
            UncheckRemoveDisable(IDC_CONFIRM_ORDERS, mode);
            DropMixed(row, "F");
        }
        const bool ignore = starred(IDC_IGNORE_POSITIONS, mode, 'I', true);
        starred(IDC_VIEW_POSITIONS, mode, 'E', true);
        if (!IsLocked(IDC_CONFIRM_REQUIRED))
            Enable(IDC_CONFIRM_REQUIRED, true);
        else
            Lock(IDC_CONFIRM_REQUIRED);
        // A row with C, P and d keeps all three when it is shown. When the user checks the box on
        // it, P and d are removed here unless they are locked, but their boxes stay enabled and
        // can be checked again.
        if (!filling)
        {
            TwoState(IDC_CASH_POSITIONS);
            TwoState(IDC_INSTR_POSITIONS);
            if (starred(IDC_CASH_POSITIONS, mode, 'P', false))
                DropMixed(row, "P");
            if (starred(IDC_INSTR_POSITIONS, mode, 'd', false))
                DropMixed(row, "d");
        }
        Enable(IDC_IGNORE_COMMENT, true);
        const bool errors = starred(IDC_CLIENT_ERRORS, mode, 'f', true);
        const bool all = starred(IDC_ALL_BROKERS, mode, 'a', true);
        DropMixed(row, "CME");
        if (setPositions)
            DropMixed(row, "L");
        if (ignore)
            DropMixed(row, "I");
        if (errors)
            DropMixed(row, "f");
        if (all)
            DropMixed(row, "a");
    }
    else
    {
        // Reached only for an unchecked box, since the mixed state has returned above. A and e
        // depend on C: a mode "CAeP" with nothing locked ends as "P".
        TwoState(IDC_CONFIRM_REQUIRED);
        SetCheckStyle(IDC_IGNORE_COMMENT, CLASS_ROW);
        ::DelPerm(mode, 'C');
        // The conditional is used as a statement: a locked box is cleared and disabled again, and
        // any other is enabled with its state untouched.
        for (int id : {IDC_SPECIAL_OPS, IDC_SET_POSITIONS})
            IsLocked(id) ? Lock(id) : Enable(id, true);
        Enable(IDC_CONFIRM_ORDERS, true);
        for (int id : {IDC_IGNORE_POSITIONS, IDC_VIEW_POSITIONS, IDC_CLIENT_ERRORS, IDC_ALL_BROKERS})
            IsLocked(id) ? Lock(id) : Enable(id, true);
        starred(IDC_CONFIRM_REQUIRED, mode, 'A', true);
        UncheckRemoveDisable(IDC_IGNORE_COMMENT, mode);
        DropMixed(row, "CAe");
    }
    // The rule worked on a copy of the mode, so nothing it added or removed reaches the row before
    // this call.
    row.SetMode(mode);
}

// Time and Sales has an inverted letter: c in the mode means that the box is unchecked. It can be
// used only while the class is available or mixed.
void CSimpleForm::ClassAvailableRule(PERM_DESC& row, int rowKind)
{
    ShowCheck(IDC_CLASS_AVAILABLE, row, rowKind, "v");
    const UINT state = Checked(IDC_CLASS_AVAILABLE);
    Enable(IDC_TIME_AND_SALES, state != BST_UNCHECKED);
    if (state == BST_UNCHECKED)
    {
        SetCheckStyle(IDC_TIME_AND_SALES, CLASS_ROW);
        Check(IDC_TIME_AND_SALES, BST_UNCHECKED);
        // An exception to the inversion: without v the box is unchecked, yet c is removed too,
        // because it only qualifies an available class.
        row.DelPerm('c');
        DropMixed(row, "c");
    }
    else
        ShowCheck(IDC_TIME_AND_SALES, row, rowKind, "c", true);
}

// On a market row, Time and Sales can be checked while "class available" is still mixed. Checking
// it then makes the class available throughout: v leaves the mixed letters and joins the common
// ones and the row's own mode.
void CSimpleForm::TimeAndSalesOnMarket(PERM_DESC& row, int rowKind)
{
    if (rowKind != MARKET_ROW || !IsChecked(IDC_TIME_AND_SALES) || IsChecked(IDC_CLASS_AVAILABLE))
        return;
    if (row.m_marketModes != nullptr)
    {
        DropMixed(row, "v");
        ::AddPerm(row.m_marketModes->m_commonModes, 'v');
    }
    row.AddPerm('v');
    SetCheckStyle(IDC_CLASS_AVAILABLE, CLASS_ROW);
    Check(IDC_CLASS_AVAILABLE, BST_CHECKED);
}

// G is meaningful only with stop orders. Whenever T is missing, the transfer box is cleared and
// disabled and G removed, so a row with "TG" that loses T loses both.
void CSimpleForm::UpdateStopOrderTransfer(PERM_DESC& row, int rowKind)
{
    if (IsLocked(IDC_STOP_TRANSFER))
    {
        Lock(IDC_STOP_TRANSFER);
        return;
    }
    auto off = [&]
    {
        Enable(IDC_STOP_TRANSFER, false);
        Check(IDC_STOP_TRANSFER, BST_UNCHECKED);
        row.DelPerm('G');
    };
    if (rowKind == MARKET_ROW && row.m_marketModes != nullptr)
    {
        // On a market row the box decides and not the letter, because a mixed state means that
        // some classes have stop orders and the transfer must stay open.
        if (Checked(IDC_STOP_ORDERS) != BST_UNCHECKED)
        {
            Enable(IDC_STOP_TRANSFER, true);
            ShowCheck(IDC_STOP_TRANSFER, row, rowKind, "G");
        }
        else
            off();
        return;
    }
    SetCheckStyle(IDC_STOP_TRANSFER, CLASS_ROW);
    // Without per-class modes the row's own T is enough to decide.
    if (row.HasPerm('T'))
    {
        Enable(IDC_STOP_TRANSFER, true);
        ShowCheck(IDC_STOP_TRANSFER, row, CLASS_ROW, "G");
    }
    else
        off();
}

// Only type 15 or a class with this behaviour bit uses the box; for the others it stays disabled
// as EnableByKind left it. A mixed "firm's client" box leaves the right unchanged.
void CSimpleForm::CrossRatesRule(PERM_DESC& row, int rowKind)
{
    if (row.GetType() != 15 && (row.GetBehavior() & 0x8000000) == 0)
        return;
    const UINT state = Checked(IDC_FIRMS_CLIENT);
    if (state == BST_CHECKED)
    {
        std::string mode = row.GetMode();
        SetCheckStyle(IDC_CROSS_RATES, CLASS_ROW);
        UncheckRemoveDisable(IDC_CROSS_RATES, mode);
        row.SetMode(mode);
    }
    else if (state == BST_UNCHECKED)
    {
        Enable(IDC_CROSS_RATES, true);
        if (rowKind == CLASS_ROW)
            SetCheckStyle(IDC_CROSS_RATES, CLASS_ROW);
        ShowCheck(IDC_CROSS_RATES, row, rowKind, "5");
    }
}

// V cannot stand beside S or C: a mode "SV" becomes "S" and the box is disabled. Fill passes show
// as true to load the box from the row, while a click passes false because the box already holds
// the user's choice.
void CSimpleForm::ListInversionRule(PERM_DESC& row, int rowKind, bool show)
{
    if (IsChecked(IDC_SUBADMIN) || IsChecked(IDC_FIRMS_CLIENT))
    {
        std::string mode = row.GetMode();
        SetCheckStyle(IDC_CODES_INVERSION, CLASS_ROW);
        UncheckRemoveDisable(IDC_CODES_INVERSION, mode);
        row.SetMode(mode);
    }
    else
        Enable(IDC_CODES_INVERSION, true);
    // Reads the row after the removal above, so a letter that was just taken is not shown as
    // checked.
    if (show)
        ShowCheck(IDC_CODES_INVERSION, row, rowKind, "V");
    if (rowKind == MARKET_ROW)
        DropMixed(row, "V");
}

// A class of type 17 needs at least one of the two delivery ways, D or X, unless the row's role is
// "no permissions". The rule acts only when both boxes are unchecked.
void CSimpleForm::AlertsRule(PERM_DESC& row, int clicked)
{
    if (row.GetType() != 17 || row.GetRole() == TEMPLATE_PERMS_NONE || IsChecked(IDC_BY_SMS) || IsChecked(IDC_BY_PUSH))
        return;
    std::string mode = row.GetMode();
    // The user has just unchecked the last way. That box is checked again and its letter restored,
    // with a message: clicking SMS off in a mode with D alone brings D back.
    if (clicked == IDC_BY_SMS || clicked == IDC_BY_PUSH)
    {
        CheckAndAdd(clicked, mode, clicked == IDC_BY_SMS ? 'D' : 'X');
        row.SetMode(mode);
        MessageBoxA(m_window, Text(TEXT_ALERTS_NEEDED).c_str(), Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    // Another click found both ways missing, so both are given without a message.
    CheckAndAdd(IDC_BY_SMS, mode);
    CheckAndAdd(IDC_BY_PUSH, mode);
    row.SetMode(mode);
}

// The organisations box depends on users or desks. If neither is checked, its letter } is removed:
// a mode "{}" that loses { ends empty.
void CSimpleForm::ChatsRule(PERM_DESC& row)
{
    if (!row.IsDirectChat())
        return;
    if (IsChecked(IDC_CHAT_USERS) || IsChecked(IDC_CHAT_DESKS))
        Enable(IDC_CHAT_ORGS, true);
    else
    {
        std::string mode = row.GetMode();
        UncheckRemoveDisable(IDC_CHAT_ORGS, mode);
        row.SetMode(mode);
    }
}

// Runs late in Fill, because FillKindControls has cleared these boxes and EnableByKind has
// disabled them; here the classes that have the rights get them back.
void CSimpleForm::QuotesRule(PERM_DESC& row, int rowKind)
{
    const int type = row.GetType();
    if (type == 7 || type == 22)
    {
        for (int id : {IDC_ADVANCED_QUOTES, IDC_TWO_SIDED, IDC_SWAP_RATE})
            Enable(id, true);
        // A market row of these types ends here. A class row goes on to the lines below, which
        // also settle the dealer quote and class name boxes.
        if (rowKind == MARKET_ROW)
        {
            ShowCheck(IDC_ADVANCED_QUOTES, row, rowKind, "9");
            ShowCheck(IDC_TWO_SIDED, row, rowKind, "0");
            ShowCheck(IDC_DEALER_QUOTE, row, rowKind, "w");
            ShowCheck(IDC_SWAP_RATE, row, rowKind, "!");
            return;
        }
        for (int id : {IDC_ADVANCED_QUOTES, IDC_TWO_SIDED, IDC_DEALER_QUOTE, IDC_SWAP_RATE})
            SetCheckStyle(id, CLASS_ROW);
        ShowCheck(IDC_ADVANCED_QUOTES, row, rowKind, "9");
        ShowCheck(IDC_TWO_SIDED, row, rowKind, "0");
        ShowCheck(IDC_SWAP_RATE, row, rowKind, "!");
    }
    // The lowest bit of the special behaviour opens the three boxes below. Their letters are shown
    // even when the boxes are disabled.
    const bool special = (row.GetBehaviorSpecial() & 1) != 0;
    ShowCheck(IDC_DEALER_QUOTE, row, rowKind, "w");
    Enable(IDC_DEALER_QUOTE, special);
    ShowCheck(IDC_SWAP_RATE, row, rowKind, "!");
    Enable(IDC_SWAP_RATE, special);
    ShowCheck(IDC_CLASS_NAME, row, rowKind, "*");
    Enable(IDC_CLASS_NAME, special);
}

// Gives the five viewing rights, v, p, b, t and o, to the caller's copy of the mode. The caller
// has to write it back with SetMode.
void CSimpleForm::BasicView(std::string& mode, PERM_DESC& row)
{
    for (const auto& [id, letter] : Boxes{IDC_CLASS_AVAILABLE, IDC_ADVANCED, IDC_QUOTES, IDC_TRADES, IDC_ORDERS})
    {
        SetCheckStyle(id, CLASS_ROW);
        CheckAndAdd(id, mode, letter);
    }
    DropMixed(row, "vpbto");
}

// Takes seven of the lockable rights from the caller's copy of the mode. A locked one is only
// cleared on screen and keeps its letter.
void CSimpleForm::ClearManagerLetters(std::string& mode, PERM_DESC& row)
{
    for (const auto& [id, letter] : Boxes{IDC_CASH_POSITIONS, IDC_INSTR_POSITIONS, IDC_SET_POSITIONS,
                                          IDC_CONFIRM_REQUIRED, IDC_SPECIAL_OPS, IDC_ALL_BROKERS, IDC_CLIENT_ERRORS})
    {
        if (IsLocked(id))
        {
            Lock(id);
            continue;
        }
        SetCheckStyle(id, CLASS_ROW);
        UncheckAndRemove(id, mode, letter);
        // DropMixed takes a string of letters, so the single letter gets a terminating zero.
        const char letters[2] = {letter, '\0'};
        DropMixed(row, letters);
    }
}

// Gives both D and X at once, which meets the demand of AlertsRule for type 17 without a message.
void CSimpleForm::AlertLetters(std::string& mode, const PERM_DESC& row)
{
    if (row.GetType() != 17)
        return;
    CheckAndAdd(IDC_BY_SMS, mode);
    CheckAndAdd(IDC_BY_PUSH, mode);
}

// The base handles the click first, and its 0 ends the work. The rule of the clicked box follows,
// and then those that depend on several boxes, which need the final state of the first.
int CSimpleForm::OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind)
{
    if (CBaseForm::OnCheckBox(code, id, control, row, rowKind) == 0)
        return 0;
    switch (id)
    {
    case IDC_CLASS_AVAILABLE:
        ClassAvailableRule(row, rowKind);
        break;
    case IDC_TIME_AND_SALES:
        TimeAndSalesOnMarket(row, rowKind);
        break;
    case IDC_FIRMS_CLIENT:
        FirmsClientRule(row, rowKind, false);
        break;
    // Whether a firm's client may confirm orders depends on this box, so the client rule has to
    // run again after it.
    case IDC_SUBADMIN:
        SubadminRule(row, rowKind);
        FirmsClientRule(row, rowKind, false);
        break;
    case IDC_SPECIAL_OPS:
    case IDC_ACTIVE_OPS:
        CoupleSpecialActive(id, row);
        break;
    default:
        break;
    }
    // A click on the transfer box cannot change whether stop orders are given, so its own state is
    // left alone.
    if (id != IDC_STOP_TRANSFER)
        UpdateStopOrderTransfer(row, rowKind);
    CrossRatesRule(row, rowKind);
    ListInversionRule(row, rowKind, false);
    AlertsRule(row, id);
    ChatsRule(row);
    // Comes last, as the rules above may still change the mode that the label is made from.
    ShowCodeListLabel(row.GetMode());
    return 1;
}

// Handles the inverted letter c. Checking Time and Sales removes it, the opposite of an ordinary
// box, and the true result marks the letter as done.
bool CSimpleForm::HandleClick(int id, PERM_DESC& row)
{
    if (id == IDC_TIME_AND_SALES)
    {
        if (IsChecked(IDC_TIME_AND_SALES))
            row.DelPerm('c');
        else
            row.AddPerm('c');
        return true;
    }
    if (id == IDC_CLASS_AVAILABLE)
    {
        const UINT state = Checked(IDC_CLASS_AVAILABLE);
        // A newly available class starts without Time and Sales: an empty mode becomes "vc", and
        // checking that box later leaves "v".
        if (state == BST_CHECKED)
        {
            row.AddPerm('v');
            row.AddPerm('c');
        }
        else if (state == BST_UNCHECKED)
        {
            row.DelPerm('v');
            row.DelPerm('c');
        }
    }
    return false;
}

// The templates call this after SetMode, because each rule reads the mode from the row and would
// otherwise write an older one back.
void CSimpleForm::ApplyDependencies(PERM_DESC& row, int rowKind)
{
    SubadminRule(row, rowKind);
    FirmsClientRule(row, rowKind, false);
    UpdateStopOrderTransfer(row, rowKind);
    CrossRatesRule(row, rowKind);
    ListInversionRule(row, rowKind, false);
    ShowCodeListLabel(row.GetMode());
}

// Loads the boxes that differ between the kinds of class; the futures and report forms have
// versions of their own. It runs first in Fill, since the rules after it read the
// sub-administrator box.
void CSimpleForm::FillKindControls(PERM_DESC& row, int rowKind)
{
    ShowCheck(IDC_SUBADMIN, row, rowKind, "S");
    ShowCheck(IDC_GROUP_ORDERS, row, rowKind, "#");
    Enable(IDC_GROUP_ORDERS, row.GetType() == 25 || row.GetType() == 7);
    const bool alerts = row.GetType() == 17;
    ShowCheck(IDC_BY_SMS, row, rowKind, "D");
    ShowCheck(IDC_BY_PUSH, row, rowKind, "X");
    for (int id : {IDC_SEND_ALERTS, IDC_BY_SMS, IDC_BY_PUSH})
        ShowControl(id, alerts);
    const bool chats = row.IsDirectChat();
    ShowCheck(IDC_CHAT_USERS, row, rowKind, "{");
    ShowCheck(IDC_CHAT_DESKS, row, rowKind, "|");
    ShowCheck(IDC_CHAT_ORGS, row, rowKind, "}");
    for (int id : {IDC_CHAT_USERS, IDC_CHAT_DESKS, IDC_CHAT_ORGS})
        ShowControl(id, chats);
    // Clears what the previous row left. CrossRatesRule and QuotesRule load these boxes later, but
    // only for classes that use them.
    for (int id :
         {IDC_FILE_SIGNATURE, IDC_CROSS_RATES, IDC_ADVANCED_QUOTES, IDC_TWO_SIDED, IDC_DEALER_QUOTE, IDC_SWAP_RATE})
        Check(id, BST_UNCHECKED);
}

// Starts the special boxes disabled. The rules that run in Fill enable them for the fitting
// classes, so a box without a rule stays closed.
void CSimpleForm::EnableByKind()
{
    Enable(IDC_TEMPLATE_SUBADMIN, true);
    Enable(IDC_SUBADMIN, true);
    for (int id : {IDC_CROSS_RATES, IDC_FILE_SIGNATURE, IDC_ADVANCED_QUOTES, IDC_TWO_SIDED, IDC_DEALER_QUOTE,
                   IDC_SWAP_RATE, IDC_GROUP_ORDERS})
        Enable(id, false);
}

// Goes from the general to the particular: everything common is enabled, locked boxes are closed
// again, and EnableByKind comes last so that a variant can overrule the lists.
void CSimpleForm::SetupForClass(std::int64_t behaviourSpecial)
{
    m_behaviour = behaviourSpecial;
    CBaseForm::SetupForClass(behaviourSpecial);
    for (int id : {IDC_TEMPLATE_NO_PERMS, IDC_TEMPLATE_CLIENT, IDC_TEMPLATE_MANAGER})
        Enable(id, true);
    for (int id : ALWAYS_ENABLED)
        Enable(id, true);
    for (int id : LOCKABLE)
        IsLocked(id) ? Lock(id) : Enable(id, true);
    EnableByKind();
}

// The row kind chooses the style: CLASS_ROW gives two states. The stop transfer box is not in the
// list, as UpdateStopOrderTransfer sets its style itself.
void CSimpleForm::SetThreeState(int rowKind)
{
    for (int id :
         {IDC_CLASS_AVAILABLE, IDC_ADVANCED,        IDC_QUOTES,         IDC_TRADES,           IDC_ORDERS,
          IDC_TIME_AND_SALES,  IDC_STOP_ORDERS,     IDC_DICTIONARY,     IDC_ACTIVE_OPS,       IDC_CONFIRM_ORDERS,
          IDC_IGNORE_COMMENT,  IDC_SUBADMIN,        IDC_CASH_ONLY,      IDC_TRADING_SUBADMIN, IDC_LEVERAGE,
          IDC_FIRMS_CLIENT,    IDC_CODES_INVERSION, IDC_FILE_SIGNATURE, IDC_CROSS_RATES,      IDC_ADVANCED_QUOTES,
          IDC_TWO_SIDED,       IDC_DEALER_QUOTE,    IDC_SWAP_RATE,      IDC_CLASS_NAME,       IDC_GROUP_ORDERS,
          IDC_BY_SMS,          IDC_BY_PUSH,         IDC_CHAT_USERS,     IDC_CHAT_DESKS,       IDC_CHAT_ORGS})
        SetCheckStyle(id, rowKind);
    for (int id : LOCKABLE)
        IsLocked(id) ? Lock(id) : SetCheckStyle(id, rowKind);
}

// Shows the row and may also change it: the rules at the end remove letters that exclude each
// other and write the mode back.
void CSimpleForm::Fill(PERM_DESC& row, int rowKind)
{
    FillKindControls(row, rowKind);
    // Class available and Time and Sales are left out here because ClassAvailableRule loads both,
    // the second with its inverted letter.
    for (const auto& [id, letter] :
         Boxes{IDC_ADVANCED,         IDC_QUOTES,           IDC_TRADES,      IDC_ORDERS,        IDC_BROKER_FIRM,
               IDC_CASH_POSITIONS,   IDC_INSTR_POSITIONS,  IDC_STOP_ORDERS, IDC_DICTIONARY,    IDC_ACTIVE_OPS,
               IDC_SPECIAL_OPS,      IDC_CLIENT_ERRORS,    IDC_ALL_BROKERS, IDC_SET_POSITIONS, IDC_CONFIRM_ORDERS,
               IDC_IGNORE_POSITIONS, IDC_VIEW_POSITIONS,   IDC_MARKET_BUY,  IDC_GTD,           IDC_IGNORE_COMMENT,
               IDC_CASH_ONLY,        IDC_TRADING_SUBADMIN, IDC_LEVERAGE,    IDC_FIRMS_CLIENT,  IDC_CONFIRM_REQUIRED})
    {
        if (IsLocked(id))
        {
            Lock(id);
            continue;
        }
        const char letters[2] = {letter, '\0'};
        ShowCheck(id, row, rowKind, letters);
    }
    // The rules look at the boxes, so they come after the loop that loads them, and the
    // sub-administrator rule goes ahead of the client rule that reads its box.
    SubadminRule(row, rowKind);
    FirmsClientRule(row, rowKind, true);
    UpdateStopOrderTransfer(row, rowKind);
    CrossRatesRule(row, rowKind);
    ClassAvailableRule(row, rowKind);
    ListInversionRule(row, rowKind, true);
    QuotesRule(row, rowKind);
    ChatsRule(row);
    ShowCodeListLabel(row.GetMode());
}

// The subadministrator's and the client's templates: the same steps over
// their own boxes.
struct RoleTemplate
{
    std::vector<int> twoState; // boxes that take two states again
    std::vector<Box> given;    // checked, their letter added
    bool timeAndSales;         // "Time and Sales" checked: c taken; unchecked: c given
    std::vector<Box> taken;    // unchecked, their letter removed
    const char* settled;       // letters no longer mixed on a market row
};

namespace
{
// From an empty mode the steps give v, p, b, t, o, x, C and S before the dependencies run. The c
// among the settled letters belongs to Time and Sales, which is checked here.
const RoleTemplate SUBADMIN_TEMPLATE{
    {IDC_ACTIVE_OPS, IDC_FIRMS_CLIENT, IDC_SUBADMIN, IDC_TIME_AND_SALES, IDC_CONFIRM_ORDERS},
    {IDC_ACTIVE_OPS, IDC_FIRMS_CLIENT, IDC_SUBADMIN},
    true,
    {IDC_CONFIRM_ORDERS},
    "xCScF",
};
// From an empty mode this gives v, p, b, t, o, x, C and c, so a client starts without Time and
// Sales.
const RoleTemplate CLIENT_TEMPLATE{
    {IDC_ACTIVE_OPS, IDC_FIRMS_CLIENT, IDC_TIME_AND_SALES, IDC_SUBADMIN, IDC_IGNORE_COMMENT},
    {IDC_ACTIVE_OPS, IDC_FIRMS_CLIENT},
    false,
    {IDC_SUBADMIN, IDC_IGNORE_COMMENT},
    "xCcSe",
};
} // namespace

// All changes are collected in one copy of the mode and written once. The styles go first, so that
// boxes mixed on a market row can take a definite state.
void CSimpleForm::ApplyRoleTemplate(PERM_DESC& row, int rowKind, const RoleTemplate& steps)
{
    std::string mode = row.GetMode();
    for (int id : steps.twoState)
        SetCheckStyle(id, CLASS_ROW);
    BasicView(mode, row);
    for (const auto& [id, letter] : steps.given)
        CheckAndAdd(id, mode, letter);
    AlertLetters(mode, row);
    // The letter goes against the box: checked means that c is absent.
    if (steps.timeAndSales)
        ::DelPerm(mode, 'c');
    else
        ::AddPerm(mode, 'c');
    Check(IDC_TIME_AND_SALES, steps.timeAndSales ? BST_CHECKED : BST_UNCHECKED);
    Enable(IDC_TIME_AND_SALES, true);
    for (const auto& [id, letter] : steps.taken)
        UncheckAndRemove(id, mode, letter);
    ClearManagerLetters(mode, row);
    DropMixed(row, steps.settled);
    // Must stay ahead of ApplyDependencies, whose rules fetch the mode from the row again.
    row.SetMode(mode);
    ApplyDependencies(row, rowKind);
}

void CSimpleForm::ApplySubadminTemplate(PERM_DESC& row, int rowKind)
{
    ApplyRoleTemplate(row, rowKind, SUBADMIN_TEMPLATE);
}

void CSimpleForm::ApplyClientTemplate(PERM_DESC& row, int rowKind)
{
    ApplyRoleTemplate(row, rowKind, CLIENT_TEMPLATE);
}

// From an empty mode with nothing locked, this gives the five viewing letters and P, d, x, f, L, F
// and I. It has its own steps because the given and the taken boxes can both be locked.
void CSimpleForm::ApplyManagerTemplate(PERM_DESC& row, int rowKind)
{
    std::string mode = row.GetMode();
    for (int id : {IDC_CASH_POSITIONS, IDC_INSTR_POSITIONS, IDC_CLIENT_ERRORS, IDC_SET_POSITIONS, IDC_IGNORE_POSITIONS,
                   IDC_BROKER_FIRM, IDC_CONFIRM_REQUIRED})
        TwoState(id);
    for (int id :
         {IDC_ACTIVE_OPS, IDC_CONFIRM_ORDERS, IDC_TIME_AND_SALES, IDC_FIRMS_CLIENT, IDC_SUBADMIN, IDC_IGNORE_COMMENT})
        SetCheckStyle(id, CLASS_ROW);
    BasicView(mode, row);
    for (const auto& [id, letter] : Boxes{IDC_CASH_POSITIONS, IDC_INSTR_POSITIONS, IDC_ACTIVE_OPS, IDC_CLIENT_ERRORS,
                                          IDC_SET_POSITIONS, IDC_CONFIRM_ORDERS, IDC_IGNORE_POSITIONS})
        if (!IsLocked(id))
        {
            CheckAndAdd(id, mode, letter);
            const char letters[2] = {letter, '\0'};
            DropMixed(row, letters);
        }
    AlertLetters(mode, row);
    ::DelPerm(mode, 'c');
    Check(IDC_TIME_AND_SALES, BST_CHECKED);
    Enable(IDC_TIME_AND_SALES, true);
    // C has to be gone before the dependencies run: with that box still checked, FirmsClientRule
    // would remove the position and error rights just given.
    for (const auto& [id, letter] :
         Boxes{IDC_BROKER_FIRM, IDC_FIRMS_CLIENT, IDC_CONFIRM_REQUIRED, IDC_SUBADMIN, IDC_IGNORE_COMMENT})
        if (!IsLocked(id))
        {
            UncheckAndRemove(id, mode, letter);
            const char letters[2] = {letter, '\0'};
            DropMixed(row, letters);
        }
    DropMixed(row, "c");
    row.SetMode(mode);
    ApplyDependencies(row, rowKind);
}

// A sub-broker may take only what is not locked: of M and P with M locked, P goes, while M stays
// in the mode although its box is cleared. Any other administrator empties the mode completely,
// including letters that have no box here.
void CSimpleForm::NoPermsLetters(PERM_DESC& row, std::string& mode, const char*)
{
    if (Options().subbroker)
    {
        for (const auto& [id, letter] : MANAGER_BOXES)
            if (IsLocked(id))
                Lock(id);
            else
                UncheckAndRemove(id, mode, letter);
        row.SetMode(mode);
        return;
    }
    for (const auto& [id, letter] : MANAGER_BOXES)
        Check(id, BST_UNCHECKED);
    mode.clear();
    row.SetMode(mode);
}

// The firm codes are emptied before the list is filled, so the list reflects the row without a
// firm.
void CSimpleForm::ApplyNoPermsTemplate(PERM_DESC& row, int rowKind)
{
    row.SetFirmCode(std::string());
    row.SetFxcFC(std::string());
    m_firms.FillForRow(row, rowKind, false);
    ClearCodeList(row);
    StartNoPerms(row);
    // Read after StartNoPerms, so that a change it makes to the row is not overwritten by an older
    // copy.
    std::string mode = row.GetMode();
    for (const auto& [id, letter] : NO_PERMS_BOXES)
        UncheckAndRemove(id, mode, letter);
    // Class available has just been unchecked, and Time and Sales is never open without it.
    Enable(IDC_TIME_AND_SALES, false);
    NoPermsLetters(row, mode, nullptr);
    CClientCodeDealerCodeEdit::ApplyNoPermsTemplate(row, rowKind);
}

// ------------------------------------------------------------ futures

void CFuturesForm::Fill(PERM_DESC& row, int rowKind)
{
    // A futures class has no sub-administrator: the letter goes and the code
    // on the dealer's side joins the client codes; both are changes of the
    // row, so what the form shows is what the editor saves.
    bool changed = false;
    if (row.HasPerm('S'))
    {
        row.DelPerm('S');
        changed = true;
    }
    // MIXED is a marker for differing codes and not a code itself, so it must not enter the client
    // list.
    if (!row.GetCodeAtDealer().empty() && row.GetCodeAtDealer() != MIXED)
    {
        if (m_codes.codes != nullptr)
        {
            // Sorting puts equal codes side by side, which std::unique needs. Adding A1 to A1 and
            // B2 gives A1, A1, B2 and then A1, B2, so the count is 2.
            m_codes.codes->push_back(row.GetCodeAtDealer());
            std::stable_sort(m_codes.codes->begin(), m_codes.codes->end());
            m_codes.codes->erase(std::unique(m_codes.codes->begin(), m_codes.codes->end()), m_codes.codes->end());
            row.SetQtyCodes(static_cast<int>(m_codes.codes->size()));
            ShowCodeCount(row.GetQtyCodes());
        }
        row.SetCodeAtDealer(std::string());
        changed = true;
    }
    if (changed)
        SetModified();
    // Has to follow the transfer of the code: FillKindControls unchecks the sub-administrator box,
    // and SubadminRule then clears the code at the dealer.
    CSimpleForm::Fill(row, rowKind);
}

// The unchecked sub-administrator box steers SubadminRule into its removing branch, so the letters
// that depend on S leave a futures row as well.
void CFuturesForm::FillKindControls(PERM_DESC& row, int rowKind)
{
    Check(IDC_SUBADMIN, BST_UNCHECKED);
    ShowCheck(IDC_TIME_AND_SALES, row, rowKind, "c", true);
    Check(IDC_FILE_SIGNATURE, BST_UNCHECKED);
    Check(IDC_CROSS_RATES, BST_UNCHECKED);
    for (int id : {IDC_SEND_ALERTS, IDC_BY_SMS, IDC_BY_PUSH, IDC_CHAT_USERS, IDC_CHAT_DESKS, IDC_CHAT_ORGS})
        ShowControl(id, false);
    Check(IDC_GROUP_ORDERS, BST_UNCHECKED);
}

// The base enables the sub-administrator box and template, so they can be closed only after its
// call.
void CFuturesForm::EnableByKind()
{
    CSimpleForm::EnableByKind();
    Enable(IDC_TEMPLATE_SUBADMIN, false);
    Enable(IDC_SUBADMIN, false);
    Enable(IDC_TIME_AND_SALES, true);
}

// ------------------------------------------------------------ reports

void CReportForm::ReportSubadminRule(PERM_DESC& row, int)
{
    // The copy of the mode goes to the helpers together with the row and is not written back here.
    // A mixed box calls neither.
    std::string mode = row.GetMode();
    const UINT state = Checked(IDC_SUBADMIN);
    if (state == BST_CHECKED)
        SubadminGiven(row, mode);
    else if (state == BST_UNCHECKED)
        SubadminTaken(row, mode);
}

// Of the rights that C excludes, a report class handles only special operations here. A mixed box
// leaves the mode as it was.
void CReportForm::ReportFirmsClientRule(PERM_DESC& row, int)
{
    std::string mode = row.GetMode();
    const UINT state = Checked(IDC_FIRMS_CLIENT);
    if (state == BST_CHECKED)
    {
        TwoState(IDC_SPECIAL_OPS);
        ::AddPerm(mode, 'C');
        if (IsLocked(IDC_SPECIAL_OPS))
            Lock(IDC_SPECIAL_OPS);
        else
            UncheckRemoveDisable(IDC_SPECIAL_OPS, mode);
        DropMixed(row, "MC");
    }
    else if (state == BST_UNCHECKED)
    {
        ::DelPerm(mode, 'C');
        IsLocked(IDC_SPECIAL_OPS) ? Lock(IDC_SPECIAL_OPS) : Enable(IDC_SPECIAL_OPS, true);
        DropMixed(row, "C");
    }
    row.SetMode(mode);
}

// Skips CSimpleForm's version on purpose of meaning: its class rule would treat c as Time and
// Sales and remove it with v, while here c belongs to the file signature box.
int CReportForm::OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind)
{
    if (CBaseForm::OnCheckBox(code, id, control, row, rowKind) == 0)
        return 0;
    if (id == IDC_SUBADMIN)
    {
        ReportSubadminRule(row, rowKind);
        ReportFirmsClientRule(row, rowKind);
    }
    else if (id == IDC_FIRMS_CLIENT)
        ReportFirmsClientRule(row, rowKind);
    UpdateStopOrderTransfer(row, rowKind);
    ShowCodeListLabel(row.GetMode());
    ListInversionRule(row, rowKind, false);
    return 1;
}

bool CReportForm::HandleClick(int id, PERM_DESC& row)
{
    // On a report class "Class available" is v alone: c is "File signature
    // is not required" and follows its own box.
    if (id == IDC_CLASS_AVAILABLE)
        return false;
    return CSimpleForm::HandleClick(id, row);
}

void CReportForm::ApplyDependencies(PERM_DESC& row, int rowKind)
{
    ReportSubadminRule(row, rowKind);
    ReportFirmsClientRule(row, rowKind);
    ShowCodeListLabel(row.GetMode());
    ListInversionRule(row, rowKind, false);
}

void CReportForm::FillKindControls(PERM_DESC& row, int rowKind)
{
    ShowCheck(IDC_SUBADMIN, row, rowKind, "S");
    // Here c is not inverted: the letter present means the box is checked.
    ShowCheck(IDC_FILE_SIGNATURE, row, rowKind, "c");
    Check(IDC_TIME_AND_SALES, BST_UNCHECKED);
    Check(IDC_CROSS_RATES, BST_UNCHECKED);
}

void CReportForm::EnableByKind()
{
    CSimpleForm::EnableByKind();
    Enable(IDC_TIME_AND_SALES, false);
    Enable(IDC_FILE_SIGNATURE, true);
}

// Uses its own lists instead of the securities form's setup, which would enable the trading boxes.
// Locked boxes are cleared in either case, and EnableByKind again has the last word.
void CReportForm::SetupForClass(std::int64_t behaviourSpecial)
{
    m_behaviour = behaviourSpecial;
    CBaseForm::SetupForClass(behaviourSpecial);
    for (int id : {IDC_TEMPLATE_NO_PERMS, IDC_TEMPLATE_CLIENT, IDC_TEMPLATE_MANAGER, IDC_CLASS_AVAILABLE, IDC_ADVANCED,
                   IDC_ACTIVE_OPS, IDC_FIRMS_CLIENT, IDC_CODES_INVERSION})
        Enable(id, true);
    for (int id : {IDC_QUOTES, IDC_TRADES, IDC_ORDERS, IDC_STOP_ORDERS, IDC_DICTIONARY, IDC_CONFIRM_ORDERS,
                   IDC_IGNORE_COMMENT, IDC_CASH_ONLY, IDC_TRADING_SUBADMIN, IDC_LEVERAGE, IDC_CLASS_NAME})
        Enable(id, false);
    for (int id : {IDC_BROKER_FIRM, IDC_CASH_POSITIONS, IDC_INSTR_POSITIONS, IDC_CLIENT_ERRORS, IDC_SET_POSITIONS,
                   IDC_IGNORE_POSITIONS, IDC_VIEW_POSITIONS, IDC_MARKET_BUY, IDC_GTD, IDC_CONFIRM_REQUIRED})
        IsLocked(id) ? Lock(id) : Enable(id, false);
    for (int id : {IDC_SPECIAL_OPS, IDC_ALL_BROKERS})
        IsLocked(id) ? Lock(id) : Enable(id, true);
    EnableByKind();
}

// Boxes without a meaning for reports are only shown unchecked. A letter such as the one for
// quotes is not taken from the row by that.
void CReportForm::Fill(PERM_DESC& row, int rowKind)
{
    FillKindControls(row, rowKind);
    ShowCheck(IDC_CLASS_AVAILABLE, row, rowKind, "v");
    ShowCheck(IDC_ADVANCED, row, rowKind, "p");
    ShowCheck(IDC_ACTIVE_OPS, row, rowKind, "x");
    for (const auto& [id, letter] : Boxes{IDC_SPECIAL_OPS, IDC_ALL_BROKERS})
    {
        if (IsLocked(id))
        {
            Lock(id);
            continue;
        }
        const char letters[2] = {letter, '\0'};
        ShowCheck(id, row, rowKind, letters);
    }
    ShowCheck(IDC_FIRMS_CLIENT, row, rowKind, "C");
    for (int id : {IDC_QUOTES, IDC_TRADES, IDC_ORDERS, IDC_STOP_ORDERS, IDC_DICTIONARY, IDC_CONFIRM_ORDERS,
                   IDC_IGNORE_COMMENT, IDC_CASH_ONLY, IDC_TRADING_SUBADMIN, IDC_LEVERAGE, IDC_CLASS_NAME})
        Check(id, BST_UNCHECKED);
    for (int id : {IDC_BROKER_FIRM, IDC_CASH_POSITIONS, IDC_INSTR_POSITIONS, IDC_CLIENT_ERRORS, IDC_SET_POSITIONS,
                   IDC_IGNORE_POSITIONS, IDC_VIEW_POSITIONS, IDC_MARKET_BUY, IDC_GTD, IDC_CONFIRM_REQUIRED})
        IsLocked(id) ? Lock(id) : Check(id, BST_UNCHECKED);
    // Needs the sub-administrator, client and special operations boxes loaded above, because the
    // rules judge by the boxes.
    ReportSubadminRule(row, rowKind);
    ReportFirmsClientRule(row, rowKind);
    ListInversionRule(row, rowKind, true);
    ShowCodeListLabel(row.GetMode());
}

// None of these five boxes is lockable, so no lock test is needed. An empty mode becomes x, C, S,
// v and p before the dependencies run.
void CReportForm::ApplySubadminTemplate(PERM_DESC& row, int rowKind)
{
    std::string mode = row.GetMode();
    for (int id : {IDC_ACTIVE_OPS, IDC_FIRMS_CLIENT, IDC_SUBADMIN})
        SetCheckStyle(id, CLASS_ROW);
    for (const auto& [id, letter] :
         Boxes{IDC_ACTIVE_OPS, IDC_FIRMS_CLIENT, IDC_SUBADMIN, IDC_CLASS_AVAILABLE, IDC_ADVANCED})
        CheckAndAdd(id, mode, letter);
    DropMixed(row, "xCS");
    row.SetMode(mode);
    ApplyDependencies(row, rowKind);
}

// The two templates differ in C alone: from an empty mode the client gets x, C, v and p, the
// manager x, v and p. Both lose S and c, so the file signature box ends unchecked.
void CReportForm::ClientOrManager(PERM_DESC& row, int rowKind, bool client)
{
    std::string mode = row.GetMode();
    for (int id : {IDC_ACTIVE_OPS, IDC_FIRMS_CLIENT, IDC_FILE_SIGNATURE, IDC_SUBADMIN})
        SetCheckStyle(id, CLASS_ROW);
    CheckAndAdd(IDC_ACTIVE_OPS, mode);
    if (client)
        CheckAndAdd(IDC_FIRMS_CLIENT, mode);
    else
        UncheckAndRemove(IDC_FIRMS_CLIENT, mode);
    CheckAndAdd(IDC_CLASS_AVAILABLE, mode);
    CheckAndAdd(IDC_ADVANCED, mode);
    UncheckAndRemove(IDC_SUBADMIN, mode);
    UncheckAndRemove(IDC_FILE_SIGNATURE, mode);
    DropMixed(row, "xCcS");
    row.SetMode(mode);
    ApplyDependencies(row, rowKind);
}

void CReportForm::ApplyClientTemplate(PERM_DESC& row, int rowKind)
{
    ClientOrManager(row, rowKind, true);
}

void CReportForm::ApplyManagerTemplate(PERM_DESC& row, int rowKind)
{
    ClientOrManager(row, rowKind, false);
}

void CReportForm::ApplyNoPermsTemplate(PERM_DESC& row, int rowKind)
{
    StartNoPerms(row);
    std::string mode = row.GetMode();
    // None of these boxes can be locked, so their letters go for every administrator. The lockable
    // ones are left to NoPermsLetters, which also writes the mode to the row.
    for (const auto& [id, letter] : Boxes{
             IDC_CLASS_AVAILABLE, IDC_ADVANCED, IDC_QUOTES, IDC_TRADES, IDC_ORDERS, IDC_FILE_SIGNATURE, IDC_STOP_ORDERS,
             IDC_DICTIONARY, IDC_ACTIVE_OPS, IDC_CONFIRM_ORDERS, IDC_IGNORE_COMMENT, IDC_SUBADMIN, IDC_CASH_ONLY,
             IDC_TRADING_SUBADMIN, IDC_LEVERAGE, IDC_FIRMS_CLIENT, IDC_CODES_INVERSION, IDC_CLASS_NAME})
        UncheckAndRemove(id, mode, letter);
    NoPermsLetters(row, mode, nullptr);
    CClientCodeDealerCodeEdit::ApplyNoPermsTemplate(row, rowKind);
}
} // namespace korrin::forms
