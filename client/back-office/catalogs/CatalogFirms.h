// The trading firms (table "FIRMS"), one row per firm, kept by identifier.
// Window thread only.
#pragma once

#include "CatalogTemplate.h"

#include "Domain/CInfoFirm.h"

class CCatalogFirms : public TCatalogBase<Mivo::CInfoFirm, 69, 40600>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoFirm::TABLE_NAME;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogFirms(CGlobalInfo* globalInfo, bool queryNow);
};
