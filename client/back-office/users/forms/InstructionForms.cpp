// The instructions form (dialog 238) and the customer-specific form (239).
#include "users/forms/CodeForms.h"
#include "users/forms/FormLetters.h"

#include "velcore/helpers/VlkClasses.h"

#include <initializer_list>
#include <utility>

namespace korrin::forms
{
namespace
{
// The view and creating boxes are not listed here: one stands for three letters and the other for
// the absence of a letter, so ShowView and ShowCreating handle them instead of the one-letter
// loops.
const Boxes INSTRUCTION_BOXES = {
    IDC_SPECIAL_OPS,    IDC_ACTIVE_OPS,     IDC_BANK_DETAILS,   IDC_DEPO_ACCOUNTS,    IDC_ADVANCED,
    IDC_QUOTES,         IDC_CASH_POSITIONS, IDC_BY_SMS,         IDC_BY_PUSH,          IDC_TIME_AND_SALES,
    IDC_COMMENTS,       IDC_ALL_BROKERS,    IDC_CLIENT_ERRORS,  IDC_INSTR_POSITIONS,  IDC_GROUP2_DEPOSIT,
    IDC_STOP_TRANSFER,  IDC_SET_POSITIONS,  IDC_VIEW_POSITIONS, IDC_AGREEMENTS,       IDC_MARKET_BUY,
    IDC_CONFIRM_ORDERS, IDC_CASH_ONLY,      IDC_ENTERING_ACI,   IDC_EXTERNAL_DETAILS, IDC_DEPO_QUOTES,
    IDC_SUBADMIN,       IDC_FIRMS_CLIENT,   IDC_REVERSE,
};

// The dealing boxes of the customer-specific form that need "Active
// operations".
const Boxes VLK_DEALING = {IDC_SPECIAL_OPS,      IDC_STOP_TRANSFER, IDC_SET_POSITIONS, IDC_CONFIRM_ORDERS,
                           IDC_IGNORE_POSITIONS, IDC_MARKET_BUY,    IDC_QUOTES};
// Switched as one block by the main flag of VLK_ENABLING, which is false for type 5 alone.
const std::initializer_list<int> VLK_MAIN_GROUP = {
    IDC_QUOTES,      IDC_ORDERS,        IDC_CASH_POSITIONS, IDC_STOP_TRANSFER,    IDC_ACTIVE_OPS,
    IDC_SPECIAL_OPS, IDC_SET_POSITIONS, IDC_CONFIRM_ORDERS, IDC_IGNORE_POSITIONS, IDC_MARKET_BUY,
    IDC_BY_SMS,      IDC_BY_PUSH,       IDC_AGREEMENTS};

// Per customer-specific class type 1-10: main dealing group, currency
// quotes, commissions, repo discounts, entering ACI, depo quotes, details.
struct VlkEnabling
{
    // Compared with the result of GetVlkClassType; a type without a row here leaves the boxes as
    // the base setup left them.
    int type;
    bool main, currency, commissions, repo, aci, depo, details;
};
// Every check box of the customer-specific form.
constexpr int VLK_BOXES[] = {
    IDC_CLASS_AVAILABLE, IDC_SENDING_FILES,  IDC_EXTENDED_MENU,    IDC_ALL_BROKERS,      IDC_QUOTES,
    IDC_ORDERS,          IDC_CASH_POSITIONS, IDC_STOP_TRANSFER,    IDC_ACTIVE_OPS,       IDC_SPECIAL_OPS,
    IDC_SET_POSITIONS,   IDC_CONFIRM_ORDERS, IDC_IGNORE_POSITIONS, IDC_MARKET_BUY,       IDC_BY_SMS,
    IDC_BY_PUSH,         IDC_AGREEMENTS,     IDC_EXTERNAL_DETAILS, IDC_CUSTOMER_DETAILS, IDC_DETAILS,
    IDC_INSTR_POSITIONS, IDC_REPO_DISCOUNTS, IDC_ENTERING_ACI,     IDC_DEPO_QUOTES,      IDC_CURRENCY_QUOTES,
};

// The flags follow the member order. Type 6, for example, gets the main group, commissions, repo
// discounts, entering ACI and details, but neither currency nor depo quotes. Fill repeats these
// differences by type number, so a change here needs its counterpart there.
const VlkEnabling VLK_ENABLING[] = {
    {1, true, false, true, false, false, false, true},  {2, true, false, true, false, true, false, true},
    {3, true, false, false, false, false, false, true}, {4, true, false, true, false, false, true, true},
    {5, false, true, false, false, false, false, true}, {6, true, false, true, true, true, false, true},
    {7, true, false, true, false, false, false, true},  {8, true, false, true, false, false, false, false},
    {9, true, false, true, false, false, false, true},  {10, true, false, true, false, false, false, true},
};
} // namespace

// ------------------------------------------------------------ instructions

void CInstructionForm::FirmsClientRule(PERM_DESC& row, int)
{
    // An indeterminate box means the classes of the market differ, so no rule can be settled for
    // all of them and the row stays as it is.
    const UINT state = Checked(IDC_FIRMS_CLIENT);
    if (state == BST_INDETERMINATE)
        return;
    std::string mode = row.GetMode();
    // Whatever the row kind, the three dependent boxes take the class-row style, because the rule
    // decides them for the whole market.
    for (int id : {IDC_SPECIAL_OPS, IDC_ALL_BROKERS, IDC_CLIENT_ERRORS})
        SetCheckStyle(id, CLASS_ROW);
    if (state == BST_CHECKED)
    {
        ::AddPerm(mode, 'C');
        UncheckRemoveDisable(IDC_SPECIAL_OPS, mode);
        UncheckRemoveDisable(IDC_ALL_BROKERS, mode);
        UncheckRemoveDisable(IDC_CLIENT_ERRORS, mode);
        // Besides C, the letters of the three boxes just cleared must go, or single classes of the
        // market would keep rights that the row no longer has.
        DropMixed(row, "CMaf");
    }
    else
    {
        // The boxes become usable again but stay unticked by this rule: rights taken when the
        // firm's box was ticked are not given back.
        for (int id : {IDC_SPECIAL_OPS, IDC_ALL_BROKERS, IDC_CLIENT_ERRORS})
            Enable(id, true);
        ::DelPerm(mode, 'C');
        // Only C is settled in this branch; the other three letters may still differ between the
        // classes.
        DropMixed(row, "C");
    }
    row.SetMode(mode);
}

// Must run before FirmsClientRule wherever both are used, since it can touch the firm's client box
// whose state that rule then reads from the screen.
void CInstructionForm::SubadminRule(PERM_DESC& row, int)
{
    const UINT state = Checked(IDC_SUBADMIN);
    if (state == BST_INDETERMINATE)
        return;
    std::string mode = row.GetMode();
    if (state == BST_CHECKED)
    {
        // The helpers get the row together with the working copy of its mode; unlike
        // FirmsClientRule, this method does not write the copy back itself.
        SubadminGiven(row, mode);
        return;
    }
    SetCheckStyle(IDC_FIRMS_CLIENT, CLASS_ROW);
    SubadminTaken(row, mode);
}

// Viewing is the three letters v, o and t, given or taken together. O is a prohibition: while it
// is present, creating instructions is forbidden.
void CInstructionForm::SetView(PERM_DESC& row, int rowKind, bool on)
{
    if (rowKind == MARKET_ROW && row.m_marketModes != nullptr)
    {
        MARKET_STRING_MODES& modes = *row.m_marketModes;
        // The letters leave the partial modes first, so that none is both common to the market and
        // listed for some of its classes.
        DropMixed(row, "votO");
        for (char letter : {'v', 'o', 't'})
            on ? (void)::AddPerm(modes.m_commonModes, letter) : (void)::DelPerm(modes.m_commonModes, letter);
        // When viewing is switched off, O is added only if other letters remain. Common modes
        // "vot" become empty and stay empty, while "votM" leaves M and gains O.
        if (on || !modes.m_commonModes.empty())
            ::AddPerm(modes.m_commonModes, 'O');
    }
    // The row's own mode follows the same steps as the common modes, so the two agree on these
    // letters.
    std::string mode = row.GetMode();
    for (char letter : {'v', 'o', 't'})
        on ? (void)::AddPerm(mode, letter) : (void)::DelPerm(mode, letter);
    // Switching the view on starts with creating forbidden.
    if (on || !mode.empty())
        ::AddPerm(mode, 'O');
    row.SetMode(mode);
}

// The letter works in reverse: allowing removes O and forbidding adds it, in the common modes of a
// market row as well as in the row's own mode.
void CInstructionForm::SetCreating(PERM_DESC& row, int rowKind, bool allowed)
{
    if (rowKind == MARKET_ROW && row.m_marketModes != nullptr)
    {
        DropMixed(row, "O");
        allowed ? (void)::DelPerm(row.m_marketModes->m_commonModes, 'O')
                : (void)::AddPerm(row.m_marketModes->m_commonModes, 'O');
    }
    allowed ? (void)row.DelPerm('O') : (void)row.AddPerm('O');
}

void CInstructionForm::ShowView(PERM_DESC& row, int rowKind, bool resetting)
{
    Enable(IDC_VIEW_INSTRUCTIONS, true);
    // The reset path serves the no-permissions template. It takes the letters away as well as the
    // tick, and SetView may still add O if the row's mode is not empty by then.
    if (resetting)
    {
        SetCheckStyle(IDC_VIEW_INSTRUCTIONS, CLASS_ROW);
        Check(IDC_VIEW_INSTRUCTIONS, BST_UNCHECKED);
        SetView(row, rowKind, false);
        return;
    }
    ShowCheck(IDC_VIEW_INSTRUCTIONS, row, rowKind, "vot");
}

// Reads the view box from the screen, so that box must be up to date first. Without viewing, the
// creating box is unticked and disabled, but the letter O in the row is not touched.
void CInstructionForm::ShowCreating(PERM_DESC& row, int rowKind)
{
    SetCheckStyle(IDC_TRADING_SUBADMIN, rowKind);
    const bool viewing = IsChecked(IDC_VIEW_INSTRUCTIONS);
    Enable(IDC_TRADING_SUBADMIN, viewing);
    if (viewing)
        ShowCheck(IDC_TRADING_SUBADMIN, row, rowKind, "O", true);
    else
        Check(IDC_TRADING_SUBADMIN, BST_UNCHECKED);
}

int CInstructionForm::OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind)
{
    // The base class handles the click first; its zero ends the handling before any dependent rule
    // runs.
    if (CBaseForm::OnCheckBox(code, id, control, row, rowKind) == 0)
        return 0;
    switch (id)
    {
    case IDC_SUBADMIN:
        SubadminRule(row, rowKind);
        FirmsClientRule(row, rowKind);
        break;
    case IDC_FIRMS_CLIENT:
        FirmsClientRule(row, rowKind);
        break;
    case IDC_TRADING_SUBADMIN:
        SetCreating(row, rowKind, IsChecked(IDC_TRADING_SUBADMIN));
        break;
    case IDC_SPECIAL_OPS:
    case IDC_ACTIVE_OPS:
        CoupleSpecialActive(id, row);
        break;
    case IDC_VIEW_INSTRUCTIONS:
        SetView(row, rowKind, IsChecked(IDC_VIEW_INSTRUCTIONS));
        // Switching the view on has just added O, so the creating box becomes enabled but starts
        // unticked.
        ShowCreating(row, rowKind);
        break;
    default:
        break;
    }
    // The mode is read again here because the rules above may have changed it.
    ShowCodeListLabel(row.GetMode());
    return 1;
}

// True for the two boxes whose click is not a matter of one plain letter; OnCheckBox settles them
// through SetCreating and SetView.
bool CInstructionForm::HandleClick(int id, PERM_DESC&)
{
    return id == IDC_TRADING_SUBADMIN || id == IDC_VIEW_INSTRUCTIONS;
}

void CInstructionForm::ApplyDependencies(PERM_DESC& row, int rowKind)
{
    SubadminRule(row, rowKind);
    FirmsClientRule(row, rowKind);
    ShowCodeListLabel(row.GetMode());
}

// The boxes are shown before the dependencies are applied, because the rules read the boxes rather
// than the letters. Filling can therefore change the row's rights as well as the screen.
void CInstructionForm::Fill(PERM_DESC& row, int rowKind)
{
    for (const auto& [id, letter] : INSTRUCTION_BOXES)
    {
        const char letters[2] = {letter, '\0'};
        ShowCheck(id, row, rowKind, letters);
    }
    ShowView(row, rowKind, false);
    ShowCreating(row, rowKind);
    ApplyDependencies(row, rowKind);
}

// Enables the boxes regardless of rights; FirmsClientRule and ShowCreating narrow this down for a
// row. The creating box is left out since it depends on the view box.
void CInstructionForm::SetupForClass(std::int64_t behaviourSpecial)
{
    CBaseForm::SetupForClass(behaviourSpecial);
    Enable(IDC_TEMPLATE_NO_PERMS, true);
    Enable(IDC_VIEW_INSTRUCTIONS, true);
    for (const auto& [id, letter] : INSTRUCTION_BOXES)
        Enable(id, true);
}

// The rules put single boxes into the class-row style even on a market row; this call gives them
// the style of the row kind again.
void CInstructionForm::SetThreeState(int rowKind)
{
    for (int id : {IDC_VIEW_INSTRUCTIONS, IDC_SPECIAL_OPS, IDC_ACTIVE_OPS, IDC_TRADING_SUBADMIN})
        SetCheckStyle(id, rowKind);
    for (const auto& [id, letter] : INSTRUCTION_BOXES)
        SetCheckStyle(id, rowKind);
}

// The mode is emptied before StartNoPerms, as the reverse order would wipe anything put there.
// ShowView then clears the view letters from the market modes too, and ShowCreating follows
// because it depends on the view box.
void CInstructionForm::ApplyNoPermsTemplate(PERM_DESC& row, int rowKind)
{
    row.SetMode(std::string());
    StartNoPerms(row);
    for (const auto& [id, letter] : INSTRUCTION_BOXES)
        Check(id, BST_UNCHECKED);
    ShowView(row, rowKind, true);
    ShowCreating(row, rowKind);
    CClientCodeDealerCodeEdit::ApplyNoPermsTemplate(row, rowKind);
}

// ------------------------------------------------------------ customer-specific

void CVlkForm::ActiveNeeded(PERM_DESC& row)
{
    // One ticked dealing box is enough, so the loop stops at the first. With none ticked nothing
    // happens: clearing the last dealing box does not take "Active operations" away. The boxes are
    // those of VLK_DEALING and of the cases in OnCheckBox, and the three lists must agree.
    for (int id : {IDC_SPECIAL_OPS, IDC_STOP_TRANSFER, IDC_SET_POSITIONS, IDC_CONFIRM_ORDERS, IDC_IGNORE_POSITIONS,
                   IDC_MARKET_BUY, IDC_QUOTES})
        if (IsChecked(id))
        {
            std::string mode = row.GetMode();
            SetCheckStyle(IDC_ACTIVE_OPS, CLASS_ROW);
            CheckAndAdd(IDC_ACTIVE_OPS, mode);
            row.SetMode(mode);
            return;
        }
}

void CVlkForm::ActiveOff(PERM_DESC& row)
{
    // An indeterminate state also returns here, so dealing rights are kept when just some classes
    // have "Active operations".
    if (Checked(IDC_ACTIVE_OPS) != BST_UNCHECKED)
        return;
    std::string mode = row.GetMode();
    for (const auto& [id, letter] : VLK_DEALING)
    {
        SetCheckStyle(id, CLASS_ROW);
        // The boxes are unticked but not disabled: ticking one again brings "Active operations"
        // back through ActiveNeeded.
        UncheckAndRemove(id, mode, letter);
    }
    row.SetMode(mode);
}

void CVlkForm::DetailsRule(PERM_DESC& row)
{
    // Type 8 has its details boxes disabled by SetupForClass; going on could enable two of them
    // again.
    if (m_vlkType == 8)
        return;
    // Ticking "details" merely makes the two dependent boxes available; their rights still have to
    // be given one by one.
    if (IsChecked(IDC_DETAILS))
    {
        for (int id : {IDC_EXTERNAL_DETAILS, IDC_CUSTOMER_DETAILS})
        {
            Enable(id, true);
            SetCheckStyle(id, CLASS_ROW);
        }
        return;
    }
    std::string mode = row.GetMode();
    SetCheckStyle(IDC_EXTERNAL_DETAILS, CLASS_ROW);
    SetCheckStyle(IDC_CUSTOMER_DETAILS, CLASS_ROW);
    UncheckRemoveDisable(IDC_EXTERNAL_DETAILS, mode);
    UncheckRemoveDisable(IDC_CUSTOMER_DETAILS, mode);
    row.SetMode(mode);
}

int CVlkForm::OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind)
{
    if (CBaseForm::OnCheckBox(code, id, control, row, rowKind) == 0)
        return 0;
    switch (id)
    {
    case IDC_QUOTES:
    case IDC_STOP_TRANSFER:
    case IDC_MARKET_BUY:
    case IDC_SET_POSITIONS:
    case IDC_SPECIAL_OPS:
    case IDC_CONFIRM_ORDERS:
    case IDC_IGNORE_POSITIONS:
        ActiveNeeded(row);
        break;
    case IDC_ACTIVE_OPS:
        ActiveOff(row);
        break;
    case IDC_DETAILS:
        DetailsRule(row);
        break;
    default:
        break;
    }
    return 1;
}

void CVlkForm::SetupForClass(std::int64_t behaviourSpecial)
{
    CBaseForm::SetupForClass(behaviourSpecial);
    Enable(IDC_TEMPLATE_NO_PERMS, true);
    for (int id : {IDC_CLASS_AVAILABLE, IDC_SENDING_FILES, IDC_EXTENDED_MENU})
        Enable(id, true);
    // Kept for Fill and DetailsRule, which choose by this type, so the setup has to come before
    // the row is filled.
    m_vlkType = GetVlkClassType(behaviourSpecial);
    for (const VlkEnabling& row : VLK_ENABLING)
    {
        if (row.type != m_vlkType)
            continue;
        for (int id : VLK_MAIN_GROUP)
            Enable(id, row.main);
        Enable(IDC_CURRENCY_QUOTES, row.currency);
        Enable(IDC_INSTR_POSITIONS, row.commissions);
        Enable(IDC_REPO_DISCOUNTS, row.repo);
        Enable(IDC_ENTERING_ACI, row.aci);
        Enable(IDC_DEPO_QUOTES, row.depo);
        for (int id : {IDC_DETAILS, IDC_EXTERNAL_DETAILS, IDC_CUSTOMER_DETAILS})
            Enable(id, row.details);
    }
}

// ActiveNeeded is not applied here, so the missing right wins: a row with dealing letters but
// without "Active operations" loses those letters when filled, whereas a click on a dealing box
// adds the missing right.
void CVlkForm::ApplyDependencies(PERM_DESC& row, int)
{
    ActiveOff(row);
    DetailsRule(row);
}

void CVlkForm::Fill(PERM_DESC& row, int rowKind)
{
    ShowCheck(IDC_CLASS_AVAILABLE, row, rowKind, "v");
    ShowCheck(IDC_SENDING_FILES, row, rowKind, "4");
    ShowCheck(IDC_EXTENDED_MENU, row, rowKind, "y");
    auto show = [&](int id, char letter)
    {
        const char letters[2] = {letter, '\0'};
        ShowCheck(id, row, rowKind, letters);
    };
    // These boxes are cleared on the screen only, but the unticked "Active operations" then makes
    // ActiveOff remove the dealing letters from the row's mode.
    if (m_vlkType == 5)
    {
        for (int id :
             {IDC_QUOTES, IDC_ORDERS, IDC_CASH_POSITIONS, IDC_STOP_TRANSFER, IDC_ACTIVE_OPS, IDC_SPECIAL_OPS,
              IDC_SET_POSITIONS, IDC_CONFIRM_ORDERS, IDC_IGNORE_POSITIONS, IDC_MARKET_BUY, IDC_BY_SMS, IDC_BY_PUSH,
              IDC_AGREEMENTS, IDC_INSTR_POSITIONS, IDC_REPO_DISCOUNTS, IDC_ENTERING_ACI, IDC_DEPO_QUOTES})
            Check(id, BST_UNCHECKED);
        show(IDC_ALL_BROKERS, 'a');
        show(IDC_EXTERNAL_DETAILS, 'Y');
        show(IDC_CUSTOMER_DETAILS, '7');
        show(IDC_DETAILS, 'j');
        show(IDC_CURRENCY_QUOTES, 'x');
    }
    else if (m_vlkType >= 1 && m_vlkType <= 10)
    {
        if (rowKind == CLASS_ROW)
            Check(IDC_CURRENCY_QUOTES, BST_UNCHECKED);
        for (const auto& [id, letter] :
             Boxes{IDC_QUOTES, IDC_ORDERS, IDC_CASH_POSITIONS, IDC_STOP_TRANSFER, IDC_ACTIVE_OPS, IDC_SPECIAL_OPS,
                   IDC_SET_POSITIONS, IDC_CONFIRM_ORDERS, IDC_IGNORE_POSITIONS, IDC_MARKET_BUY, IDC_BY_SMS, IDC_BY_PUSH,
                   IDC_AGREEMENTS, IDC_ALL_BROKERS, IDC_EXTERNAL_DETAILS, IDC_CUSTOMER_DETAILS, IDC_DETAILS})
            show(id, letter);
        if (m_vlkType == 3)
            Check(IDC_INSTR_POSITIONS, BST_UNCHECKED);
        else
            show(IDC_INSTR_POSITIONS, 'd');
        // The letter J depends on the type: repo discounts for type 6, depo quotes for type 4. The
        // letters are therefore given explicitly here.
        if (m_vlkType == 6)
        {
            show(IDC_REPO_DISCOUNTS, 'J');
            show(IDC_ENTERING_ACI, 'K');
        }
        else
            Check(IDC_REPO_DISCOUNTS, BST_UNCHECKED);
        // Type 6 is excluded from the clearing because its entering ACI box was already shown
        // above.
        if (m_vlkType == 2)
            show(IDC_ENTERING_ACI, 'K');
        else if (m_vlkType != 6)
            Check(IDC_ENTERING_ACI, BST_UNCHECKED);
        if (m_vlkType == 4)
            show(IDC_DEPO_QUOTES, 'J');
        else
            Check(IDC_DEPO_QUOTES, BST_UNCHECKED);
        // Has to precede ApplyDependencies, where DetailsRule may disable the external and
        // customer details again.
        for (int id : {IDC_DETAILS, IDC_EXTERNAL_DETAILS, IDC_CUSTOMER_DETAILS})
            Enable(id, m_vlkType != 8);
    }
    ApplyDependencies(row, rowKind);
}

void CVlkForm::SetThreeState(int rowKind)
{
    for (int id : VLK_BOXES)
        SetCheckStyle(id, rowKind);
}

// The boxes are unticked directly, without running the click rules, since the row's mode has
// already been emptied.
void CVlkForm::ApplyNoPermsTemplate(PERM_DESC& row, int rowKind)
{
    row.SetMode(std::string());
    StartNoPerms(row);
    for (int id : VLK_BOXES)
        Check(id, BST_UNCHECKED);
    CBaseForm::ApplyNoPermsTemplate(row, rowKind);
}
} // namespace korrin::forms
