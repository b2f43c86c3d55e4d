// The trading calendars (table "CALENDARS"), one row per calendar, kept by
// identifier. Calendars are used by the calendar links of the security
// classes (table "CLASSES_LINKS") and by the bindings of the class groups:
// the filter panel shows the calendars of one class or one group, and a
// calendar still used by either is not deleted.
// Window thread only; the usage check and the class filter wait for the
// server.
#pragma once

#include "classes/NamedRowsCatalog.h"

#include "Domain/CInfoCalendar.h"
#include "Domain/CInfoGroupClasses.h"

class CCatalogCalendars : public TNamedRowsCatalog<Mivo::CInfoCalendar, 71, 30050, 25433 /* "Name" */>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoCalendar::TABLE_NAME;
    static constexpr int PERM_ID = 220;
    static constexpr int CLASSES_CATALOG_TYPE = 1;
    static constexpr int GROUPS_CATALOG_TYPE = 70;
    static constexpr unsigned TEXT_NAME = NAME_COLUMN_TEXT;
    static constexpr unsigned TEXT_GROUPS_TABLE = 30100;  // "Class groups"
    static constexpr unsigned TEXT_CLASSES_TABLE = 2321;  // "Security classes"
    static constexpr unsigned TEXT_IN_USE = 30090;        // "The element cannot be deleted. It is used in tables: %s"
    static constexpr unsigned TEXT_TABLE = 30091;         // "Table"
    static constexpr unsigned TEXT_ERROR_CAPTION = 40430; // "Error"

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogCalendars(CGlobalInfo* globalInfo, bool queryNow);
    // The panels go while the catalog is whole: their last messages still
    // ask the catalog.
    ~CCatalogCalendars() override;

    // True for the security classes and the class groups (not for this
    // catalog's own type): their changes reach the edit panel.
    bool IsCatalogType(int type) override;
    // The calendar filter panel, made once while there is a table window.
    using TCatalogBase::GetDlgFilters;
    CDlgFilters* GetDlgFilters() override;
    // A calendar in use is refused with the tables that use it; otherwise
    // the template's question and delete.
    using TCatalogBase::OnRowDelete;
    void OnRowDelete(int row) override;
    // The information is a CalendarFilterInfo (rights/DlgFilterCalendars.h);
    // without one only the text filters.
    bool IsObjectInFilter(const void* row, const char* text, const void* information) override;
    // Both refills read the class links of a class filter once.
    void Fill() override;
    bool Filter(const char* text, INT_PTR parameter) override;
    int GetCatalogPermId() override { return PERM_ID; }

    // The tables (their texts, in message order) that use the calendar: the
    // class groups when a group binds it, the security classes when a class
    // links it or the server could not tell.
    std::vector<std::string> TablesUsing(const Mivo::CInfoCalendar& calendar);
    // The refusal text for those tables.
    std::string InUseMessage(const Mivo::CInfoCalendar& calendar, const std::vector<std::string>& tables);

    // How many "CLASSES_LINKS" reads the class filter made (for its check).
    int ClassLinkReads() const { return m_linkReads; }

protected:
    CDlgCatalog* NewPanel() override;
    std::string NameOf(const Mivo::CInfoCalendar& calendar) const override { return calendar.CalendarName; }
    // After an insert or update reply the stored calendar's pending dates
    // join its dates.
    void MergePending(Mivo::CInfoCalendar& stored) override;

    // The calendar filter: kind 1 a security class, 2 a class group.
    bool PassesCalendarFilter(const Mivo::CInfoCalendar& calendar, int kind, int id);
    // The class's links, read once per refill; a failed read holds none.
    const Mivo::Links& ClassLinks(int classId);

    bool m_linksRead = false;
    int m_linksClassId = -1;
    Mivo::Links m_classLinks;
    int m_linkReads = 0;
};
