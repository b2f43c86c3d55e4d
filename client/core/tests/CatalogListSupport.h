// What the test plug-ins ask of their catalog list.
#pragma once

#include "velcore/catalog/Catalog.h"
#include "velcore/requests/RequestInfo.h"

#include <vector>

namespace catalog_list
{
// How many catalogs of the list are of that catalog type.
inline int CountOfType(const std::vector<ICatalog*>& catalogs, int type)
{
    int count = 0;
    for (ICatalog* catalog : catalogs)
        if (catalog != nullptr && catalog->GetCatalogReqInfo() != nullptr &&
            catalog->GetCatalogReqInfo()->GetCatalogType() == type)
            ++count;
    return count;
}
} // namespace catalog_list
