// The trade roles (table "ROLE_PERM"), one row per role, kept by identifier.
// Window thread only.
#pragma once

#include "CatalogTemplate.h"

#include "Domain/CInfoRolePerm.h"

class CCatalogRolePerm : public TCatalogBase<Mivo::CInfoRolePerm, 35, 40551>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoRolePerm::TABLE_NAME;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogRolePerm(CGlobalInfo* globalInfo, bool queryNow);
};
