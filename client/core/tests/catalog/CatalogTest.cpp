// The catalog controller on the window model, with the news-agency catalog
// of the tests: showing the window, the saved layout, the filter-aware row
// updates, the replies to the catalog's own saves, the context menu, the
// keys, the connection events and closing.
#include "CatalogTestSupport.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include "velcore/helpers/Helpers.h"

#include <commctrl.h>

#include <afx.h>

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

using namespace catalog_test;
using win32ui::testing::ExpectMenuCommand;
using win32ui::testing::ExpectMessageBox;

namespace
{

// The host's window for the catalog: it answers WM_MDIGETACTIVE with itself,
// as the program's frame names the active catalog window.
LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // DefWindowProcA answers 0 to a message it does not handle, so without this branch no window
    // would count as active and ProcessMessage would take nothing from this host.
    if (message == WM_MDIGETACTIVE)
        return reinterpret_cast<LRESULT>(hwnd);
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Makes a visible top-level window. WS_VISIBLE matters because IsWindowVisible on the table is
// true only while its parent is visible as well.
HWND MakeHost()
{
    WNDCLASSA wc{};
    // Each test makes its own host, but a window class can be registered only once per module. The
    // lookup succeeds from the second host on and the registration is skipped; the class stays
    // when TearDown destroys the window.
    if (!GetClassInfoA(plugin_test::TestModule(), "CatalogTestHost", &wc))
    {
        wc.lpfnWndProc = &HostProc;
        wc.hInstance = plugin_test::TestModule();
        wc.lpszClassName = "CatalogTestHost";
        RegisterClassA(&wc);
    }
    return CreateWindowExA(0, "CatalogTestHost", "News agencies", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                           nullptr, nullptr, plugin_test::TestModule(), nullptr);
}

// Fixture that gives each test a new host window, a connected plug-in and one registered catalog
// that is not shown yet. A test calls Show or ShowWithRows itself, so it can first change the
// connection or look at the catalog without a window.
class CatalogModel : public plugin_test::PluginModelTest
{
protected:
    // The process-wide find dialog keeps its place in "Tarvel.ini" of the
    // program folder, and the tests running beside take turns with it.
    ProgramFileTurn tarvelIniTurn{"Tarvel.ini"};

    // The order matters: the host must exist before the module record names it, and the plug-in is
    // initialised with that record before the catalog is built from its global info.
    void SetUp() override
    {
        PluginModelTest::SetUp();
        // The log is one shared instance, and tests count its entries from zero, such as one
        // created record after the first showing. Entries left by an earlier test would break
        // those counts.
        CatalogLog::Instance().Reset();
        RegisterTableClass();
        host = MakeHost();
        // Both module windows are the host, so asking for the active window leads back to the
        // catalog's own parent. The test of the host's messages later points firstWindow elsewhere
        // to make the catalog inactive.
        module.firstWindow = host;
        module.secondWindow = host;
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = CatalogProgram();
        plugin.Init(&out, &program, &module, nullptr, true);
        plugin.SetConnected(true);
        catalog = new NewsCatalog(plugin.GetPluginGlobalInfo());
        plugin.AddCatalog(catalog);
    }

    // Undoes SetUp in reverse. The catalog leaves the plug-in before it is deleted, so the plug-in
    // is not left with a pointer to a dead object. The host goes after the catalog because
    // DestroyWindow also destroys child windows, and the table is one of them.
    void TearDown() override
    {
        plugin.RemoveCatalog(catalog);
        delete catalog;
        DestroyWindow(host);
        PluginModelTest::TearDown();
    }

    // Returns what the catalog answers. It may be called twice in one test: the second call keeps
    // the existing table window. The value 7 has no effect on the rows; it is there to be found
    // again in the created record.
    bool Show()
    {
        _SHOW_CATALOG_PARAMS params;
        params.parent = host;
        params.title = NEWS_TITLE;
        params.filtering = true;
        params.formatting = true;
        params.lastValue = 7;
        return catalog->ShowWndCatalog(&params, nullptr);
    }

    // Shows the catalog with two agencies, as after the table reply.
    void ShowWithRows()
    {
        // The rows are added in the reverse of the order they are shown in: RTR goes in first, yet
        // the list reads IFX, RTR. A list in order of insertion would therefore fail the checks.
        catalog->Add("RTR", "Wire service");
        catalog->Add("IFX", "Interfax");
        // Set before showing, so that the list is filled while the window is being made and no
        // separate Fill is needed.
        catalog->SetDataLoaded(true);
        ASSERT_TRUE(Show());
    }

    // A list notice as the list sends it to the table window.
    void Notice(int code, int row, int column = 0, int key = 0)
    {
        // The code travels twice, in the record and as the message's WPARAM, and both must agree.
        // SendMessageA returns only after the table has handled the notice, so a record on the
        // stack lives long enough. Rows count from 1: with the two agencies shown, row 1 is IFX
        // and row 2 is RTR.
        ROWVANE_NOTIFY record{};
        record.code = code;
        record.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(catalog->List()));
        record.x = key;
        record.row = row;
        record.column = column;
        record.rowCount = GetNRows(catalog->List());
        SendMessageA(catalog->GetWndTable(), ROWVANE_NOTIFY_MESSAGE, static_cast<WPARAM>(code),
                     reinterpret_cast<LPARAM>(&record));
    }

    // The row of the agency in the list, -1 when not shown.
    int RowOf(const CInfoNews* row) { return GetDefaultIndex(catalog->List(), reinterpret_cast<LONG_PTR>(row)); }

    // Kept as a member so that a test can change one window in it and hand the whole record to the
    // plug-in again with SetModule. Declared before the plug-in, it is also destroyed after it.
    _MODULE module;
    NewsPlugin plugin;
    HWND host = nullptr;
    NewsCatalog* catalog = nullptr;
};

// Checks the first showing from three sides: the windows and the focus, the rows and columns of
// the list, and the record the host receives. The second showing must then reuse the same table.
TEST_F(CatalogModel, ShowingMakesTheTableAndTellsTheHost)
{
    ShowWithRows();
    HWND table = catalog->GetWndTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(GetParent(table), host);
    EXPECT_TRUE(IsWindowVisible(table));
    EXPECT_EQ(catalog->HWnd(), host);
    EXPECT_EQ(catalog->GetCurrentTitle(), NEWS_TITLE);
    EXPECT_EQ(GetFocus(), catalog->List());
    // The loaded rows are filled at once, in the catalog's order; the header
    // element is no column.
    EXPECT_EQ(catalog->ShownCodes(), (std::vector<std::string>{"IFX", "RTR"}));
    EXPECT_EQ(GetNColumns(catalog->List()), 2);
    // The column pointer starts at element 1 of the definition table, past the header element,
    // which is why column 0 of the list is the code and not the header.
    EXPECT_EQ(catalog->Columns(), &g_newsColumns[1]);

    ASSERT_EQ(CatalogLog::Instance().created.size(), 1u);
    const _CREATE_CATALOG& first = CatalogLog::Instance().created[0];
    EXPECT_EQ(first.catalog, catalog);
    EXPECT_EQ(first.table, table);
    EXPECT_EQ(first.editDialog, catalog->Edit()->GetHwnd());
    EXPECT_EQ(first.filters, catalog->Filters()->GetHwnd());
    EXPECT_EQ(first.templates, nullptr) << "the catalog has no templates dialog";
    EXPECT_EQ(first.catalogType, NEWS_TYPE);
    EXPECT_EQ(first.lastValue, 7);
    // The dialogs' captions come from the catalog's title.
    char caption[64] = {};
    GetWindowTextA(catalog->Filters()->GetHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Filters (News agencies)");

    // Shown again: the host is only told, without the catalog.
    EXPECT_TRUE(Show());
    // The null catalog is what tells a repeated showing from a first one; the table handle is the
    // same in both records.
    ASSERT_EQ(CatalogLog::Instance().created.size(), 2u);
    EXPECT_EQ(CatalogLog::Instance().created[1].catalog, nullptr);
    EXPECT_EQ(CatalogLog::Instance().created[1].table, table);
    EXPECT_EQ(catalog->GetWndTable(), table);
}

// The toolbar type follows the table name of the request info: 5 for CRYPTO_KEY and 4 for NEWS.
// The name is set before showing, because the table with its toolbar is made there.
TEST_F(CatalogModel, TheKeysTableGetsItsOwnToolbar)
{
    for (const char* table : {"NEWS", "CRYPTO_KEY"})
    {
        // This catalog is never added to the plug-in, so it is deleted directly, without
        // RemoveCatalog.
        auto* shown = new NewsCatalog(plugin.GetPluginGlobalInfo());
        shown->GetCatalogReqInfo()->SetTableName(table);
        _SHOW_CATALOG_PARAMS params;
        params.parent = host;
        params.title = NEWS_TITLE;
        ASSERT_TRUE(shown->ShowWndCatalog(&params, nullptr));
        EXPECT_EQ(shown->GetTable()->GetToolbarType(), std::string(table) == "CRYPTO_KEY" ? 5 : 4) << table;
        delete shown;
    }
}

// Indexes count from 0 and leave the header out, so with two columns 2 is the first one outside.
// The largest unsigned value is tried too: adding 1 for the skipped header would wrap it to 0, and
// a range check made after that addition would let it through.
TEST_F(CatalogModel, ColumnsBeyondTheTableHaveNoIdAndNoType)
{
    ASSERT_TRUE(Show());
    EXPECT_EQ(catalog->GetColumnID(0), COLUMN_CODE);
    EXPECT_EQ(catalog->GetColumnID(1), COLUMN_NAME);
    EXPECT_EQ(catalog->GetColumnType(1), LDT_TEXT);
    EXPECT_EQ(catalog->GetColumnID(2), -1);
    EXPECT_EQ(catalog->GetColumnType(2), LDT_NONE);
    EXPECT_EQ(catalog->GetColumnID(0xFFFFFFFFu), -1);
}

TEST_F(CatalogModel, WithoutATableNothingIsShownOrOpened)
{
    // Before the window: no dialogs, no title, no layout beyond the version.
    EXPECT_EQ(catalog->GetWndTable(), nullptr);
    EXPECT_EQ(catalog->HWnd(), nullptr);
    EXPECT_EQ(catalog->GetDlgEdit(), nullptr);
    EXPECT_EQ(catalog->GetDlgFilters(), nullptr);
    EXPECT_EQ(catalog->GetCurrentTitle(), "");
    // The next three calls have no result to compare. They pass by returning while there is no
    // list, no dialog and no table to work on.
    catalog->Clear();
    catalog->UpdateObject(catalog->Add("RTR", "Wire"), UPDATE_OPERATION_INSERT);
    catalog->OnExport();
    EXPECT_FALSE(catalog->IsDataLoaded());
}

TEST_F(CatalogModel, TheLayoutIsVersionTitleAndTableState)
{
    // The version 101 is 0x65, the first byte expected in the saved layout below.
    EXPECT_EQ(catalog->GetVersion(), 101u) << "never restored";
    ASSERT_TRUE(Show());
    void* data = nullptr;
    int size = 0;
    const long length = catalog->GetCatalogData(&data, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, size);
    // The bytes are copied before the buffer is released. The buffer belongs to the caller and is
    // given back with std::free, so it must come from the C allocator.
    const std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(size));
    std::free(data);
    const std::string title = NEWS_TITLE;
    // The explicit length 4 is needed: built from the literal alone, the string would end at the
    // first zero byte and hold just one character.
    std::string expected("\x65\x00\x00\x00", 4);
    // One length byte and three zeros make a little-endian 32-bit length, which holds for titles
    // shorter than 256 bytes. For "News agencies" that is 13, so the version, length and title
    // take 4 + 4 + 13 = 21 bytes, and the whole layout with its three counts takes 33.
    expected += std::string(1, static_cast<char>(title.size())) + std::string(3, '\0') + title;
    // Must be fatal: substr throws when its start lies beyond the end, so a layout that is too
    // short has to stop the test here.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    // No filters, formatting or sort fields: three zero counts.
    EXPECT_EQ(bytes.substr(expected.size()), std::string(12, '\0'));
}

// An update must compare what the list shows with what the filter now says of the row. The filter
// is typed in lower case and reaches the catalog as "WIRE", which leaves just RTR shown at the
// start.
TEST_F(CatalogModel, TheFilterTextDecidesWhatAnUpdateShows)
{
    ShowWithRows();
    CInfoNews* wire = catalog->Find("RTR");
    CInfoNews* interfax = catalog->Find("IFX");
    SetDlgItemTextA(catalog->Filters()->GetHwnd(), IDC_FILTER_TEXT, "wire");
    ASSERT_TRUE(catalog->Filters()->ApplyToCatalog(false));
    ASSERT_EQ(catalog->filters.back(), "WIRE");
    ASSERT_EQ(catalog->ShownCodes(), std::vector<std::string>{"RTR"});

    // One step of the sequence: the row is renamed if newName is set, then UpdateObject runs with
    // the operation, and shown is the whole list expected afterwards.
    struct Case
    {
        const char* what;
        CInfoNews* row;
        const char* newName; // null: unchanged
        UpdateOperation operation;
        std::vector<std::string> shown;
    };
    // Added to the catalog after the filter was applied, so the list does not hold it until an
    // update brings it there. Its name lacks "wire", so the insert below must leave it out.
    CInfoNews* added = catalog->Add("AFP", "Agence");
    // The steps build on each other and cannot be reordered. IFX enters, stays under a second
    // name, and is alone once RTR is renamed; the delete then removes it although its name
    // "Interfax wire" still passes, and the insert brings it back.
    const Case cases[] = {
        {"a row changed elsewhere that now passes is inserted",
         interfax,
         "Wire of Interfax",
         UPDATE_OPERATION_UPDATE,
         {"IFX", "RTR"}},
        {"a shown row that still passes stays", interfax, "Interfax wire", UPDATE_OPERATION_UPDATE, {"IFX", "RTR"}},
        {"a shown row that no longer passes is removed", wire, "Reuters", UPDATE_OPERATION_UPDATE, {"IFX"}},
        {"a new row that does not pass is not shown", added, nullptr, UPDATE_OPERATION_INSERT, {"IFX"}},
        {"a delete removes a row that passes", interfax, nullptr, UPDATE_OPERATION_DELETE, {}},
        {"a new row that passes is inserted", interfax, nullptr, UPDATE_OPERATION_INSERT, {"IFX"}},
    };
    for (const Case& c : cases)
    {
        // The row object itself is changed before the call, so UpdateObject judges the new text
        // while the list still reflects the old.
        if (c.newName)
            c.row->m_name = c.newName;
        catalog->UpdateObject(c.row, c.operation);
        EXPECT_EQ(catalog->ShownCodes(), c.shown) << c.what;
        // Expected even of the step that leaves the list unchanged, so a search has to start
        // afresh after any of these updates.
        EXPECT_TRUE(catalog->GetTable()->IsSearchDirty()) << c.what;
    }
    // A null row is ignored and the list keeps its one entry.
    catalog->UpdateObject(nullptr, UPDATE_OPERATION_INSERT);
    EXPECT_EQ(catalog->ShownCodes(), std::vector<std::string>{"IFX"});
}

// Just the row's text is upper-cased; the pattern is compared as it comes. In code page 1251 the
// upper-case form of these letters is 0x20 lower, so E0 E3 E5 ED in the name becomes C0 C3 C5 CD
// and matches that pattern, while the lower-case pattern E0 E3 finds nothing.
TEST_F(CatalogModel, TheFilterLooksInEveryColumnUpperCasedInCodePage1251)
{
    ShowWithRows();
    CInfoNews* cyrillic = catalog->Add("TASS", "\xE0\xE3\xE5\xED\xF2\xF1\xF2\xE2\xEE"); // "агентство"
    // A missing row fails even with an empty pattern, while a real row passes with a null or empty
    // one. "RT" is found in the code column and "WIRE" in the name column, so either column is
    // enough.
    const struct
    {
        const void* row;
        const char* pattern;
        bool passes;
    } cases[] = {
        {nullptr, "", false},
        {catalog->Find("RTR"), nullptr, true},
        {catalog->Find("RTR"), "", true},
        {catalog->Find("RTR"), "WIRE", true},
        {catalog->Find("RTR"), "RT", true},
        {catalog->Find("RTR"), "INTER", false},
        {catalog->Find("RTR"), "wire", false}, // the pattern comes upper-cased
        {cyrillic, "\xC0\xC3\xC5\xCD", true},  // "АГЕН"
        {cyrillic, "\xE0\xE3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalog->IsObjectInFilter(c.row, c.pattern, nullptr), c.passes) << (c.pattern ? c.pattern : "(null)");
}

// Follows one insert all the way: the empty row is typed into and sent, the dialog lets go of it,
// and the reply creates the real row, selects it and loads it into the dialog.
TEST_F(CatalogModel, AnInsertReplySelectsTheNewRowWithoutUpdatingOtherCatalogs)
{
    ShowWithRows();
    catalog->OnRowAdd();
    ASSERT_EQ(catalog->SelectedCode(), "") << "the empty row is selected";
    ASSERT_NE(RowOf(catalog->EmptyRow()), -1);
    NewsEditDialog* edit = catalog->Edit();
    SetDlgItemTextA(edit->GetHwnd(), IDC_NEWS_CODE, "TAS");
    SetDlgItemTextA(edit->GetHwnd(), IDC_NEWS_NAME, "Telegraph");
    // Sent as a click on Save: the high word 0 is BN_CLICKED. The call is synchronous, so the
    // request is already recorded when it returns.
    SendMessageA(edit->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CATALOG_SAVE, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(edit->GetHwnd(), IDC_CATALOG_SAVE)));

    ASSERT_EQ(catalog->sentFunctions, std::vector<std::string>{"InsertIntoTable"});
    EXPECT_EQ(catalog->sentRows[0].m_code, "TAS");
    EXPECT_EQ(catalog->sentRows[0].m_name, "Telegraph");
    EXPECT_EQ(RowOf(catalog->EmptyRow()), -1) << "the empty row goes once the row is sent";
    EXPECT_EQ(edit->CurrentRow(), nullptr) << "the dialog holds no row until the reply";

    // The reply must carry the number recorded with the request, since that is what ties it to
    // this save.
    std::string answer = ModifyReply("InsertIntoTable", catalog->sentNumbers[0]);
    int result = 0;
    ASSERT_TRUE(plugin.ParseAlert(answer.data(), static_cast<int>(answer.size()), &result));
    CInfoNews* saved = catalog->Find("TAS");
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(RowOf(saved), -1);
    EXPECT_EQ(catalog->SelectedCode(), "TAS");
    ASSERT_NE(edit->CurrentRow(), nullptr);
    EXPECT_EQ(static_cast<const CInfoNews*>(edit->CurrentRow())->m_name, "Telegraph");
    EXPECT_TRUE(catalog->catalogUpdates.empty()) << "an insert reaches no other catalog";
}

// The reply must change the existing row in place: the pointer taken before the save is the one
// that later holds the new name and is passed to the other catalogs.
TEST_F(CatalogModel, AnUpdateReplySelectsTheRowAndUpdatesEveryCatalog)
{
    ShowWithRows();
    CInfoNews* interfax = catalog->Find("IFX");
    catalog->SetSelectedObject(interfax, 1);
    catalog->OnRowEdit(true);
    NewsEditDialog* edit = catalog->Edit();
    SetDlgItemTextA(edit->GetHwnd(), IDC_NEWS_NAME, "Interfax News");
    SendMessageA(edit->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CATALOG_SAVE, 0), 0);
    ASSERT_EQ(catalog->sentFunctions, std::vector<std::string>{"UpdateTable"});

    // Meanwhile the person looked at another row.
    catalog->SetSelectedObject(catalog->Find("RTR"), 1);
    std::string answer = ModifyReply("UpdateTable", catalog->sentNumbers[0]);
    ASSERT_TRUE(plugin.ParseAlert(answer.data(), static_cast<int>(answer.size()), nullptr));
    EXPECT_EQ(interfax->m_name, "Interfax News");
    EXPECT_EQ(catalog->SelectedCode(), "IFX");
    ASSERT_EQ(catalog->catalogUpdates.size(), 1u);
    EXPECT_EQ(catalog->catalogUpdates[0].first, NEWS_TYPE);
    EXPECT_EQ(catalog->catalogUpdates[0].second, interfax);
}

TEST_F(CatalogModel, AnUpdateFromElsewhereRefreshesTheDialogOfTheSelectedRowOnly)
{
    ShowWithRows();
    CInfoNews* interfax = catalog->Find("IFX");
    catalog->SetSelectedObject(interfax, 1);
    catalog->OnRowEdit(true);
    // The last argument is null here, while the GetTable request below names this catalog. That
    // makes it a change this catalog did not ask for, so it must not be passed on to other
    // catalogs.
    CRequestInfo other(NEWS_TYPE, "MIVO", "UpdateTable", "NEWS", nullptr);
    // The name is set by hand because AfterUpdateInfo is called with a row that already holds its
    // new values; its part is to refresh what is shown.
    interfax->m_name = "Changed elsewhere";
    catalog->AfterUpdateInfo(&other, interfax);
    EXPECT_EQ(static_cast<const CInfoNews*>(catalog->Edit()->CurrentRow())->m_name, "Changed elsewhere");
    EXPECT_TRUE(catalog->catalogUpdates.empty());

    CInfoNews* wire = catalog->Find("RTR");
    wire->m_name = "Not shown in the dialog";
    catalog->AfterUpdateInfo(&other, wire);
    EXPECT_EQ(static_cast<const CInfoNews*>(catalog->Edit()->CurrentRow())->m_name, "Changed elsewhere");

    // A function that changes no row does nothing.
    CRequestInfo table(NEWS_TYPE, "MIVO", "GetTable", "NEWS", catalog);
    // This request does name the catalog, so only its function can hold it back. If it were taken
    // for an update, RTR would become selected instead of IFX.
    catalog->AfterUpdateInfo(&table, wire);
    EXPECT_EQ(catalog->SelectedCode(), "IFX");
}

TEST_F(CatalogModel, ASaveThatCannotBeSentIsShownAndTheDialogStays)
{
    ShowWithRows();
    catalog->OnRowAdd();
    NewsEditDialog* edit = catalog->Edit();
    SetDlgItemTextA(edit->GetHwnd(), IDC_NEWS_CODE, "TAS");
    catalog->failSend = true;
    // The expected box has to be set before the click, because the message box opens inside the
    // SendMessageA call. The same holds for the other box and menu expectations here.
    ExpectMessageBox(IDOK, "Error", "the connection is gone");
    SendMessageA(edit->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CATALOG_SAVE, 0), 0);
    EXPECT_TRUE(catalog->sentFunctions.empty());
    EXPECT_TRUE(IsWindow(edit->GetHwnd()));
}

TEST_F(CatalogModel, ARefusedFieldCheckSendsNothing)
{
    ShowWithRows();
    catalog->OnRowAdd();
    NewsEditDialog* edit = catalog->Edit();
    // The code field is still empty after OnRowAdd, so the check fails on it, names its label and
    // moves the focus to it. The row stays in the dialog, unlike after a successful send.
    edit->requireCode = true;
    ExpectMessageBox(IDOK, "Attention!", "Specify the required parameter to fill \"Agency code\"");
    SendMessageA(edit->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CATALOG_SAVE, 0), 0);
    EXPECT_TRUE(catalog->sentFunctions.empty());
    EXPECT_NE(edit->CurrentRow(), nullptr) << "the row being typed stays";
    EXPECT_EQ(GetFocus(), GetDlgItem(edit->GetHwnd(), IDC_NEWS_CODE));
}

TEST_F(CatalogModel, CancelChangesShowsTheRowAgainAndDropsTheEmptyRow)
{
    ShowWithRows();
    CInfoNews* interfax = catalog->Find("IFX");
    catalog->SetSelectedObject(interfax, 1);
    catalog->OnRowEdit(true);
    NewsEditDialog* edit = catalog->Edit();
    SetDlgItemTextA(edit->GetHwnd(), IDC_NEWS_NAME, "typed over");
    // Typing has changed just the control, not the row, so cancelling can restore the text by
    // loading the same row again.
    SendMessageA(edit->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CATALOG_CANCEL_CHANGES, 0), 0);
    char text[64] = {};
    GetDlgItemTextA(edit->GetHwnd(), IDC_NEWS_NAME, text, sizeof text);
    EXPECT_STREQ(text, "Interfax");
    EXPECT_TRUE(IsWindow(edit->GetHwnd()));

    catalog->OnRowAdd();
    ASSERT_NE(RowOf(catalog->EmptyRow()), -1);
    // For a row that was never saved there is nothing to go back to, so the same command takes the
    // empty row out of the list, and no request is sent.
    SendMessageA(edit->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CATALOG_CANCEL_CHANGES, 0), 0);
    EXPECT_EQ(RowOf(catalog->EmptyRow()), -1);
    EXPECT_TRUE(catalog->sentFunctions.empty());
}

TEST_F(CatalogModel, TheContextMenuRunsItsCommandButNotWhileARowIsTyped)
{
    ShowWithRows();
    // Makes the menu commands available regardless of the state that IsEnableMenuItem would
    // normally look at.
    catalog->allCommandsEnabled = true;
    // Rows in the catalog's order: IFX, RTR.
    ExpectMenuCommand(CATALOG_COMMAND_EDIT);
    // Code 2 is the notice that opens the menu. RTR is selected before the command runs, so Edit
    // works on the clicked row and not on the earlier selection.
    Notice(2, 2);
    EXPECT_EQ(catalog->SelectedCode(), "RTR") << "the clicked row is selected first";
    EXPECT_EQ(catalog->edits.back(), true);
    const auto calls = win32ui::testing::SystemDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, catalog->List());

    ExpectMenuCommand(CATALOG_COMMAND_DELETE);
    Notice(2, 1);
    EXPECT_EQ(catalog->deletedRows, std::vector<int>{1});

    // A left click (code 1) opens no menu.
    Notice(1, 2);
    // The calls add up over the test: one for each of the two menus so far, and none for the left
    // click.
    EXPECT_EQ(win32ui::testing::SystemDialogCalls().size(), 2u);

    catalog->OnRowAdd();
    // Counted after OnRowAdd, so an edit recorded by the adding itself cannot be mistaken for one
    // from the menu.
    const std::size_t edits = catalog->edits.size();
    Notice(2, 2);
    EXPECT_EQ(catalog->SelectedCode(), "RTR") << "the row is still selected";
    EXPECT_EQ(win32ui::testing::SystemDialogCalls().size(), 2u) << "no menu while the empty row is shown";
    EXPECT_EQ(catalog->edits.size(), edits);
}

TEST_F(CatalogModel, KeysActOnTheSelectedRow)
{
    ShowWithRows();
    catalog->allCommandsEnabled = true;
    // The last click went to the second row, the selection is on the first:
    // Delete acts on the selection.
    Notice(1, 2);
    // Moves the selection but not the current row, which remains 2 from the click. Only with the
    // two apart can the recorded row 1 show that Delete goes by the selection.
    catalog->GetTable()->SetSelectedRow(1, 1);
    ASSERT_EQ(catalog->GetTable()->GetCurrentRow(), 2);
    catalog->ListVKey(VK_DELETE);
    EXPECT_EQ(catalog->deletedRows, std::vector<int>{1});

    catalog->ListVKey(VK_RETURN);
    EXPECT_EQ(catalog->edits, std::vector<bool>{true});
    catalog->ListVKey(VK_INSERT);
    EXPECT_EQ(catalog->adds, 1);

    // On the empty row neither Insert nor Delete act.
    catalog->ListVKey(VK_INSERT);
    catalog->ListVKey(VK_DELETE);
    EXPECT_EQ(catalog->adds, 1);
    EXPECT_EQ(catalog->deletedRows.size(), 1u);

    // Without selection Insert does nothing.
    catalog->DelEmptyRow();
    catalog->GetTable()->SetSelectedRow(-1, 1);
    catalog->ListVKey(VK_INSERT);
    catalog->ListVKey(VK_DELETE);
    EXPECT_EQ(catalog->adds, 1);
    EXPECT_EQ(catalog->deletedRows.size(), 1u);
}

// Two separate reasons switch off Add, Edit and Delete, and each is tested without the other:
// first a real row without a connection, then a connection with the empty row selected. Export
// works on what is already shown and needs no connection.
TEST_F(CatalogModel, MenuItemsNeedAConnectionAndARealRow)
{
    ShowWithRows();
    catalog->GetTable()->SetSelectedRow(1, 1);
    plugin.SetConnected(false);
    for (int command : {CATALOG_COMMAND_ADD, CATALOG_COMMAND_EDIT, CATALOG_COMMAND_DELETE})
        EXPECT_FALSE(catalog->IsEnableMenuItem(command)) << command;
    EXPECT_TRUE(catalog->IsEnableMenuItem(CATALOG_COMMAND_EXPORT));
    EXPECT_TRUE(catalog->IsEnableMenuItem(1227));

    plugin.SetConnected(true);
    catalog->OnRowAdd();
    for (int command : {CATALOG_COMMAND_ADD, CATALOG_COMMAND_EDIT, CATALOG_COMMAND_DELETE})
        EXPECT_FALSE(catalog->IsEnableMenuItem(command)) << command << " on the empty row";
}

TEST_F(CatalogModel, ADisconnectionClearsTheRowsUnlessTheSettingsKeepThem)
{
    ProgramSettings settings;
    // Rows are kept when the key in the General section holds a nonzero number, so 1 and 5 count
    // alike. Zero, a word, a missing key, a missing file or the key in another section all lead to
    // clearing.
    const struct
    {
        const char* file; // null: no settings file
        bool kept;
    } cases[] = {
        {nullptr, false},
        {"[General]\nClearTablesOnDisconnect=1\n", true},
        {"[General]\nClearTablesOnDisconnect=5\n", true},
        {"[General]\nClearTablesOnDisconnect=0\n", false},
        {"[General]\nClearTablesOnDisconnect=yes\n", false},
        {"[General]\nOther=1\n[Search]\nClearTablesOnDisconnect=1\n", false},
    };
    ShowWithRows();
    for (const auto& c : cases)
    {
        if (c.file)
            settings.Write(c.file);
        else
            std::remove((GetWorkingDirectory() + "Tarvel.ini").c_str());
        // Restores the start state for each case. A disconnection that clears empties the list and
        // drops the loaded flag, but the catalog still has its row objects, so Fill can show both
        // again.
        catalog->Fill();
        catalog->SetDataLoaded(true);
        catalog->OnConnectionEvent(0);
        const std::string what = c.file ? c.file : "no file";
        EXPECT_EQ(catalog->ShownCodes().size(), c.kept ? 2u : 0u) << what;
        EXPECT_EQ(catalog->IsDataLoaded(), c.kept) << what;
    }
    // A connection clears nothing.
    catalog->Fill();
    catalog->OnConnectionEvent(1);
    EXPECT_EQ(catalog->ShownCodes().size(), 2u);
}

// Three ways of closing with unsaved changes: a plain WM_CLOSE is refused, a disconnected catalog
// agrees to close, and WM_CLOSE with WPARAM 1 closes without asking.
TEST_F(CatalogModel, CloseAsksTheCatalogUnlessForced)
{
    ShowWithRows();
    catalog->Edit()->keepChanges = true;
    HWND table = catalog->GetWndTable();
    EXPECT_EQ(SendMessageA(table, 0x46A, 0, 0), 0);
    SendMessageA(table, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(table)) << "unsaved changes keep the window";

    // Disconnected, nothing can be saved: closing is allowed.
    plugin.SetConnected(false);
    EXPECT_TRUE(catalog->CanClose());
    // Connected again, so the catalog would still refuse and the close below succeeds through its
    // WPARAM alone.
    plugin.SetConnected(true);

    SendMessageA(table, WM_CLOSE, 1, 0);
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(catalog->GetWndTable(), nullptr);
    EXPECT_EQ(catalog->GetDlgEdit(), nullptr) << "the dialogs went with the window";
}

// The messages are built by hand and given straight to ProcessMessage; true means the catalog took
// the message, false that the host should go on handling it.
TEST_F(CatalogModel, TheHostsMessagesReachTheActiveCatalogOnly)
{
    ShowWithRows();
    // The host sets the dialogs beside the table, as the program does.
    SetParent(catalog->Edit()->GetHwnd(), host);
    SetParent(catalog->Filters()->GetHwnd(), host);
    // Tab from the list's pane goes to the next shown pane: the edit form,
    // at its first control.
    catalog->SetSelectedObject(catalog->Find("IFX"), 1);
    catalog->OnRowEdit(true);
    SetFocus(catalog->List());
    MSG tab{};
    tab.hwnd = catalog->List();
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    EXPECT_TRUE(catalog->ProcessMessage(&tab));
    EXPECT_EQ(GetFocus(), GetDlgItem(catalog->Edit()->GetHwnd(), IDC_NEWS_CODE));

    // 0x46F puts the focus back on the list.
    MSG focus{};
    focus.hwnd = catalog->GetWndTable();
    focus.message = CATALOG_MSG_FIND_FOCUS_LIST;
    EXPECT_TRUE(catalog->ProcessMessage(&focus));
    EXPECT_EQ(GetFocus(), catalog->List());

    // F3 and the find dialog's search request are the table's search.
    MSG f3{};
    f3.hwnd = catalog->List();
    f3.message = WM_KEYDOWN;
    f3.wParam = VK_F3;
    EXPECT_TRUE(catalog->ProcessMessage(&f3));
    MSG search{};
    search.hwnd = catalog->GetWndTable();
    search.message = CATALOG_MSG_FIND_SEARCH;
    EXPECT_TRUE(catalog->ProcessMessage(&search));
    // A key the filter does not know goes on.
    MSG other{};
    other.hwnd = catalog->List();
    other.message = WM_KEYDOWN;
    other.wParam = 'Q';
    EXPECT_FALSE(catalog->ProcessMessage(&other));

    // Another window active: nothing is taken.
    HWND active = MakeHost();
    module.firstWindow = active;
    plugin.SetModule(module);
    EXPECT_FALSE(catalog->ProcessMessage(&focus));
    EXPECT_FALSE(catalog->ProcessMessage(&f3));
    // This window is known only to the test; TearDown destroys just the fixture's host.
    DestroyWindow(active);
}

// One notice opens two dialogs in turn, the menu and then the file dialog, and both answers are
// set beforehand in that order. The cancelled file dialog ends the export before a file is chosen.
// The menu belongs to the list, but the file dialog to the table window.
TEST_F(CatalogModel, ExportRunsForTheTableWithTheTableAsOwner)
{
    ShowWithRows();
    catalog->allCommandsEnabled = true;
    ExpectMenuCommand(CATALOG_COMMAND_EXPORT);
    win32ui::testing::ExpectCancelledDialog();
    Notice(2, 1);
    const auto calls = win32ui::testing::SystemDialogCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].kind, win32ui::testing::SystemDialogCall::Kind::SaveFile);
    EXPECT_EQ(calls[1].owner, catalog->GetWndTable());
}

TEST_F(CatalogModel, LockingTheWindowDisablesListAndDialogsUntilUnlocked)
{
    ShowWithRows();
    catalog->SetSelectedObject(catalog->Find("IFX"), 1);
    catalog->OnRowEdit(true);
    HWND code = GetDlgItem(catalog->Edit()->GetHwnd(), IDC_NEWS_CODE);
    HWND filterText = GetDlgItem(catalog->Filters()->GetHwnd(), IDC_FILTER_TEXT);
    // Both controls must be enabled at first, otherwise finding them disabled under the lock would
    // prove nothing.
    ASSERT_TRUE(IsWindowEnabled(code));
    ASSERT_TRUE(IsWindowEnabled(filterText));
    catalog->LockUI();
    EXPECT_FALSE(IsWindowEnabled(code));
    EXPECT_FALSE(IsWindowEnabled(filterText));
    catalog->UnLockUI();
    EXPECT_TRUE(IsWindowEnabled(code));
    EXPECT_TRUE(IsWindowEnabled(filterText));
}

TEST_F(CatalogModel, TheWaitCursorGivesTheOldCursorBack)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // Sets a known cursor to return to. LoadCursorA gives the same shared handle each time for a
    // system cursor, so handles can be compared directly.
    SetCursor(arrow);
    {
        // The constructor shows the wait cursor and the destructor at the end of the block puts
        // the former one back.
        CCursorWait wait;
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), arrow);
}

// ------------------------------------------------------------ edit dialogs

using DlgCatalogModel = CatalogModel;

TEST_F(DlgCatalogModel, ControlsFollowTheConnectionOnceThenOnlySaveAndCancelChanges)
{
    // Must come before showing, since the dialog picks its title and the state of its controls
    // from the connection when it opens.
    plugin.SetConnected(false);
    ShowWithRows();
    NewsEditDialog* edit = catalog->Edit();
    HWND dialog = edit->GetHwnd();
    // IsWindowEnabled reads the control's own state, not that of its parent, so this shows what
    // the dialog did to each control.
    auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; };
    // Opened while disconnected: every control disabled, the view title.
    for (int id : {IDC_NEWS_CODE, IDC_NEWS_NAME, IDC_CATALOG_SAVE, IDC_CATALOG_CANCEL_CHANGES})
        EXPECT_FALSE(enabled(id)) << id;
    ASSERT_FALSE(CatalogLog::Instance().titles.empty());
    EXPECT_EQ(CatalogLog::Instance().titles.back(), std::make_pair(dialog, std::string("View (News agencies)")));

    // A connection and a row: the controls come on.
    plugin.SetConnected(true);
    catalog->SetSelectedObject(catalog->Find("IFX"), 1);
    catalog->OnRowEdit(true);
    for (int id : {IDC_NEWS_CODE, IDC_NEWS_NAME, IDC_CATALOG_CANCEL_CHANGES})
        EXPECT_TRUE(enabled(id)) << id;

    // A disconnection takes only Save and Cancel-changes.
    plugin.SetConnected(false);
    catalog->OnConnectionEvent(1);
    // Event 0 goes directly to the dialog; through the catalog it could clear the rows as well.
    // The text fields stay enabled, so typing can continue offline, but it cannot be saved or
    // undone.
    edit->OnConnectionEvent(0);
    EXPECT_FALSE(enabled(IDC_CATALOG_SAVE));
    EXPECT_FALSE(enabled(IDC_CATALOG_CANCEL_CHANGES));
    EXPECT_TRUE(enabled(IDC_NEWS_CODE));
    EXPECT_TRUE(enabled(IDC_NEWS_NAME));
    // And no row at all keeps them as they are too.
    plugin.SetConnected(true);
    // With no row there is nothing to undo, so Cancel-changes stays off even though the connection
    // is back.
    edit->SetInfo(nullptr, false);
    EXPECT_TRUE(enabled(IDC_NEWS_NAME));
    EXPECT_FALSE(enabled(IDC_CATALOG_CANCEL_CHANGES));
}

TEST_F(DlgCatalogModel, FieldMessagesNameTheLabel)
{
    ShowWithRows();
    catalog->SetSelectedObject(catalog->Find("IFX"), 1);
    catalog->OnRowEdit(true);
    NewsEditDialog* edit = catalog->Edit();
    // The last entry uses a type outside the known ones: it yields an empty text and the "Error"
    // caption.
    const struct
    {
        DLG_MSG_TYPE type;
        const char* text;
        const char* caption;
    } cases[] = {
        {DLG_MSG_VALUE_USED, "Value of field \"Agency name\" is incorrect. The entry has this option already exists.",
         "Error"},
        {DLG_MSG_VALUE_REQUIRED, "Specify the required parameter to fill \"Agency name\"", "Attention!"},
        {static_cast<DLG_MSG_TYPE>(7), "", "Error"},
    };
    for (const auto& c : cases)
    {
        // With 0 as first argument the text is just returned, so no box is expected. With 1 the
        // same text is also shown in a box and the focus moves to the field.
        EXPECT_EQ(edit->ShowMessageError(0, IDC_NEWS_NAME, IDC_NEWS_NAME_LABEL, c.type), c.text);
        ExpectMessageBox(IDOK, c.caption, c.text);
        EXPECT_EQ(edit->ShowMessageError(1, IDC_NEWS_NAME, IDC_NEWS_NAME_LABEL, c.type), c.text);
        EXPECT_EQ(GetFocus(), GetDlgItem(edit->GetHwnd(), IDC_NEWS_NAME));
    }
}

TEST_F(DlgCatalogModel, TooltipsNeedTheControlAndTheText)
{
    ShowWithRows();
    NewsEditDialog* edit = catalog->Edit();
    HWND tip = edit->CreateToolTip(IDC_NEWS_CODE, TEXT_NEWS_CODE_TIP);
    ASSERT_NE(tip, nullptr);
    char className[64] = {};
    GetClassNameA(tip, className, sizeof className);
    EXPECT_STREQ(className, "tooltips_class32");
    // A child dialog's popups belong to its top-level window.
    EXPECT_EQ(GetWindow(tip, GW_OWNER), GetAncestor(edit->GetHwnd(), GA_ROOT));
    EXPECT_NE(GetWindowLongA(tip, GWL_STYLE) & TTS_BALLOON, 0);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);

    // A missing text, a missing control and the id 0 each give null, so no tooltip window without
    // a tool is handed out.
    EXPECT_EQ(edit->CreateToolTip(IDC_NEWS_CODE, 62999), nullptr) << "a text the plug-in lacks";
    EXPECT_EQ(edit->CreateToolTip(61999, TEXT_NEWS_CODE_TIP), nullptr) << "a control the form lacks";
    EXPECT_EQ(edit->CreateToolTip(0, TEXT_NEWS_CODE_TIP), nullptr);
}

// A catalog whose edit form is the empty one.
class PlainCatalog : public NewsCatalog
{
public:
    explicit PlainCatalog(CGlobalInfo* info) : NewsCatalog(info)
    {
        // The base constructor has already made its own edit dialog object. It is replaced here,
        // before ShowWndCatalog creates any window, so no dialog window exists yet that would have
        // to be closed.
        delete m_dlgEdit;
        m_dlgEdit = new CDlgEditNull(this, GetCatalogReqInfo(), info);
    }
};

// The form has no controls, so it accepts any row and never holds back closing. Its title stays
// "View" although the plug-in is connected and SetInfo is called with true.
TEST_F(DlgCatalogModel, TheEmptyFormKeepsTheViewTitleAndTakesEveryRow)
{
    auto* plain = new PlainCatalog(plugin.GetPluginGlobalInfo());
    _SHOW_CATALOG_PARAMS params;
    params.parent = host;
    params.title = NEWS_TITLE;
    ASSERT_TRUE(plain->ShowWndCatalog(&params, nullptr));
    CDlgCatalog* edit = plain->GetDlgEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->GetHwnd(), nullptr) << "template 50200 of the core";
    EXPECT_EQ(edit->GetID(), IDD_CATALOG_EDIT_NULL);
    EXPECT_EQ(GetWindow(edit->GetHwnd(), GW_CHILD), nullptr);
    EXPECT_TRUE(edit->SetInfo(plain->EmptyRow(), true));
    EXPECT_TRUE(plain->CanClose());
    ASSERT_FALSE(CatalogLog::Instance().titles.empty());
    EXPECT_EQ(CatalogLog::Instance().titles.back().second, "View (News agencies)");
    delete plain;
}

} // namespace
