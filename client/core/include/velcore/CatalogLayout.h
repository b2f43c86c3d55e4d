// How a catalog's windows share the window that hosts them (a tab of the
// client program, a test's frame): the filter bar over the top at its own
// height, the edit form at the foot, the table with its list between. The
// list always keeps room for five whole rows and takes whatever room the
// form leaves; a form taller than the room left to it is moved into a pane
// of the host's that scrolls it, so that every control of it, its Save and
// Cancel too, can be reached. Laid out anew on every show and resize.
// User-interface thread only.
#pragma once

#include "velcore/RecordShape.h"

#include "windows.h"

namespace velcore
{

// The fewest whole rows a catalog's list shows.
inline constexpr int kCatalogListRows = 5;
// The class of the pane a form too tall for its room scrolls in.
inline constexpr const char* kFormPaneClass = "VelcoreFormPane";

struct CatalogWindows
{
    HWND filters = nullptr; // may be null
    HWND table = nullptr;   // the table window; its list is found in it
    HWND form = nullptr;    // may be null or hidden
};

// Lays the windows out over the host's client area, as above. The form
// keeps its own height (it is never squeezed: a form lays its controls out
// on its size); only its width follows the host's.
VELCORE_API void LayOutCatalog(HWND host, const CatalogWindows& windows);

// The height the table needs for its list to show kCatalogListRows whole
// rows below its captions; 0 for a table without a list.
VELCORE_API int CatalogTableMinHeight(HWND table);

} // namespace velcore
