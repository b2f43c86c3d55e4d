// A catalog of the news agencies (the server's table "NEWS") built on the
// client core as the client plug-ins build theirs: rows of CInfoNews, two
// text columns, a filter bar and an edit form below the table. Shared by
// the client core's presenter tests (rows given by the test) and the
// client program's end-to-end plug-in (rows from the server's reply).
#pragma once

#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/DlgCatalog.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/dialogs/DlgFilters.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/ReferenceRecords.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"

#include <windows.h>

#include "rowvane.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace news_test
{

inline constexpr int kNewsCatalogType = 3;
inline constexpr unsigned long kEditForm = 62100;
inline constexpr int kCodeEdit = 62101;
inline constexpr int kNameEdit = 62102;
inline constexpr int kCodeColumn = 1;
inline constexpr int kNameColumn = 2;

// The first element heads the table and is no column.
inline _COLUMN_PARAM g_newsColumns[] = {
    {0, 0, 0, LDT_NONE},
    {kCodeColumn, 62111, 110, LDT_TEXT},
    {kNameColumn, 62112, 300, LDT_TEXT},
};

class NewsEditForm : public CDlgCatalog
{
public:
    NewsEditForm(CCatalog* catalog, CGlobalInfo* info)
        : CDlgCatalog(catalog, &m_row, kEditForm, info), m_row(kNewsCatalogType, "MIVO", "UpdateTable", "NEWS", this)
    {
    }

    bool SetInfo(const void* row, bool) override
    {
        m_row.SetData(row);
        FillFieldsByInfo(CurrentRow());
        EnableControls(CurrentRow());
        return true;
    }
    void FillFieldsByInfo(const void* row) override
    {
        const auto* news = static_cast<const CInfoNews*>(row);
        SetDlgItemTextA(kCodeEdit, news != nullptr ? news->m_code : std::string());
        SetDlgItemTextA(kNameEdit, news != nullptr ? news->m_name : std::string());
    }
    void GetInfoFromFields(void* row) override
    {
        auto* news = static_cast<CInfoNews*>(row);
        if (news == nullptr)
            return;
        news->m_code = GetDlgItemTextA(kCodeEdit);
        news->m_name = GetDlgItemTextA(kNameEdit);
    }
    bool IsInsertMode(const void* row) override
    {
        return row != nullptr && static_cast<const CInfoNews*>(row)->m_code.empty();
    }
    bool IsChanged(const void* first, const void* second) override
    {
        const auto* a = static_cast<const CInfoNews*>(first);
        const auto* b = static_cast<const CInfoNews*>(second);
        return a == nullptr || b == nullptr ? a != b : a->m_code != b->m_code || a->m_name != b->m_name;
    }

private:
    CRequestInfo m_row;
};

class NewsCatalog : public CCatalog
{
public:
    NewsCatalog(CGlobalInfo* info, int permission)
        : CCatalog(info, &m_empty), m_empty(0), m_request(kNewsCatalogType, "MIVO", "GetTable", "NEWS", this),
          m_permission(permission)
    {
        m_dlgEdit = new NewsEditForm(this, info);
        m_dlgFilters = new CDlgFilters(this, info);
    }

    // Rows as the test gives them: code and name.
    void SetRows(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        std::vector<std::unique_ptr<CInfoNews>> made;
        for (const auto& [code, name] : rows)
        {
            auto news = std::make_unique<CInfoNews>();
            news->m_code = code;
            news->m_name = name;
            made.push_back(std::move(news));
        }
        Clear();
        m_rows = std::move(made);
        SetDataLoaded(true);
    }
    const std::vector<std::unique_ptr<CInfoNews>>& Rows() const { return m_rows; }

    IRequestInfo* GetCatalogReqInfo() override { return &m_request; }
    // The server's rows come as one list per row: code, then name.
    bool OnGetTableReply(const IRequestInfo*, CAlert& rows, int count) override
    {
        std::vector<std::unique_ptr<CInfoNews>> read;
        for (int i = 0; i < count; ++i)
        {
            CAlert row;
            rows >> row;
            auto news = std::make_unique<CInfoNews>();
            row >> news->m_code >> news->m_name;
            read.push_back(std::move(news));
        }
        Clear();
        m_rows = std::move(read);
        SetDataLoaded(true);
        return true;
    }
    bool IsCatalogType(int type) override { return type == kNewsCatalogType; }
    void UpdateDlgEditData(int) override {}
    void OnModifyReply(const IRequestInfo*) override {}
    void Fill() override
    {
        for (const auto& row : m_rows)
            UpdateObject(row.get(), UPDATE_OPERATION_INSERT);
    }
    void SendAlert(const void*) override {}
    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        *columns = g_newsColumns;
        return static_cast<int>(sizeof g_newsColumns / sizeof g_newsColumns[0]);
    }
    void OnRowAdd() override {}
    // A selection change (false) or Enter and double click (true): the
    // selected row goes to the edit form.
    void OnRowEdit(bool edit) override
    {
        rowEdits.push_back(edit);
        if (CDlgCatalog* form = GetDlgEdit())
            form->SetInfo(SelectedObject(), edit);
    }
    int CompareRows(long first, long second, int column, _SORTFIELD*) override
    {
        const auto* a = reinterpret_cast<const CInfoNews*>(first);
        const auto* b = reinterpret_cast<const CInfoNews*>(second);
        return column == kCodeColumn ? a->m_code.compare(b->m_code) : a->m_name.compare(b->m_name);
    }
    // The filter bar's text: the rows that hold it in a cell stay listed.
    bool Filter(const char* text, INT_PTR) override
    {
        filters.emplace_back(text != nullptr ? text : "");
        const HWND list = ListWindow();
        if (list == nullptr)
            return false;
        for (const auto& row : m_rows)
        {
            const auto datum = reinterpret_cast<LONG_PTR>(row.get());
            const bool listed = GetDefaultIndex(list, datum) >= 0;
            const bool passes = IsObjectInFilter(row.get(), text, nullptr);
            if (passes && !listed)
                InsLineWithData(list, datum);
            else if (!passes && listed)
                DelLineWithData(list, datum);
        }
        return true;
    }
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override
    {
        const auto* news = static_cast<const CInfoNews*>(row);
        if (news == nullptr || buffer == nullptr || size == 0)
            return 0;
        std::snprintf(buffer, size, "%s", (columnId == kCodeColumn ? news->m_code : news->m_name).c_str());
        return 0;
    }
    std::string GetCatalogTitle() override { return "News agencies"; }
    int GetCatalogPermId() override { return m_permission; }

    // What the catalog was asked, for the tests.
    std::vector<bool> rowEdits;
    std::vector<std::string> filters;

private:
    CInfoNews m_empty;
    CRequestInfo m_request;
    int m_permission;
    std::vector<std::unique_ptr<CInfoNews>> m_rows;
};

} // namespace news_test
