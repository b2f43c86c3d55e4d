// The order-types, minimum-client-assets and currencies pages on the
// editing window: the client black-or-white lists, the market-buy classes,
// the minimum assets taken over from their grid, the multi-currency switch
// and its lists; what the host is handed is read back.
#include "VolumePagesFixture.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/lists/TagFrames.h"
#include "model/SectionIo.h"
#include "pages/limits/MinClientAssetsPage.h"
#include "pages/limits/OrdersTypePage.h"
#include "pages/securities/CurrenciesPage.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

class SmallPages : public VolumePagesTest
{
};

std::vector<std::string> Items(const vcl::TStrings& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.Strings(i));
    return items;
}

// ------------------------------------------------------------ order types

struct ClientListCase
{
    const char* name;
    bool auction;
    bool white;
};

TEST_F(SmallPages, TheRadioButtonsOfEachClientListStoreWhetherTheListedClientsAreAllowed)
{
    const ClientListCase cases[] = {
        {"iceberg, all clients except the listed", false, false},
        {"iceberg, the listed clients", false, true},
        {"auction, all clients except the listed", true, false},
        {"auction, the listed clients", true, true},
    };
    for (const ClientListCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each list starts on the other choice.
        const std::string start = c.white ? "0" : "1";
        Library({"[GENERAL]", "[ProhibitIcebergOrders]", "Clients=K9", "MakeClientsAllowed=" + start,
                 "[ProhibitAuctionOrders]", "Clients=K9", "MakeClientsAllowed=" + start});
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(TOrdersTypePage::kNode);
                auto& page = PageOn<TOrdersTypePage>(w.tabOrdersType);
                TfrmClientBWList& frame = c.auction ? *page.frmProhibitAuctionOrders : *page.frmProhibitIcebergOrders;
                EXPECT_EQ(frame.rBtnWhite->Checked(), !c.white);
                ClickOn(c.white ? *frame.rBtnWhite : *frame.rBtnBlack);
                PutAndLeave(w, *frame.memClientList, "K3 K1,\r\nK1;K2");
            }));
        const auto back = ReadBack();
        EXPECT_EQ(back->ProhibitIcebergOrdersMakeClientsAllowed, c.auction ? !c.white : c.white);
        EXPECT_EQ(back->ProhibitAuctionOrdersMakeClientsAllowed, c.auction ? c.white : !c.white);
        const std::vector<std::string> typed = {"K1", "K2", "K3"};
        EXPECT_EQ(Items(back->ProhibitIcebergOrders), c.auction ? std::vector<std::string>{"K9"} : typed);
        EXPECT_EQ(Items(back->ProhibitAuctionOrders), c.auction ? typed : std::vector<std::string>{"K9"});
    }
}

TEST_F(SmallPages, TheOrderTypesPageShowsItsListsInBothLanguages)
{
    struct LanguageCase
    {
        LANGID language;
        const char* iceberg;
        const char* auction;
        const char* black;
        const char* white;
    };
    const LanguageCase cases[] = {
        {kRussian, "Выставление айсберг-заявок разрешено:", "Выставление заявок в аукцион закрытия разрешено:",
         "всем клиентам, кроме указанных", "указанным клиентам"},
        {kEnglish, "Using iceberg-type orders enabled for:", "Using orders in auction mode enabled for:",
         "all clients, except selected", "selected clients only"},
    };
    for (const LanguageCase& c : cases)
    {
        SCOPED_TRACE(c.iceberg);
        SetBuildLanguage(c.language);
        vcl::SetTextLanguage(c.language);
        DropWindow();
        Library({"[GENERAL]", "[ProhibitIcebergOrders]", "Clients=K2, K1", "MakeClientsAllowed=1"});
        Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(TOrdersTypePage::kNode);
                auto& page = PageOn<TOrdersTypePage>(w.tabOrdersType);
                EXPECT_EQ(page.frmProhibitIcebergOrders->TableTitle->Caption(), Cp1251(c.iceberg));
                EXPECT_EQ(page.frmProhibitAuctionOrders->TableTitle->Caption(), Cp1251(c.auction));
                EXPECT_EQ(page.frmProhibitAuctionOrders->rBtnBlack->Caption(), Cp1251(c.black));
                EXPECT_EQ(page.frmProhibitAuctionOrders->rBtnWhite->Caption(), Cp1251(c.white));
                EXPECT_TRUE(page.frmProhibitIcebergOrders->rBtnWhite->Checked());
                EXPECT_TRUE(page.frmProhibitAuctionOrders->rBtnBlack->Checked());
                EXPECT_EQ(page.frmProhibitIcebergOrders->memClientList->Text(), "K1, K2");
            },
            false);
    }
}

TEST_F(SmallPages, AMarketBuyClassMayBeAddedTwiceAndLeavingTheFrameReportsTheRepeat)
{
    Library({"[GENERAL]", "[ClientBuyMarketOrderInstruments]", "TQBR=SBER"});
    host->classChoice = "TQBR";
    Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TOrdersTypePage::kNode);
            auto& page = PageOn<TOrdersTypePage>(w.tabOrdersType);
            TfrmClassesWithAllSecurs& frame = *page.frmClientBuyMarketOrderInstruments;
            ASSERT_EQ(frame.strGrdClasses->Cells(0, 1), "TQBR");
            frame.bBtnClassAdd->Click();
            win32ui::testing::PumpMessages();
            ASSERT_EQ(frame.strGrdClasses->RowCount(), 3) << "the repeat is added";
            EXPECT_EQ(frame.strGrdClasses->Cells(0, 2), "TQBR");
            EXPECT_TRUE(frame.memSecurs->Focused()) << "its list is asked for at once";
            ExpectMessageBox(IDOK, "", "TQBR");
            PutAndLeave(w, *frame.memSecurs, "GAZP");
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0].find(Cp1251("пустой")), std::string::npos) << "the repeat, not the list, is told";
            EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), TOrdersTypePage::kNode);
            // The user takes the repeat away again.
            ExpectMessageBox(IDYES);
            frame.strGrdClasses->FocusCell(0, 2);
            page.ClientBuyMarketOrderInstruments()->DeleteClick(nullptr);
            win32ui::testing::PumpMessages();
            Away(w);
            EXPECT_EQ(Messages().size(), 2u);
        });
    const auto back = ReadBack();
    ASSERT_EQ(back->ClientBuyMarketOrderInstruments.size(), 1u);
    // One of the two rows of the class is left, with its own list.
    EXPECT_EQ(back->ClientBuyMarketOrderInstruments[0]->key, "TQBR");
    const AnsiString kept = back->ClientBuyMarketOrderInstruments[0]->value;
    EXPECT_TRUE(kept == "SBER" || kept == "GAZP") << kept;
}

// ------------------------------------------------------ minimum assets

struct AssetsCase
{
    const char* name;
    std::vector<std::vector<std::string>> rows;
    const char* message;
    // The records kept, "code=value".
    std::vector<std::string> kept;
};

std::vector<std::string> Assets(const TOwnedList<TMinClientAssets>& list)
{
    std::vector<std::string> rows;
    for (const auto& item : list)
        rows.push_back(item->code + "=" + NumberText(item->value));
    return rows;
}

TEST_F(SmallPages, MinimumAssetsAreTakenOverOnlyWhenEveryValueReadsAndNoClientRepeats)
{
    const AssetsCase cases[] = {
        {"a value that is no number", {{"C2", "5"}, {"C3", "abc"}}, "Неверное значение процента: abc", {"C1=100"}},
        {"an empty value", {{"C2", ""}}, "Неверное значение ограничения: ", {"C1=100"}},
        {"a client twice", {{"C2", "5"}, {"C2", "6"}}, "Повторение значения: C2", {"C1=100"}},
        {"sorted by client", {{"C3", "7.5"}, {"C2", "-1"}}, nullptr, {"C2=-1", "C3=7.5"}},
        {"rows without a client dropped", {{"", "3"}, {"C4", "0"}}, nullptr, {"C4=0"}},
    };
    for (const AssetsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        win32ui::ClearMessageBoxLog();
        Library({"[GENERAL]", "CheckMinClientAssets=1", "[MinClientAssets]", "C1=100"});
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(TMinClientAssetsPage::kNode);
                auto& page = PageOn<TMinClientAssetsPage>(w.tabMinValueClientAssets);
                vcl::TStringGrid& grid = *page.strGrdMinClientAssets;
                EXPECT_EQ(grid.Cells(0, 0), Cp1251("Коды клиентов"));
                EXPECT_EQ(grid.Cells(1, 1), "100");
                Focus(grid);
                SetRows(grid, c.rows);
                Away(w);
                EXPECT_EQ(Assets(w.OptDealer()->MinClientAssets), c.kept);
                if (c.message != nullptr)
                {
                    EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), TMinClientAssetsPage::kNode);
                    EXPECT_TRUE(grid.EditorMode());
                    EXPECT_EQ(grid.Col(), 1);
                    // The user gives up: the grid shows the model again.
                    grid.SetEditorMode(false);
                    page.FillMinClientAssetsPage();
                }
            }));
        EXPECT_EQ(Messages(), c.message ? Expected({c.message}) : std::vector<std::string>{});
        EXPECT_EQ(Assets(ReadBack()->MinClientAssets), c.kept);
    }
}

TEST_F(SmallPages, TheMinimumAssetsSwitchEnablesItsPanelAndAnAddedClientMustBeNew)
{
    Library({"[GENERAL]", "[MinClientAssets]", "C1=100"});
    TMinClientAssetsPage* page = nullptr;
    // A client already listed is refused with its message; a new one gets
    // its sorted row with the value 0.
    ExpectMessageBox(IDOK, "", Cp1251("Клиент с кодом C1 уже существует!"));
    Open("W1", false,
         {Look(
              [&](TformDealerEditor& w)
              {
                  w.SelectNode(TMinClientAssetsPage::kNode);
                  page = &PageOn<TMinClientAssetsPage>(w.tabMinValueClientAssets);
                  EXPECT_FALSE(page->cBoxCheckMinClientAssets->Checked());
                  EXPECT_FALSE(page->strGrdMinClientAssets->Enabled());
                  ClickOn(*page->cBoxCheckMinClientAssets);
                  EXPECT_TRUE(w.OptDealer()->CheckMinClientAssets);
                  EXPECT_TRUE(page->strGrdMinClientAssets->Enabled());
              }),
          vcl::testing::Click("bBtnMinClientAssetsAdd"), vcl::testing::TypeInto("edtValue", "C1"),
          vcl::testing::Click("btnOk"), vcl::testing::Click("bBtnMinClientAssetsAdd"),
          vcl::testing::TypeInto("edtValue", "C0"), vcl::testing::Click("btnOk"),
          Look(
              [&](TformDealerEditor&)
              {
                  vcl::TStringGrid& grid = *page->strGrdMinClientAssets;
                  ASSERT_EQ(grid.RowCount(), 3);
                  EXPECT_EQ(grid.Cells(0, 1), "C0");
                  EXPECT_EQ(grid.Cells(1, 1), "0");
                  EXPECT_EQ(grid.Row(), 1);
                  EXPECT_EQ(grid.Col(), 1);
              }),
          vcl::testing::Click("bBtnOK")});
    const auto back = ReadBack();
    EXPECT_TRUE(back->CheckMinClientAssets);
    EXPECT_EQ(Assets(back->MinClientAssets), (std::vector<std::string>{"C0=0", "C1=100"}));
}

TEST_F(SmallPages, WhatIsTypedAfterTheAddedClientsPromptGoesIntoItsValueCell)
{
    Library({"[GENERAL]", "[MinClientAssets]", "C1=100"});
    TMinClientAssetsPage* page = nullptr;
    // The prompt's OK opens the new row's value cell; the keys a person
    // presses next go there, not to the option tree.
    Open("W1", false,
         {Look(
              [&](TformDealerEditor& w)
              {
                  w.SelectNode(TMinClientAssetsPage::kNode);
                  page = &PageOn<TMinClientAssetsPage>(w.tabMinValueClientAssets);
                  ClickOn(*page->cBoxCheckMinClientAssets);
              }),
          vcl::testing::Click("bBtnMinClientAssetsAdd"), vcl::testing::TypeInto("edtValue", "C0"),
          vcl::testing::Click("btnOk"),
          Look(
              [&](TformDealerEditor& w)
              {
                  for (UINT key : {'7', '5'})
                      win32ui::input::PressKey(w.Handle(), key);
              }),
          Look(
              [&](TformDealerEditor& w)
              {
                  vcl::TStringGrid& grid = *page->strGrdMinClientAssets;
                  EXPECT_EQ(w.treeOptions->Selected(), w.treeOptions->Items().Item(TMinClientAssetsPage::kNode));
                  EXPECT_TRUE(grid.EditorMode());
                  EXPECT_EQ(grid.Cells(0, 1), "C0");
                  EXPECT_EQ(grid.Cells(1, 1), "75");
              }),
          vcl::testing::Click("bBtnOK")});
    EXPECT_EQ(Assets(ReadBack()->MinClientAssets), (std::vector<std::string>{"C0=75", "C1=100"}));
}

// ------------------------------------------------------------ currencies

TEST_F(SmallPages, AMultiCurrencyExceptionLineHoldingAnEqualsSignIsDropped)
{
    Library({"[GENERAL]", "SupportMultiCurrency=1"});
    Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TCurrenciesPage::kNode);
            auto& page = PageOn<TCurrenciesPage>(w.tabCurrencies);
            PutAndLeave(w, *page.memClientsNoMultiCurrency, "K2\r\nA=B, K1;K3,, ");
            EXPECT_EQ(Items(w.OptDealer()->ClientsNoMultiCurrency), (std::vector<std::string>{"K1", "K2", "K3"}));
        });
    EXPECT_EQ(Items(ReadBack()->ClientsNoMultiCurrency), (std::vector<std::string>{"K1", "K2", "K3"}));
}

TEST_F(SmallPages, UncheckingTheMultiCurrencyPositionDisablesBothPanelsAndKeepsTheirData)
{
    Library({"[GENERAL]", "SupportMultiCurrency=1", "[CURRENCY]", "MAIN=SUR", "USD=0.9", "[ClientsNoMultiCurrency]",
             "K1=", "[ClassesWithTradeCurrency]", "TQBR="});
    Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TCurrenciesPage::kNode);
            auto& page = PageOn<TCurrenciesPage>(w.tabCurrencies);
            EXPECT_EQ(page.cBoxSupportMultiCurrency->Caption(), Cp1251("Мультивалютная денежная позиция"));
            EXPECT_TRUE(page.pnlCurrencies->Enabled());
            EXPECT_EQ(page.frmCurrencyDiscount->strGrdCurrencyMain->Cells(0, 1), "SUR");
            EXPECT_EQ(page.memClientsNoMultiCurrency->Text(), "K1");
            EXPECT_EQ(page.frmClassesWithTradeCurrency->strGrdClasses->Cells(0, 1), "TQBR");
            ClickOn(*page.cBoxSupportMultiCurrency);
            EXPECT_FALSE(w.OptDealer()->SupportMultiCurrency);
            EXPECT_FALSE(page.pnlCurrencies->Enabled());
            EXPECT_FALSE(page.pnlClientsNoMultiCurrency->Enabled());
            EXPECT_TRUE(page.pnlClassesWithTradeCurrency->Enabled());
            EXPECT_EQ(page.frmCurrencyDiscount->strGrdCurrencyMain->Cells(0, 1), "SUR");
            EXPECT_EQ(page.memClientsNoMultiCurrency->Text(), "K1");
        });
    const auto back = ReadBack();
    EXPECT_FALSE(back->SupportMultiCurrency);
    ASSERT_EQ(back->Currencies.size(), 1u);
    EXPECT_EQ(back->Currencies[0]->mainCurrency, "SUR");
    EXPECT_EQ(Items(back->ClientsNoMultiCurrency), std::vector<std::string>{"K1"});
    EXPECT_EQ(Items(back->ClassesWithTradeCurrency), std::vector<std::string>{"TQBR"});
}

} // namespace
} // namespace scrivel::testing
