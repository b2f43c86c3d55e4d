// The get-or-create step of the plug-in's shared catalogs, written once for
// every catalog class: find the catalog by its table name, make it without
// a window when none is listed, and ask for its rows while it holds none.
// Included by the cache's own source and by tests that run the step over
// catalog classes of their own.
#pragma once

#include "plugin/PluginMivo.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/requests/RequestInfo.h"

#include <optional>
#include <type_traits>

namespace korrin
{
// How long a synchronous GetTable of the cache waits, at most.
inline constexpr int CACHE_QUERY_TIMEOUT_MS = 60000;

// A shared catalog is made not to query at its construction (the cache
// queries it itself), unless it is one that always queries when made, or
// a class that takes the global info alone.
template <class Catalog>
Catalog* MakeSharedCatalog(CGlobalInfo* globalInfo, bool madeToQuery)
{
    if constexpr (std::is_constructible_v<Catalog, CGlobalInfo*>)
        if (madeToQuery)
            return new Catalog(globalInfo);
    if constexpr (std::is_constructible_v<Catalog, CGlobalInfo*, bool>)
        return new Catalog(globalInfo, false);
    else
        return new Catalog(globalInfo);
}

// The catalog's loaded flag; a catalog not built on CCatalog counts as
// loaded, so the cache never queries it.
inline bool IsLoaded(ICatalog& catalog)
{
    auto* own = dynamic_cast<CCatalog*>(&catalog);
    return own == nullptr || own->IsDataLoaded();
}
} // namespace korrin

template <class Catalog>
Catalog* CPluginMivo::GetSharedCatalog(const char* table, int type, bool waitCursor, bool madeToQuery)
{
    Catalog* catalog = nullptr;
    if (ICatalog* found = FindCatalogByTable(table))
    {
        // Another class on the same table cannot stand in for this one.
        catalog = dynamic_cast<Catalog*>(found);
        if (catalog == nullptr)
            return nullptr;
    }
    else
    {
        if (!m_globalInfo)
            return nullptr;
        catalog = korrin::MakeSharedCatalog<Catalog>(m_globalInfo.get(), madeToQuery);
        AddCatalog(catalog);
    }
    ICatalog& listed = *catalog;
    if (!korrin::IsLoaded(listed))
    {
        std::optional<CCursorWait> cursor;
        if (waitCursor)
            cursor.emplace();
        IRequestInfo* own = listed.GetCatalogReqInfo();
        CRequestInfo request(type, "", "", "", nullptr);
        request.SetTableName(own != nullptr ? own->GetTableName() : std::string(table));
        request.SetFrom(&listed);
        // A failed or unanswered query leaves the catalog unloaded: the next
        // call asks again.
        QueryCatalog(&request, true, nullptr, 1);
    }
    return catalog;
}
