// The catalog driven by a row over the template catalog (TCatalogBase in
// CatalogTemplate.h): the table's records are domain objects that read and
// write themselves, so the row gives only what the window shows of them:
// its columns and their cells, its edit panel, its right, its context menu
// and whether the window's Delete command deletes. A plug-in names the
// catalog TRowTemplateCatalog<Table>, where Table is a tag that gives the
// record class, the catalog type, the title text and the row:
//
//     struct Table
//     {
//         using Record = ...;
//         static constexpr int TYPE = ...;
//         static constexpr unsigned TITLE = ...;
//         static korrin::rows::TableRow& Row();
//     };
//
// Of the row it reads the columns (a column's cell is the first column of
// its id that has a text), the panel (none: the template's empty panel),
// the permission of its shape, the menu (none: the catalog's own) and
// deleteCommand. The rows are ordered by their unique keys.
// Window thread only, as every catalog.
#pragma once

#include "kit/CatalogTemplate.h"
#include "kit/ReferenceCatalog.h"
#include "kit/RowCatalog.h"

#include <string>

template <class Table>
class TRowTemplateCatalog : public TCatalogBase<typename Table::Record, Table::TYPE, Table::TITLE>
{
    using Base = TCatalogBase<typename Table::Record, Table::TYPE, Table::TITLE>;

public:
    using Record = typename Table::Record;

    // With queryNow the first GetTable goes out at once.
    TRowTemplateCatalog(CGlobalInfo* globalInfo, bool queryNow)
        : Base(globalInfo, Table::TYPE, nullptr, queryNow, false)
    {
    }

    // The row's panel, made once while there is a list.
    CDlgCatalog* GetDlgEdit() override
    {
        const auto panel = Table::Row().panel;
        if (panel == nullptr)
            return Base::GetDlgEdit();
        if (!this->m_dlgEdit && this->ListWindow())
            this->m_dlgEdit = panel(this, this->m_request, this->m_globalInfo);
        return CCatalog::GetDlgEdit();
    }

    int ShowContextMenu(const void* row) override
    {
        const korrin::rows::TableRow& table = Table::Row();
        if (table.menu.empty())
            return Base::ShowContextMenu(row);
        return korrin::catalog::TrackContextMenu(this->ListWindow(), table.menu,
                                                 [this](int command) { return this->IsEnableMenuItem(command); });
    }

    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        std::vector<_COLUMN_PARAM>& params = Table::Row().params;
        if (columns)
            *columns = params.data();
        return static_cast<int>(params.size());
    }

    // The window's Delete command; the list's Delete key deletes either way.
    using Base::OnRowDelete;
    void OnRowDelete() override
    {
        if (Table::Row().deleteCommand)
            Base::OnRowDelete();
    }

    int CompareRows(long first, long second, int, _SORTFIELD*) override
    {
        return korrin::catalog::CompareByUniqueKey<Record>(first, second);
    }

    // The record being added shows nothing.
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override
    {
        korrin::catalog::ClearCell(buffer, size);
        const auto* record = static_cast<const Record*>(row);
        if (record == nullptr || this->IsEmptyRow(record))
            return 0;
        for (const korrin::rows::Column& column : Table::Row().columns)
            if (column.param.id == columnId && column.text != nullptr)
            {
                double value = 0;
                korrin::refcat::CopyCell(column.text(record, value), buffer, size);
                return value;
            }
        return 0;
    }

    int GetCatalogPermId() override { return Table::Row().shape.permId; }
};
