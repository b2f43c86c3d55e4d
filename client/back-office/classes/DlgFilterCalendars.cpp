/*
 * Narrows the calendars list to one security class or class group, with a single combo box serving
 * both kinds. The radio buttons are the only record of which kind is showing, and the entries
 * carry the identifiers as item data. A user's action first brings the controls and the remembered
 * choices up to date and then calls ApplyToCatalog, so that GetInfo, which reads the controls
 * afresh, reports the new state.
 */
#include "classes/DlgFilterCalendars.h"

#include "classes/CatalogGroupClasses.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/pickers/FilterPanelTexts.h"
#include "kit/Services.h"

#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoGroupClasses.h"

#include <vector>

using namespace korrin::calendarfilter;

namespace
{
const korrin::ControlText kTexts[] = {{kSubstringLabel, 2164}, {IDC_FILTER_CLEAR, 50226}, {kChoiceLabel, 30092},
                                      {kChoiceClear, 50226},   {kClassRadio, 30093},      {kGroupRadio, 30094}};
} // namespace

CDlgFilterCalendars::CDlgFilterCalendars(ICatalogWindow* catalog, CGlobalInfo* globalInfo)
    : CDlgFilters(catalog, globalInfo, kDialogId)
{
}

int CDlgFilterCalendars::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    korrin::SetControlTexts(m_hWnd, kTexts);
    // The panel starts on classes with nothing selected, which agrees with the initial -1 in
    // m_classId.
    ShowChoice(CalendarFilterInfo::KIND_CLASS, -1);
    const int result = CDlgFilters::OnInitDialog(wparam, lparam);
    // After the base's own, longer limit.
    SendDlgItemMessageA(IDC_FILTER_TEXT, EM_LIMITTEXT, kSubstringLimit, 0);
    return result;
}

int CDlgFilterCalendars::OnCommand(unsigned id, HWND control, unsigned code)
{
    // Code 0 is a button click (BN_CLICKED). The combo box reports with its own codes and is
    // handled in the other branch.
    if (code == 0)
    {
        switch (id)
        {
        case kChoiceClear:
            // No entry carries -1: the list is left without a selection.
            WinApiHelper::ComboBox_SelectItemByData(GetDlgItem(kChoiceList), -1);
            // This must follow the clearing, so that -1 replaces the remembered identifier;
            // otherwise switching the kind and back would bring the cleared choice up again.
            RememberChoice();
            // The argument is true only when the substring is empty too, that is, when neither
            // filter holds anything.
            ApplyToCatalog(GetDlgItemTextLen(IDC_FILTER_TEXT) == 0);
            break;
        case kClassRadio:
            // The choice of the kind being left needs no saving here, as it was stored when the
            // user made or cleared it.
            ShowChoice(CalendarFilterInfo::KIND_CLASS, m_classId);
            ApplyToCatalog(false);
            break;
        case kGroupRadio:
            ShowChoice(CalendarFilterInfo::KIND_GROUP, m_groupId);
            ApplyToCatalog(false);
            break;
        default:
            break;
        }
    }
    else if (code == CBN_SELCHANGE && id == static_cast<unsigned>(kChoiceList))
    {
        RememberChoice();
        ApplyToCatalog(false);
    }
    return CDlgFilters::OnCommand(id, control, code);
}

const void* CDlgFilterCalendars::GetInfo()
{
    // The same member is filled and returned at each call, so a caller that keeps the pointer sees
    // the values of the latest call.
    m_info.kind = GetKind();
    m_info.id = SelectedData();
    return &m_info;
}

void CDlgFilterCalendars::UpdateData(int catalogType)
{
    if (catalogType == kClassesCatalogType && GetKind() == CalendarFilterInfo::KIND_CLASS)
    {
        // SelectedData is evaluated before FillClasses runs and empties the list, which is what
        // carries the selection over the refill. A kind that is not showing needs no refill,
        // because ShowChoice fills the list on every switch.
        FillClasses(SelectedData());
        ApplyToCatalog(false);
    }
    else if (catalogType == kGroupsCatalogType && GetKind() == CalendarFilterInfo::KIND_GROUP)
    {
        FillGroups(SelectedData());
        ApplyToCatalog(false);
    }
}

int CDlgFilterCalendars::GetKind()
{
    if (IsDlgButtonChecked(kClassRadio) == BST_CHECKED)
        return CalendarFilterInfo::KIND_CLASS;
    if (IsDlgButtonChecked(kGroupRadio) == BST_CHECKED)
        return CalendarFilterInfo::KIND_GROUP;
    return CalendarFilterInfo::KIND_NONE;
}

void CDlgFilterCalendars::ShowChoice(int kind, int id)
{
    // CheckDlgButton sends no click notification, so setting the buttons does not lead back into
    // OnCommand.
    CheckDlgButton(m_hWnd, kClassRadio, kind == CalendarFilterInfo::KIND_CLASS ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, kGroupRadio, kind == CalendarFilterInfo::KIND_GROUP ? BST_CHECKED : BST_UNCHECKED);
    if (kind == CalendarFilterInfo::KIND_CLASS)
        FillClasses(id);
    else if (kind == CalendarFilterInfo::KIND_GROUP)
        FillGroups(id);
}

void CDlgFilterCalendars::FillClasses(int id)
{
    HWND list = GetDlgItem(kChoiceList);
    if (list == nullptr)
        return;
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    std::vector<CInfoSecClass> classes;
    if (auto* catalog = korrin::SharedCatalogOf<CCatalogMivoClass>(Plugin()))
        catalog->GetClasses(&classes);
    // The list was emptied above, so without a catalog it stays empty. The identifier attached to
    // each entry is what GetInfo later hands out.
    for (const CInfoSecClass& secClass : classes)
        WinApiHelper::ComboBox_AddItemWithData(list, secClass.m_code.c_str(), secClass.m_id);
    WinApiHelper::ComboBox_SelectItemByData(list, id);
}

void CDlgFilterCalendars::FillGroups(int id)
{
    HWND list = GetDlgItem(kChoiceList);
    if (list == nullptr)
        return;
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    if (auto* groups = korrin::SharedCatalogOf<CCatalogGroupClasses>(Plugin()))
    {
        const std::string unnamed = korrin::Text(kUnnamedGroupText);
        for (const auto& [groupId, group] : groups->GetObjectsMap())
            WinApiHelper::ComboBox_AddItemWithData(
                list, group.GroupClassesName.empty() ? unnamed.c_str() : group.GroupClassesName.c_str(), groupId);
    }
    WinApiHelper::ComboBox_SelectItemByData(list, id);
}

void CDlgFilterCalendars::RememberChoice()
{
    // Only the kind now checked is updated; the other keeps its identifier for the next switch.
    const int kind = GetKind();
    if (kind == CalendarFilterInfo::KIND_CLASS)
        m_classId = SelectedData();
    else if (kind == CalendarFilterInfo::KIND_GROUP)
        m_groupId = SelectedData();
}

korrin::Services* CDlgFilterCalendars::Plugin() const
{
    return korrin::ServicesOf(m_globalInfo);
}

int CDlgFilterCalendars::SelectedData()
{
    // The value is whatever FillClasses or FillGroups attached, so a number such as 5 can mean a
    // class or a group and has to be read together with GetKind.
    return static_cast<int>(WinApiHelper::ComboBox_GetSelectedItemData(GetDlgItem(kChoiceList)));
}
