// The securities lists of the clients page: instrument memos, the class
// check on leaving a panel, deleting rows and the read-only linked client.
#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "frames/EnumeratedColumnFrames.h"
#include "model/SectionRecords.h"

namespace scrivel::testing
{
namespace
{

// Works the securities lists of the clients page through its controls and compares the client's
// records in the model, and in places the section text, with what was done. AddRow puts rows
// straight into the model, so a test fills the lists first and then calls Mount and Select to
// bring them onto the page. After that an edit reaches the model when its control is left or its
// handler runs. The rounds of a table share one fixture, so what one round stored is still there
// in the next unless the test clears it.
class ClientsSubPagesTest : public ClientsPageTest
{
protected:
    static void AddRow(TOwnedList<TAllowedSecurity>& list, const char* classCode, const char* instruments = "")
    {
        auto row = std::make_unique<TAllowedSecurity>();
        row->classCode = classCode;
        row->list = instruments;
        list.push_back(std::move(row));
    }
};

TEST_F(ClientsSubPagesTest, AnInstrumentMemoIsStoredNormalised)
{
    AddClient("ABC");
    AddRow(Client().Security, "TQBR", "SBER");
    Mount();
    Select("ABC");
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    // Blanks, the line break and the repeated SBER go and the rest is sorted, so four typed names
    // become three. The list case has to stay last, because the section check after the loop reads
    // what it stored.
    const Case cases[] = {{"<all>", "<ALL>"}, {"GAZP, SBER,\r\nAFLT, SBER", "AFLT,GAZP,SBER"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        vcl::TMemo& memo = *page->memClientAllowedSecurity;
        memo.SetFocus();
        memo.SetText(c.typed);
        Leave(memo);
        EXPECT_EQ(Client().Security[0]->list, c.stored);
    }
    // The model joins the names with a bare comma, while the section puts a blank after each comma
    // and builds its key from the class code and _SECURITY.
    EXPECT_NE(Section("clABC").find("TQBR_SECURITY=AFLT, GAZP, SBER"), std::string::npos) << Section("clABC");
}

TEST_F(ClientsSubPagesTest, LeavingAPanelWithAnUnknownClassShowsItAndKeepsThePage)
{
    AddClient("ABC");
    AddRow(Client().RestSecurity, "TQBR");
    AddRow(Client().RestSecurity, "XXXX");
    AddRow(Client().RestrictOpen, "<ALL>");
    Mount();
    Select("ABC");
    // The sheet with the XXXX row is brought to the front and the messages are pumped before the
    // helper works on its grid.
    page->pcClientSomeSecurities->SetActivePage(page->tsClientRestSec);
    win32ui::testing::PumpMessages();
    ExpectUnknownClassToldOnlyWhenRestricted(*page->strGrdClientsRestrictOpenSec, *page->strGrdClientsRestSec,
                                             TClientsPage::kNode);
}

TEST_F(ClientsSubPagesTest, DeletingARowSelectsTheRowAboveOrTheFirst)
{
    AddClient("ABC");
    Mount();
    struct Case
    {
        int deleted;
        int selected;
        const char* left;
    };
    // Row 0 is the header, so data rows count from 1. Deleting row 3 selects row 2. Row 1 has no
    // data row above it, so the selection stays on 1, where SPBFUT has moved up.
    const Case cases[] = {{2, 1, "AAA|TQBR"}, {3, 2, "AAA|SPBFUT"}, {1, 1, "SPBFUT|TQBR"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.deleted);
        // The round before deleted one of the three rows, so the list is built anew and the page
        // filled from it again.
        Client().Security.clear();
        for (const char* code : {"AAA", "SPBFUT", "TQBR"})
            AddRow(Client().Security, code);
        Select("ABC");
        Mount();
        Select("ABC");
        vcl::TStringGrid& grid = *page->strGrdClientsAllowedSec;
        grid.FocusCell(0, c.deleted);
        // The answer is set up before the click, because the question comes up while the click is
        // still being handled.
        ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
        page->bBtnClientsAllowedSecDel->Click();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(grid.Row(), c.selected);
        std::string left;
        for (const auto& row : Client().Security)
            left += (left.empty() ? "" : "|") + row->classCode;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(grid.Cells(0, 0), Cp1251("Классы"));
        EXPECT_TRUE(page->SecurityChanged(0));
    }
}

TEST_F(ClientsSubPagesTest, ALinkedClientShowsTheTemplatesListsReadOnly)
{
    AddTemplate("T1", {"ABC"});
    TDEClient& templ = *model->FastTemplateGeneral->FindByCode("T1");
    // The row goes to the template and not to ABC, so ACC1 in the grid proves that the page reads
    // the template's list. An account code sits in the same classCode field as a class.
    AddRow(templ.TrdAcc, "ACC1");
    Mount();
    Select("ABC");
    EXPECT_EQ(page->strGrdClientsTrdAcc->Cells(0, 1), "ACC1");
    EXPECT_EQ(page->strGrdClientsTrdAcc->Cells(0, 0), Cp1251("Торговый счёт"));
    for (vcl::TPanel* panel : {page->pnlClientAllowedSec, page->pnlClientRestSec, page->pnlClientRestrictOpenSec,
                               page->pnlClientTrdAcc})
        EXPECT_FALSE(panel->Enabled()) << panel->Name();
    // The template has no allowed classes, and an empty list says so in the header cell in place
    // of the usual heading.
    EXPECT_EQ(page->strGrdClientsAllowedSec->Cells(0, 0), Cp1251("<нет классов>"));
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

TEST_F(ClientsSubPagesTest, MiddlePriceCombosStoreTheirKindsAndTheGridsTheirRows)
{
    AddClient("ABC");
    // B is there only to be selected in between, which makes the page load the combos of ABC
    // again.
    AddClient("B");
    Mount();
    Select("ABC");
    ASSERT_NE(page->frmMiddlePriceClientSecPriceLimit, nullptr);
    struct Case
    {
        const char* name;
        vcl::TComboBox* TClientsPage::*combo;
        int item;
        int stored;
    };
    // The item index is not always the stored kind: item 5 of the by-instrument combos stores 6,
    // while in the by-class combos 5 stays 5 and 6 stays 6.
    const Case cases[] = {
        {"by class", &TClientsPage::rGrpClientMiddle, 5, 5},
        {"by instrument, bid and offer", &TClientsPage::rGrpClientSecMiddle, 5, 6},
        {"credit by class", &TClientsPage::rGrpClientCreditMiddle, 6, 6},
        {"credit by instrument, bid and offer", &TClientsPage::rGrpClientCreditSecMiddle, 5, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcl::TComboBox& combo = *(page->*c.combo);
        combo.SetItemIndex(c.item);
        page->MiddleComboChange(&combo);
        TDEClient& client = Client();
        // The last branch takes whatever the first three did not match, so a further combo in the
        // table needs a branch of its own here.
        const int stored = c.combo == &TClientsPage::rGrpClientMiddle      ? client.GetPriceLimit_MIDDLE(0, -1)
                           : c.combo == &TClientsPage::rGrpClientSecMiddle ? client.GetSecPriceLimit_MIDDLE(0, -1)
                           : c.combo == &TClientsPage::rGrpClientCreditMiddle
                               ? client.PriceLimits().CreditPriceLimit_MIDDLE
                               : client.PriceLimits().CreditSecPriceLimit_MIDDLE;
        EXPECT_EQ(stored, c.stored);
        // Coming back to ABC checks the reverse step: a stored 6 has to show as item 5 again in a
        // by-instrument combo.
        Select("B");
        Select("ABC");
        EXPECT_EQ(combo.ItemIndex(), c.item);
    }
    // With one instrument row the kind is written.
    vcl::TStringGrid& grid = *page->frmMiddlePriceClientSecPriceLimit->strGrid;
    // The row count is raised before the header row is fixed, since a VCL grid needs more rows
    // than fixed ones.
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetCells(0, 1, "SBER");
    grid.SetCells(1, 1, "10");
    page->PriceFrameExit(page->frmMiddlePriceClientSecPriceLimit);
    ASSERT_EQ(Client().GetSecPriceLimit(0)->size(), 1u);
    // The kind written here is the 6 that the by-instrument case of the loop left in the model.
    EXPECT_NE(Section("clABC").find("SecPriceLimit_MIDDLE=BIDOFFER"), std::string::npos) << Section("clABC");
}

} // namespace
} // namespace scrivel::testing
