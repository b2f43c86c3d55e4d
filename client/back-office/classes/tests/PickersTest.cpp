// The reference pickers on the window model, over shared catalogs filled
// from table replies: the security-class picker's columns, search, filter,
// order and choice (also as other plug-ins reach it), the organization
// picker, and the news-agency picker's check marks.
#include "common/pickers/DlgSelectNewsAgencies.h"
#include "common/pickers/DlgSelectOrganization.h"
#include "classes/DlgSelectSecClass.h"
#include "common/NeighbourRecords.h"
#include "tests/DialogStepsSupport.h"
#include "tests/RefCatTestSupport.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "tables/CatalogRows.h"
#include "kit/TableSettingsStore.h"

#include <afxwin.h>
#include <rowvane.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace korrin_test::dialog_steps;
using refcat_test::Load;
using refcat_test::Rows;

namespace
{
// "обл" and "Облигации федерального займа" in code page 1251.
const std::string LOWER_OBL = "\xee\xe1\xeb";
// The first three letters differ from LOWER_OBL in the first byte alone, \xce against \xee, so a
// search for the small letters finds this name once letter case is folded. The class's code "OBL"
// is Latin and cannot produce that match.
const std::string BONDS_NAME = "\xce\xe1\xeb\xe8\xe3\xe0\xf6\xe8\xe8 \xf4\xe5\xe4\xe5\xf0\xe0\xeb\xfc\xed\xee\xe3\xee";

// Every part of a class row, as the server sends the extended form.
void ClassRow(Rows& rows, int id, const std::string& code, const std::string& name, int type, int subType,
              const std::string& disabled)
{
    // The name goes in twice, and "MOEX" is what the Market column later shows. Type and subtype
    // sit behind the second name. The values are positional, so swapping two of one type would
    // still compile and fill the wrong fields.
    rows.Row(id, code, name, std::string("TAG"), 3, std::string("MOEX"), 0, disabled, name, type, subType,
             std::int64_t{0}, std::int64_t{0});
}

// The cell texts of a list's data rows, one column, in the order shown.
std::vector<std::string> Column(HWND list, int column)
{
    // Counting from the fixed rows keeps the captions out, so an empty list gives an empty vector.
    // The buffer is zeroed for each row, so a read that writes nothing yields an empty string and
    // not the text of the row before.
    std::vector<std::string> texts;
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
    {
        char text[256] = {};
        GetCellText(list, row, column, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> Captions(HWND list)
{
    std::vector<std::string> texts;
    // Row 0 holds the captions, which is why the other helpers start at row 1 or after the fixed
    // rows.
    for (int column = 0; column < GetNColumns(list); ++column)
    {
        char text[256] = {};
        GetCellText(list, 0, column, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

std::string SelectedCell(HWND list, int column)
{
    const int row = GetSelection(list);
    if (row < 1)
        return "<none>";
    char text[256] = {};
    GetCellText(list, row, column, text, sizeof text);
    return text;
}

// A step that only looks.
Step Check(std::function<void(HWND)> check)
{
    return check;
}

Step Advance(std::uint64_t ms)
{
    // The clock moves when the step runs inside the modal loop, not when the list of steps is
    // built. The lambda outlives this call, so ms is captured by value.
    return [ms](HWND) { AdvanceClock(ms); };
}

Step SelectRowWithCode(int listId, const std::string& code)
{
    // Both arguments are copied into the step, which runs after this function has returned.
    return [listId, code](HWND dialog)
    {
        HWND list = GetDlgItem(dialog, listId);
        for (int row = 1; row < GetNRows(list); ++row)
        {
            char text[64] = {};
            GetCellText(list, row, 0, text, sizeof text);
            // The match is on the whole text of column 0 and counts letter case, so "fut" would
            // not find "FUT". The column must hold the code, as it does with the picker's default
            // columns.
            if (code == text)
            {
                SetSelection(list, row, FALSE);
                return;
            }
        }
        // A missing row is a non-fatal failure, so the steps after it still run and the last one
        // can close the dialog.
        ADD_FAILURE() << "no row " << code;
    };
}

// Shared ground for the picker tests: an application object with a profile of its own, an offline
// plug-in and a class catalog of four rows. The derived fixtures add their own catalog on top.
class Pickers : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so the application object lives
        // wholly inside its set-up.
        KorrinModelTest::SetUp();
        // The list settings and column widths go to the application's
        // profile in the test's own folder.
        m_app = new CWinApp("KorrinPickers");
        m_app->SetCurrentHandles();
        // The old name is released with free and the new one comes from strdup, so the pointer
        // still holds malloc memory, as CWinApp expects when it frees the name itself.
        std::free(const_cast<char*>(m_app->m_pszProfileName));
        m_app->m_pszProfileName = strdup((win32ui::testing::TestFolder() + "/profile.ini").c_str());
        m_plugin.StartOffline();
        m_info = m_plugin.GetPluginGlobalInfo();

        Rows rows;
        // The identifiers come as 20, 12, 27, 14, deliberately out of order here: a list shown in
        // the order SBR, FUT, OBL can then only be sorted, not copied from the reply. OLD is the
        // one row with "y" and must stay out of the picker.
        ClassRow(rows, 20, "OBL", BONDS_NAME, 2, 0, "n");
        ClassRow(rows, 12, "SBR", "Shares of the first level", 1, 0, "n");
        ClassRow(rows, 27, "OLD", "Retired bonds", 2, 0, "y");
        ClassRow(rows, 14, "FUT", "Futures", 3, 0, "n");
        AddLoaded<CCatalogMivoClass>(rows);
    }
    void TearDown() override
    {
        // The plug-in is a member and is destroyed after TearDown, so it outlives the application
        // object.
        delete m_app;
        KorrinModelTest::TearDown();
    }

    // A catalog of the plug-in's, loaded with the rows.
    template <class Catalog>
    void AddLoaded(const Rows& rows)
    {
        // A failed load returns from this function before the catalog is added. Being a fatal
        // failure during SetUp, it also makes GoogleTest skip the test body, while TearDown still
        // runs.
        auto* catalog = new Catalog(m_info, false);
        ASSERT_TRUE(Load(*catalog, rows));
        m_plugin.AddCatalog(catalog);
    }

    // Runs the class picker with the steps, ended by the last step.
    INT_PTR RunClassPicker(CDlgSelectSecClass& dialog, std::vector<Step> steps)
    {
        // The value of DoModal comes back through RunModal, so tests compare it with IDOK or
        // IDCANCEL. The dialog belongs to the caller and can be asked for its choice after it has
        // closed.
        return RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
    }

    korrin_test::TestMivo m_plugin;
    CGlobalInfo* m_info = nullptr;
    // Owned by the fixture: created in SetUp, deleted in TearDown.
    CWinApp* m_app = nullptr;
};

constexpr int LIST = CDlgSelectSecClass::IDC_LIST;
constexpr int SEARCH = CDlgSelectSecClass::IDC_SEARCH;

TEST_F(Pickers, TheClassPickerShowsCodeNameAndMarketOfTheClassesNotDisabled)
{
    CDlgSelectSecClass dialog(m_info, -1, nullptr, nullptr);
    // The suffix is the shown columns' identifiers, each after a dot, and is ready before the
    // window opens. With no request the columns are 1, 2 and 3.
    EXPECT_EQ(dialog.ListSuffix(), ".1.2.3");
    const INT_PTR result = RunClassPicker(
        dialog,
        {Check(
             [](HWND modal)
             {
                 HWND list = GetDlgItem(modal, LIST);
                 EXPECT_EQ(Captions(list), (std::vector<std::string>{"Class code", "Security class name", "Market"}));
                 // By identifier; the disabled class is not offered.
                 EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"SBR", "FUT", "OBL"}));
                 // Parentheses inside the vector matter: this is three copies of "MOEX", one for
                 // each class shown.
                 EXPECT_EQ(Column(list, 2), (std::vector<std::string>(3, "MOEX")));
                 // Nothing preselected: the first row, and OK may be pressed.
                 EXPECT_EQ(SelectedCell(list, 0), "SBR");
                 EXPECT_TRUE(Enabled(modal, IDOK));
             }),
         SelectRowWithCode(LIST, "FUT"), ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    // 14 is the identifier ClassRow gave FUT, so the answer follows the row picked in the steps
    // and not the first row, SBR with 12.
    EXPECT_EQ(dialog.GetSelected(), 14);
    EXPECT_EQ(dialog.GetSelectedCode(), "FUT");
}

TEST_F(Pickers, ThePreselectedClassIsSelectedAndAnUnknownOneSelectsTheFirstRow)
{
    struct Case
    {
        int preselected;
        const char* selected;
    };
    // 27 is in the catalog but disabled, 999 is not there at all. Neither has a row to select, so
    // both end on SBR, the first row.
    for (const Case& c : {Case{20, "OBL"}, Case{14, "FUT"}, Case{27, "SBR"}, Case{999, "SBR"}})
    {
        CDlgSelectSecClass dialog(m_info, c.preselected, nullptr, nullptr);
        RunClassPicker(dialog,
                       {Check([&](HWND modal)
                              { EXPECT_EQ(SelectedCell(GetDlgItem(modal, LIST), 0), c.selected) << c.preselected; }),
                        EndWith(IDCANCEL)});
    }
}

TEST_F(Pickers, ColumnsFourAndTwelveShowTypeAndSubtypeAndKeepTheirSettingsApart)
{
    const int ids[] = {4, 99, 12};
    SecClassSelectRequest request;
    // The request holds a pointer to the array, so ids has to live as long as the dialog uses the
    // request. The count includes 99, which the dialog drops itself.
    request.columnIds = ids;
    request.columnCount = 3;
    CDlgSelectSecClass dialog(m_info, &request);
    // The identifier that no column has is left out.
    EXPECT_EQ(dialog.ListSuffix(), ".4.12");
    EXPECT_EQ(dialog.SettingsKey(), "CDlgSecClasses.4.12");
    RunClassPicker(dialog,
                   {Check(
                        [](HWND modal)
                        {
                            HWND list = GetDlgItem(modal, LIST);
                            EXPECT_EQ(Captions(list), (std::vector<std::string>{"Class type", "Class subtype"}));
                            // Sorted by the type, descending, and a wider first column: both are
                            // kept when the picker closes.
                            const SORTFIELD sort{0, ROWVANE_SORT_DESCENDING};
                            // The sort field names the position in the list, not the column
                            // identifier: 0 is the first shown column, here the one with
                            // identifier 4.
                            EXPECT_TRUE(ListSetSortFields(list, 1, &sort));
                            EXPECT_TRUE(SetColumnWidth(list, 0, 233));
                        }),
                    ClickControl(IDCANCEL)});

    // Opens a new picker on the given columns and reports how many sort fields its list came up
    // with, which shows whether saved settings were found.
    auto sortFieldsOf = [this](const int* columns, int count)
    {
        SecClassSelectRequest again;
        again.columnIds = columns;
        again.columnCount = count;
        CDlgSelectSecClass reopened(m_info, &again);
        // -1 is neither of the expected answers, 0 and 1, so a step that did not run cannot pass
        // for a result.
        int fields = -1;
        RunClassPicker(reopened,
                       {Check([&](HWND modal) { fields = ListGetSortFields(GetDlgItem(modal, LIST), 0, nullptr); }),
                        EndWith(IDCANCEL)});
        return fields;
    };
    // Without the 99 the suffix is still ".4.12", so this picker must find the settings saved by
    // the one that was asked for three columns.
    const int same[] = {4, 12};
    EXPECT_EQ(sortFieldsOf(same, 2), 1) << "the settings of .4.12 came back";
    EXPECT_EQ(sortFieldsOf(nullptr, 0), 0) << "the default columns have settings of their own";
    // The widths went under the dialog's class name and the same suffix;
    // the default columns kept their own.
    EXPECT_EQ(m_app->GetProfileInt("class CDlgSelectSecClass.4.12\\ListControl_3007_ColumnWidth", "0", 0), 233);
    // This entry exists because the call with no columns just opened and closed a default picker.
    // Without that call the answer would be the default, 0.
    EXPECT_EQ(m_app->GetProfileInt("class CDlgSelectSecClass.1.2.3\\ListControl_3007_ColumnWidth", "0", 0), 100);
}

TEST_F(Pickers, TheSearchFiltersSevenHundredFiftyMillisecondsAfterTheLastKey)
{
    CDlgSelectSecClass dialog(m_info, -1, nullptr, nullptr);
    // The lambdas below hold codes and all by reference. That works because RunClassPicker returns
    // only after the dialog is done, while both are still in scope.
    auto codes = [](HWND modal) { return Column(GetDlgItem(modal, LIST), 0); };
    const std::vector<std::string> all{"SBR", "FUT", "OBL"};
    // The second key restarts the wait. "f" comes at 0 ms and "u" at 500, so the filter is due at
    // 500 + 750 = 1250. The checks fall at 1000, 1249 and 1250, and only the last sees the list
    // reduced to FUT.
    RunClassPicker(dialog, {TypeInto(SEARCH, "f"), Advance(500), TypeInto(SEARCH, "u"), Advance(500),
                            // 1000 ms after the first key, 500 after the last: not yet.
                            Check([&](HWND modal) { EXPECT_EQ(codes(modal), all); }), Advance(249),
                            Check([&](HWND modal) { EXPECT_EQ(codes(modal), all); }), Advance(1),
                            Check([&](HWND modal) { EXPECT_EQ(codes(modal), std::vector<std::string>{"FUT"}); }),
                            ClickControl(CDlgSelectSecClass::IDC_CLEAR),
                            Check(
                                [&](HWND modal)
                                {
                                    EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(modal, SEARCH)), 0);
                                    // The clock has not moved since the click on Clear, so the
                                    // full list must come back at once and not after the search
                                    // delay.
                                    EXPECT_EQ(codes(modal), all);
                                }),
                            EndWith(IDCANCEL)});
}

TEST_F(Pickers, PartOfANameInAnyCaseFindsTheClass)
{
    struct Case
    {
        std::string typed;
        std::vector<std::string> codes;
    };
    // The cases separate the texts searched. "FuTuRe" is longer than the code FUT and can match
    // only the name "Futures"; "moex" is in no code or name, so the market text must be searched
    // too.
    const Case cases[] = {
        {"shares of", {"SBR"}},
        {"FuTuRe", {"FUT"}},
        {LOWER_OBL, {"OBL"}}, // Cyrillic upper-cased by the code page's rules
        {"moex", {"SBR", "FUT", "OBL"}},
        {"retired", {}}, // the disabled class stays out
        {"zzz", {}},
    };
    for (const Case& c : cases)
    {
        CDlgSelectSecClass dialog(m_info, -1, nullptr, nullptr);
        // 750 ms is the whole search delay, so the filter has run by the time the check looks.
        RunClassPicker(dialog, {TypeInto(SEARCH, c.typed), Advance(750),
                                Check(
                                    [&](HWND modal)
                                    {
                                        EXPECT_EQ(Column(GetDlgItem(modal, LIST), 0), c.codes) << c.typed;
                                        // OK only while a row is selected.
                                        EXPECT_EQ(Enabled(modal, IDOK), !c.codes.empty()) << c.typed;
                                    }),
                                EndWith(IDCANCEL)});
    }
}

TEST_F(Pickers, TheRequestsFilterHidesAClassWhateverTheSearchAndItsOrderHolds)
{
    SecClassSelectRequest request;
    // A true answer keeps the class. The callback is a plain function pointer, so the lambda
    // captures nothing and gets the hidden code through context.
    request.filter = [](void* context, const CInfoSecClass* secClass)
    { return secClass->m_code != static_cast<const char*>(context); };
    // A negative answer puts a first. For OBL (20) and SBR (12) it is 12 - 20 = -8, so OBL leads,
    // the reverse of the default order by identifier.
    request.compare = [](void*, const CInfoSecClass* a, const CInfoSecClass* b) { return b->m_id - a->m_id; };
    // An array and not a literal, because context is a pointer to non-const data. It must outlive
    // the dialog, which calls the filter again on each search.
    char hidden[] = "FUT";
    request.context = hidden;
    CDlgSelectSecClass dialog(m_info, &request);
    RunClassPicker(dialog,
                   {Check(
                        [](HWND modal) {
                            EXPECT_EQ(Column(GetDlgItem(modal, LIST), 0), (std::vector<std::string>{"OBL", "SBR"}));
                        }),
                    TypeInto(SEARCH, "fut"), Advance(750),
                    Check([](HWND modal) { EXPECT_TRUE(Column(GetDlgItem(modal, LIST), 0).empty()); }),
                    EndWith(IDCANCEL)});
}

TEST_F(Pickers, CancelLeavesTheRequestAndOKCopiesTheChosenClassIntoIt)
{
    SecClassSelectRequest request;
    request.secClass.m_id = 14;
    request.secClass.m_code = "FUT";
    request.secClass.m_info = "what the caller holds";
    {
        CDlgSelectSecClass dialog(m_info, &request);
        // The selection is moved to OBL before the cancel, so the untouched request below shows
        // that moving the selection alone writes nothing to it.
        EXPECT_EQ(RunClassPicker(dialog, {SelectRowWithCode(LIST, "OBL"), ClickControl(IDCANCEL)}), IDCANCEL);
    }
    EXPECT_EQ(request.secClass.m_id, 14);
    EXPECT_EQ(request.secClass.m_info, "what the caller holds");
    EXPECT_EQ(request.accepted, 0);

    // The same request is used again. Its FUT is preselected, which also shows that the cancelled
    // run left it usable.
    CDlgSelectSecClass dialog(m_info, &request);
    EXPECT_EQ(
        RunClassPicker(dialog, {Check([](HWND modal) { EXPECT_EQ(SelectedCell(GetDlgItem(modal, LIST), 0), "FUT"); }),
                                SelectRowWithCode(LIST, "OBL"), ClickControl(IDOK)}),
        IDOK);
    EXPECT_EQ(request.secClass.m_id, 20);
    EXPECT_EQ(request.secClass.m_code, "OBL");
    // The text the caller had put in is replaced too, so OK copies the class's data and not just
    // its identifier and code.
    EXPECT_EQ(request.secClass.m_info, BONDS_NAME);
}

TEST_F(Pickers, ADoubleClickOnARowChoosesIt)
{
    CDlgSelectSecClass dialog(m_info, -1, nullptr, nullptr);
    const INT_PTR result = RunClassPicker(
        dialog, {[](HWND modal)
                 {
                     HWND list = GetDlgItem(modal, LIST);
                     ROWVANE_NOTIFY notice{};
                     notice.code = ROWVANE_N_DBLCLK;
                     notice.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(list));
                     // Row 0 is the caption row, so with SBR in 1 and FUT in 2, row 3 is OBL. The
                     // row comes from the notice; the list's own selection still stands on SBR.
                     notice.row = 3;
                     notice.column = 0;
                     notice.rowCount = GetNRows(list);
                     // The notice goes straight to the dialog, as the list would send it. No
                     // closing step follows, because the double click itself has to end the dialog
                     // with IDOK.
                     SendMessageA(modal, ROWVANE_NOTIFY_MESSAGE, ROWVANE_N_DBLCLK, reinterpret_cast<LPARAM>(&notice));
                 }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetSelectedCode(), "OBL");
}

TEST_F(Pickers, OtherPlugInsPickAClassByItsCode)
{
    // Kind 2: the code preselects (letter case not counting), the record's
    // callback filters, the chosen class's code comes back with result 1.
    _DATA_CLASS_PARAMS record(
        "sbr", [](void*, const CInfoSecClass* secClass) -> int { return secClass->m_id != 20; }, nullptr);
    // GetInternalData takes the address of a pointer to the record, hence the extra variable,
    // which is pointed at the second record later.
    void* data = &record;
    int answer = 0;
    RunModal(
        [&]
        {
            // The result leaves through the captured variable. The 0 returned to RunModal only
            // satisfies its signature and is not looked at.
            answer = m_plugin.GetInternalData(korrin::NEIGHBOUR_PICK_CLASS, &data);
            return INT_PTR{0};
        },
        {Check(
             [](HWND modal)
             {
                 HWND list = GetDlgItem(modal, LIST);
                 EXPECT_EQ(SelectedCell(list, 0), "SBR");
                 // The record's callback rejects identifier 20, so OBL is missing although the
                 // catalog offers it.
                 EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"SBR", "FUT"}));
             }),
         SelectRowWithCode(LIST, "FUT"), ClickControl(IDOK)});
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(record.m_text, "FUT");
    EXPECT_EQ(record.m_result, 1);

    // Cancelled: the record stays as it was.
    _DATA_CLASS_PARAMS kept("FUT", nullptr, nullptr);
    data = &kept;
    RunModal(
        [&]
        {
            answer = m_plugin.GetInternalData(korrin::NEIGHBOUR_PICK_CLASS, &data);
            return INT_PTR{0};
        },
        {SelectRowWithCode(LIST, "OBL"), ClickControl(IDCANCEL)});
    // The answer is 1 after a cancel as well, so a caller cannot read a choice from it. m_result
    // tells the two apart: 1 after OK, 0 here.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(kept.m_text, "FUT");
    EXPECT_EQ(kept.m_result, 0);
}

TEST_F(Pickers, OtherPlugInsSelectAClassWithARequestAndSeeItAccepted)
{
    // Kind 11: the record's code is looked up first, OK sets accepted.
    SecClassSelectRequest request;
    // Only the code is given, in small letters, and no identifier. The check on "OBL" in the steps
    // shows that the class is found without regard to letter case.
    request.secClass.m_code = "obl";
    void* data = &request;
    RunModal(
        [&]
        {
            EXPECT_EQ(m_plugin.GetInternalData(korrin::NEIGHBOUR_SELECT_CLASSES, &data), 1);
            return INT_PTR{0};
        },
        {Check([](HWND modal) { EXPECT_EQ(SelectedCell(GetDlgItem(modal, LIST), 0), "OBL"); }),
         SelectRowWithCode(LIST, "SBR"), ClickControl(IDOK)});
    EXPECT_EQ(request.accepted, 1);
    EXPECT_EQ(request.secClass.m_id, 12);
}

TEST_F(Pickers, TheSettingsEditorsClassSelectionAnswersTheChosenClass)
{
    int chosen = -1;
    bool answered = false;
    RunModal(
        [&]
        {
            // 14 preselects FUT, and the last argument receives the answer. OK is pressed without
            // moving the selection, so the preselected class itself comes back.
            answered = korrin::pickers::SelectClassForEditor(m_plugin, nullptr, 14, chosen);
            return INT_PTR{0};
        },
        {Check([](HWND modal) { EXPECT_EQ(SelectedCell(GetDlgItem(modal, LIST), 0), "FUT"); }), ClickControl(IDOK)});
    EXPECT_TRUE(answered);
    EXPECT_EQ(chosen, 14);

    // Reset so that the second run can show that a cancel leaves the output argument alone: with
    // the 14 of the first run still there, a wrong write of 14 would go unnoticed.
    chosen = -1;
    RunModal(
        [&]
        {
            answered = korrin::pickers::SelectClassForEditor(m_plugin, nullptr, 14, chosen);
            return INT_PTR{0};
        },
        {ClickControl(IDCANCEL)});
    EXPECT_FALSE(answered);
    EXPECT_EQ(chosen, -1);
}

// ---------------------------------------------------------- organizations

class OrganizationPicker : public Pickers
{
protected:
    void SetUp() override
    {
        // The class fixture's set-up must come first, because AddLoaded needs the plug-in and its
        // m_info.
        Pickers::SetUp();
        // The first value is the identifier, the second the code. They differ in each row, so a
        // search for "40" can find Bank by its code alone, its identifier being 4.
        AddLoaded<CCatalogMivoOrganization>(Rows()
                                                .Row(9, 5, std::string("Late Corp"), std::string(), std::string())
                                                .Row(4, 40, std::string("Bank"), std::string(), std::string())
                                                .Row(3, 7, std::string("Early"), std::string(), std::string()));
    }
};

TEST_F(OrganizationPicker, ListsByIdentifierSearchesCodeAndNameAndAnswersTheChoice)
{
    // The filter leaves organization 9 out.
    int hidden = 9;
    // 4 preselects Bank, which is the second row shown, so its selection cannot be mistaken for
    // the fallback to the first row.
    CDlgSelectOrganization filtered(
        m_info, 4,
        [](void* data, const Mivo::CInfoOrg* organization) -> int
        { return organization->OrgId != *static_cast<int*>(data); },
        &hidden);
    const INT_PTR result = RunModal(
        [&] { return filtered.DoModal(nullptr); },
        {Check(
             [](HWND modal)
             {
                 HWND list = GetDlgItem(modal, CDlgSelectOrganization::IDC_LIST);
                 EXPECT_EQ(Captions(list), (std::vector<std::string>{"Organization code", "Organization name"}));
                 EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Early", "Bank"}));
                 EXPECT_EQ(SelectedCell(list, 1), "Bank");
             }),
         TypeInto(CDlgSelectOrganization::IDC_SEARCH, "40"), Advance(750),
         Check(
             [](HWND modal) {
                 EXPECT_EQ(Column(GetDlgItem(modal, CDlgSelectOrganization::IDC_LIST), 1),
                           std::vector<std::string>{"Bank"});
             }),
         ClickControl(CDlgSelectOrganization::IDC_CLEAR), TypeInto(CDlgSelectOrganization::IDC_SEARCH, "EAR"),
         Advance(750),
         Check(
             [](HWND modal)
             {
                 HWND list = GetDlgItem(modal, CDlgSelectOrganization::IDC_LIST);
                 EXPECT_EQ(Column(list, 1), std::vector<std::string>{"Early"});
                 // The search left one row and the selection moved to it from Bank, so OK answers
                 // Early, identifier 3, without a step that selects a row.
                 EXPECT_EQ(SelectedCell(list, 1), "Early");
             }),
         ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(filtered.GetSelected(), 3);
}

// ---------------------------------------------------------- news agencies

class NewsPicker : public Pickers
{
protected:
    void SetUp() override
    {
        Pickers::SetUp();
        // "ab" and "AB" differ only in letter case and are two agencies. They arrive with the
        // small letters first, while the list is expected to show "AB" first, so the order within
        // such a pair is fixed too.
        AddLoaded<CCatalogMivoNews>(Rows()
                                        .Row(std::string("REU"), std::string("Reuters"))
                                        .Row(std::string("ab"), std::string("lower"))
                                        .Row(std::string("int"), std::string("Interfax"))
                                        .Row(std::string("AB"), std::string("upper")));
    }

    // Hides the class picker's LIST of the enclosing namespace, so the tests on this fixture
    // address the news picker's list.
    static constexpr int LIST = CDlgSelectNewsAgencies::IDC_LIST;
    static constexpr int ALL = CDlgSelectNewsAgencies::IDC_SELECT_ALL;
    static constexpr int CLEAR = CDlgSelectNewsAgencies::IDC_CLEAR;

    // Static, so that steps which capture nothing can call it. The codes come in the order of the
    // rows shown and are read from column 1, since column 0 holds the check mark.
    static std::vector<std::string> CheckedCodes(HWND modal)
    {
        HWND list = GetDlgItem(modal, LIST);
        std::vector<std::string> codes;
        for (int row = 1; row < GetNRows(list); ++row)
            if (IsChecked(list, row))
            {
                char text[64] = {};
                GetCellText(list, row, 1, text, sizeof text);
                codes.push_back(text);
            }
        return codes;
    }
};

TEST_F(NewsPicker, WithAnEmptySetClearIsDisabledAndSelectAllReversesThat)
{
    CDlgSelectNewsAgencies::Codes codes;
    CDlgSelectNewsAgencies dialog(m_info, &codes, false);
    const INT_PTR result = RunModal(
        [&] { return dialog.DoModal(nullptr); },
        {Check(
             [](HWND modal)
             {
                 HWND list = GetDlgItem(modal, LIST);
                 EXPECT_EQ(Captions(list), (std::vector<std::string>{"Selected", "Agency code", "Agency name"}));
                 // By code, letter case not counting.
                 EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"AB", "ab", "int", "REU"}));
                 EXPECT_TRUE(CheckedCodes(modal).empty());
                 // Each of the two buttons is enabled only while it would change something: with
                 // no marks Clear is off, with all four set Select All is off.
                 EXPECT_FALSE(Enabled(modal, CLEAR));
                 EXPECT_TRUE(Enabled(modal, ALL));
                 EXPECT_TRUE(Enabled(modal, IDOK));
             }),
         ClickControl(ALL),
         Check(
             [](HWND modal)
             {
                 EXPECT_EQ(CheckedCodes(modal).size(), 4u);
                 EXPECT_TRUE(Enabled(modal, CLEAR));
                 EXPECT_FALSE(Enabled(modal, ALL));
             }),
         ClickControl(CLEAR),
         Check(
             [](HWND modal)
             {
                 EXPECT_TRUE(CheckedCodes(modal).empty());
                 EXPECT_FALSE(Enabled(modal, CLEAR));
             }),
         ClickControl(ALL), ClickControl(IDOK)});
    EXPECT_EQ(result, IDOK);
    // Both spellings come back, so the marks are kept by the exact code even though the list sorts
    // without regard to letter case.
    EXPECT_EQ(codes, (CDlgSelectNewsAgencies::Codes{"AB", "REU", "ab", "int"}));
    EXPECT_TRUE(dialog.IsChanged());
}

TEST_F(NewsPicker, TheCallersCodesAreCheckedAndAnUnchangedOKIsNoChange)
{
    CDlgSelectNewsAgencies::Codes codes{"REU", "ab"};
    CDlgSelectNewsAgencies dialog(m_info, &codes, false);
    RunModal([&] { return dialog.DoModal(nullptr); },
             {Check(
                  [](HWND modal)
                  {
                      // The expected order is the list's, "ab" before "REU", and not the order in
                      // which the caller named them.
                      EXPECT_EQ(CheckedCodes(modal), (std::vector<std::string>{"ab", "REU"}));
                      // Two of four marks are set, so there is something to clear and something to
                      // add, and both buttons are on.
                      EXPECT_TRUE(Enabled(modal, CLEAR));
                      EXPECT_TRUE(Enabled(modal, ALL));
                  }),
              ClickControl(IDOK)});
    EXPECT_EQ(codes, (CDlgSelectNewsAgencies::Codes{"REU", "ab"}));
    EXPECT_FALSE(dialog.IsChanged());
}

TEST_F(NewsPicker, ReadOnlyShowsTheSetAndOnlyCancelWorks)
{
    CDlgSelectNewsAgencies::Codes codes{"int"};
    CDlgSelectNewsAgencies dialog(m_info, &codes, true);
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(nullptr); },
                 {Check(
                      [](HWND modal)
                      {
                          EXPECT_EQ(CheckedCodes(modal), std::vector<std::string>{"int"});
                          for (int id : {LIST, ALL, CLEAR, IDOK})
                              EXPECT_FALSE(Enabled(modal, id)) << id;
                          EXPECT_TRUE(Enabled(modal, IDCANCEL));
                      }),
                  // Enter reaches OK past its disabled button: nothing is written.
                  [](HWND modal) { SendMessageA(modal, WM_COMMAND, IDOK, 0); }, ClickControl(IDCANCEL)});
    // Had the IDOK command sent in the steps closed the dialog, the result would be IDOK. IDCANCEL
    // shows that it stayed open until the cancel.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(codes, CDlgSelectNewsAgencies::Codes{"int"});
    EXPECT_FALSE(dialog.IsChanged());
}
} // namespace

namespace
{
TEST_F(NewsPicker, ARefillListsEveryAgencyAgainAndKeepsTheMarksSetSoFar)
{
    // The set starts empty, so marks found after the refill can come only from the click on Select
    // All, not from the caller's codes.
    CDlgSelectNewsAgencies::Codes codes;
    CDlgSelectNewsAgencies dialog(m_info, &codes, false);
    RunModal(
        [&] { return dialog.DoModal(nullptr); },
        {ClickControl(ALL),
         [](HWND modal)
         {
             HWND list = GetDlgItem(modal, LIST);
             ROWVANE_NOTIFY notice{};
             notice.code = ROWVANE_N_REFILL;
             notice.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(list));
             notice.row = -1;
             notice.column = -1;
             notice.rowCount = GetNRows(list);
             // SendMessage returns after the dialog has handled the notice, so the next step
             // already sees the refilled list.
             SendMessageA(modal, ROWVANE_NOTIFY_MESSAGE, ROWVANE_N_REFILL, reinterpret_cast<LPARAM>(&notice));
         },
         Check(
             [](HWND modal)
             {
                 // Exactly four rows are expected, so a refill that added to the old rows without
                 // removing them would fail here.
                 EXPECT_EQ(Column(GetDlgItem(modal, LIST), 1), (std::vector<std::string>{"AB", "ab", "int", "REU"}));
                 EXPECT_EQ(CheckedCodes(modal).size(), 4u);
             }),
         ClickControl(IDOK)});
    EXPECT_EQ(codes.size(), 4u);
}
} // namespace
