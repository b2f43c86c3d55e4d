// The resizable tests' dialog: a label that stays, a list area that grows
// with the dialog, a button row at the bottom right and a button centred at
// the bottom.
#include <windows.h>

#include "win32ui/Resources.h"

WIN32UI_RESOURCES_BEGIN
RC_DIALOG(300, 1033, 0, 0, 200, 100, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "Resizable", "MS Shell Dlg",
          8)
RC_CONTROL("Static", 302, "Label", SS_LEFT, 0, 7, 7, 60, 8)
RC_CONTROL("Edit", 301, "", ES_MULTILINE | WS_BORDER | WS_TABSTOP, 0, 7, 20, 186, 50)
RC_CONTROL("Button", 303, "Centre", BS_PUSHBUTTON | WS_TABSTOP, 0, 75, 79, 50, 14)
RC_CONTROL("Button", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 89, 79, 50, 14)
RC_CONTROL("Button", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 0, 143, 79, 50, 14)
RC_END_DIALOG()
WIN32UI_RESOURCES_END
