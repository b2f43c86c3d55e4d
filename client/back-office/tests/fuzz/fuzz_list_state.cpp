// A catalog window's saved state as the program hands it back when it
// reopens the window (the layout's version and title, then the list's
// filters, formatting and sort order): whatever the bytes hold, the window
// either opens with what they say or does not open, without a crash and
// without allocating what a length in them merely claims.
#include "CatalogFuzzWorld.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static catalogfuzz::World& world = *new catalogfuzz::World;
    catalogfuzz::FirmCatalog* catalog = catalogfuzz::AddFirmCatalog(world);
    _SHOW_CATALOG_PARAMS params;
    params.parent = world.host;
    params.savedState = size > 0 ? data : nullptr;
    params.savedStateLength = static_cast<int>(size);
    if (world.plugin.ShowCatalog(catalog, &params, nullptr))
    {
        catalog->Fill();
        UpdateWindow(catalog->List());
    }
    world.plugin.RemoveCatalog(catalog);
    delete catalog;
    clientfuzz::TakeBoxes();
    return 0;
}
