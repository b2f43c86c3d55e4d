// The class groups (table "GROUP_CLASSES"), one row per group, kept by
// identifier. A group names a set of security classes to which calendars
// are bound; the group with no member classes stands for all classes.
// Beside its window the catalog answers what the classes catalog, the
// calendars catalog and the group panel ask of the groups: which groups
// hold a class, taking a class out of every group, whether a calendar is
// bound by a group and which group stands for all classes.
// Window thread only; the sends are synchronous.
#pragma once

#include "classes/NamedRowsCatalog.h"

#include "Domain/CInfoCalendar.h"
#include "Domain/CInfoGroupClasses.h"

#include <vector>

class CCatalogGroupClasses : public TNamedRowsCatalog<Mivo::CInfoGroupClasses, 70, 30100, 30102 /* "Group name" */>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoGroupClasses::TABLE_NAME;
    static constexpr int PERM_ID = 221;
    // The security classes: their changes concern the group panel.
    static constexpr int CLASSES_CATALOG_TYPE = 1;
    static constexpr unsigned TEXT_GROUP_NAME = NAME_COLUMN_TEXT;
    static constexpr unsigned TEXT_ALL_CLASSES = 30111; // "All MIVO classes"

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogGroupClasses(CGlobalInfo* globalInfo, bool queryNow);
    // The panel goes while the catalog is whole: its last messages still
    // ask the catalog.
    ~CCatalogGroupClasses() override;

    // The name a group is shown and asked about under: its own, or "All MIVO
    // classes" for the group without member classes.
    static std::string DisplayText(const Mivo::CInfoGroupClasses& group);

    // True for the security classes only (this catalog's own type excluded).
    bool IsCatalogType(int type) override;
    // Asks with the group's display text, then the waiting delete.
    using TCatalogBase::OnRowDelete;
    void OnRowDelete(int row) override;
    int GetCatalogPermId() override { return PERM_ID; }

    // The groups whose members include the class, in identifier order; the
    // pointers live until the catalog's map changes.
    std::vector<const Mivo::CInfoGroupClasses*> GroupsWithClass(int classId) const;
    // Takes the class out of every group that holds it, in identifier
    // order, through a temporary catalog of this class and its waiting
    // send: a group with other members is updated without the class, a
    // group of which it is the only member is deleted. Stops at the first
    // failure; the answer is the last send's result, false when nothing
    // was sent.
    bool RemoveClassFromGroups(int classId);
    // Whether the first binding list of any group binds the calendar.
    bool IsCalendarBound(const Mivo::CInfoCalendar& calendar) const;
    bool IsCalendarBound(int calendarId) const;
    // The first group in identifier order without member classes, or null.
    const Mivo::CInfoGroupClasses* FindAllClassesGroup() const;

protected:
    CDlgCatalog* NewPanel() override;
    // The display text.
    std::string NameOf(const Mivo::CInfoGroupClasses& group) const override { return DisplayText(group); }
    // After an insert or update reply the group's binding lists are merged
    // into its first one before the client core's bookkeeping.
    void MergePending(Mivo::CInfoGroupClasses& stored) override { stored.GroupLinks.SpliceIntoSaved(); }
};
