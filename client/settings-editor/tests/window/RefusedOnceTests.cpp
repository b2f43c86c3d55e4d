// A check run when the person leaves a control shows its message, shows
// the page at fault through the option tree and puts the focus back on the
// control: the message comes once, whether the person went to OK or to the
// tree, and the focus stays on the control at fault.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../pages/limits/VolumePagesFixture.h"
#include "frames/lists/TagFrames.h"
#include "pages/clients/ClientSubstPage.h"
#include "pages/clients/CvalInvestorsPage.h"
#include "pages/general/GeneralPage.h"
#include "pages/general/OtherOptionsPage.h"
#include "pages/limits/BrokerCommissionPage.h"

namespace scrivel::testing
{
namespace
{

class RefusedOnce : public VolumePagesTest
{
};

// The settings hold an order price of 1 for SBER of the class TQBR.
void KeepPriceOfSber(TformDealerEditor& w)
{
    auto prices = std::make_unique<TOrderPriceFor>();
    prices->classCode = "TQBR";
    prices->rows.push_back(std::make_unique<TOrderPriceRow>());
    prices->rows.back()->security = "SBER";
    prices->rows.back()->value = 1;
    w.OptDealer()->OrderPriceFor.push_back(std::move(prices));
}

TEST_F(RefusedOnce, ACheckOfAControlLeftShowsItsMessageOnceAndKeepsTheFocusOnIt)
{
    // One check: the node of its page, what puts the page into the state
    // the check refuses (the focus on the control the person edited) and
    // answers the control the check hands the focus back to, and the
    // message.
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        int node;
        std::function<vcl::TWinControl&(TformDealerEditor&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"a bad number in an edit of the commission scale", {"[GENERAL]", "UseCommissionScale=1"}, 0,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.SelectNode(0);
             vcl::TEdit& edit = *PageOn<TGeneralPage>(w.pageOptions->ActivePage()).edtComisScaleMinComis;
             Focus(edit);
             edit.SetText("x");
             return edit;
         },
         "Неверная величина минимальной комиссии!"},
        {"a bad rate in the commission scale", {"[GENERAL]", "UseCommissionScale=1", "[CommissionScale]", "0=0.1"}, 0,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.SelectNode(0);
             vcl::TStringGrid& grid = *PageOn<TGeneralPage>(w.pageOptions->ActivePage()).strGrdComisScale;
             grid.SetCells(1, 1, "x");
             Focus(grid);
             return grid;
         },
         "Неверное значение процента: x"},
        {"a bad number in an edit of a group's scale",
         {"[CommissionScaleBoards]", "TQBR= ", "[bdTQBR_CommissionScale]", "0=0.2"}, TBrokerCommissionPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             TBrokerCommissionPage& page = ShowFirstBrokerGroup(w);
             vcl::TEdit& edit = *page.edtClassComisDetailMinComis;
             Focus(edit);
             edit.SetText("x");
             return edit;
         },
         "Неверная величина минимальной комиссии!"},
        {"a bad rate in a group's scale",
         {"[CommissionScaleBoards]", "TQBR= ", "[bdTQBR_CommissionScale]", "0=0.2"}, TBrokerCommissionPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             TBrokerCommissionPage& page = ShowFirstBrokerGroup(w);
             vcl::TStringGrid& grid = *page.strGrdClassComisDetail;
             grid.SetCells(1, 1, "x");
             Focus(grid);
             return grid;
         },
         "Неверное значение процента: x"},
        {"an unknown class among the turnover classes", {"[GENERAL]"}, TBrokerCommissionPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.SelectNode(TBrokerCommissionPage::kNode);
             vcl::TEdit& edit = *PageOn<TBrokerCommissionPage>(w.tabBrokerComis).edtTurnoverAccountingClasses;
             Focus(edit);
             edit.SetText("TQBR,XXXX");
             return edit;
         },
         "Недопустимый класс: XXXX"},
        {"an unknown class of an accounting tag", {"[GENERAL]"}, TBrokerCommissionPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             auto tag = std::make_unique<TCodeList>();
             tag->code = "T1";
             tag->list.Add("TQBR");
             TCodeList& typed = *tag;
             w.OptDealer()->CommissionTags.push_back(std::move(tag));
             w.SelectNode(TBrokerCommissionPage::kNode);
             // The class the person types into the tag's classes, which the
             // memo writes through: one the page was filled with is kept.
             typed.list.Clear();
             typed.list.Add("XXXX");
             TBrokerCommissionPage& page = PageOn<TBrokerCommissionPage>(w.tabBrokerComis);
             page.PageControlBrokerComis->SetActivePage(page.tsAccountingRules);
             vcl::TStringGrid& grid = *page.frmBrokCommAccountingTags->strGrdTagBoards;
             Focus(grid);
             return grid;
         },
         "Недопустимый класс: XXXX"},
        {"a bad price of an instrument", {"[GENERAL]"}, TOtherOptionsPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             KeepPriceOfSber(w);
             w.SelectNode(TOtherOptionsPage::kNode);
             vcl::TStringGrid& grid = *PageOn<TOtherOptionsPage>(w.tabOthers).strGrdOrderPriceForSecurs;
             EXPECT_TRUE(grid.Enabled()) << "the class's prices are shown";
             SetRows(grid, {{"SBER", "x"}});
             Focus(grid);
             return grid;
         },
         "Неверное значение величины: x"},
        {"a class of order prices without instruments", {"[GENERAL]"}, TOtherOptionsPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             auto prices = std::make_unique<TOrderPriceFor>();
             prices->classCode = "TQBR";
             w.OptDealer()->OrderPriceFor.push_back(std::move(prices));
             w.SelectNode(TOtherOptionsPage::kNode);
             TOtherOptionsPage& page = PageOn<TOtherOptionsPage>(w.tabOthers);
             Focus(*page.strGrdPriceOrderFor);
             EXPECT_TRUE(page.strGrdPriceOrderFor->Focused());
             // The check points at the instruments of the class.
             return *page.strGrdOrderPriceForSecurs;
         },
         "Не указан список инструментов!"},
        // The three below put the focus back on their control before they
        // select their node again: the tree took the focus, ran the check
        // again, and so on until the stack ran out.
        {"an unknown class of the commission types by class", {"[GENERAL]"}, TBrokerCommissionPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.SelectNode(TBrokerCommissionPage::kNode);
             TBrokerCommissionPage& page = PageOn<TBrokerCommissionPage>(w.tabBrokerComis);
             page.PageControlBrokerComis->SetActivePage(page.TabSheetRates);
             vcl::TStringGrid& grid = *page.frmGlobalComisTypeOnClass->strGrdComisTypeOnClasses;
             SetRows(grid, {{"XXXX", "", "1", ""}});
             Focus(grid);
             return grid;
         },
         "Наименование XXXX не обнаружено в справочнике классов и настройке \"Группы инструментов и классов\""},
        {"a code substitution without its client", {"[GENERAL]", "CheckClient=1"}, TClientSubstPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.SelectNode(TClientSubstPage::kNode);
             vcl::TStringGrid& grid = *PageOn<TClientSubstPage>(w.tabClientSubst).strGrdClCodesChange;
             SetRows(grid, {{"", "A1", "K2", "B2"}});
             Focus(grid);
             return grid;
         },
         "Код клиента не может быть пустым"},
        {"a complex-instrument type that is no group name", {"[GENERAL]"}, TCvalInvestorsPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.SelectNode(TCvalInvestorsPage::kNode);
             TCvalInvestorsPage& page = PageOn<TCvalInvestorsPage>(w.tabCvalInvestors);
             vcl::TEdit& edit = *page.edtComplexInstrumentsTypeWithoutRestrictions;
             ShowSheetsOf(edit);
             Focus(edit);
             edit.SetText("A_B");
             return edit;
         },
         "Наименование группы A_B не соответствует формату. Наименование может состоять только из латинских букв и "
         "цифр и не должно превышать 12 символов"},
    };
    // Where the person sends the focus from the control edited.
    struct Move
    {
        const char* name;
        std::function<vcl::TWinControl&(TformDealerEditor&)> to;
    };
    const Move moves[] = {
        {"to OK", [](TformDealerEditor& w) -> vcl::TWinControl& { return *w.bBtnOK; }},
        {"to the tree", [](TformDealerEditor& w) -> vcl::TWinControl& { return *w.treeOptions; }},
    };
    for (const Case& c : cases)
    {
        for (const Move& m : moves)
        {
            SCOPED_TRACE(std::string(c.name) + ", " + m.name);
            win32ui::ClearMessageBoxLog();
            Library(c.library);
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
            bool looked = false;
            // The session ends without a click: a click on Cancel would
            // leave the control at fault and run its check again.
            Open("W1", false,
                 {Look(
                      [&](TformDealerEditor& w)
                      {
                          vcl::TWinControl& atFault = c.arrange(w);
                          Focus(m.to(w));
                          looked = true;
                          EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "the check refused";
                          EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), c.node);
                          EXPECT_TRUE(HasFocus(atFault));
                          // The window gives the focus back there when it is active again.
                          vcl::TWinControl* active = w.ActiveControl();
                          EXPECT_TRUE(active != nullptr && atFault.ContainsControl(active));
                      }),
                  [this](HWND) { window->SetModalResult(vcl::mrCancel); }});
            EXPECT_TRUE(looked);
            EXPECT_EQ(Messages(), Expected({c.message}));
            DropWindow();
        }
    }
}

TEST_F(RefusedOnce, ARefusedRowOfTheOtherOptionsPageStaysAsTyped)
{
    // What the person typed into a grid of the page and was refused is
    // shown again where it was, to be corrected: the page's node being
    // selected again does not refill the page from the settings.
    struct Case
    {
        const char* name;
        std::function<vcl::TStringGrid&(TformDealerEditor&)> arrange;
        std::vector<std::string> row;
        const char* message;
    };
    const Case cases[] = {
        {"a tag of a trading mode with an unknown class",
         [](TformDealerEditor& w) -> vcl::TStringGrid&
         {
             w.SelectNode(TOtherOptionsPage::kNode);
             vcl::TStringGrid& grid = *PageOn<TOtherOptionsPage>(w.tabOthers).strGrdBoardTag;
             SetRows(grid, {{"T1", "XXXX"}});
             return grid;
         },
         {"T1", "XXXX"},
         "Имеется недопустимый класс \"XXXX\" в перечне: XXXX"},
        {"a bad price of an instrument added",
         [](TformDealerEditor& w) -> vcl::TStringGrid&
         {
             KeepPriceOfSber(w);
             w.SelectNode(TOtherOptionsPage::kNode);
             vcl::TStringGrid& grid = *PageOn<TOtherOptionsPage>(w.tabOthers).strGrdOrderPriceForSecurs;
             SetRows(grid, {{"SBER", "1"}, {"GAZP", "x"}});
             return grid;
         },
         {"GAZP", "x"},
         "Неверное значение величины: x"},
    };
    const char* const moves[] = {"bBtnOK", "treeOptions"};
    for (const Case& c : cases)
    {
        for (const char* to : moves)
        {
            SCOPED_TRACE(std::string(c.name) + ", to " + to);
            win32ui::ClearMessageBoxLog();
            Library({"[GENERAL]"});
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
            bool looked = false;
            Open("W1", false,
                 {Look(
                      [&](TformDealerEditor& w)
                      {
                          vcl::TStringGrid& grid = c.arrange(w);
                          Focus(grid);
                          Focus(std::string(to) == "bBtnOK" ? static_cast<vcl::TWinControl&>(*w.bBtnOK)
                                                            : *w.treeOptions);
                          looked = true;
                          EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "the check refused";
                          ASSERT_GE(grid.RowCount(), 2);
                          const int last = grid.RowCount() - 1;
                          EXPECT_EQ(grid.Cells(0, last), Cp1251(c.row[0].c_str()));
                          EXPECT_EQ(grid.Cells(1, last), Cp1251(c.row[1].c_str()));
                          EXPECT_TRUE(HasFocus(grid));
                      }),
                  [this](HWND) { window->SetModalResult(vcl::mrCancel); }});
            EXPECT_TRUE(looked);
            EXPECT_EQ(Messages(), Expected({c.message}));
            DropWindow();
        }
    }
}

} // namespace
} // namespace scrivel::testing
