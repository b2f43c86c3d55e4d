#include "CatalogRolePerm.h"

CCatalogRolePerm::CCatalogRolePerm(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false)
{
}
