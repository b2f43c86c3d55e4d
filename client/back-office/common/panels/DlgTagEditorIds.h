// The ids of the position codes editor: its template and its text, named here
// once for the editor's code and its rows in resources/panels.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgTagEditorIds
{
#include "resources/DlgTagEditorIds.def"
};
