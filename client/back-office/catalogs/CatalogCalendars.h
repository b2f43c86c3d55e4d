// The trading calendars (table "CALENDARS"), one row per calendar, kept by identifier.
// Window thread only.
#pragma once

#include "CatalogTemplate.h"

#include "Domain/CInfoCalendar.h"

class CCatalogCalendars : public TCatalogBase<Mivo::CInfoCalendar, 71, 30050>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoCalendar::TABLE_NAME;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogCalendars(CGlobalInfo* globalInfo, bool queryNow);
};
