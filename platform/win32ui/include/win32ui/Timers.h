// What a thread's timers still hold, for a test that waits until the
// reactions to its input have come.
#pragma once

#include "win32ui/windef.h"

namespace win32ui
{

// The soonest of the calling thread's timers that was set (or set again)
// and has not fired since, a reaction still to come of what was done (a
// tree's page shown a moment after its node was chosen): in how many
// milliseconds it is due (0 when overdue). The thread timer except is left
// out. False when there is none.
bool NextTimerToCome(UINT& inMs, UINT_PTR except = 0);

} // namespace win32ui
