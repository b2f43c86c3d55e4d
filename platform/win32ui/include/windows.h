// The window model's Win32-shaped headers in one include, as client code
// expects from <windows.h>.
#pragma once

#include "win32ui/windef.h"
#include "win32ui/winuser.h"
#include "win32ui/controls.h"
#include "win32ui/wingdi.h"
#include "win32ui/winsys.h"
#include "win32ui/winbase_ui.h"
#include "winreg.h"
