// A confirmation box whose buttons read "Delete" and "Cancel" in the user's
// language, and the scaling of lengths by a window's DPI.
#pragma once

#include "velcore/plugin/PluginTypes.h"

#include <string>

// A warning box with OK and Cancel relabelled; answers IDOK or IDCANCEL.
// The type argument does not change the box.
VELCORE_API int OnDeleteMessageBox(HWND owner, std::string& caption, std::string& text, MB_TYPE type);

// The window's DPI; 96 when the system cannot tell it.
VELCORE_API unsigned GetWindowDpi(HWND window);
// length * DPI / 96, the quotient truncated.
VELCORE_API unsigned ScaleForWindowDpi(HWND window, unsigned length);
