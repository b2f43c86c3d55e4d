// The key catalogs' edit panels, registered with the catalogs by dialog: the
// plug-in does it once at start; a test that opens a catalog's real panel
// does it itself.
#pragma once

namespace korrin::keys
{
void RegisterKeyPanels();
} // namespace korrin::keys
