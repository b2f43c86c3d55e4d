// The list settings of a client on the clients page: the REPO codes and
// counterparties ("all" or a list), the plain class lists, the least order
// quantity and volume by class, the classes of the currency positions, the
// counterparties by class and the search of a client code.
#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "dialogs/Searching.h"
#include "frames/classes/ClassValueFrames.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "win32ui/SystemState.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{
namespace
{

// The tests put a sheet in front, change its control and then leave that control, since the page
// checks and stores a list on leaving. What was stored is read from the client's record and from
// the text of section clABC. Cases in a table share one page and one client, so a later case
// starts from what the earlier ones stored.
class ClientsListsTest : public ClientsPageTest
{
protected:
    // The grid as the frame shows codes: a title row over them, or the
    // lone placeholder row for none.
    static void SetColumn(vcl::TStringGrid& grid, std::initializer_list<const char*> codes)
    {
        if (codes.size() == 0)
        {
            // The title row is given up together with the codes: the single row that stays is an
            // ordinary one, not a fixed one.
            grid.SetFixedRows(0);
            grid.SetRowCount(1);
            return;
        }
        // The row count comes first, because a grid must have more rows than fixed rows; asking
        // for a fixed row while only one row exists would fail.
        grid.SetRowCount(static_cast<int>(codes.size()) + 1);
        grid.SetFixedRows(1);
        int row = 1;
        for (const char* code : codes)
            grid.SetCells(0, row++, code);
    }
    bool Written(const std::string& line) const
    {
        // The bars on both ends make the search match whole lines only: "MinOrderQuantity_TQBR=5"
        // is not found in a line that ends in "=50". The bars added around the section let its
        // first and last lines match as well.
        const std::string section = "|" + Section("clABC") + "|";
        return section.find("|" + line + "|") != std::string::npos;
    }
};

// Item 0 of each radio group stands for "<ALL>" and item 1 for the list in the memo. The first
// part checks how stored values are shown, the table how the choice and the typed text are stored.
TEST_F(ClientsListsTest, RepoCodesShowAllOrTheListAndStoreWhatThePanelHolds)
{
    AddClient("ABC").AllowedSettleCodes = "<ALL>";
    Client().ProhibitedPartners = "P1,P2";
    Mount();
    Select("ABC");
    page->pcClientSomeSecurities->SetActivePage(page->tsClientRepo);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(page->rGrpClientAllowedSettleCodes->ItemIndex(), 0);
    EXPECT_FALSE(page->memClientAllowedSettleCodes->Enabled());
    EXPECT_EQ(page->rGrpClientProhibitedPartners->ItemIndex(), 1);
    // The record was filled without a blank after the comma, and the memo shows one.
    EXPECT_EQ(page->memClientProhibitedPartners->Text(), "P1, P2");

    struct Case
    {
        const char* name;
        // Members of the page and of the record are named by pointer, so one loop body can serve
        // three sets of controls and fields.
        vcl::TRadioGroup* TClientsPage::*radio;
        vcl::TMemo* TClientsPage::*memo;
        vcl::TPanel* TClientsPage::*panel;
        TRecordText TDEClient::*field;
        int item;
        const char* typed;
        const char* stored;
        const char* line;
    };
    // Blanks, commas and line breaks all separate codes, empty pieces are dropped and the rest is
    // sorted. "Y0 Z1\r\nX2" becomes "X2, Y0, Z1", and "MC2,,MC1" becomes "MC1, MC2".
    const Case cases[] = {
        {"a list of settle codes", &TClientsPage::rGrpClientAllowedSettleCodes,
         &TClientsPage::memClientAllowedSettleCodes, &TClientsPage::pnlClientAllowedSettleCodes,
         &TDEClient::AllowedSettleCodes, 1, "Y0 Z1\r\nX2", "X2, Y0, Z1", "AllowedSettleCodes=X2, Y0, Z1"},
        {"all prohibited counterparties", &TClientsPage::rGrpClientProhibitedPartners,
         &TClientsPage::memClientProhibitedPartners, &TClientsPage::pnlClientProhibitedPartners,
         &TDEClient::ProhibitedPartners, 0, "", "<ALL>", "ProhibitedPartners=<ALL>"},
        {"allowed counterparties", &TClientsPage::rGrpClientAllowedPartners, &TClientsPage::memClientAllowedPartners,
         &TClientsPage::pnlClientAllowedPartners, &TDEClient::AllowedPartners, 1, "MC2,,MC1", "MC1, MC2",
         "AllowedPartners=MC1, MC2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcl::TRadioGroup& radio = *(page->*c.radio);
        vcl::TMemo& memo = *(page->*c.memo);
        memo.SetFocus();
        radio.SetItemIndex(c.item);
        // The click handler is called by hand after the index is set. It switches the memo on for
        // a list and off for "<ALL>".
        page->RepoRadioClick(&radio);
        EXPECT_EQ(memo.Enabled(), c.item == 1);
        if (c.item == 1)
        {
            // A disabled control cannot take the focus, and in the first case the memo starts
            // disabled. It is focused here, after the handler has enabled it.
            memo.SetFocus();
            memo.SetText(c.typed);
        }
        // The panel is left, not the memo, so the radio choice and the text are stored together;
        // with "<ALL>" there is no text to leave.
        Leave(*(page->*c.panel));
        EXPECT_EQ(Client().*c.field, c.stored);
        EXPECT_TRUE(Written(c.line)) << Section("clABC");
    }
}

// A refused list must leave the record as it was: after the first case it still holds only TQBR,
// and after the unknown class still the two classes stored before.
TEST_F(ClientsListsTest, APlainClassListRefusesARepeatedClassAndKeepsTheStoredOne)
{
    AddClient("ABC").MutableLists().TransferBoard.Add("TQBR");
    Client().MutableLists().ProhibitStopOrders.Add("SPBFUT");
    Mount();
    Select("ABC");
    struct Case
    {
        const char* name;
        vcl::TTabSheet* TClientsPage::*sheet;
        TfrmTableClassesOneColumn* TClientsPage::*frame;
        vcl::TStringList TClientLists::*field;
        std::initializer_list<const char*> rows;
        const char* message; // empty: stored
        const char* stored;
        // The row the grid must stand on after a refusal, with the title as row 0: the second
        // SPBFUT is in row 3, XXXX in row 2. It is not looked at when the list is stored.
        int selected;
    };
    // The order of the transfer cases matters. The fourth puts good rows back after XXXX, so no
    // refused cell is left behind when the next case moves to another sheet.
    const Case cases[] = {
        {"transfer: a repeated class",
         &TClientsPage::tsClientTransferBoards,
         &TClientsPage::frmClientTransferBoard,
         &TClientLists::TransferBoard,
         {"SPBFUT", "TQBR", "SPBFUT"},
         "Повторение значения: SPBFUT",
         "TQBR",
         3},
        {"transfer: two classes",
         &TClientsPage::tsClientTransferBoards,
         &TClientsPage::frmClientTransferBoard,
         &TClientLists::TransferBoard,
         {"SPBFUT", "TQBR"},
         "",
         "SPBFUT,TQBR",
         0},
        {"transfer: an unknown class",
         &TClientsPage::tsClientTransferBoards,
         &TClientsPage::frmClientTransferBoard,
         &TClientLists::TransferBoard,
         {"SPBFUT", "XXXX"},
         "Недопустимый код класса XXXX",
         "SPBFUT,TQBR",
         2},
        {"transfer: back to two classes",
         &TClientsPage::tsClientTransferBoards,
         &TClientsPage::frmClientTransferBoard,
         &TClientLists::TransferBoard,
         {"SPBFUT", "TQBR"},
         "",
         "SPBFUT,TQBR",
         0},
        {"stop orders: emptied",
         &TClientsPage::tsClientSpecialBoards,
         &TClientsPage::frmClientProhibitStopOrders,
         &TClientLists::ProhibitStopOrders,
         {},
         "",
         "",
         0},
        {"quote board: one class",
         &TClientsPage::tsClientSpecialBoards,
         &TClientsPage::frmClientBrokerQuoteBoard,
         &TClientLists::BrokerQuoteBoard,
         {"TQBR"},
         "",
         "TQBR",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        page->pcClientSomeSecurities->SetActivePage(page->*c.sheet);
        win32ui::testing::PumpMessages();
        vcl::TStringGrid& grid = *(page->*c.frame)->strGrdClasses;
        grid.SetFocus();
        SetColumn(grid, c.rows);
        // Emptied for each case, so the last node found below was selected by this refusal and not
        // by an earlier one.
        SelectedNodes().clear();
        ExpectRefusal(c.message);
        Leave(grid);
        EXPECT_EQ(Joined(Client().Lists().*c.field), c.stored);
        if (*c.message != 0)
        {
            EXPECT_EQ(grid.Row(), c.selected);
            const vcl::TWinControl* focused = form->ActiveControl();
            // The focus may be on the grid itself or on a child of it, such as the open cell
            // editor; both mean that the user is back at the faulty cell.
            EXPECT_TRUE(focused == &grid || (focused != nullptr && focused->Parent() == &grid));
            // The repeat is the page's check, which also takes the user
            // back to the page's node; the unknown class is the frame's.
            if (std::string(c.message).starts_with("Повторение"))
            {
                ASSERT_FALSE(SelectedNodes().empty());
                EXPECT_EQ(SelectedNodes().back(), TClientsPage::kNode);
            }
        }
    }
    EXPECT_TRUE(Written("TransferBoard=SPBFUT, TQBR")) << Section("clABC");
    EXPECT_TRUE(Written("BrokerQuoteBoard=TQBR")) << Section("clABC");
    // An emptied list leaves no key in the section at all, not a key without a value.
    EXPECT_EQ(Section("clABC").find("ProhibitStopOrders"), std::string::npos) << Section("clABC");
}

// Both refused cases come first, so the check that MinOrderQuantity is still empty holds; after a
// stored quantity it would not.
TEST_F(ClientsListsTest, TheLeastOrderQuantityAndVolumeAreCheckedAndStoredByClass)
{
    AddClient("ABC");
    Mount();
    Select("ABC");
    page->pcClientSomeSecurities->SetActivePage(page->tsClientMinOrder);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(page->frmClientMinOrderQuantity->strClasses->Cells(1, 0), Cp1251("Мин. кол-во"));
    struct Case
    {
        const char* name;
        bool volume;
        std::vector<std::vector<const char*>> rows;
        const char* message; // empty: stored
        const char* line;
    };
    // The class becomes part of the key and the other columns its value: SPBFUT, 1000 and USD give
    // "OrderMinValue_SPBFUT=1000, USD".
    const Case cases[] = {
        {"quantity of an unknown class", false, {{"XXXX", "5"}}, "XXXX", ""},
        {"quantity of a repeated class", false, {{"TQBR", "5"}, {"TQBR", "7"}}, "Повторение значения: TQBR", ""},
        {"quantity", false, {{"TQBR", "5"}}, "", "MinOrderQuantity_TQBR=5"},
        {"volume in a currency", true, {{"SPBFUT", "1000", "USD"}}, "", "OrderMinValue_SPBFUT=1000, USD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both frames are taken as their common base, so the code that fills and leaves the grid
        // is the same for quantity and volume.
        TClassValueFrame& frame = c.volume ? static_cast<TClassValueFrame&>(*page->frmClientMinOrderVolume)
                                           : static_cast<TClassValueFrame&>(*page->frmClientMinOrderQuantity);
        vcl::TStringGrid& grid = *frame.strClasses;
        grid.SetFocus();
        // Setting the count also drops rows of the case before: after the repeated class there are
        // three rows with the title, and the next case cuts them to two.
        grid.SetRowCount(static_cast<int>(c.rows.size()) + 1);
        grid.SetFixedRows(1);
        // The title keeps row 0, so row r of the case goes to row r + 1 of the grid.
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (std::size_t col = 0; col < c.rows[r].size(); ++col)
                grid.SetCells(static_cast<int>(col), static_cast<int>(r) + 1, c.rows[r][col]);
        ExpectRefusal(c.message);
        Leave(grid);
        if (*c.message != 0)
        {
            EXPECT_TRUE(Client().MinOrderQuantity.empty());
        }
        else
        {
            EXPECT_TRUE(Written(c.line)) << Section("clABC");
        }
    }
}

// The order shown is not the order stored: TQBR, SPBFUT, TQBR is shown as SPBFUT and TQBR, while a
// typed text keeps its own order in the record and in the section.
TEST_F(ClientsListsTest, CurrencyPositionClassesShowSortedOnceAndStoreAsTyped)
{
    AddClient("ABC");
    for (const char* code : {"TQBR", "SPBFUT", "TQBR"})
        Client().MutableLists().CurrBoards.Add(code);
    Mount();
    Select("ABC");
    page->pcClientSomeSecurities->SetActivePage(page->tsClientCurrBoards);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Lines(page->memClientCurrBoards->Lines()), "SPBFUT|TQBR");
    vcl::TMemo& memo = *page->memClientCurrBoards;
    memo.SetFocus();
    // Two blanks, or a comma with a line break, count as one separator, so three codes come out
    // and no empty one between them.
    memo.SetText("CETS  TQBR,\r\nSPBFUT");
    Leave(memo);
    EXPECT_EQ(Joined(Client().Lists().CurrBoards), "CETS,TQBR,SPBFUT");
    EXPECT_TRUE(Written("CurrBoards=CETS, TQBR, SPBFUT")) << Section("clABC");
}

// B1 exists only through the template's list, while ABC has no template. Going from one to the
// other shows that the controls are disabled for the linked client and enabled again for the free
// one.
TEST_F(ClientsListsTest, ALinkedClientShowsTheListsOfItsTemplateDisabled)
{
    AddClient("ABC");
    AddTemplate("T1", {"B1"}).MutableLists().TransferBoard.Add("TQBR");
    model->FastTemplateGeneral->FindByCode("T1")->AllowedPartners = "<ALL>";
    Mount();
    Select("B1");
    EXPECT_EQ(Rows(*page->frmClientTransferBoard->strGrdClasses)[1], "TQBR");
    EXPECT_EQ(page->rGrpClientAllowedPartners->ItemIndex(), 0);
    for (vcl::TWinControl* c :
         std::initializer_list<vcl::TWinControl*>{page->pnlClientAllowedPartners, page->pnlClientTransferBoard,
                                                  page->pnlClientCurrBoards, page->frmClientMinOrderQuantity,
                                                  page->frmClientAllowedPartnersAndSettleCodes})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    Select("ABC");
    EXPECT_TRUE(page->pnlClientTransferBoard->Enabled());
    // One row is what an empty list shows, so TQBR of the template seen before has not stayed in
    // the grid.
    EXPECT_EQ(Rows(*page->frmClientTransferBoard->strGrdClasses).size(), 1u);
}

// The frame works on the list of the selected client itself, so what is typed lands in that
// client's record, and another selection must bind the frame anew.
TEST_F(ClientsListsTest, CounterpartiesByClassAreTheSelectedClientsOwn)
{
    AddClient("ABC");
    auto record = std::make_unique<TPartnersAndSettleCodes>();
    record->classCode = "TQBR";
    record->partners.Add("MC1");
    // The list takes over the record; the local pointer is empty after the move and must not be
    // used again.
    Client().MutableDealLists().AllowedPartnersAndSettleCodes_.push_back(std::move(record));
    AddClient("XYZ");
    Mount();
    Select("ABC");
    page->pcClientSomeSecurities->SetActivePage(page->tsClientAllowedPartnersByClass);
    win32ui::testing::PumpMessages();
    TfrmPartnersAndSettleCodes& frame = *page->frmClientAllowedPartnersAndSettleCodes;
    // The addresses are compared, not the contents: a frame bound to a copy would show the same
    // class but store nothing in the client.
    EXPECT_EQ(frame.BoundList(), &Client().MutableDealLists().AllowedPartnersAndSettleCodes_);
    EXPECT_EQ(frame.strGrdClasses->Cells(0, 1), "TQBR");
    frame.memSecurs->SetFocus();
    frame.memSecurs->SetText("MC2, MC1");
    Leave(*frame.memSecurs);
    // The codes were typed as MC2, MC1 and are stored sorted.
    EXPECT_EQ(Joined(Client().DealLists().AllowedPartnersAndSettleCodes_[0]->partners), "MC1,MC2");
    // No ";" reaches the file: typed, it is refused; pasted, it separates.
    win32ui::ClearBeepLog();
    char semicolon = ';';
    // The handler gets the character by reference and sets it to 0 to swallow the key; the one
    // beep tells the user.
    frame.memSecurs->OnKeyPress(frame.memSecurs, semicolon);
    EXPECT_EQ(semicolon, 0);
    EXPECT_EQ(win32ui::BeepLog().size(), 1u);
    frame.memSecurs->SetFocus();
    // Setting the text goes past the key handler, as a paste does. The semicolon then splits the
    // text into MC1 and MC3, so none gets into the section.
    frame.memSecurs->SetText("MC1;MC3");
    Leave(*frame.memSecurs);
    EXPECT_EQ(Joined(Client().DealLists().AllowedPartnersAndSettleCodes_[0]->partners), "MC1,MC3");
    EXPECT_EQ(Section("clABC").find(';'), std::string::npos) << Section("clABC");
    EXPECT_NE(Section("clABC").find("AllowedPartnersAndSettleCodes_"), std::string::npos) << Section("clABC");
    Select("XYZ");
    // Without the new binding, edits made while XYZ is shown would go into ABC's list. The
    // prohibited counterparties are bound in the same way.
    EXPECT_EQ(frame.BoundList(), &Client("XYZ").MutableDealLists().AllowedPartnersAndSettleCodes_);
    EXPECT_EQ(page->frmClientProhibitedPartnersAndSettleCodes->BoundList(),
              Client("XYZ").GetProhibitedPartnersAndSettleCodes_(0));
}

// The list is put in code order only when a row is selected after a
// rename moved a code; selecting rows of an ordered list keeps it as it is.
TEST_F(ClientsListsTest, ARenamedCodeTakesItsPlaceAtTheNextSelection)
{
    for (const char* code : {"AAA", "BBB", "CCC"})
        AddClient(code);
    Mount();
    vcl::TStringGrid& grid = *page->strGrdClients;
    Select("BBB");
    // Moving between rows in both directions gives the page the chance to reorder; the check below
    // shows that the list stays as it was.
    Select("AAA");
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Коды клиентов"), "AAA", "BBB", "CCC"}));
    // Row 1 is AAA. As ZZZ it belongs at the end, so the other codes move up by one.
    EditCell(grid, 0, 1, "ZZZ");
    Press(grid, VK_RETURN);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Коды клиентов"), "BBB", "CCC", "ZZZ"}));
    // The page and the grid must name the same client after the rows have moved. If one of them
    // kept an old row number, the details shown would belong to another code.
    EXPECT_EQ(page->CurrentClientCode(), "BBB");
    EXPECT_EQ(grid.Cells(0, grid.Row()), "BBB");
    Select("ZZZ");
    // ZZZ is found in row 3, behind BBB and CCC, and the caption follows its new code.
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(page->CurrentClientCode(), "ZZZ");
    EXPECT_EQ(page->lblClientInfoTitle->Caption(), Cp1251("Данные по клиенту с кодом: ZZZ"));
}

TEST_F(ClientsListsTest, CtrlSFindsAClientCodeAndSelectsItsRow)
{
    auto search = std::make_unique<TformSearching>(nullptr);
    // Creating the form makes it the one SearchingDialog returns, and it has to live until the
    // search is over. The test ends here if that fails, since the later steps need this dialog.
    ASSERT_EQ(SearchingDialog(), search.get());
    for (const char* code : {"AAA", "ABC", "XYZ"})
        AddClient(code);
    Mount();
    Select("AAA");
    vcl::TStringGrid& grid = *page->strGrdClients;
    // The key handler opens the search dialog and does not return until it closes, so it runs
    // inside RunModal, which is given the typing and the click as well.
    win32ui::testing::RunModal(
        [&]
        {
            WORD key = 'S';
            page->strGrdClientsKeyDown(&grid, key, vcl::ssCtrl);
            return INT_PTR(0);
        },
        {vcl::testing::TypeInto("edtValue", "XYZ"), vcl::testing::Click("bBtnSearch")});
    // With the title as row 0, the codes AAA, ABC and XYZ stand in rows 1 to 3. The search has to
    // move the page's current client along with the grid's row.
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(page->CurrentClientCode(), "XYZ");
}

} // namespace
} // namespace scrivel::testing
