// How a catalog's windows share the window that hosts them (a tab of the
// client program, a test's frame): the filter bar over the top at its own
// height, the edit form at the foot, the table with its list between. The
// list always keeps room for five whole rows and takes whatever room the
// form leaves. A filter bar shaped as a column (taller than wide) stands
// beside the list, at the left and as tall as the host, where the host
// leaves the list at least the column's width and the form its own; else
// the bar keeps the top in the room the list leaves. A filter bar or a form taller than the room left
// to it is moved into a pane of the host's that scrolls it, so that every
// control of it, its Save and Cancel too, can be reached; the pane follows
// the keyboard focus, bringing a control that takes it into view. Laid out
// anew on every show and resize of the host, by the host's owner, and by
// itself whenever the filter bar or the form changes its height or the form
// is shown or hidden. A form that declares the least height its controls
// need (SetFormLeastHeight) gives up height for the list instead: the list
// first keeps room for kCatalogRoomyRows rows, the form takes what is left
// between its least and its own height, and lays its controls out on the
// height it is given. User-interface thread only.
#pragma once

#include "velcore/records/RecordShape.h"

#include "windows.h"

namespace velcore
{

// The fewest whole rows a catalog's list shows.
inline constexpr int kCatalogListRows = 5;
// The rows a list keeps before a form that can give up height (one with a
// least height) is given more than its least.
inline constexpr int kCatalogRoomyRows = 15;
// The class of the pane a form or filter bar too tall for its room scrolls
// in.
inline constexpr const char* kFormPaneClass = "VelcoreFormPane";

struct CatalogWindows
{
    HWND filters = nullptr; // may be null
    HWND table = nullptr;   // the table window; its list is found in it
    HWND form = nullptr;    // may be null or hidden
};

// Lays the windows out over the host's client area, as above. The form and
// the filter bar keep their own heights (they are never squeezed: a form
// lays its controls out on its size); only their widths follow the host's,
// the filter bar's but over the top.
VELCORE_API void LayOutCatalog(HWND host, const CatalogWindows& windows);

// Declares that the form lays its controls out on its height and needs at
// least height pixels for them; its height now is its own, the most it is
// given. Call before the form is first laid out.
VELCORE_API void SetFormLeastHeight(HWND form, int height);

// The height the table needs for its list to show kCatalogListRows whole
// rows below its captions; 0 for a table without a list.
VELCORE_API int CatalogTableMinHeight(HWND table);

} // namespace velcore
