// The test module's resource table.
#include <windows.h>

#include "win32ui/Resources.h"

WIN32UI_RESOURCES_BEGIN
#include "TestModule.rc.def"
WIN32UI_RESOURCES_END
