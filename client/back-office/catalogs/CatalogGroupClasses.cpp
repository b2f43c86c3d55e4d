#include "CatalogGroupClasses.h"

CCatalogGroupClasses::CCatalogGroupClasses(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false)
{
}
