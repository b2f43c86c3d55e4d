// What a catalog's list does on a right click: the row under the mouse
// selected, the catalog's context menu shown, and the commands of the
// core's own menu run. A catalog with commands of its own runs those and
// hands the rest to RunCatalogCommand.
// User-interface thread only.
#pragma once

class CCatalog;

namespace korrin::catalog
{
// A right click (code 2) on a row of the catalog's list: the row's object
// (given back in object) selected first, then the catalog's context menu
// shown, unless newRow (the row being typed; null for none) is listed, as
// the menu would act on it. The command chosen; 0 for none or no menu.
int ContextMenuCommand(CCatalog& catalog, int row, int code, const void* newRow, const void*& object);
// The commands of the core's own menu on the catalog: Add, Edit (the focus
// to the panel), Delete of the row and Export; false for any other.
bool RunCatalogCommand(CCatalog& catalog, int command, int row);
} // namespace korrin::catalog
