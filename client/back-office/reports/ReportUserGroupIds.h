// The ids of the user group that several report parameter dialogs share (the
// positions, messages, profiles, codewords and two-factor dialogs; the
// stop-orders dialog has its user field and button), named here once for
// their code and their rows in resources/reportparams.rc.def and
// resources/reports.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::reports::controls
{
#include "resources/ReportUserGroupIds.def"
} // namespace korrin::reports::controls
