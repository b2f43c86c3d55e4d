// The currency replacement frame: a replacement under one main currency
// only, new main currencies at the top, the write-back when the check
// passes, the checked flag and the way back to the page's tree node.
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "../lists/DiscountFramesFixture.h"
#include "RecordLists.h"
#include "model/SectionIo.h"

namespace scrivel::testing
{
namespace
{

// Exercises a frame with two linked grids: the left one lists main currencies, and the right one
// shows the replacements of the selected one. A test builds records with Main, hands them over
// with Bind, edits through buttons, cells or keys, and reads the result back as one line with
// Text. Add and Delete change the records at once, while typed cells reach them when a click in
// the frame starts a check that passes. A failed check leaves the records alone, selects the
// page's tree node by the frame's tag and opens the faulty cell.
class AddMultiCurrencyTest : public DiscountFramesTest
{
protected:
    // The base SetUp runs before the frame is touched. The tag set here is the number that a
    // failed check is expected to leave in SelectedNodes.
    void SetUp() override
    {
        DiscountFramesTest::SetUp();
        frame->SetInstanceTag(17);
    }
    // Appends a record at the end of the list and shows nothing: the grids learn of it through
    // Bind. The order of the pairs is the order of the rows, so the first replacement stands in
    // row 1.
    void Main(const char* code, std::initializer_list<std::pair<const char*, double>> replacements)
    {
        auto record = std::make_unique<TCurrencyDiscontList>();
        record->mainCurrency = code;
        for (const auto& [currency, rate] : replacements)
        {
            auto item = std::make_unique<TCurrencyDiscont>();
            item->currency = currency;
            item->rate = rate;
            record->rates.push_back(std::move(item));
        }
        list.push_back(std::move(record));
    }
    // The frame gets the address of the list and not a copy, so its changes show in Text() without
    // another step. Filling the main grid fills the replacements of the first currency too.
    void Bind()
    {
        frame->CurrencyList = &list;
        frame->FillCurrencyDiscontsMain();
    }
    // "USD:CNY=1,HKD=0.5 EUR:" for the list.
    std::string Text() const
    {
        return ListedText(list,
                          [](const TCurrencyDiscontList& record) -> std::string
                          {
                              return record.mainCurrency + ":" +
                                     ListedText(
                                         record.rates,
                                         [](const auto& rate) -> std::string
                                         { return rate.currency + "=" + NumberText(rate.rate); },
                                         ",");
                          });
    }

    TCurrencyDiscontLists list;
    // These members are built before SetUp runs, so they hold on to frames and look the control up
    // from there.
    FormControl<&TDiscountFramesTestForm::frmCurrencyDiscount> frame{frames};
    FormControl<&TDiscountFramesTestForm::frmCurrencyDiscount, &TfrmAddMultiCurrency::strGrdCurrencyMain> main{frames};
    FormControl<&TDiscountFramesTestForm::frmCurrencyDiscount, &TfrmAddMultiCurrency::strGrdCurrencyDisconts> rates{
        frames};
};

TEST_F(AddMultiCurrencyTest, WithoutMainCurrencyTheReplacementsAreOffAndTellSo)
{
    Bind();
    EXPECT_EQ(frame->LabelAddMultiCurrency->Caption(), Cp1251("Замена валюты"));
    EXPECT_EQ(Rows(*main), (std::vector<std::string>{Cp1251("(<нет валют>)")}));
    EXPECT_EQ(Rows(*rates), (std::vector<std::string>{Cp1251("(<нет валют>|)")}));
    EXPECT_FALSE(rates->Enabled());
    EXPECT_FALSE(frame->bBtnCurrencyDiscontAdd->Enabled());
    EXPECT_FALSE(frame->bBtnCurrencyDiscontDel->Enabled());
    ExpectMessageBox(IDOK, "", Cp1251("Основная валюта = <нет валют>"));
    // The button is disabled, so the test calls its handler directly. The handler still has to
    // refuse on its own, because there is no record to put a replacement into.
    frame->bBtnCurrencyDiscontAddClick(frame->bBtnCurrencyDiscontAdd);
}

TEST_F(AddMultiCurrencyTest, ANewMainCurrencyGoesToTheTopAndARepeatedOneIsSelected)
{
    Main("USD", {{"CNY", 1}});
    Main("EUR", {});
    Bind();
    EXPECT_EQ(Rows(*main), (std::vector<std::string>{Cp1251("[Основная валюта]"), "USD", "EUR"}));
    EXPECT_EQ(Rows(*rates), (std::vector<std::string>{Cp1251("[Доп. валюта|Дисконт]"), "CNY|1"}));
    // GBP enters at the front with no replacements. USD moves to row 2, which is where the refused
    // repeat below finds it.
    AddThroughPrompt(*frame->bBtnCurrencyMainAdd, "GBP");
    EXPECT_EQ(Text(), "GBP: USD:CNY=1 EUR:");
    EXPECT_EQ(main->Row(), 1);
    EXPECT_EQ(Rows(*rates), (std::vector<std::string>{Cp1251("(<нет валют>|)")}));
    // An empty right grid is enabled as long as a main currency is selected, unlike in the test
    // above, where there was none.
    EXPECT_TRUE(rates->Enabled());
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: USD"));
    AddThroughPrompt(*frame->bBtnCurrencyMainAdd, "USD");
    EXPECT_EQ(Text(), "GBP: USD:CNY=1 EUR:");
    EXPECT_EQ(main->Row(), 2);
    EXPECT_EQ(Rows(*rates).back(), "CNY|1");
}

TEST_F(AddMultiCurrencyTest, AReplacementStandsUnderOneMainCurrencyOnly)
{
    Main("USD", {{"HKD", 0.5}, {"CNY", 1}});
    Main("EUR", {});
    Bind();
    main->SetFocus();
    // EUR is selected, so the search for a repeat has to look beyond the currency shown to find
    // CNY under USD.
    ASSERT_TRUE(main->FocusCell(0, 2));
    // The pair being added is named first and the one already there second. The frame then selects
    // the existing pair: USD in row 1, CNY in row 2.
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: [EUR - CNY], [USD - CNY]"));
    AddThroughPrompt(*frame->bBtnCurrencyDiscontAdd, "CNY");
    EXPECT_EQ(Text(), "USD:HKD=0.5,CNY=1 EUR:");
    EXPECT_EQ(main->Row(), 1);
    EXPECT_EQ(rates->Row(), 2);
    EXPECT_EQ(rates->Cells(0, 2), "CNY");
    // A new one goes to the top of the shown main currency's list.
    AddThroughPrompt(*frame->bBtnCurrencyDiscontAdd, "JPY");
    EXPECT_EQ(Text(), "USD:JPY=1,HKD=0.5,CNY=1 EUR:");
}

// Each edit makes one fault in fresh records. Typing HKD over CNY in row 2, for instance, gives
// USD two HKD rows, and the second of them is reported.
TEST_F(AddMultiCurrencyTest, TheCheckRefusesBadDiscountsAndRepeatsAndGoesBackToThePage)
{
    struct Case
    {
        const char* name;
        int tag;
        std::function<void(vcl::TStringGrid& main, vcl::TStringGrid& rates)> edit;
        const char* message;
        bool inMain; // the grid the user is brought back to
        int row;
    };
    const Case cases[] = {
        {"a discount that is no number", 17, [](auto&, auto& r) { r.SetCells(1, 2, "abc"); },
         "Неверное значение параметра: abc", false, 2},
        {"a main currency twice", 7, [](auto& m, auto&) { m.SetCells(0, 2, "USD"); }, "Повторение значения: USD", true,
         2},
        {"a replacement of another main currency", 12, [](auto&, auto& r) { r.SetCells(0, 1, "AED"); },
         "Повторение значения: [USD - AED], [EUR - AED]", false, 1},
        {"a replacement twice as typed", 17, [](auto&, auto& r) { r.SetCells(0, 2, "HKD"); },
         "Повторение значения: [USD - HKD], [USD - HKD]", false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.clear();
        Main("USD", {{"HKD", 0.5}, {"CNY", 1}});
        Main("EUR", {{"AED", 2}});
        frame->SetInstanceTag(c.tag);
        Bind();
        const std::string before = Text();
        c.edit(*main, *rates);
        // Cells set from code do not count as an edit, so the handler is called to mark the frame
        // as changed. Without it the click below would check nothing.
        frame->strGrdCurrencyDiscontsSetEditText(rates, 0, 1, "");
        // Nodes selected in earlier cases would otherwise mix with the one expected here.
        SelectedNodes().clear();
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        ClickOn(*rates);
        EXPECT_FALSE(frame->CheckPassed());
        // The check runs before the first write, so a bad row does not leave half of the edits in
        // the records.
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(SelectedNodes(), std::vector<int>{c.tag});
        vcl::TStringGrid& back = c.inMain ? *main : *rates;
        EXPECT_EQ(back.Row(), c.row);
        EXPECT_TRUE(back.EditorMode());
        // The main grid's selection stays until the check passes.
        EXPECT_FALSE(main->FocusCell(0, c.inMain ? 1 : 2));
        Leave();
    }
}

TEST_F(AddMultiCurrencyTest, AnEmptiedDiscountIsOneAndAnUneditedFrameIsNotCheckedTwice)
{
    Main("USD", {{"HKD", 0.5}});
    Main("EUR", {{"AED", 2}});
    Bind();
    Edit(*rates, 1, 1);
    // An empty discount counts as 1 and is no error, unlike "abc" above.
    rates->InplaceEditor()->SetText("");
    ClickOn(*rates);
    EXPECT_TRUE(frame->CheckPassed());
    EXPECT_EQ(Text(), "USD:HKD=1 EUR:AED=2");
    // A cell changed behind the frame's back: the second click checks
    // nothing and writes nothing.
    rates->SetEditorMode(false);
    rates->SetCells(0, 1, "XXX");
    ClickOn(*rates);
    EXPECT_EQ(Text(), "USD:HKD=1 EUR:AED=2");
    // An edit makes the next click check again.
    frame->strGrdCurrencyDiscontsSetEditText(rates, 0, 1, "XXX");
    ClickOn(*main);
    EXPECT_EQ(Text(), "USD:XXX=1 EUR:AED=2");
    // A move in the main grid shows that currency's replacements.
    ASSERT_TRUE(main->FocusCell(0, 2));
    EXPECT_EQ(Rows(*rates).back(), "AED|2");
}

TEST_F(AddMultiCurrencyTest, DeleteAsksAndTakesTheRecordAway)
{
    Main("USD", {{"HKD", 0.5}, {"CNY", 1}});
    Main("EUR", {{"AED", 2}});
    Bind();
    rates->SetFocus();
    // Row 2 is CNY, and the question has to name it together with its main currency.
    rates->FocusCell(0, 2);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данное соответствие: USD - CNY?"));
    frame->bBtnCurrencyDiscontDelClick(frame->bBtnCurrencyDiscontDel);
    EXPECT_EQ(Text(), "USD:HKD=0.5 EUR:AED=2");
    // The title and HKD are left.
    EXPECT_EQ(Rows(*rates).size(), 2u);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данную валюту? [USD]"));
    frame->bBtnCurrencyMainDelClick(frame->bBtnCurrencyMainDel);
    EXPECT_EQ(Text(), "EUR:AED=2");
    // Deleting USD takes its replacements along and selects EUR, so the right grid must show AED
    // at once.
    EXPECT_EQ(Rows(*rates).back(), "AED|2");
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данную валюту? [EUR]"));
    frame->bBtnCurrencyMainDelClick(frame->bBtnCurrencyMainDel);
    EXPECT_EQ(Text(), "");
    // With the last main currency gone the frame is back in the state of an empty list.
    EXPECT_FALSE(rates->Enabled());
}

TEST_F(AddMultiCurrencyTest, EscapeOnAnEmptiedCodeTakesItsRecordAway)
{
    Main("USD", {{"HKD", 0.5}, {"CNY", 1}});
    Main("EUR", {{"AED", 2}});
    Bind();
    // A replacement: the rows below keep writing into their own records.
    Edit(*rates, 0, 1);
    rates->InplaceEditor()->SetText("");
    Press(*rates, VK_ESCAPE);
    EXPECT_EQ(Text(), "USD:CNY=1 EUR:AED=2");
    // CNY has moved up to row 1. A row still tied to the deleted HKD record would lose the 3 or
    // write it elsewhere, but it has to turn CNY=1 into CNY=3.
    rates->SetCells(1, 1, "3");
    frame->strGrdCurrencyDiscontsSetEditText(rates, 1, 1, "3");
    ClickOn(*rates);
    EXPECT_EQ(Text(), "USD:CNY=3 EUR:AED=2");
    // The shown main currency: the right grid follows the one left.
    Edit(*main, 0, 1);
    main->InplaceEditor()->SetText("");
    Press(*main, VK_ESCAPE);
    EXPECT_EQ(Text(), "EUR:AED=2");
    EXPECT_EQ(Rows(*rates).back(), "AED|2");
    // A further check must not bring USD back from rows that are no longer shown.
    ClickOn(*rates);
    EXPECT_TRUE(frame->CheckPassed());
    EXPECT_EQ(Text(), "EUR:AED=2");
}

} // namespace
} // namespace scrivel::testing
