// A catalog window for the export tests: a real table window and list over
// rows the test describes, with the catalog side answered from the rows.
#pragma once

#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/helpers/ListHelpers.h"

#include "rowvane.h"

#include "win32ui/testing/ProgramFileTurn.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace exporttest
{

struct Cell
{
    std::string text;
    double value = 0;
};

// The table's cells: rows either listed or computed (for lists too large to
// hold), by row number from 1.
class TestCatalogWindow : public ICatalogWindow
{
public:
    // columns: {id, title, kind}; the first element of the catalog's table is
    // its header, as the plug-ins write them.
    TestCatalogWindow(HWND parent, const std::vector<std::pair<std::string, int>>& columns)
    {
        m_params.push_back(_COLUMN_PARAM{0, 0, 0, 0});
        for (std::size_t i = 0; i < columns.size(); ++i)
            m_params.push_back(_COLUMN_PARAM{static_cast<int>(i + 1), 0, 80, columns[i].second});
        m_table = new CWndTable(this, parent, nullptr, 0, nullptr);
        m_table->Create(parent, "table", WS_CHILD | WS_VISIBLE);
        m_table->Init(m_params.data() + 1, static_cast<int>(columns.size()), false, false);
        for (std::size_t i = 0; i < columns.size(); ++i)
            SetData(m_table->GetListWnd(), 0, static_cast<int>(i), columns[i].first.c_str());
    }
    ~TestCatalogWindow()
    {
        if (m_table != nullptr)
            ::DestroyWindow(m_table->GetHwnd());
    }

    void AddRows(std::vector<std::vector<Cell>> rows)
    {
        for (auto& row : rows)
        {
            m_rows.push_back(std::move(row));
            PushBackWithData(List(), static_cast<LONG_PTR>(m_rows.size()));
        }
    }
    // count rows whose cells come from make(row number, column index).
    void AddComputedRows(int count, std::function<Cell(long, int)> make)
    {
        m_make = std::move(make);
        SetRedraw(false);
        for (int i = 1; i <= count; ++i)
            PushBackWithData(List(), i);
    }
    void SetRedraw(bool on) { SendMessageA(List(), WM_SETREDRAW, on ? TRUE : FALSE, 0); }

    HWND TableWindow() const { return m_table != nullptr ? m_table->GetHwnd() : nullptr; }
    HWND List() const { return m_table->GetListWnd(); }
    CWndTable* Table() const { return m_table; }

    // ICatalogWindow: what the table window asks.
    void* const& GetPluginHandle() override { return m_handle; }
    HWND GetWndTable() override { return TableWindow(); }
    void WndTableDestroy() override
    {
        delete m_table;
        m_table = nullptr;
    }
    void DestroyDialogs() override {}
    bool CanClose() override { return true; }
    void OnRowAdd() override {}
    void OnRowEdit(bool) override {}
    void OnRowSelect() override {}
    void OnRowDelete() override {}
    void OnExport() override {}
    void ListContextMenu(int, int, int) override {}
    void ListVKey(unsigned short) override {}
    void Fill() override {}
    int GetColumnID(unsigned index) override { return index + 1 < m_params.size() ? m_params[index + 1].id : -1; }
    ListDataTypes GetColumnType(unsigned index) override
    {
        return index + 1 < m_params.size() ? static_cast<ListDataTypes>(m_params[index + 1].type) : LDT_NONE;
    }
    int CompareRows(long, long, int, _SORTFIELD*) override { return 0; }
    bool Filter(const char*, INT_PTR) override { return true; }
    void UnLockUI() override {}
    _COLUMN_PARAM* Columns() override { return m_params.data() + 1; }
    void DlgOnSave(const void*, bool) override {}
    void DlgOnCancel(bool) override {}
    void SetSelectedObject(const void*, int) override {}
    void DelEmptyRow() override {}
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override
    {
        const long number = static_cast<long>(reinterpret_cast<LONG_PTR>(row));
        Cell cell;
        if (m_make)
            cell = m_make(number, columnId - 1);
        else if (number >= 1 && static_cast<std::size_t>(number) <= m_rows.size() && columnId >= 1 &&
                 static_cast<std::size_t>(columnId) <= m_rows[number - 1].size())
            cell = m_rows[number - 1][columnId - 1];
        if (buffer != nullptr && size > 0)
        {
            std::strncpy(buffer, cell.text.c_str(), size - 1);
            buffer[size - 1] = '\0';
        }
        return cell.value;
    }
    int GetCatalogPermId() override { return 0; }
    bool IsEnableMenuItem(int) override { return true; }
    std::string GetCurrentTitle() override { return "Test"; }
    std::string GetCatalogTitle() override { return "Test"; }
    bool ShowWndCatalog(_SHOW_CATALOG_PARAMS*, CArchive*) override { return true; }

private:
    void* m_handle = nullptr;
    std::vector<_COLUMN_PARAM> m_params;
    std::vector<std::vector<Cell>> m_rows;
    std::function<Cell(long, int)> m_make;
    CWndTable* m_table = nullptr;
};

// The program folder holds one "Pathes.ini" for every process of the test
// program: the tests that touch it take turns, and find none at the start.
class PathesIniTurn
{
public:
    PathesIniTurn() { std::remove(m_turn.Path().c_str()); }
    ~PathesIniTurn() { std::remove(m_turn.Path().c_str()); }
    const std::string& Ini() const { return m_turn.Path(); }

private:
    ProgramFileTurn m_turn{"Pathes.ini"};
};

} // namespace exporttest
