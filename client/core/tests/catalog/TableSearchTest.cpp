// The table window's search: the hit map over the shown cells (captions
// included), the find dialog's result and information texts, F3 and
// Shift+F3, the map rebuilt when rows change, two table windows sharing the
// dialog, and numbers typed in the user's form.
#include "WndTableTestSupport.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace table_test;
namespace kit = win32ui::testing;

namespace
{

constexpr int kCaptionId = 59101; // "Abbreviation" (TableSearch.rc.def)

std::string ControlText(HWND dialog, int id)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

bool ControlVisible(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

// The catalog's message filter runs a table's search on the find dialog's
// request; here a subclass of the table window does the same.
std::vector<std::pair<HWND, WNDPROC>>& Subclassed()
{
    static std::vector<std::pair<HWND, WNDPROC>> windows;
    return windows;
}

LRESULT CALLBACK SearchRequestProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC previous = nullptr;
    for (const auto& [window, proc] : Subclassed())
        if (window == hwnd)
            previous = proc;
    if (message == WM_FIND_SEARCH)
        if (auto* table = dynamic_cast<CWndTable*>(CWndBase::FromHandle(hwnd)))
        {
            table->SearchTextBegin();
            return 0;
        }
    return CallWindowProcA(previous, hwnd, message, wparam, lparam);
}

void ServeSearchRequests(CWndTable* table)
{
    HWND window = table->GetHwnd();
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SearchRequestProc)));
    Subclassed().emplace_back(window, previous);
}

class TableSearchTest : public TableFixture
{
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        Subclassed().clear();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        Insert(*owner, "AB");
        Insert(*owner, "xaby");
        Insert(*owner, "b");
        ServeSearchRequests(Table());
        // The find dialog keeps its place in the program folder's settings:
        // what the tests write there goes again afterwards.
        settings = GetWorkingDirectory() + "Tarvel.ini";
        std::ifstream in(settings);
        hadSettings = static_cast<bool>(in);
        if (hadSettings)
            savedSettings.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void TearDown() override
    {
        TableFixture::TearDown();
        if (hadSettings)
            std::ofstream(settings, std::ios::trunc) << savedSettings;
        else
            std::remove(settings.c_str());
    }

    std::string settings;
    std::string savedSettings;
    bool hadSettings = false;

    // Ctrl+F: the process's find dialog, shown.
    HWND OpenFind()
    {
        SendMessageA(Table()->GetHwnd(), WM_COMMAND, MAKEWPARAM(1227, 0), 0);
        const std::shared_ptr<CDlgFind>& dialog = CDlgFind::GetInstance();
        if (!dialog)
            return nullptr;
        return dialog->GetHwnd();
    }

    // The person types the text and presses "Next >".
    void FindNext(HWND dialog, const std::string& text)
    {
        SetDlgItemTextA(dialog, IDC_FIND_TEXT, text.c_str());
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FIND_NEXT, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_FIND_NEXT)));
        kit::PumpMessages();
    }
};

TEST_F(TableSearchTest, HitsAreCountedWithoutCaseInEveryCell)
{
    EXPECT_EQ(2, Table()->FillMapStringEntriesAndGetCount("ab", false));
    EXPECT_EQ(2, Table()->FillMapStringEntriesAndGetCount("AB", false));
    EXPECT_EQ(3, Table()->FillMapStringEntriesAndGetCount("b", false));
    EXPECT_EQ(0, Table()->FillMapStringEntriesAndGetCount("abc", false));
    EXPECT_EQ(0, Table()->FillMapStringEntriesAndGetCount("", false));

    // A caption holding the text is a hit as well (the title row is scanned).
    second.columns[0].textId = kCaptionId;
    MakeTable(second);
    ASSERT_NE(nullptr, second.table);
    TestRow* row = second.AddRow("cab");
    InsLineWithData(second.table->GetListWnd(), reinterpret_cast<LONG_PTR>(row));
    EXPECT_EQ(2, second.table->FillMapStringEntriesAndGetCount("ab", false));
}

TEST_F(TableSearchTest, CyrillicCellsAreFoundWithoutCase)
{
    // "Пример" and "пРИМЕР" in code page 1251.
    Insert(*owner, "\xCF\xF0\xE8\xEC\xE5\xF0");
    EXPECT_EQ(1, Table()->FillMapStringEntriesAndGetCount("\xEF\xD0\xC8\xCC\xC5\xD0", false));
}

TEST_F(TableSearchTest, FindDialogShowsTheHitAndF3MovesOn)
{
    HWND dialog = OpenFind();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(Table()->GetHwnd(), CDlgFind::GetInstance()->GetCurrentParent());

    FindNext(dialog, "ab");
    EXPECT_TRUE(ControlVisible(dialog, IDC_FIND_RESULT));
    EXPECT_EQ("Matches found: 1 of 2", ControlText(dialog, IDC_FIND_RESULT));
    EXPECT_EQ(1, Table()->GetSelectedRow());

    Table()->SearchTextForwardOrBackward(false); // F3
    EXPECT_EQ("Matches found: 2 of 2", ControlText(dialog, IDC_FIND_RESULT));
    EXPECT_EQ(2, Table()->GetSelectedRow());

    Table()->SearchTextForwardOrBackward(false); // past the last: from the top
    EXPECT_EQ("Matches found: 1 of 2", ControlText(dialog, IDC_FIND_RESULT));

    Table()->SearchTextForwardOrBackward(true); // Shift+F3: up, around the top
    EXPECT_EQ("Matches found: 2 of 2", ControlText(dialog, IDC_FIND_RESULT));
    EXPECT_FALSE(ControlVisible(dialog, IDC_FIND_INFO));
}

TEST_F(TableSearchTest, NoHitShowsTheTextCutTo14Characters)
{
    HWND dialog = OpenFind();
    ASSERT_NE(nullptr, dialog);
    FindNext(dialog, "abcdefghijklmnopqrst");
    EXPECT_EQ(0, Table()->GetHitCount());
    EXPECT_FALSE(ControlVisible(dialog, IDC_FIND_RESULT));
    EXPECT_TRUE(ControlVisible(dialog, IDC_FIND_INFO));
    EXPECT_EQ("No matches found for \"abcdefghijklmn...\".", ControlText(dialog, IDC_FIND_INFO));

    FindNext(dialog, "zzz");
    EXPECT_EQ("No matches found for \"zzz\".", ControlText(dialog, IDC_FIND_INFO));
}

TEST_F(TableSearchTest, ChangedRowsRebuildTheHitMapUnchangedOnesReuseIt)
{
    HWND dialog = OpenFind();
    ASSERT_NE(nullptr, dialog);
    FindNext(dialog, "ab");
    ASSERT_EQ("Matches found: 1 of 2", ControlText(dialog, IDC_FIND_RESULT));

    // A row the table was not told of: the next search keeps its map.
    Insert(*owner, "ab again");
    Table()->SearchTextForwardOrBackward(false);
    EXPECT_EQ("Matches found: 2 of 2", ControlText(dialog, IDC_FIND_RESULT));

    // A row added through the Add command: the map is rebuilt.
    owner->onRowAdd = [this] { Insert(*owner, "zab"); };
    SendMessageA(Table()->GetHwnd(), WM_COMMAND, MAKEWPARAM(50095, 0), 0);
    EXPECT_TRUE(Table()->IsSearchDirty());
    EXPECT_EQ(0, Table()->GetCurrentHit());
    Table()->SearchTextForwardOrBackward(false);
    EXPECT_EQ(4, Table()->GetHitCount());
    EXPECT_NE(std::string::npos, ControlText(dialog, IDC_FIND_RESULT).find(" of 4"));
}

TEST_F(TableSearchTest, TheLaterTableGetsTheRequestsUntilItGoes)
{
    HWND dialog = OpenFind();
    ASSERT_NE(nullptr, dialog);
    MakeTable(second);
    ASSERT_NE(nullptr, second.table);
    ServeSearchRequests(second.table);
    TestRow* row = second.AddRow("only ab here");
    InsLineWithData(second.table->GetListWnd(), reinterpret_cast<LONG_PTR>(row));
    EXPECT_EQ(second.table->GetHwnd(), CDlgFind::GetInstance()->GetCurrentParent());

    FindNext(dialog, "ab");
    EXPECT_EQ("Matches found: 1 of 1", ControlText(dialog, IDC_FIND_RESULT));
    EXPECT_EQ(1, second.table->GetHitCount());
    EXPECT_EQ(0, Table()->GetHitCount());

    DestroyWindow(second.table->GetHwnd());
    ASSERT_EQ(nullptr, second.table);
    EXPECT_EQ(Table()->GetHwnd(), CDlgFind::GetInstance()->GetCurrentParent());
    FindNext(dialog, "ab");
    EXPECT_EQ("Matches found: 1 of 2", ControlText(dialog, IDC_FIND_RESULT));
}

TEST_F(TableSearchTest, SubscribingHidesWholeWordAndAnInstanceCanBeHandedIn)
{
    HWND dialog = OpenFind();
    ASSERT_NE(nullptr, dialog);
    ShowWindow(GetDlgItem(dialog, IDC_FIND_WHOLE_WORD), SW_SHOW);
    Table()->Subscribe();
    EXPECT_FALSE(ControlVisible(dialog, IDC_FIND_WHOLE_WORD));
    EXPECT_EQ(Table()->GetHwnd(), CDlgFind::GetInstance()->GetCurrentParent());

    // Another module's dialog becomes the process's one; an empty pointer
    // changes nothing.
    std::shared_ptr<CDlgFind> handed = std::make_shared<CDlgFind>(&searchParams, nullptr, nullptr);
    Table()->SetDlgFindInstance(nullptr);
    EXPECT_NE(handed, CDlgFind::GetInstance());
    Table()->SetDlgFindInstance(handed);
    EXPECT_EQ(handed, CDlgFind::GetInstance());
    EXPECT_EQ(handed, Table()->GetDlgFind());
}

TEST_F(TableSearchTest, ANumberTypedInTheUserFormFindsTheShownNumber)
{
    char shown[64] = {};
    char number[] = "1234567.5";
    FormatNumberText(shown, sizeof(shown), number, true, true);
    owner->numberTexts = shown; // the number column's cells as the user sees them
    std::string typed = "1234567.5";
    typed[7] = GetLocaleSettings()->decimalSeparator[0];
    ASSERT_NE(typed, std::string(shown)) << "the user's form groups the digits";

    SEARCH_PARAMS params;
    params.SetSearchText(typed);
    Table()->SearchText(params, TRUE);
    EXPECT_EQ(0, Table()->GetHitCount());

    params.SetNumberFlag(true);
    Table()->SearchText(params, TRUE);
    EXPECT_EQ(3, Table()->GetHitCount()); // every row shows it
    EXPECT_EQ(1, Table()->GetCurrentHit());
}

} // namespace
