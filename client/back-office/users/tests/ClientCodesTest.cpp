// The client codes editors of the forms (dialogs 234 and 255) run modally
// on the window model, the code list parse and the text search they share.
#include "users/forms/ClientCodesEditors.h"
#include "tests/KorrinTestSupport.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin::forms;
using win32ui::testing::ClickControl;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;

namespace
{
using Codes = std::vector<std::string>;

class ClientCodesEditors : public korrin_test::KorrinModelTest
{
protected:
    static std::string Item(HWND dialog, int id)
    {
        char text[512] = {};
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    static void Put(HWND dialog, int id, const std::string& text)
    {
        SetFocus(GetDlgItem(dialog, id));
        SetDlgItemTextA(dialog, id, text.c_str());
    }
    static std::pair<DWORD, DWORD> Selection(HWND dialog, int id)
    {
        DWORD start = 0;
        DWORD end = 0;
        SendDlgItemMessageA(dialog, id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // A key pressed in an edit of the dialog, the caret where asked first.
    static void KeyIn(HWND dialog, int id, UINT key, bool shift = false, bool control = false)
    {
        HWND edit = GetDlgItem(dialog, id);
        SetFocus(edit);
        win32ui::input::PressKey(edit, key, shift, control);
    }
    static HWND FindWindowOfDialog()
    {
        std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance();
        return find ? find->GetHwnd() : nullptr;
    }
    // What the person types into the shared find dialog's search text.
    static void SearchFor(const std::string& text)
    {
        HWND find = FindWindowOfDialog();
        ASSERT_NE(find, nullptr);
        SetDlgItemTextA(find, IDC_FIND_TEXT, text.c_str());
    }
    static std::string FindLine(int id)
    {
        HWND find = FindWindowOfDialog();
        return find != nullptr ? Item(find, id) : std::string();
    }
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        korrin_test::DropStaleFindDialog();
    }
    void TearDown() override
    {
        korrin_test::DropStaleFindDialog();
        if (SEARCH_PARAMS* params = CDlgFind::GetGlobalSearchParams())
            params->SetSearchText("");
        KorrinModelTest::TearDown();
    }
};

// The report of codes new to the second list of the market editor.
constexpr const char* NEW_CODES_REFUSED =
    "Client codes removed from the list of codes which exist not in all classes because of adding new codes is "
    "denied: \n";

// The market editor over the three lists of its caller.
struct MarketEditor
{
    Codes current;
    Codes all;
    Codes some;
    CDlgEditClientCodesMarket dialog{nullptr, "T", "L", current, all, some, ','};
};

TEST_F(ClientCodesEditors, ParseRefusesLongCodesAndBlanksAndKeepsTheList)
{
    struct Case
    {
        const char* text;
        bool accepted;
        Codes wanted;
    };
    const Case cases[] = {
        {"B2, A1,B2\r\nC3\tA1", true, {"A1", "B2", "C3"}},
        {"ABCDEFGHIJKL", true, {"ABCDEFGHIJKL"}},
        {"ABCDEFGHIJKLM", false, {"OLD"}},
        {"A1, AB CD", false, {"OLD"}},
        {"", true, {}},
    };
    for (const Case& c : cases)
    {
        Codes list = {"OLD"};
        if (!c.accepted)
            ExpectMessageBox(IDOK, "Attention", "Check spelling of the following client codes: \n");
        EXPECT_EQ(ParseClientCodeList(nullptr, list, c.text, ','), c.accepted) << c.text;
        EXPECT_EQ(list, c.wanted) << c.text;
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << c.text;
    }
    const auto log = win32ui::MessageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().text.find("\nAB CD"), std::string::npos) << log.back().text;
}

TEST_F(ClientCodesEditors, ClassListOfDifferingCodesOpensEmpty)
{
    Codes list = {MIXED};
    CDlgEditClientsCodes dialog(nullptr, "Editor of clients codes  (class SEC)", "Label", list, ',');
    EXPECT_EQ(dialog.InitialText(), "");
    const INT_PTR answer =
        RunModal([&] { return dialog.DoModal(); }, {[](HWND modal)
                                                    {
                                                        EXPECT_EQ(Item(modal, IDC_EDITOR_LIST_A), "");
                                                        EXPECT_EQ(Item(modal, IDC_EDITOR_LABEL), "Label");
                                                    },
                                                    ClickControl(IDOK)});
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(list.empty());
}

TEST_F(ClientCodesEditors, ClassListIsParsedOnOkAndKeptOnCancelAndRefusal)
{
    Codes list = {"A1", "B2"};
    {
        CDlgEditClientsCodes dialog(nullptr, "T", "L", list, ',');
        EXPECT_EQ(dialog.InitialText(), "A1, B2");
        ExpectMessageBox(IDOK, "", "Check spelling");
        const INT_PTR answer =
            RunModal([&] { return dialog.DoModal(); },
                     {[](HWND modal) { Put(modal, IDC_EDITOR_LIST_A, "A1, AB CD"); }, ClickControl(IDOK),
                      [](HWND modal) { Put(modal, IDC_EDITOR_LIST_A, "C3, A1"); }, ClickControl(IDCANCEL)});
        EXPECT_EQ(answer, IDCANCEL);
        EXPECT_EQ(list, (Codes{"A1", "B2"}));
    }
    CDlgEditClientsCodes dialog(nullptr, "T", "L", list, ',');
    RunModal([&] { return dialog.DoModal(); },
             {[](HWND modal) { Put(modal, IDC_EDITOR_LIST_A, "C3, A1"); }, ClickControl(IDOK)});
    EXPECT_EQ(list, (Codes{"A1", "C3"}));
}

TEST_F(ClientCodesEditors, MarketListRefusesNewCodesInTheSecondList)
{
    MarketEditor m{{MIXED}, {"A1"}, {"K1", "K2"}};
    ExpectMessageBox(IDOK, "Attention", std::string(NEW_CODES_REFUSED) + "Z9");
    const INT_PTR answer = RunModal([&] { return m.dialog.DoModal(); },
                                    {[](HWND modal)
                                     {
                                         EXPECT_EQ(Item(modal, IDC_EDITOR_LIST_B), "K1, K2");
                                         EXPECT_EQ(Item(modal, IDC_EDITOR_COUNT_B), "Quantity of codes in list: 2");
                                         Put(modal, IDC_EDITOR_LIST_B, "K1, Z9");
                                         // Going to the other list settles this one.
                                         SetFocus(GetDlgItem(modal, IDC_EDITOR_LIST_A));
                                     },
                                     [&](HWND modal)
                                     {
                                         EXPECT_EQ(m.dialog.ListB(), (Codes{"K1"}));
                                         EXPECT_EQ(Item(modal, IDC_EDITOR_LIST_B), "K1");
                                     },
                                     ClickControl(IDOK)});
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(m.all, (Codes{"A1"}));
    EXPECT_EQ(m.some, (Codes{"K1"}));
    EXPECT_EQ(m.current, (Codes{MIXED}));
}

TEST_F(ClientCodesEditors, MarketCodeInBothListsStaysInTheFirst)
{
    MarketEditor m{{MIXED}, {"A1"}, {"K1", "K2"}};
    ExpectMessageBox(IDOK, "Attention",
                     "because of they included in the list of codes which exist in all classes: \nK1");
    RunModal([&] { return m.dialog.DoModal(); },
             {[](HWND modal) { Put(modal, IDC_EDITOR_LIST_A, "A1, K1"); }, ClickControl(IDOK)});
    EXPECT_EQ(m.all, (Codes{"A1", "K1"}));
    EXPECT_EQ(m.some, (Codes{"K2"}));
    EXPECT_EQ(m.current, (Codes{MIXED}));
}

TEST_F(ClientCodesEditors, MarketOkWithAnEmptySecondListTakesTheFirst)
{
    MarketEditor m{{MIXED}, {"A1"}, {"K1"}};
    RunModal([&] { return m.dialog.DoModal(); },
             {[](HWND modal) { Put(modal, IDC_EDITOR_LIST_B, ""); }, ClickControl(IDOK)});
    EXPECT_EQ(m.current, (Codes{"A1"}));
    EXPECT_EQ(m.all, (Codes{"A1"}));
    EXPECT_TRUE(m.some.empty());
}

TEST_F(ClientCodesEditors, MarketCancelLeavesAllThreeListsAlone)
{
    MarketEditor m{{"A1", "B2"}, {"A1"}, {"K1"}};
    RunModal([&] { return m.dialog.DoModal(); },
             {[](HWND modal) { Put(modal, IDC_EDITOR_LIST_A, "Z1"); }, ClickControl(IDCANCEL)});
    EXPECT_EQ(m.current, (Codes{"A1", "B2"}));
    EXPECT_EQ(m.all, (Codes{"A1"}));
    EXPECT_EQ(m.some, (Codes{"K1"}));
}

TEST(ClientCodesSearch, FindsForwardBackwardAndWraps)
{
    const std::string text = "AB1, ab2, XAB";
    struct Case
    {
        const char* needle;
        bool caseSensitive, down;
        int start, end;
        bool continued;
        int wanted, total;
    };
    const Case cases[] = {
        {"ab", false, true, 0, 0, false, 0, 3},    {"ab", false, true, 0, 2, false, 5, 3},
        {"ab", false, true, 11, 13, false, 0, 3},  {"ab", true, true, 0, 0, false, 5, 1},
        {"ab", false, false, 11, 13, false, 5, 3}, {"ab", false, false, 0, 2, false, 11, 3},
        {"ab", false, true, 5, 7, true, 11, 3},    {"abc", false, true, 0, 0, false, -1, 0},
        {"", false, true, 0, 0, false, -1, 0},
    };
    for (const Case& c : cases)
    {
        const TextMatch match = FindInText(text, c.needle, c.caseSensitive, c.down, c.start, c.end, c.continued);
        EXPECT_EQ(match.start, c.wanted) << c.needle << " " << c.start << " " << c.down;
        EXPECT_EQ(match.total, c.total) << c.needle;
    }
}

TEST_F(ClientCodesEditors, NoMatchTextCutsLongSearchTexts)
{
    EXPECT_EQ(NoMatchesText("abc"), "No matches found for \"abc\".");
    EXPECT_EQ(NoMatchesText("abcdefghijklmnopqrst"), "No matches found for \"abcdefghijklmn...\".");
}

TEST_F(ClientCodesEditors, SearchSelectsTheMatchInTheEdit)
{
    Codes list = {"AAA", "XBC", "ZBC"};
    CDlgEditClientsCodes dialog(nullptr, "T", "L", list, ',');
    SEARCH_PARAMS* params = CDlgFind::GetGlobalSearchParams();
    ASSERT_NE(params, nullptr);
    params->SetSearchText("bc");
    RunModal([&] { return dialog.DoModal(); },
             {[&](HWND modal)
              {
                  EXPECT_TRUE(dialog.SearchClientCodes(IDC_EDITOR_LIST_A, true, false));
                  DWORD start = 0;
                  DWORD end = 0;
                  SendDlgItemMessageA(modal, IDC_EDITOR_LIST_A, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                      reinterpret_cast<LPARAM>(&end));
                  EXPECT_EQ(start, 6u);
                  EXPECT_EQ(end, 8u);
                  EXPECT_EQ(dialog.MatchCounter(), 1);
                  params->SetSearchText("abc");
                  EXPECT_FALSE(dialog.SearchClientCodes(IDC_EDITOR_LIST_A, true, false));
              },
              ClickControl(IDCANCEL)});
    params->SetSearchText("");
}

// ------------------------------------------------------------ the keys

TEST_F(ClientCodesEditors, CtrlFOpensTheSharedFindAndF3SearchesOnAndShiftF3Back)
{
    Codes list = {"AB1", "AB2", "XAB"};
    CDlgEditClientsCodes dialog(nullptr, "T", "L", list, ',');
    const INT_PTR answer =
        RunModal([&] { return dialog.DoModal(); },
                 {[](HWND modal)
                  {
                      EXPECT_EQ(Item(modal, IDC_EDITOR_LIST_A), "AB1, AB2, XAB");
                      SendDlgItemMessageA(modal, IDC_EDITOR_LIST_A, EM_SETSEL, 0, 0);
                      KeyIn(modal, IDC_EDITOR_LIST_A, 'F', false, true);
                  },
                  [](HWND modal)
                  {
                      HWND find = FindWindowOfDialog();
                      ASSERT_NE(find, nullptr) << "Ctrl+F makes the shared find dialog";
                      EXPECT_TRUE(IsWindowVisible(find));
                      char title[128] = {};
                      GetWindowTextA(find, title, sizeof title);
                      EXPECT_STREQ(title, "Search by client codes");
                      EXPECT_FALSE(IsWindowVisible(GetDlgItem(find, IDC_FIND_RESULT)));
                      // F3 takes over what the find dialog holds.
                      SearchFor("ab");
                      KeyIn(modal, IDC_EDITOR_LIST_A, VK_F3);
                  },
                  [](HWND modal)
                  {
                      EXPECT_EQ(Selection(modal, IDC_EDITOR_LIST_A), (std::pair<DWORD, DWORD>{5, 7}))
                          << "a continued search starts one character on";
                      EXPECT_EQ(FindLine(IDC_FIND_RESULT), "Matches found: 1 of 3");
                      KeyIn(modal, IDC_EDITOR_LIST_A, VK_F3);
                  },
                  [](HWND modal)
                  {
                      EXPECT_EQ(Selection(modal, IDC_EDITOR_LIST_A), (std::pair<DWORD, DWORD>{11, 13}));
                      EXPECT_EQ(FindLine(IDC_FIND_RESULT), "Matches found: 2 of 3");
                      KeyIn(modal, IDC_EDITOR_LIST_A, VK_F3);
                  },
                  [](HWND modal)
                  {
                      EXPECT_EQ(Selection(modal, IDC_EDITOR_LIST_A), (std::pair<DWORD, DWORD>{0, 2}))
                          << "past the last match the search starts again at the top";
                      KeyIn(modal, IDC_EDITOR_LIST_A, VK_F3, true);
                  },
                  [](HWND modal)
                  {
                      EXPECT_EQ(Selection(modal, IDC_EDITOR_LIST_A), (std::pair<DWORD, DWORD>{11, 13}))
                          << "Shift+F3 searches upwards, around the top";
                      EXPECT_EQ(FindLine(IDC_FIND_RESULT), "Matches found: 1 of 3") << "the counter restarts on a turn";
                  },
                  ClickControl(IDCANCEL)});
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(list, (Codes{"AB1", "AB2", "XAB"}));
}

TEST_F(ClientCodesEditors, F3WithoutAMatchSaysSoWithTheTextCut)
{
    const struct
    {
        const char* needle;
        const char* shown;
    } cases[] = {
        {"abc", "No matches found for \"abc\"."},
        {"abcdefghijklmnopqrst", "No matches found for \"abcdefghijklmn...\"."},
    };
    for (const auto& c : cases)
    {
        Codes list = {"AB1", "XBC"};
        CDlgEditClientsCodes dialog(nullptr, "T", "L", list, ',');
        std::pair<DWORD, DWORD> before;
        RunModal([&] { return dialog.DoModal(); },
                 {[](HWND modal) { KeyIn(modal, IDC_EDITOR_LIST_A, 'F', false, true); },
                  [&](HWND modal)
                  {
                      SearchFor(c.needle);
                      SetFocus(GetDlgItem(modal, IDC_EDITOR_LIST_A));
                      SendDlgItemMessageA(modal, IDC_EDITOR_LIST_A, EM_SETSEL, 2, 4);
                      before = Selection(modal, IDC_EDITOR_LIST_A);
                      win32ui::input::PressKey(GetDlgItem(modal, IDC_EDITOR_LIST_A), VK_F3);
                  },
                  [&](HWND modal)
                  {
                      HWND find = FindWindowOfDialog();
                      ASSERT_NE(find, nullptr);
                      EXPECT_EQ(FindLine(IDC_FIND_INFO), c.shown);
                      EXPECT_TRUE(IsWindowVisible(GetDlgItem(find, IDC_FIND_INFO)));
                      EXPECT_FALSE(IsWindowVisible(GetDlgItem(find, IDC_FIND_RESULT)));
                      EXPECT_EQ(GetFocus(), GetDlgItem(find, IDC_FIND_TEXT)) << "back to the search text";
                      EXPECT_EQ(Selection(modal, IDC_EDITOR_LIST_A), before) << "the selection stays";
                  },
                  ClickControl(IDCANCEL)});
        korrin_test::DropStaleFindDialog();
    }
}

TEST_F(ClientCodesEditors, TheFindDialogsNextButtonSearchesTheLastFocusedList)
{
    MarketEditor m{{MIXED}, {"A1", "K9"}, {"K1", "K2"}};
    RunModal([&] { return m.dialog.DoModal(); },
             {[](HWND modal)
              {
                  // The second list was focused last: the search runs there.
                  SetFocus(GetDlgItem(modal, IDC_EDITOR_LIST_B));
                  SendDlgItemMessageA(modal, IDC_EDITOR_LIST_B, EM_SETSEL, 0, 0);
                  KeyIn(modal, IDC_EDITOR_LIST_B, 'F', false, true);
              },
              [&](HWND)
              {
                  EXPECT_EQ(m.dialog.LastFocused(), IDC_EDITOR_LIST_B);
                  SearchFor("k2");
                  SendMessageA(FindWindowOfDialog(), WM_COMMAND, MAKEWPARAM(IDC_FIND_NEXT, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(FindWindowOfDialog(), IDC_FIND_NEXT)));
              },
              [](HWND modal)
              {
                  EXPECT_EQ(Selection(modal, IDC_EDITOR_LIST_B), (std::pair<DWORD, DWORD>{4, 6}));
                  EXPECT_EQ(Item(modal, IDC_EDITOR_LIST_A), "A1, K9");
                  EXPECT_EQ(FindLine(IDC_FIND_RESULT), "Matches found: 1 of 1");
              },
              ClickControl(IDCANCEL)});
    EXPECT_EQ(m.some, (Codes{"K1", "K2"}));
}

TEST_F(ClientCodesEditors, TabInTheMarketEditorSettlesTheListBeingEdited)
{
    MarketEditor m{{MIXED}, {"A1"}, {"K1", "K2"}};
    ExpectMessageBox(IDOK, "Attention", std::string(NEW_CODES_REFUSED) + "Z9");
    ExpectMessageBox(IDOK, "Attention",
                     "because of they included in the list of codes which exist in all classes: \nK2");
    const INT_PTR answer = RunModal([&] { return m.dialog.DoModal(); },
                                    {[](HWND modal)
                                     {
                                         Put(modal, IDC_EDITOR_LIST_B, "K1, K2, Z9");
                                         KeyIn(modal, IDC_EDITOR_LIST_B, VK_TAB);
                                     },
                                     [&](HWND modal)
                                     {
                                         EXPECT_EQ(m.dialog.ListB(), (Codes{"K1", "K2"}));
                                         EXPECT_EQ(Item(modal, IDC_EDITOR_LIST_B), "K1, K2");
                                         EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 1u);
                                         // Tab in the first list settles it too.
                                         Put(modal, IDC_EDITOR_LIST_A, "A1, K2");
                                         KeyIn(modal, IDC_EDITOR_LIST_A, VK_TAB);
                                     },
                                     [&](HWND modal)
                                     {
                                         EXPECT_EQ(m.dialog.ListA(), (Codes{"A1", "K2"}));
                                         EXPECT_EQ(m.dialog.ListB(), (Codes{"K1"}));
                                         EXPECT_EQ(Item(modal, IDC_EDITOR_LIST_B), "K1");
                                         EXPECT_EQ(Item(modal, IDC_EDITOR_COUNT_B), "Quantity of codes in list: 1");
                                     },
                                     ClickControl(IDCANCEL)});
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(m.some, (Codes{"K1", "K2"})) << "Cancel keeps the caller's lists";
    EXPECT_EQ(m.all, (Codes{"A1"}));
}
} // namespace
