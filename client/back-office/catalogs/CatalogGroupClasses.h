// The class groups (table "GROUP_CLASSES"), one row per group, kept by identifier.
// Window thread only.
#pragma once

#include "CatalogTemplate.h"

#include "Domain/CInfoGroupClasses.h"

class CCatalogGroupClasses : public TCatalogBase<Mivo::CInfoGroupClasses, 70, 30100>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoGroupClasses::TABLE_NAME;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogGroupClasses(CGlobalInfo* globalInfo, bool queryNow);
};
