// What a person types into a page is stored as typed or refused with a
// word: each case clicks and types as a person does, on the window's own
// pages, and reads what the page shows and what the accepted file holds.
#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../pages/limits/VolumePagesFixture.h"
#include "dialogs/EditIQ.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "pages/general/OtherOptionsPage.h"
#include "pages/limits/BrokerCommissionPage.h"
#include "pages/limits/OrdersTypePage.h"
#include "pages/securities/AllowedRPCPage.h"
#include "pages/securities/SecuritiesPage.h"
#include "pages/templates/TemplatesPage.h"
#include "resources/Texts.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

class TypedValues : public VolumePagesTest
{
protected:
    // The middle of the cell.
    static POINT Middle(const vcl::TStringGrid& grid, int col, int row)
    {
        const vcl::TRect cell = grid.CellRect(col, row);
        return {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
    }
    // A click on the cell, as a person does it.
    static void ClickCell(vcl::TStringGrid& grid, int col, int row)
    {
        win32ui::input::ClickAt(grid.Handle(), Middle(grid, col, row));
        win32ui::testing::PumpMessages();
    }
    // The cell clicked and its editor opened by a double click, its text
    // selected and replaced by the keys typed.
    // With erase false the keys are typed over the selected text, as a
    // person types over a selection.
    static void TypeOver(vcl::TStringGrid& grid, int col, int row, const std::string& typed, bool erase = true)
    {
        ClickCell(grid, col, row);
        win32ui::input::DoubleClickAt(grid.Handle(), Middle(grid, col, row));
        win32ui::testing::PumpMessages();
        ASSERT_TRUE(grid.EditorMode());
        SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
        if (erase)
            win32ui::input::PressKey(GetFocus(), VK_BACK);
        win32ui::input::Type(GetFocus(), typed);
        win32ui::testing::PumpMessages();
    }
    // The lines typed into the memo after its text, each on a line of its
    // own, as a person clicks into it, presses End and Enter and types.
    static void TypeLinesAtEnd(vcl::TMemo& memo, std::initializer_list<const char*> lines)
    {
        ClickOn(memo);
        win32ui::input::PressKey(GetFocus(), VK_END);
        for (const char* line : lines)
        {
            win32ui::input::PressKey(GetFocus(), VK_RETURN);
            win32ui::input::Type(GetFocus(), line);
        }
        win32ui::testing::PumpMessages();
    }
    // The securities page shown on its sheet of replaceable currencies.
    static TSecuritiesPage& ShowReplaceableCurrencies(TformDealerEditor& w)
    {
        w.SelectNode(TSecuritiesPage::kNode);
        win32ui::testing::PumpMessages();
        TSecuritiesPage& page = PageOn<TSecuritiesPage>(w.tabSecurs);
        page.pcSecursCommon->SetActivePage(page.tsSubstitutableCurrencies);
        win32ui::testing::PumpMessages();
        return page;
    }
    static constexpr int kAllowedRPCNode = 29;
    static vcl::TStringGrid& QuantityGrid(TformDealerEditor& w)
    {
        return *PageOn<TSecuritiesPage>(w.tabSecurs).strGrdMinOrderQuantityInSetTime;
    }
};

// ------------------------------------------------- minimum quantities

TEST_F(TypedValues, AQuantityThatIsNoNumberIsRefusedAtTheRowMoveAndAgainOnEachLaterStepWithTheSameWords)
{
    // x typed over SBER's 20: the click on another row refuses it, the cell
    // keeps x with its editor open; a click on the tree refuses it with the
    // same words, and so does another; the number typed then is stored.
    const char* const refusal = "Неверное значение количества x";
    Library({"[GENERAL]", "[MinOrderQuantityInSetTime]", "TQBR,GAZP=30", "TQBR,SBER=20"});
    for (int i = 0; i < 3; ++i)
        ExpectMessageBox(IDOK, "", Cp1251(refusal));
    const auto shows = [](TformDealerEditor& w, const char* text)
    {
        vcl::TStringGrid& grid = QuantityGrid(w);
        EXPECT_EQ(grid.Cells(1, 2), "SBER");
        EXPECT_EQ(grid.Cells(2, 2), text);
        EXPECT_EQ(grid.Row(), 2);
        EXPECT_EQ(grid.Col(), 2);
        EXPECT_TRUE(grid.EditorMode()) << "the editor is on the refused cell";
        EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), TSecuritiesPage::kNode);
    };
    Open("W1", false,
         {Look(
              [](TformDealerEditor& w)
              {
                  w.SelectNode(TSecuritiesPage::kNode);
                  win32ui::testing::PumpMessages();
                  vcl::TStringGrid& grid = QuantityGrid(w);
                  ASSERT_EQ(grid.Cells(1, 2), "SBER");
                  ASSERT_EQ(grid.Cells(2, 2), "20");
                  TypeOver(grid, 2, 2, "x");
              }),
          Look([](TformDealerEditor& w) { ClickCell(QuantityGrid(w), 2, 1); }),
          Look(
              [&](TformDealerEditor& w)
              {
                  EXPECT_EQ(Messages(), Expected({refusal}));
                  shows(w, "x");
                  ClickOn(*w.treeOptions);
              }),
          Look(
              [&](TformDealerEditor& w)
              {
                  EXPECT_EQ(Messages(), Expected({refusal, refusal}));
                  shows(w, "x");
                  ClickOn(*w.treeOptions);
              }),
          Look(
              [&](TformDealerEditor& w)
              {
                  EXPECT_EQ(Messages(), Expected({refusal, refusal, refusal}));
                  shows(w, "x");
                  TypeOver(QuantityGrid(w), 2, 2, "25");
              }),
          vcl::testing::Click("bBtnOK")});
    EXPECT_EQ(Messages().size(), 3u);
    const auto back = ReadBack();
    std::vector<std::string> stored;
    for (const auto& item : back->MinOrderQuantityInSetTime)
        stored.push_back(std::string(item->security.c_str()) + "=" + std::to_string(item->quantity));
    EXPECT_EQ(stored, (std::vector<std::string>{"GAZP=30", "SBER=25"}));
}

TEST_F(TypedValues, AQuantityRefusalNamesTheQuantityInBothLanguages)
{
    // The words of one refusal name the same thing in both texts.
    EXPECT_NE(std::string(Text(TextId::SecBadQuantity, kEnglish)).find("quantity"), std::string::npos)
        << Text(TextId::SecBadQuantity, kEnglish);
}

// ------------------------------------------------ replaceable currencies

TEST_F(TypedValues, AllTypedAsAReplaceableCurrencyIsStoredAsTheCodeTheServerReads)
{
    // The dealer library reads the keys and values of the list as codes:
    // "<all>" typed there is stored as the grid shows it, never "ALL",
    // whether the cell was emptied first or its text selected and typed
    // over (the keys then replace the selection, not follow it).
    for (const bool erase : {true, false})
    {
        SCOPED_TRACE(erase ? "emptied, then typed" : "typed over the selection");
        DropWindow();
        win32ui::ClearMessageBoxLog();
        host->saved.clear();
        Library({"[GENERAL]", "[SubstitutableCurrencies]", "USD=USX"});
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                vcl::TStringGrid& grid = *ShowReplaceableCurrencies(w).strGrdSubstitutableCurrencies;
                ASSERT_EQ(grid.Cells(0, 1), "USD");
                TypeOver(grid, 1, 1, "eur,<all>", erase);
                EXPECT_EQ(grid.Cells(1, 1), "EUR,<ALL>");
                TypeOver(grid, 0, 1, "<all>", erase);
                EXPECT_EQ(grid.Cells(0, 1), "<ALL>");
                ClickOn(*w.treeOptions);
                EXPECT_EQ(Messages(), std::vector<std::string>{});
            }));
        EXPECT_NE(host->saved["W1"].find("\r\n<ALL>=<ALL>,EUR\r\n"), std::string::npos) << host->saved["W1"];
    }
}

TEST_F(TypedValues, AllTypedIntoTheCurrencyPromptIsStoredWhereTheListReadsItAsACodeAndRefusedElsewhere)
{
    // The replaceable currencies read "<ALL>" as a code of their own: typed
    // into the prompt of a new row it is the row's key as typed. The
    // commission's calculation currencies hold currencies only: "<all>" and
    // a code with an angle in it are refused with a box, and the prompt asks
    // again with the text as typed; cancelled, nothing is added.
    const std::string allRefused = Text(TextId::CurrencyAllRefused);
    const std::string codeRefused = "U<S";
    Library({"[GENERAL]", "[SubstitutableCurrencies]", "USD=USX", "[CommissionCurrency]", "RUB=TQBR"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            TSecuritiesPage& securities = ShowReplaceableCurrencies(w);
            ClickModal(*securities.bBtnSubstitutableCurrenciesAdd,
                       {vcl::testing::TypeInto("edtValue", "<all>"), vcl::testing::Click("btnOk")});
            vcl::TStringGrid& replaceable = *securities.strGrdSubstitutableCurrencies;
            ASSERT_EQ(replaceable.RowCount(), 3);
            const int added = replaceable.Cells(0, 1) == "<ALL>" ? 1 : 2;
            ASSERT_EQ(replaceable.Cells(0, added), "<ALL>");
            TypeOver(replaceable, 1, added, "eur");
            EXPECT_EQ(Messages(), std::vector<std::string>{});

            w.SelectNode(TBrokerCommissionPage::kNode);
            win32ui::testing::PumpMessages();
            TfrmCommissionCurrency& calc = *PageOn<TBrokerCommissionPage>(w.tabBrokerComis).frmCommissionCalcCurrency;
            ShowSheetsOf(calc);
            win32ui::testing::ExpectMessageBox(IDOK, "", allRefused);
            win32ui::testing::ExpectMessageBox(IDOK, "", codeRefused);
            // The prompt asked again shows the text as typed.
            const auto shows = [](const char* text) -> win32ui::testing::Step
            {
                return [text](HWND modal)
                {
                    auto* prompt = dynamic_cast<TformInputQuery*>(vcl::TControl::FromHandle(modal));
                    ASSERT_NE(prompt, nullptr);
                    EXPECT_EQ(prompt->edtValue->Text(), text);
                };
            };
            ClickModal(*calc.bBtnCommissionCurrencyAdd,
                       {vcl::testing::TypeInto("edtValue", "<all>"), vcl::testing::Click("btnOk"), shows("<ALL>"),
                        vcl::testing::TypeInto("edtValue", "u<s"), vcl::testing::Click("btnOk"), shows("U<S"),
                        vcl::testing::Click("btnCancel")});
            EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
            EXPECT_EQ(calc.strGrdCommissionCurrency->RowCount(), 2) << "a row added for a refused currency";
            ClickOn(*w.treeOptions);
        }));
    EXPECT_EQ(Messages().size(), 2u);
    const std::string& saved = host->saved["W1"];
    EXPECT_NE(saved.find("\r\n<ALL>=EUR\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nRUB=TQBR\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("<ALL>=TQBR"), std::string::npos) << saved;
}

// ------------------------------------------------------ list boxes

TEST_F(TypedValues, LinesTypedIntoAListBoxAreStoredAsTheListTheBoxShows)
{
    // LKOH, SBER again and an empty line typed after the file's SBER:
    // the file gets the codes the box shows, each once, never a line break
    // inside a code.
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        int node;
        // The grid of the list's rows and the box of the first row's list.
        std::function<std::pair<vcl::TStringGrid*, vcl::TMemo*>(TformDealerEditor&)> shown;
        const char* stored;
    };
    const Case cases[] = {
        {"the market-buy securities",
         {"[GENERAL]", "[ClientBuyMarketOrderInstruments]", "TQBR=SBER"},
         TOrdersTypePage::kNode,
         [](TformDealerEditor& w)
         {
             TfrmClassesWithAllSecurs& f = *PageOn<TOrdersTypePage>(w.tabOrdersType).frmClientBuyMarketOrderInstruments;
             return std::pair{f.strGrdClasses, f.memSecurs};
         },
         "TQBR=LKOH, SBER"},
        {"a counterparty's settlement instruments",
         {"[GENERAL]", "[ProhibitedCPAndSettlementCurrency]", "CP_P1_SettlementCurrency_USD_ClassList_TQBR=SBER"},
         kAllowedRPCNode,
         [](TformDealerEditor& w)
         {
             TfrmRestrictionsBySettlementCurrency& f =
                 *PageOn<TAllowedRPCPage>(w.tabAllowedRPC).frmGlobalRestrictionsBySettlementCurrency;
             return std::pair{f.strGrdRestrictions, f.memSecurs};
         },
         "CP_P1_SettlementCurrency_USD_ClassList_TQBR=LKOH, SBER"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library(c.library);
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(c.node);
                win32ui::testing::PumpMessages();
                auto [grid, memo] = c.shown(w);
                ShowSheetsOf(*grid);
                ClickCell(*grid, 0, 1);
                ASSERT_EQ(memo->Text(), "SBER");
                TypeLinesAtEnd(*memo, {"LKOH", "SBER", ""});
                ClickOn(*w.treeOptions);
                EXPECT_EQ(Messages(), std::vector<std::string>{});
                w.SelectNode(c.node);
                win32ui::testing::PumpMessages();
                std::tie(grid, memo) = c.shown(w);
                ClickCell(*grid, 0, 1);
                EXPECT_EQ(memo->Text(), "LKOH, SBER");
            }));
        EXPECT_NE(host->saved["W1"].find(std::string("\r\n") + c.stored + "\r\n"), std::string::npos)
            << host->saved["W1"];
    }
}

// ------------------------------------------- a template's client list

TEST_F(TypedValues, AClientTypedIntoALeverageTemplateIsAskedAboutByItsOwnCodeAndOneAcceptStoresTheAnswer)
{
    // The template M1 holds C1, which has a leverage section of its own, as
    // has P1. A code is asked about when a section of its own, byte for
    // byte, is there; Yes deletes that section, No leaves the client out of
    // the list, and the one click on OK that brought the question stores it.
    struct Case
    {
        const char* name;
        const char* typed; // a line of its own after C1
        int answer;        // 0: no question
        const char* clients;
        bool personalKept;
    };
    const Case cases[] = {
        {"another letter case of a client the list holds", "c1", 0, "Clients=c1, C1", true},
        {"a client with a section of its own, Yes", "P1", IDYES, "Clients=C1, P1", false},
        {"a client with a section of its own, No", "P1", IDNO, "Clients=C1", true},
        {"another letter case of a client with a section of its own", "p1", 0, "Clients=C1, p1", true},
    };
    constexpr int kLeverageTemplatesNode = 13;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        host->saved.clear();
        Library({"[GENERAL]", "[clM1_Margin_Template]", "Clients=C1", "MinMargin=2", "[clC1_Margin]", "MinMargin=3",
                 "[clP1_Margin]", "MinMargin=4"});
        const std::string question =
            std::string("Клиент ") + c.typed + " имеет персональные настройки.\rУдалить их и использовать настройки из шаблона?";
        if (c.answer != 0)
            ExpectMessageBox(c.answer, "", Cp1251(question.c_str()));
        const bool accepted = Open(
            "W1", false,
            {Look(
                 [&](TformDealerEditor& w)
                 {
                     w.SelectNode(kLeverageTemplatesNode);
                     win32ui::testing::PumpMessages();
                     vcl::TMemo& memo = *PageOn<TTemplatesPage>(w.tabClientTemplates).memTemplateClientList;
                     ASSERT_EQ(memo.Text(), "C1");
                     TypeLinesAtEnd(memo, {c.typed});
                 }),
             // One click on OK, as a person gives it.
             [this](HWND) { ClickOn(*window->bBtnOK); }});
        EXPECT_TRUE(accepted) << "one click on OK accepts";
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        EXPECT_EQ(Messages().size(), c.answer != 0 ? 1u : 0u);
        const std::string& file = host->saved["W1"];
        EXPECT_NE(file.find(std::string("\r\n") + c.clients + "\r\n"), std::string::npos) << file;
        EXPECT_NE(file.find("[clC1_Margin]\r\nMinMargin=3\r\n"), std::string::npos) << file;
        EXPECT_EQ(file.find("[clP1_Margin]") != std::string::npos, c.personalKept) << file;
    }
}

// ------------------------------------------------------ one refusal

TEST_F(TypedValues, AnUnknownClassOfATradingModeTagIsRefusedInOneWordingAtTheRowMoveAndAfterwards)
{
    // XXXX typed over the classes of T2: the click on T1's row refuses it,
    // and the click on the tree with the same words, in either language.
    struct Case
    {
        LANGID language;
        const char* refusal;
    };
    const Case cases[] = {
        {kRussian, "Имеется недопустимый класс \"XXXX\" в перечне: XXXX"},
        {kEnglish, "Invalid class \"XXXX\" in the list: XXXX"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refusal);
        SetBuildLanguage(c.language);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library({"[GENERAL]", "[BOARDTAG]", "T1=TQBR", "T2=EQBR"});
        ExpectMessageBox(IDOK, "", Cp1251(c.refusal));
        ExpectMessageBox(IDOK, "", Cp1251(c.refusal));
        const auto grid = [](TformDealerEditor& w) -> vcl::TStringGrid&
        { return *PageOn<TOtherOptionsPage>(w.tabOthers).strGrdBoardTag; };
        Open("W1", false,
             {Look(
                  [&](TformDealerEditor& w)
                  {
                      w.SelectNode(TOtherOptionsPage::kNode);
                      win32ui::testing::PumpMessages();
                      ASSERT_EQ(grid(w).Cells(0, 2), "T2");
                      TypeOver(grid(w), 1, 2, "XXXX");
                  }),
              Look([&](TformDealerEditor& w) { ClickCell(grid(w), 1, 1); }),
              Look(
                  [&](TformDealerEditor& w)
                  {
                      EXPECT_EQ(Messages(), Expected({c.refusal}));
                      EXPECT_EQ(grid(w).Row(), 2);
                      ClickOn(*w.treeOptions);
                  }),
              Look(
                  [&](TformDealerEditor& w)
                  {
                      EXPECT_EQ(Messages(), Expected({c.refusal, c.refusal}));
                      EXPECT_EQ(grid(w).Cells(1, 2), "XXXX");
                  }),
              [this](HWND) { window->SetModalResult(vcl::mrCancel); }});
    }
    SetBuildLanguage(kRussian);
}

} // namespace
} // namespace scrivel::testing
