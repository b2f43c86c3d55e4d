// The filter panel above the calendars catalog's list: besides the
// substring, the calendars linked with one security class or with one class
// group. The radio buttons switch the one list between classes and class
// groups, and each kind keeps its own last choice, so switching back shows
// it again. User-interface thread only; the panel lives as long as its
// catalog window.
#pragma once

#include "classes/DlgFilterCalendarsIds.h"

#include "velcore/dialogs/DlgFilters.h"

namespace korrin
{
class Services;
} // namespace korrin

namespace korrin::calendarfilter
{
// The substring is shorter here than in the plain filter bar.
constexpr int kSubstringLimit = 32;
// The catalog types whose changes the panel's list follows.
constexpr int kClassesCatalogType = 1;
constexpr int kGroupsCatalogType = 70;
// The name shown for a class group without one (the group of all classes).
constexpr unsigned kUnnamedGroupText = 30111;
} // namespace korrin::calendarfilter

// What the panel hands the calendars catalog: the kind of choice and the
// item data of the chosen entry.
struct CalendarFilterInfo
{
    enum Kind : int
    {
        KIND_NONE = 0,
        KIND_CLASS = 1,
        KIND_GROUP = 2,
    };
    int kind = KIND_NONE;
    // The class or group identifier; -1 with nothing chosen (also what the
    // list answers for an empty selection), which keeps every calendar.
    int id = -1;
};

class CDlgFilterCalendars : public CDlgFilters
{
public:
    CDlgFilterCalendars(ICatalogWindow* catalog, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    // The record refreshed from the controls; it lives as long as the panel.
    const void* GetInfo() override;

    // A catalog changed (the calendars edit panel tells): the list is
    // refilled, keeping its choice, when it shows that catalog's items, and
    // the catalog refiltered.
    void UpdateData(int catalogType);

    // 1 with "Class" checked, 2 with "Class group", else 0.
    int GetKind();

protected:
    void ShowChoice(int kind, int id);
    void FillClasses(int id);
    void FillGroups(int id);
    // The selected entry's data into the last choice of the current kind.
    void RememberChoice();
    korrin::Services* Plugin() const;
    int SelectedData();

    int m_classId = -1;
    int m_groupId = -1;
    CalendarFilterInfo m_info;
};
