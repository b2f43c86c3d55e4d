// The ids of the blob view: its template, its controls and its button's
// text, named here once for the dialog's code and its rows in
// resources/diff.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace Maudit
{
struct DlgLogBlobViewIds
{
#include "resources/DlgLogBlobViewIds.def"
};
} // namespace Maudit
