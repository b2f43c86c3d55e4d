// The classes page mounted on the tests' form: the class memos, the
// one-column class grids and their rules, the stop-order filter and the
// classes-with-securities frames.
#include <gtest/gtest.h>

#include "../PagesFixture.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/lists/LimitKindFrames.h"

namespace scrivel::testing
{
namespace
{

// Drives a mounted classes page as a user would and checks what reaches the model. The fixture
// mounts and shows the page before every test. A typical test then sets model fields, calls
// FillClasses to carry them into the controls, edits a control, and moves the focus to edtOther so
// that the page takes the value. Messages are pumped after a focus move and before the model is
// read. ExpectMessageBox comes before the action that raises the box, with the answer to give.
class ClassesPageTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        Mount();
        ShowClasses();
    }
    // Clears first, so that nothing the list already held can appear among the rows a test
    // expects.
    static void Fill(vcl::TStringList& list, std::initializer_list<const char*> items)
    {
        list.Clear();
        for (const char* item : items)
            list.Add(item);
    }
};

TEST_F(ClassesPageTest, ClassGridRulesTakeTheRowsTheirOwnWay)
{
    struct Case
    {
        const char* name;
        TClassGridRule rule;
        std::vector<std::vector<std::string>> rows;
        bool taken;
        // The list's lines joined with "|"; "OLD" here means the list was not touched.
        const char* stored;
    };
    // Order is kept and nothing is sorted: C1 drops the blank cell of C2, blank, C1 and stores
    // "C2|C1", while C3 keeps it as the empty line between the two bars of "C2||C1".
    const Case cases[] = {
        {"C1 skips empty cells", TClassGridRule::C1, {{"C2"}, {"  "}, {"C1"}}, true, "C2|C1"},
        {"C1 refuses a repeat", TClassGridRule::C1, {{"SPBFUT"}, {"C1"}, {"SPBFUT"}}, false, "OLD"},
        {"C2 refuses a repeat", TClassGridRule::C2, {{"C1"}, {"C1"}}, false, "OLD"},
        {"C3 keeps an empty row", TClassGridRule::C3, {{"C2"}, {""}, {"C1"}}, true, "C2||C1"},
        {"C4 keeps an empty row", TClassGridRule::C4, {{""}, {"C1"}}, true, "|C1"},
        {"no rows", TClassGridRule::C3, {}, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcl::TStringList list;
        // The seed tells a refusal, which leaves "OLD", from a grid taken with no rows, which
        // replaces it with an empty list.
        list.Add("OLD");
        vcl::TStringGrid& grid = *form->grdRule;
        // The cases share one grid, so the rows left by the case before are cut back first.
        grid.SetRowCount(1);
        grid.SetFixedRows(0);
        SetRows(grid, c.rows);
        // The box names the value of the last row, which holds because the repeat stands last in
        // both refused cases; a case with the repeat elsewhere would need another text here.
        if (!c.taken)
            ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: ") + c.rows.back()[0]);
        EXPECT_EQ(TakeClassGrid(grid, list, c.rule), c.taken);
        EXPECT_EQ(Lines(list), c.stored);
        if (!c.taken)
        {
            // The title is row 0, so the last of three data rows is row 3: the later of the two
            // equal cells is selected, not the first.
            EXPECT_EQ(grid.Row(), static_cast<int>(c.rows.size()));
            EXPECT_TRUE(grid.EditorMode());
        }
        else if (c.rule == TClassGridRule::C3 && !c.rows.empty())
        {
            // Checked only for C3 with rows; the C3 case without rows is kept out by the condition
            // above.
            EXPECT_EQ(Rows(grid)[0], Cp1251("[Классы]"));
        }
    }
}

TEST_F(ClassesPageTest, TheProhibitedMarketSaleGridIsTakenWhenItsPanelIsLeft)
{
    // An assertion that stops the test, because the next line dereferences the pointer.
    ASSERT_NE(classes->pcClassesSomeGroup, nullptr);
    classes->pcClassesSomeGroup->SetActivePage(classes->tsProhibitMarketSellBoard);
    Fill(model->ProhibitMarketSellBoard, {"C1"});
    classes->FillClasses();
    vcl::TStringGrid& grid = *classes->strGrdProhibitMarketSellBoard;
    // The title reads "[Классы]" after a fill and "[Класс]" after the adds below, so it shows
    // whether the grid has been filled again since it was edited.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Классы]"), "C1"}));
    // A class added twice is refused when the panel is left.
    grid.SetFocus();
    // The host gives this class for each click on Add, so two clicks enter it twice. Add lets the
    // repeat in; the check waits until the panel is left.
    host->classChoice = "SPBFUT";
    classes->bBtnProhibitMarketSellBoardAdd->Click();
    classes->bBtnProhibitMarketSellBoardAdd->Click();
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Класс]"), "C1", "SPBFUT", "SPBFUT"}));
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: SPBFUT"));
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Lines(model->ProhibitMarketSellBoard), "C1");
    // Row 3 is the second SPBFUT (title 0, C1 1, SPBFUT 2 and 3). The refusal leaves it selected,
    // so Delete below needs no row chosen first.
    EXPECT_EQ(grid.Row(), 3);
    // One of them deleted, the list is taken and the page filled again.
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
    classes->bBtnProhibitMarketSellBoardDel->Click();
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Lines(model->ProhibitMarketSellBoard), "C1|SPBFUT");
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Классы]"), "C1", "SPBFUT"}));
}

TEST_F(ClassesPageTest, ClassMemosShowAndStoreTheirForms)
{
    struct Case
    {
        // A pointer to member lets one loop drive memos that are separate fields of the page.
        vcl::TMemo* TClassesPage::*memo;
        const char* typed;
        // A function rather than a field pointer, because some fields are plain text and others
        // are lists that must be joined.
        std::function<std::string(const TOptDealer&)> stored;
        const char* expected;
        const char* shownAfterFill;
    };
    // Text fields keep order and repeats: "B  A,", a line break and "B" give "B, A, B".
    // NegDealClasses sorts and drops the repeat, giving "A|B". CurrBoards stores "Z|X|X" as typed,
    // and only the refilled memo is sorted without repeats, one class a line.
    const Case cases[] = {
        {&TClassesPage::memMainMarginClasses, "B  A,\r\nB", [](const TOptDealer& m) { return m.MainMarginClasses; },
         "B, A, B", "B, A, B"},
        {&TClassesPage::memAuctionClasses, "<all>", [](const TOptDealer& m) { return m.AuctionClasses; }, "<ALL>",
         "<ALL>"},
        {&TClassesPage::memNegDealClasses, "B, A, B", [](const TOptDealer& m) { return Lines(m.NegDealClasses); },
         "A|B", "A, B"},
        {&TClassesPage::memQuantityNotInLotsClasses, "C2 C1",
         [](const TOptDealer& m) { return Lines(m.QuantityNotInLotsClasses); }, "C1|C2", "C1, C2"},
        {&TClassesPage::memCurrBoards, "Z,X\r\nX", [](const TOptDealer& m) { return Lines(m.CurrBoards); }, "Z|X|X",
         "X\r\nZ\r\n"},
    };
    // The memQuantityNotInLotsClasses case needs this, as its memo is disabled while limits are in
    // lots.
    model->LimitsInLots = false;
    classes->FillClasses();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        TypeAndLeave(*(classes->*c.memo), c.typed);
        EXPECT_EQ(c.stored(*model), c.expected);
        // Filled again so that the text compared comes from the model and not from what was typed.
        classes->FillClasses();
        EXPECT_EQ((classes->*c.memo)->Text(), c.shownAfterFill);
    }
    ExpectMessageBox(IDOK, "", Cp1251("Символ \";\" не может быть сохранён в настройках."));
    TypeAndLeave(*classes->memAuctionClasses, "C1;C2");
    // "<ALL>" is what the loop's AuctionClasses case stored, so the refused text has replaced
    // nothing.
    EXPECT_EQ(model->AuctionClasses, "<ALL>");
}

TEST_F(ClassesPageTest, TheUnitsPanelIsOnlyForLimitsNotInLots)
{
    // True comes first, so the second pass also proves that a fill enables a memo which an earlier
    // fill disabled.
    for (const bool inLots : {true, false})
    {
        model->LimitsInLots = inLots;
        classes->FillClasses();
        EXPECT_EQ(classes->memQuantityNotInLotsClasses->Enabled(), !inLots) << inLots;
    }
}

TEST_F(ClassesPageTest, TheStopOrderFilterIsAllClassesOrItsMemo)
{
    model->StopOrdersCalcLimitClassesFilter = "<ALL>";
    classes->FillClasses();
    EXPECT_TRUE(classes->cBoxStopOrdersCalcLimitClassesFilter->Checked());
    EXPECT_FALSE(classes->memStopOrdersCalcLimitClassesFilter->Enabled());
    // Unchecked and left with the memo still empty: an empty text.
    classes->cBoxStopOrdersCalcLimitClassesFilter->SetFocus();
    ClickOn(*classes->cBoxStopOrdersCalcLimitClassesFilter);
    EXPECT_TRUE(classes->memStopOrdersCalcLimitClassesFilter->Enabled());
    // The memo has not had the focus yet, so the filter is stored without a leave from the memo
    // itself.
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(model->StopOrdersCalcLimitClassesFilter, "");
    // Typed classes, normalised.
    classes->memStopOrdersCalcLimitClassesFilter->SetFocus();
    // Only the separators change: the order C2, C1 is kept, unlike in the class lists that are
    // sorted.
    classes->memStopOrdersCalcLimitClassesFilter->SetText("C2 C1");
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(model->StopOrdersCalcLimitClassesFilter, "C2, C1");
    // Checked again: the memo emptied and greyed, "<ALL>" stored.
    classes->cBoxStopOrdersCalcLimitClassesFilter->SetFocus();
    ClickOn(*classes->cBoxStopOrdersCalcLimitClassesFilter);
    EXPECT_EQ(classes->memStopOrdersCalcLimitClassesFilter->Text(), "");
    EXPECT_FALSE(classes->memStopOrdersCalcLimitClassesFilter->Enabled());
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(model->StopOrdersCalcLimitClassesFilter, "<ALL>");
}

TEST_F(ClassesPageTest, TheSpecialModeBoxStoresItsFlagAndEnablesItsMemo)
{
    // Written without a space after the comma on purpose: the normalised form would be "B, A", so
    // the two can be told apart below.
    model->SkipOnDefaultSettleCodeClasses = "B,A";
    classes->FillClasses();
    EXPECT_EQ(classes->memSkipOnDefaultSettleCodeClasses->Text(), "B,A");
    EXPECT_FALSE(classes->memSkipOnDefaultSettleCodeClasses->Enabled());
    ClickOn(*classes->cBoxSkipOnDefaultSettleCode);
    // The flag is stored by the click itself, while the memo's text waits until the memo is left.
    EXPECT_TRUE(model->SkipOnDefaultSettleCode);
    ASSERT_TRUE(classes->memSkipOnDefaultSettleCodeClasses->Enabled());
    // Passed through, the list stays as it was given; changed, it is
    // stored normalised.
    Leave(*classes->memSkipOnDefaultSettleCodeClasses);
    EXPECT_EQ(model->SkipOnDefaultSettleCodeClasses, "B,A");
    classes->memSkipOnDefaultSettleCodeClasses->SetText("B,A C");
    Leave(*classes->memSkipOnDefaultSettleCodeClasses);
    EXPECT_EQ(model->SkipOnDefaultSettleCodeClasses, "B, A, C");
}

TEST_F(ClassesPageTest, ShortSaleClassesAreEditedInTheirPairList)
{
    TfrmClassesWithAllSecurs* frame = classes->frmProhibitMarketSellBoardShort;
    ASSERT_NE(frame, nullptr);
    classes->pcClassesSomeGroup->SetActivePage(classes->tsProhibitMarketSellBoardShort);
    auto pair = std::make_unique<TBoardTag>();
    pair->key = "C1";
    pair->value = "<ALL>";
    // The list takes ownership and pair is null from here on, so later checks go through the
    // model.
    model->ProhibitMarketSellBoardShort.push_back(std::move(pair));
    classes->FillClasses();
    EXPECT_EQ(Rows(*frame->strGrdClasses), (std::vector<std::string>{Cp1251("[Класс]"), "C1"}));
    // Index 0 is the choice that stands for the "<ALL>" value of C1.
    EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 0);
    // An added class with no securities keeps the user on the classes node.
    host->classChoice = "C2";
    frame->bBtnClassAdd->Click();
    // The pair is in the model right after the click, with no leave needed, unlike the class grid
    // of the market sale panel.
    ASSERT_EQ(model->ProhibitMarketSellBoardShort.size(), 2u);
    EXPECT_EQ(model->ProhibitMarketSellBoardShort[1]->key, "C2");
    // Emptied so that the check below sees just the node selected by the refusal.
    SelectedNodes().clear();
    ExpectMessageBox(IDOK, "", Cp1251("Для класса C2 установлен пустой список бумаг"));
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(SelectedNodes(), std::vector<int>{3});
    // Securities typed for it are kept in the pair list.
    frame->memSecurs->SetFocus();
    frame->memSecurs->SetText("SBER");
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    // C2 is still the selected class, so the memo's text goes to the second pair and C1 keeps its
    // own.
    EXPECT_EQ(model->ProhibitMarketSellBoardShort[1]->value, "SBER");
    // Deleting asks the page's question for these frames.
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент?"));
    frame->bBtnClassDel->Click();
    ASSERT_EQ(model->ProhibitMarketSellBoardShort.size(), 1u);
    EXPECT_EQ(model->ProhibitMarketSellBoardShort[0]->key, "C1");
}

TEST_F(ClassesPageTest, SettleCodeLinksAreCheckedWhenTheirFrameIsLeft)
{
    ASSERT_NE(classes->frmSettleCodeToLimitKind, nullptr);
    classes->pcClassesSomeGroup->SetActivePage(classes->tsSettleCodeToLimitKind);
    vcl::TStringGrid& grid = *classes->frmSettleCodeToLimitKind->strGrid;
    grid.SetFocus();
    // The first two columns together form the key: both rows are T1, C1, so they clash although S1
    // and S2 differ.
    SetRows(grid, {{"T1", "C1", "S1"}, {"T1", "C1", "S2"}});
    SelectedNodes().clear();
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: T1, C1"));
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    // The refusal covers the whole grid: not even the first row is stored.
    EXPECT_TRUE(model->SettleCodeToLimitKind.empty());
    EXPECT_EQ(SelectedNodes(), std::vector<int>{3});
    // Column 1 of row 2, the second data row, turns its key into T1, C2 and so ends the clash.
    grid.SetCells(1, 2, "C2");
    // The focus goes back into the grid so that the next move is a leave again and repeats the
    // check.
    grid.SetFocus();
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(model->SettleCodeToLimitKind.size(), 2u);
    EXPECT_EQ(Lines(model->SettleCodeToLimitKind[1]->settleCodes), "S2");
}

TEST_F(ClassesPageTest, ThePageShowsBothBuildsTexts)
{
    EXPECT_EQ(classes->tsUseOpenFXRateClasses->Caption(), Cp1251("Классы, для кот. исп. вход. кросс-курс"));
    // Counts the tabs, so adding or removing one means changing this number.
    EXPECT_EQ(classes->pcClassesSomeGroup->PageCount(), 29);
    UseLanguage(kEnglish);
    // Mounted again after the switch, because the page from SetUp was built with the earlier
    // language's texts.
    Mount();
    EXPECT_EQ(classes->tsTransferBoard->Caption(), "Funds withdrawal classes");
    EXPECT_EQ(classes->lblAuctionClasses->Caption(), "Auction classes");
    EXPECT_EQ(classes->cBoxStopOrdersCalcLimitClassesFilter->Caption(),
              "Do not block funds for stop orders on all classes");
}

} // namespace
} // namespace scrivel::testing
