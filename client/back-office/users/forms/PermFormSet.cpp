/*
 * Creates five forms over one host window, stretches them to a common bottom edge and keeps at
 * most one of them current. SelectForRow takes the type and special behaviour of the selected
 * row's class, swaps in the matching form, binds the row to it and fills it. Check box, control
 * and template notices then go to that current form, and while there is none they return without
 * touching the row. So CreateForms has to succeed first, and a row has to be selected before a
 * notice has an effect. A changed rights lock reaches the controls at the next SelectForRow.
 */
#include "users/forms/PermFormSet.h"

#include "common/Vocabulary.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/VlkClasses.h"

#include <algorithm>

namespace korrin::forms
{
// The class declares m_options before the forms, so it is already built when they take it. The
// moved-from parameter must not be used in its place.
CPermFormSet::CPermFormSet(CGlobalInfo* globalInfo, FormOptions options)
    : m_options(std::move(options)), m_vlk(std::make_unique<CVlkForm>(globalInfo, m_options)),
      m_instruction(std::make_unique<CInstructionForm>(globalInfo, m_options)),
      m_simple(std::make_unique<CSimpleForm>(globalInfo, m_options)),
      m_futures(std::make_unique<CFuturesForm>(globalInfo, m_options)),
      m_report(std::make_unique<CReportForm>(globalInfo, m_options))
{
    // These pointers do not own the forms; the unique_ptr members do. The array only lets the
    // loops treat all five alike.
    m_forms = {m_vlk.get(), m_instruction.get(), m_simple.get(), m_futures.get(), m_report.get()};
}

CPermFormSet::~CPermFormSet() = default;

// Stops at the first form that cannot be created: the forms before it stay created and the host
// keeps its size.
bool CPermFormSet::CreateForms(HWND hostWindow, IFormHost* host)
{
    m_host = host;
    // Every editor of the process places its forms over its own placeholder.
    CBaseForm::ForgetPlacement();
    for (CBaseForm* form : m_forms)
        if (!form->Create(hostWindow, host))
            return false;
    int bottom = 0;
    for (CBaseForm* form : m_forms)
    {
        RECT place{};
        GetWindowRect(form->Window(), &place);
        // GetWindowRect gives screen coordinates; the bottoms can be compared with the host's
        // client area only after this mapping.
        MapWindowPoints(nullptr, hostWindow, reinterpret_cast<POINT*>(&place), 2);
        bottom = std::max<int>(bottom, place.bottom);
    }
    RECT frame{};
    GetWindowRect(hostWindow, &frame);
    RECT client{};
    GetClientRect(hostWindow, &client);
    // The host only grows. With a frame 400 high, a client area of 370 and a lowest form edge at
    // 420, the new height is 400 + 420 - 370 = 450, which leaves the borders as they were.
    if (client.bottom < bottom)
        SetWindowPos(hostWindow, nullptr, 0, 0, frame.right - frame.left,
                     frame.bottom - frame.top + bottom - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (CBaseForm* form : m_forms)
    {
        RECT place{};
        GetWindowRect(form->Window(), &place);
        MapWindowPoints(nullptr, hostWindow, reinterpret_cast<POINT*>(&place), 2);
        // A form whose top is at 60 gets the height 420 - 60 = 360 when the lowest edge is 420, so
        // switching forms does not change the covered area.
        SetWindowPos(form->Window(), nullptr, 0, 0, place.right - place.left, bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return true;
}

// The VLK test goes first because it overrides the type: a class it accepts never reaches the
// switch. Type 0, left when no market was found, falls to the default.
CBaseForm* CPermFormSet::ChooseForm(int type, std::int64_t behaviourSpecial)
{
    if (m_options.vlkVersion2 && IsVlkClass(type, behaviourSpecial))
        return m_vlk.get();
    switch (type)
    {
    case 3:
    case 4:
        return m_futures.get();
    case 11:
        return m_report.get();
    case 12:
        return m_instruction.get();
    default:
        return m_simple.get();
    }
}

// Selecting another row of the same form returns early. Otherwise the old form is hidden before
// the new one appears, SW_SHOWNA leaves the activation where it was, and the panel's expanded
// state carries over if both forms have a panel.
void CPermFormSet::ShowInPlace(CBaseForm* form)
{
    if (form == m_current)
        return;
    CBaseForm* previous = m_current;
    m_current = form;
    if (previous != nullptr)
        ShowWindow(previous->Window(), SW_HIDE);
    ShowWindow(form->Window(), SW_SHOWNA);
    if (previous != nullptr && previous->Panel() != nullptr && form->Panel() != nullptr)
        form->Panel()->SetExpanded(previous->Panel()->IsExpanded());
}

void CPermFormSet::SelectForRow(int, PERM_DESC& row, int rowKind, MarketRows& marketRows, bool justLoaded)
{
    // 1.
    if (m_current != nullptr && !m_rightsLocked)
        EnumChildWindows(m_current->Window(), EnumEnableControl, TRUE);
    // 2.
    int type = 0;
    long long special = 0;
    if (rowKind == CLASS_ROW)
    {
        // The first market that reports non-zero flags for the class settles type and special
        // behaviour; the later ones are not asked.
        for (const auto& [id, market] : marketRows)
            if (market.GetClassFlags(row.GetID(), type, special) != 0)
                break;
    }
    else
    {
        const auto found = marketRows.find(row.GetID());
        if (found != marketRows.end())
        {
            type = found->second.m_market.GetType();
            special = found->second.m_market.GetBehaviorSpecial();
        }
    }
    // 3.
    CBaseForm* form = ChooseForm(type, special);
    ShowInPlace(form);
    // The form keeps the address and not a copy, so the row must stay in place as long as the form
    // may use it.
    form->m_row = &row;
    form->m_rowKind = rowKind;
    form->SetupForClass(special);
    // 4.
    if (form->Firms().UsesFirmList(row))
    {
        form->ShowControl(IDC_FIRM_LIST, true);
        form->ShowControl(IDC_FIRM_EDIT, false);
        form->Firms().FillForRow(row, rowKind, justLoaded);
    }
    else
    {
        form->ShowControl(IDC_FIRM_LIST, false);
        form->ShowControl(IDC_FIRM_EDIT, true);
        form->ShowFirmCodeText(row);
    }
    // Keep this before Fill, since the futures form's Fill can add a code to the form's list and
    // count it.
    form->BindCodeList(row, rowKind, marketRows);
    if (rowKind == CLASS_ROW)
        form->SetThreeState(CLASS_ROW);
    form->Fill(row, rowKind);
    // Follows Fill because the futures form may empty the row's code at the dealer there.
    form->ShowDealerCode(row);
    form->ShowCodeList(rowKind);
    if (form->Panel() != nullptr)
        form->Panel()->Load(&row.GetTagsForEdit());
    // 5.
    if (m_options.subbroker && !m_options.canEditUsers)
        EnumChildWindows(form->Window(), EnumEnableControl, FALSE);
    // 6.
    if (m_rightsLocked)
        form->LockRights();
}

void CPermFormSet::HideForm()
{
    // With m_current reset, the next ShowInPlace does not take its early return and shows the form
    // again, even if it is the same one.
    if (m_current != nullptr)
        ShowWindow(m_current->Window(), SW_HIDE);
    m_current = nullptr;
}

void CPermFormSet::ToggleAdditionalRights()
{
    if (m_current != nullptr && m_current->Panel() != nullptr)
        m_current->Panel()->Toggle();
}

// The result says that a form was there to take the click, not that the row changed.
bool CPermFormSet::OnCheckBox(int id, HWND control, PERM_DESC& row, int rowKind)
{
    if (m_current == nullptr)
        return false;
    m_current->OnCheckBox(BN_CLICKED, id, control, row, rowKind);
    return true;
}

int CPermFormSet::OnControlNotify(int code, int id, PERM_DESC& row, int rowKind, MarketRows& marketRows)
{
    if (m_current == nullptr)
        return 0;
    switch (id)
    {
    case IDC_DEALER_CODE:
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS || code == EN_CHANGE)
            return m_current->OnDealerCodeNotify(code, id, row, rowKind);
        return 0;
    case IDC_FIRM_EDIT:
        return code == EN_CHANGE ? m_current->Firms().OnFirmEditChange(row) : 0;
    case IDC_CODES:
    case IDC_CODES_EDIT:
        if (code == BN_CLICKED || code == EN_SETFOCUS || code == EN_KILLFOCUS || code == EN_CHANGE || code == EN_UPDATE)
            return m_current->OnCodeListNotify(code, id, row, rowKind, marketRows);
        return 0;
    case IDC_FIRM_LIST:
        return code == CBN_SELCHANGE ? m_current->Firms().OnSelChange(row, rowKind) : 0;
    case IDC_TEMPLATE_CLIENT:
    case IDC_TEMPLATE_NO_PERMS:
    case IDC_TEMPLATE_SUBADMIN:
    case IDC_TEMPLATE_MANAGER:
        return ApplyTemplateButton(id, row, rowKind) ? 1 : 0;
    default:
        return 1;
    }
}

bool CPermFormSet::ApplyTemplateButton(int buttonId, PERM_DESC& row, int rowKind)
{
    if (m_current == nullptr)
        return false;
    // The question comes before any change, so an answer other than Yes leaves the row as it was.
    if (buttonId == IDC_TEMPLATE_MANAGER && m_options.warnOnManagerTemplate &&
        MessageBoxA(m_current->Window(), Text(TEXT_MANAGER_WARNING).c_str(), Text(TEXT_ATTENTION).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    m_current->Firms().CommitIfUnresolved(row, rowKind, m_host != nullptr && m_host->IsRoleMode());
    if (rowKind == MARKET_ROW)
    {
        // A template never asks about the role conflict.
        if (row.m_marketModes != nullptr)
            row.m_marketModes->m_modeLevelClass.clear();
        row.SetRoleUpToMode();
    }
    switch (buttonId)
    {
    case IDC_TEMPLATE_CLIENT:
        m_current->ApplyClientTemplate(row, rowKind);
        break;
    case IDC_TEMPLATE_NO_PERMS:
        if (rowKind == MARKET_ROW && row.m_marketModes != nullptr)
            row.m_marketModes->m_partialModes.clear();
        m_current->ApplyNoPermsTemplate(row, rowKind);
        break;
    case IDC_TEMPLATE_SUBADMIN:
        m_current->ApplySubadminTemplate(row, rowKind);
        break;
    case IDC_TEMPLATE_MANAGER:
        m_current->ApplyManagerTemplate(row, rowKind);
        break;
    default:
        return false;
    }
    return true;
}

// The null test on the control matters: a form without the label would otherwise match a null
// handle.
bool CPermFormSet::IsCodesCountLabel(HWND control) const
{
    return m_current != nullptr && control != nullptr && m_current->Item(IDC_CODES_COUNT) == control;
}
} // namespace korrin::forms
