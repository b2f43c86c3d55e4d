// What the plain tables do when another catalog tells them of a changed
// record (the KORRIN_FOLLOW rows of Catalogs.def).
#pragma once

#include "kit/RowCatalog.h"

namespace korrin::tables
{
// The organisation (a Mivo::CInfoOrg) gives its limit its code and name.
void RenameOrganisationLimit(korrin::rows::IRowStore& limits, const void* organisation);
} // namespace korrin::tables
