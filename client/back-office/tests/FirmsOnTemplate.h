// A firms catalog over the catalog template with one text column, the
// firm's name: what the template's tests and the fuzz targets of its
// readers drive. It needs no test framework, so that both can include it.
#pragma once

#include "kit/CatalogTemplate.h"

#include "Domain/CInfoFirm.h"

#include <cstdio>

namespace korrin_test
{
inline constexpr int FIRMS_TYPE = 69;
// The title: any text of the plug-in's table will do.
inline constexpr unsigned FIRMS_TITLE = 50151;

class FirmsOnTemplate : public TCatalogBase<Mivo::CInfoFirm, FIRMS_TYPE, FIRMS_TITLE>
{
public:
    using Base = TCatalogBase<Mivo::CInfoFirm, FIRMS_TYPE, FIRMS_TITLE>;

    explicit FirmsOnTemplate(CGlobalInfo* globalInfo, bool queryNow = false)
        : Base(globalInfo, FIRMS_TYPE, nullptr, queryNow, false)
    {
    }

    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        // The first element is the table's header, no column.
        static _COLUMN_PARAM table[] = {{0, 0, 0, 0}, {1, 0, 120, LDT_TEXT}};
        *columns = table;
        return 2;
    }

    double GetCellData(const void* row, int, char* buffer, unsigned size) override
    {
        const auto* firm = static_cast<const Mivo::CInfoFirm*>(row);
        std::snprintf(buffer, size, "%s", firm ? firm->FirmName.c_str() : "");
        return 0;
    }

    HWND List() const { return ListWindow(); }
};
} // namespace korrin_test
