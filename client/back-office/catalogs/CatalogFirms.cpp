#include "CatalogFirms.h"

CCatalogFirms::CCatalogFirms(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false)
{
}
