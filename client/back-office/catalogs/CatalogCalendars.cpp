/*
 * Passes its arguments and the catalog type to the base constructor.
 */
#include "CatalogCalendars.h"

CCatalogCalendars::CCatalogCalendars(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false)
{
}
