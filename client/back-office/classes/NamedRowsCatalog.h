// The outline the calendars and the class-groups catalogs share on the
// template catalog: the key and one name column (titled NameTitle), the rows
// in key order, the edit panel made once while there is a table window and
// told of the catalog-type updates, and a saved record's pending lists
// merged into the stored entry once its insert or update is taken.
// What each catalog names, makes and merges is its own (NameOf, NewPanel,
// MergePending).
// Window thread only.
#pragma once

#include "kit/CatalogTemplate.h"
#include "kit/ReferenceCatalog.h"

#include <iterator>
#include <string>

template <class T, int N, unsigned M, unsigned NameTitle>
class TNamedRowsCatalog : public TCatalogBase<T, N, M>
{
public:
    static constexpr unsigned NAME_COLUMN_TEXT = NameTitle;

    // With queryNow the first GetTable goes out at once, without waiting.
    TNamedRowsCatalog(CGlobalInfo* globalInfo, bool queryNow)
        : TCatalogBase<T, N, M>(globalInfo, N, nullptr, queryNow, false)
    {
    }

    // A catalog-type update reaches the edit panel's UpdateData.
    void UpdateDlgEditData(int type) override
    {
        if (this->m_dlgEdit)
            this->m_dlgEdit->UpdateData(type);
    }

    CDlgCatalog* GetDlgEdit() override
    {
        if (!this->ListWindow())
            return nullptr;
        if (!this->m_dlgEdit)
            this->m_dlgEdit = NewPanel();
        return CCatalog::GetDlgEdit();
    }

    void AfterUpdateInfo(const IRequestInfo* request, const void* row) override
    {
        if (request != nullptr && row != nullptr)
        {
            const std::string function = request->GetFunction();
            if (function == korrin::catalog::FUNCTION_INSERT || function == korrin::catalog::FUNCTION_UPDATE)
            {
                // The stored copy is the map's own entry: merged in place,
                // so the map holds the record as the server now has it.
                const auto* record = static_cast<const T*>(row);
                auto found = this->m_objects.find(record->GetUniqueKey());
                if (found != this->m_objects.end() && &found->second == record)
                    MergePending(found->second);
            }
        }
        CCatalog::AfterUpdateInfo(request, row);
    }

    // No column table without a place to put it.
    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        if (columns == nullptr)
            return 0;
        *columns = s_columns;
        return static_cast<int>(std::size(s_columns));
    }

    int CompareRows(long first, long second, int, _SORTFIELD*) override
    {
        return korrin::catalog::CompareByUniqueKey<T>(first, second);
    }

    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override
    {
        korrin::catalog::ClearCell(buffer, size);
        const auto* record = static_cast<const T*>(row);
        if (record != nullptr && record->IsPermanent() && columnId == 1)
            korrin::refcat::CopyCell(NameOf(*record), buffer, size);
        return 0;
    }

protected:
    // The record a list row shows; null without a table and for the empty
    // row.
    const T* RecordAt(int row)
    {
        if (!this->m_wndTable)
            return nullptr;
        const auto* record = static_cast<const T*>(this->m_wndTable->GetObjectA(row));
        return record == nullptr || this->IsEmptyRow(record) ? nullptr : record;
    }
    // The edit panel, new.
    virtual CDlgCatalog* NewPanel() = 0;
    // The text of the name column.
    virtual std::string NameOf(const T& record) const = 0;
    // The saved record's pending lists joined to its stored ones.
    virtual void MergePending(T& stored) = 0;

private:
    inline static _COLUMN_PARAM s_columns[] = {{0, 0, 30, LDT_INT32}, {1, NameTitle, 200, LDT_TEXT3}};
};
