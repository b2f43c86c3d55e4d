// The test program's resource table.
#include <windows.h>
#include <commctrl.h>

#include "TestIds.h"
#include "win32ui/Resources.h"

WIN32UI_RESOURCES_BEGIN
#include "MfcTests.rc.def"
WIN32UI_RESOURCES_END
