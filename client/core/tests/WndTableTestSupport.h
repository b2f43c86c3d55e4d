// A table window over a small test owner on the window model: the owner
// keeps its rows (one text column, one type-7 number column), answers the
// cells and records what the table asks of it.
#pragma once

#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/dialogs/DlgFind.h"
#include "velcore/helpers/ListHelpers.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include <afx.h>
#include <rowvane.h>

#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace table_test
{

// The list stores a TestRow's address as the row's data, and the owner gets that address back as
// the `row` argument, so a row must stay where it is while a list shows it.
struct TestRow
{
    std::string text;
    double number = 0;
};

// What the plug-in callback heard.
struct CallbackCall
{
    void* plugin;
    unsigned code;
    WPARAM value;
    LPARAM data;
    std::vector<unsigned char> record;
    // The address as it was passed, good for comparing identity only; the bytes to inspect are the
    // copy in `record`, which stays valid after the caller's buffer is gone.
    const void* recordPointer;
    int size;
};

// One log for the whole process, shared by every table in a test; the fixture's SetUp empties it,
// so entries don't carry over between its tests.
inline std::vector<CallbackCall>& CallbackLog()
{
    static std::vector<CallbackCall> log;
    return log;
}

inline int RecordingCallback(void* plugin, unsigned code, WPARAM value, LPARAM data, const void* record, int size)
{
    CallbackCall call{plugin, code, value, data, {}, record, size};
    // A null record or a size of zero or less leaves the copy empty, while the pointer and size
    // are still logged as they came.
    if (record != nullptr && size > 0)
    {
        const auto* bytes = static_cast<const unsigned char*>(record);
        call.record.assign(bytes, bytes + size);
    }
    CallbackLog().push_back(call);
    return 0;
}

// Stands in for the catalog behind a table. Most requests are only written to `calls` as text in
// the order they arrive, and the public fields let a test choose the answers.
class TestOwner : public ICatalogWindow
{
public:
    TestOwner() = default;
    TestOwner(const TestOwner&) = delete;
    TestOwner& operator=(const TestOwner&) = delete;
    virtual ~TestOwner() = default;

    TestRow* AddRow(const std::string& text, double number = 0)
    {
        // Each row has its own allocation, so the returned pointer stays valid when the vector
        // grows. This does not put the row in the list; the fixture's Insert does both.
        rows.push_back(std::make_unique<TestRow>(TestRow{text, number}));
        return rows.back().get();
    }

    void* const& GetPluginHandle() override { return pluginHandle; }
    HWND GetWndTable() override { return table != nullptr ? table->GetHwnd() : nullptr; }
    void WndTableDestroy() override
    {
        calls.push_back("WndTableDestroy");
        // The owner frees the table that MakeTable allocated. Clearing the pointer afterwards
        // makes GetWndTable answer null and lets TearDown pass over this owner.
        delete table;
        table = nullptr;
    }
    void DestroyDialogs() override { calls.push_back("DestroyDialogs"); }
    bool CanClose() override { return canClose; }
    void OnRowAdd() override
    {
        calls.push_back("OnRowAdd");
        if (onRowAdd)
            onRowAdd();
    }
    void OnRowEdit(bool edit) override { calls.push_back(edit ? "OnRowEdit(true)" : "OnRowEdit(false)"); }
    void OnRowSelect() override { calls.push_back("OnRowSelect"); }
    void OnRowDelete() override { calls.push_back("OnRowDelete"); }
    void OnExport() override { calls.push_back("OnExport"); }
    void ListContextMenu(int row, int column, int code) override
    {
        calls.push_back("ListContextMenu(" + std::to_string(row) + "," + std::to_string(column) + "," +
                        std::to_string(code) + ")");
    }
    void ListVKey(unsigned short key) override { calls.push_back("ListVKey(" + std::to_string(key) + ")"); }
    void Fill() override { calls.push_back("Fill"); }
    // Takes a zero-based index and gives the column's id, so index 0 gives 1 with the default
    // columns; an index past the end gives -1.
    int GetColumnID(unsigned index) override { return index < columns.size() ? columns[index].id : -1; }
    ListDataTypes GetColumnType(unsigned index) override
    {
        return index < columns.size() ? static_cast<ListDataTypes>(columns[index].type) : LDT_NONE;
    }
    // Every pair of rows compares as equal, and Filter below accepts every row, so neither depends
    // on the rows' contents.
    int CompareRows(long, long, int, _SORTFIELD*) override { return 0; }
    bool Filter(const char*, INT_PTR) override { return true; }
    void UnLockUI() override {}
    _COLUMN_PARAM* Columns() override { return columns.data(); }
    void DlgOnSave(const void*, bool) override {}
    void DlgOnCancel(bool) override {}
    void SetSelectedObject(const void* row, int quiet) override
    {
        if (table != nullptr)
            table->SetSelectedObject(row, quiet);
    }
    void DelEmptyRow() override {}
    // Column 1 is the text, column 2 the number (its text too, for search).
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override
    {
        const auto* data = static_cast<const TestRow*>(row);
        if (data == nullptr)
            return 0;
        // The cast drops the fraction: for 12.75 the text is "12", while the value returned below
        // is still 12.75.
        std::string text = columnId == 1 ? data->text : std::to_string(static_cast<long long>(data->number));
        // When set, this one text replaces the number's text in every row; the numeric result is
        // unaffected.
        if (columnId == 2 && !numberTexts.empty())
            text = numberTexts;
        if (buffer != nullptr && size > 0)
        {
            // Room is kept for the terminator: "Table" with a size of 4 is cut to "Tab". The check
            // for size 0 above keeps `size - 1` from wrapping round.
            const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
            std::memcpy(buffer, text.data(), length);
            buffer[length] = '\0';
        }
        return columnId == 2 ? data->number : 0;
    }
    int GetCatalogPermId() override { return 0; }
    bool IsEnableMenuItem(int command) override
    {
        // Questions are logged too, so a test that compares the whole of `calls` must expect them
        // among the actions.
        calls.push_back("IsEnableMenuItem(" + std::to_string(command) + ")");
        return enableMenu;
    }
    std::string GetCurrentTitle() override { return {}; }
    std::string GetCatalogTitle() override { return "Test"; }
    bool ShowWndCatalog(_SHOW_CATALOG_PARAMS*, CArchive*) override { return false; }

    int Count(const std::string& call) const
    {
        int n = 0;
        // The whole text must match, arguments included: "OnRowEdit" does not count an entry
        // "OnRowEdit(true)".
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<_COLUMN_PARAM> columns{{1, 0, 80, LDT_TEXT3}, {2, 0, 60, LDT_INT64_A}};
    std::vector<std::unique_ptr<TestRow>> rows;
    std::vector<std::string> calls;
    std::string numberTexts;
    // Run after the call is logged, so a test can act in the middle of the table's request; left
    // empty, it does nothing.
    std::function<void()> onRowAdd;
    CWndTable* table = nullptr;
    void* pluginHandle = reinterpret_cast<void*>(0x5151);
    bool canClose = true;
    bool enableMenu = true;
};

// Returned by reference so that HostProc can count and SetUp can reset the same process-wide
// number.
inline int& LayoutNotices()
{
    static int count = 0;
    return count;
}

inline LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TABLE_LAYOUT)
        ++LayoutNotices();
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// A host window with one table window over a test owner.
class TableFixture : public win32ui::testing::ModelTest
{
protected:
    // The process-wide find dialog keeps its place in "Tarvel.ini" of the
    // program folder, and the tests running beside take turns with it.
    ProgramFileTurn tarvelIniTurn{"Tarvel.ini"};

    void SetUp() override
    {
        ModelTest::SetUp();
        // The dialog, the search parameters and both logs outlive a single test, so they are reset
        // before a new table can use them.
        CDlgFind::GetInstance().reset();
        searchParams.ResetSearchParams();
        CallbackLog().clear();
        LayoutNotices() = 0;
        // Once per process; another suite may have registered the same
        // classes already (creating the windows below tells).
        WNDCLASSA table{};
        // A global class can be found by windows created under another module handle.
        table.style = CS_GLOBALCLASS;
        table.lpfnWndProc = &WndProc;
        table.lpszClassName = g_szWndClassNameTable;
        RegisterClassA(&table);
        WNDCLASSA hostClass{};
        hostClass.style = CS_GLOBALCLASS;
        hostClass.lpfnWndProc = &HostProc;
        hostClass.lpszClassName = "TableTestHost";
        RegisterClassA(&hostClass);
        host = CreateWindowExA(0, "TableTestHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, host);
        // Only `first` gets a table here; a test that needs two calls MakeTable on `second`
        // itself.
        owner = MakeTable(first);
        ASSERT_NE(nullptr, owner->table);
    }

    void TearDown() override
    {
        // Tables first: their destruction still talks to their owners.
        for (auto* o : {&first, &second})
            if (o->table != nullptr && IsWindow(o->table->GetHwnd()))
                DestroyWindow(o->table->GetHwnd());
        // Runs even when SetUp stopped at a failed assertion, hence the IsWindow checks around it,
        // which also allow for windows a test has already destroyed.
        CDlgFind::GetInstance().reset();
        if (IsWindow(host))
            DestroyWindow(host);
        ModelTest::TearDown();
    }

    TestOwner* MakeTable(TestOwner& o)
    {
        o.table = new CWndTable(&o, host, &RecordingCallback, 4, nullptr);
        if (!o.table->Create(host, "Table", WS_CHILD | WS_VISIBLE))
        {
            // A table whose window was not created is deleted here, and the null pointer left in
            // the owner is how the caller learns of the failure.
            delete o.table;
            o.table = nullptr;
            return &o;
        }
        EXPECT_TRUE(o.table->Init(o.columns.data(), static_cast<int>(o.columns.size()), true, true));
        return &o;
    }

    TestRow* Insert(TestOwner& o, const std::string& text, double number = 0)
    {
        TestRow* row = o.AddRow(text, number);
        // The row's address becomes the line's data. A negative result is reported as a failure,
        // but the row stays with the owner and is still returned.
        EXPECT_GE(InsLineWithData(o.table->GetListWnd(), reinterpret_cast<LONG_PTR>(row)), 0);
        return row;
    }

    // Table, List and Notice all follow `owner`, so pointing it at `second` redirects them; it
    // must have a table by then.
    CWndTable* Table() const { return owner->table; }
    HWND List() const { return owner->table->GetListWnd(); }

    // A notice as the list sends it.
    LRESULT Notice(int code, int row, int column, int key = 0)
    {
        ROWVANE_NOTIFY record{};
        record.code = code;
        // Window handles carry only 32 significant bits, so narrowing one to a LONG loses nothing
        // in a 64-bit build.
        record.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(List()));
        record.x = key;
        record.row = row;
        record.column = column;
        record.rowCount = GetNRows(List());
        // SendMessageA returns only after the table has handled the notice, so a record on the
        // stack is enough, and the table's answer is passed back.
        return SendMessageA(Table()->GetHwnd(), ROWVANE_NOTIFY_MESSAGE, static_cast<WPARAM>(code),
                            reinterpret_cast<LPARAM>(&record));
    }

    HWND host = nullptr;
    // Tables keep the address of their owner, so the owners are members that outlive TearDown,
    // where the remaining tables are destroyed.
    TestOwner first;
    TestOwner second;
    TestOwner* owner = nullptr;
};

} // namespace table_test
