// The client codes editors of the forms (dialogs 234 and 255) run modally
// on the window model, the code list parse and the text search they share.
#include "ClientCodesEditors.h"
#include "KorrinTestSupport.h"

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
    Codes current = {MIXED};
    Codes all = {"A1"};
    Codes some = {"K1", "K2"};
    CDlgEditClientCodesMarket dialog(nullptr, "T", "L", current, all, some, ',');
    ExpectMessageBox(IDOK, "Attention",
                     "Client codes removed from the list of codes which exist not in all classes because of adding "
                     "new codes is denied: \nZ9");
    const INT_PTR answer = RunModal([&] { return dialog.DoModal(); },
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
                                         EXPECT_EQ(dialog.ListB(), (Codes{"K1"}));
                                         EXPECT_EQ(Item(modal, IDC_EDITOR_LIST_B), "K1");
                                     },
                                     ClickControl(IDOK)});
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(all, (Codes{"A1"}));
    EXPECT_EQ(some, (Codes{"K1"}));
    EXPECT_EQ(current, (Codes{MIXED}));
}

TEST_F(ClientCodesEditors, MarketCodeInBothListsStaysInTheFirst)
{
    Codes current = {MIXED};
    Codes all = {"A1"};
    Codes some = {"K1", "K2"};
    CDlgEditClientCodesMarket dialog(nullptr, "T", "L", current, all, some, ',');
    ExpectMessageBox(IDOK, "Attention",
                     "because of they included in the list of codes which exist in all classes: \nK1");
    RunModal([&] { return dialog.DoModal(); },
             {[](HWND modal) { Put(modal, IDC_EDITOR_LIST_A, "A1, K1"); }, ClickControl(IDOK)});
    EXPECT_EQ(all, (Codes{"A1", "K1"}));
    EXPECT_EQ(some, (Codes{"K2"}));
    EXPECT_EQ(current, (Codes{MIXED}));
}

TEST_F(ClientCodesEditors, MarketOkWithAnEmptySecondListTakesTheFirst)
{
    Codes current = {MIXED};
    Codes all = {"A1"};
    Codes some = {"K1"};
    CDlgEditClientCodesMarket dialog(nullptr, "T", "L", current, all, some, ',');
    RunModal([&] { return dialog.DoModal(); },
             {[](HWND modal) { Put(modal, IDC_EDITOR_LIST_B, ""); }, ClickControl(IDOK)});
    EXPECT_EQ(current, (Codes{"A1"}));
    EXPECT_EQ(all, (Codes{"A1"}));
    EXPECT_TRUE(some.empty());
}

TEST_F(ClientCodesEditors, MarketCancelLeavesAllThreeListsAlone)
{
    Codes current = {"A1", "B2"};
    Codes all = {"A1"};
    Codes some = {"K1"};
    CDlgEditClientCodesMarket dialog(nullptr, "T", "L", current, all, some, ',');
    RunModal([&] { return dialog.DoModal(); },
             {[](HWND modal) { Put(modal, IDC_EDITOR_LIST_A, "Z1"); }, ClickControl(IDCANCEL)});
    EXPECT_EQ(current, (Codes{"A1", "B2"}));
    EXPECT_EQ(all, (Codes{"A1"}));
    EXPECT_EQ(some, (Codes{"K1"}));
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
    korrin_test::DropStaleFindDialog();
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
} // namespace
