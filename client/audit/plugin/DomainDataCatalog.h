// A windowless catalog over a domain class: the template catalog's map and
// loaded flag, kept for lookups. It registers with the plug-in while it
// lives (so that replies reach it and the plug-in clears it on a
// disconnection), sends nothing until it is first needed, and has no list to
// fill.
#pragma once

#include "kit/CatalogTemplate.h"

#include "velcore/plugin/GlobalInfo.h"

template <class T, int N, unsigned M>
class TDomainDataCatalog : public TCatalogBase<T, N, M>
{
public:
    using Base = TCatalogBase<T, N, M>;
    using typename Base::ObjectMap;

    TDomainDataCatalog(CGlobalInfo* globalInfo, const _CATALOG_FILTER* filter)
        : Base(globalInfo, N, filter, false, true)
    {
        if (this->m_globalInfo)
            this->m_globalInfo->AddCatalog(this);
    }
    ~TDomainDataCatalog() override
    {
        if (this->m_globalInfo)
            this->m_globalInfo->RemoveCatalog(this);
    }
    TDomainDataCatalog(const TDomainDataCatalog&) = delete;
    TDomainDataCatalog& operator=(const TDomainDataCatalog&) = delete;

    // The record under the key copied to out: the rows are read first (a
    // waiting request) while they are not loaded, whatever came of that the
    // rows held are searched. False, and out as it was, for a key no row has.
    bool GetObjectById(int key, T& out)
    {
        if (!this->IsDataLoaded())
            this->Requery(this->m_objects);
        const auto found = this->m_objects.find(key);
        if (found == this->m_objects.end())
            return false;
        out = found->second;
        return true;
    }

    // The rows go and the next lookup reads them again.
    void Clear() override
    {
        this->ClearListRows();
        this->m_objects.clear();
        CCatalog::Clear();
    }
    // No list.
    void Fill() override {}
};
