// The order-volume page on the editing window: the firm-wide maximum order
// value, the base period of its hard and soft variants, the position limits
// and the non-competitive bid share; what the host is handed is read back.
#include "VolumePagesFixture.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/TableWith3Cols.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "text/DealerEditorDefs.h"
#include "pages/limits/OrdersVolumePage.h"

namespace scrivel::testing
{
namespace
{

// Drives the order-volume page inside an editing-window session and compares the model, the
// controls and the written settings with a table of cases. Library gives the settings lines a case
// starts from, expected message boxes are queued before the session opens, and a look then types
// into the page and leaves its edits. The model is checked inside the session; the written
// settings are checked after it, through host->saved or ReadBack.
class OrdersVolumePage : public VolumePagesTest
{
protected:
    // Resolves the page from the window passed in, so the fixture holds no page pointer that could
    // outlive a session.
    TOrdersVolumePage& Page(TformDealerEditor& w) { return PageOn<TOrdersVolumePage>(w.tabOrdersVolume); }
    // A session as Session holds it, its look run on the page's node with
    // the page.
    bool OnPage(const std::function<void(TformDealerEditor&, TOrdersVolumePage&)>& look, bool accept = true)
    {
        // Passes on the result of Session, so a test that goes on to read the saved text can stop
        // with ASSERT_TRUE when the session did not end as expected.
        return Session(
            [&](TformDealerEditor& w)
            {
                // The node is selected before the page is fetched and the look runs, so the look
                // finds the page already chosen and filled.
                w.SelectNode(TOrdersVolumePage::kNode);
                look(w, Page(w));
            },
            accept);
    }
};

// The maximum order value typed (or pasted) and left: what the model holds,
// what the page shows after it is chosen again, and what the file keeps.
struct MaxValueCase
{
    const char* name;
    const char* text;
    const char* message; // UTF-8, none for nullptr
    // -1 stands for no maximum. It differs from 0, which is a maximum in its own right and is
    // written to the file.
    double stored;
    const char* shownValue;
    const char* shownCurrency;
    const char* line; // the GENERAL line written, "" for none
};

// Each case starts from 1000 RUB. A refused text shows as 1000 still in the model, on the page and
// in the file, while an accepted one replaces it.
TEST_F(OrdersVolumePage, TheMaximumOrderValueIsStoredNotSetOrRefused)
{
    // In the empty case the value becomes -1 while the model keeps RUB as its currency. The page
    // nevertheless shows both edits blank when chosen again, and no OrderMaxValue line is written.
    const MaxValueCase cases[] = {
        {"empty", "", nullptr, -1.0, "", "", ""},
        {"a number", "2500.5", nullptr, 2500.5, "2500.5", "RUB", "OrderMaxValue=2500.5, RUB"},
        {"zero with the currency", "0", nullptr, 0.0, "0", "RUB", "OrderMaxValue=0, RUB"},
        {"not a number", "1.2.3", "Недопустимый формат максимального объема сделки", 1000.0, "1000", "RUB",
         "OrderMaxValue=1000, RUB"},
    };
    for (const MaxValueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The messages are compared as a whole list after the session, so those of the previous
        // case have to go first.
        win32ui::ClearMessageBoxLog();
        Library({"[GENERAL]", "OrderMaxValue=1000, RUB"});
        // The answer is queued before the session because the box comes up inside it, while
        // PutAndLeave takes the focus away.
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        ASSERT_TRUE(OnPage(
            [&](TformDealerEditor& w, TOrdersVolumePage& page)
            {
                EXPECT_EQ(page.edtOrderMaxValue->Text(), "1000");
                EXPECT_EQ(page.edtOrderMaxValueCurr->Text(), "RUB");
                PutAndLeave(w, *page.edtOrderMaxValue, c.text);
                EXPECT_DOUBLE_EQ(w.OptDealer()->OrderMaxValue, c.stored);
                EXPECT_EQ(w.OptDealer()->OrderMaxValueCurrency, "RUB") << "the currency is kept";
                if (c.message != nullptr)
                {
                    // Refused: the edit keeps the focus until its text reads.
                    EXPECT_TRUE(page.edtOrderMaxValue->Focused());
                    // A readable text has to be back before the node is selected again, or leaving
                    // the edit would be refused a second time. 1000 is also what the model still
                    // holds, so this changes nothing.
                    page.edtOrderMaxValue->SetText("1000");
                }
                // Choosing the node again refills the edits from the model, so the texts below are
                // not simply what was typed.
                w.SelectNode(TOrdersVolumePage::kNode);
                EXPECT_EQ(page.edtOrderMaxValue->Text(), c.shownValue);
                EXPECT_EQ(page.edtOrderMaxValueCurr->Text(), c.shownCurrency);
            }));
        EXPECT_EQ(Messages(), c.message ? Expected({c.message}) : std::vector<std::string>{});
        const std::string& saved = host->saved["W1"];
        // The line end belongs to the search so that the currency is matched to its last
        // character. A case without a line checks instead that the key is absent altogether.
        if (*c.line)
            EXPECT_NE(saved.find(std::string(c.line) + "\r\n"), std::string::npos) << saved;
        else
            EXPECT_EQ(saved.find("OrderMaxValue="), std::string::npos) << saved;
    }
}

// A 0 is a maximum of its own, with or without its currency: a file's 0 is
// shown and kept through a visit, a 0 typed is stored, and a 0 whose
// currency is emptied stays a maximum of 0.
struct ZeroMaxCase
{
    const char* name;
    const char* general; // the GENERAL line of the file, "" for none
    // Chooses which of the two edits receives text; it has no effect in the cases where text is
    // nullptr.
    bool currencyEdit;   // else the value edit
    const char* text;    // put in and left; nullptr for none
    const char* shownValue;
    const char* shownCurrency;
    const char* line; // the GENERAL line written, "" for none
};

// Guards the difference between 0 and not set: neither a visit to the edits nor an emptied
// currency may turn a maximum of 0 into none.
TEST_F(OrdersVolumePage, AZeroMaximumIsKeptWithOrWithoutItsCurrency)
{
    // The separator goes with the currency: "OrderMaxValue=0, USD" with its currency emptied is
    // written as "OrderMaxValue=0", and "OrderMaxValue=0" given EUR becomes "OrderMaxValue=0,
    // EUR". The last case shows that a visit does not invent a 0 where the file had no maximum.
    const ZeroMaxCase cases[] = {
        {"a file's 0 visited", "OrderMaxValue=0", false, nullptr, "0", "", "OrderMaxValue=0"},
        {"a file's 0 with its currency visited", "OrderMaxValue=0, USD", false, nullptr, "0", "USD",
         "OrderMaxValue=0, USD"},
        {"a file's 0 left as it is", "OrderMaxValue=0", false, "0", "0", "", "OrderMaxValue=0"},
        {"a 0 typed without a currency", "OrderMaxValue=1000", false, "0", "0", "", "OrderMaxValue=0"},
        {"a 0 that loses its currency", "OrderMaxValue=0, USD", true, "", "0", "", "OrderMaxValue=0"},
        {"a 0 that gains a currency", "OrderMaxValue=0", true, "EUR", "0", "EUR", "OrderMaxValue=0, EUR"},
        {"no maximum visited", "", false, nullptr, "", "", ""},
    };
    for (const ZeroMaxCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        win32ui::ClearMessageBoxLog();
        // A case without a maximum leaves the line out of the file instead of handing over an
        // empty one.
        if (*c.general)
            Library({"[GENERAL]", c.general});
        else
            Library({"[GENERAL]"});
        ASSERT_TRUE(OnPage(
            [&](TformDealerEditor& w, TOrdersVolumePage& page)
            {
                if (c.text != nullptr)
                    PutAndLeave(w, c.currencyEdit ? *page.edtOrderMaxValueCurr : *page.edtOrderMaxValue, c.text);
                // Each edit entered and left as it shows.
                Focus(*page.edtOrderMaxValue);
                // Moving on to the currency edit is what leaves the value edit, and Away then
                // leaves the currency edit, so the leaving code of both has run on unchanged text.
                Focus(*page.edtOrderMaxValueCurr);
                Away(w);
                w.SelectNode(TOrdersVolumePage::kNode);
                EXPECT_EQ(page.edtOrderMaxValue->Text(), c.shownValue);
                EXPECT_EQ(page.edtOrderMaxValueCurr->Text(), c.shownCurrency);
                Away(w);
            }));
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        const std::string& saved = host->saved["W1"];
        // The line breaks on both sides matter here: "OrderMaxValue=0" alone would also be found
        // inside "OrderMaxValue=0, USD", and a currency that was wrongly kept would pass.
        if (*c.line)
            EXPECT_NE(saved.find("\r\n" + std::string(c.line) + "\r\n"), std::string::npos) << saved;
        else
            EXPECT_EQ(saved.find("OrderMaxValue="), std::string::npos) << saved;
    }
}

TEST_F(OrdersVolumePage, KeysThatCannotFormTheValueOrTheCurrencyBeepAndChangeNothing)
{
    Library({"[GENERAL]"});
    OnPage(
        [&](TformDealerEditor& w, TOrdersVolumePage& page)
        {
            page.edtOrderMaxValue->SetText("");
            // The first comma becomes the decimal point. The letter, the semicolon and the second
            // comma are refused, the last because the text already has its separator, which leaves
            // 12.5.
            TypeKeys(*page.edtOrderMaxValue, "12a;,5,");
            EXPECT_EQ(page.edtOrderMaxValue->Text(), "12.5");
            page.edtOrderMaxValueCurr->SetText("");
            // Letters are raised to upper case as they are typed; the semicolon and the digit are
            // refused.
            TypeKeys(*page.edtOrderMaxValueCurr, "us;d1");
            EXPECT_EQ(page.edtOrderMaxValueCurr->Text(), "USD");
            page.edtRestOrdVolumeByAvgTurnoverBasePeriod->SetText("");
            TypeKeys(*page.edtRestOrdVolumeByAvgTurnoverBasePeriod, "-3;.0"); // days: no separator
            EXPECT_EQ(page.edtRestOrdVolumeByAvgTurnoverBasePeriod->Text(), "30");
            // Three refused keys in the value (a, the semicolon, the second comma), two in the
            // currency (the semicolon, 1) and three in the period (the minus, the semicolon, the
            // point) make 8.
            EXPECT_EQ(win32ui::BeepLog().size(), 8u);
            // The model is read after the focus has left the edits, since that is when a typed
            // text is stored.
            Away(w);
            EXPECT_DOUBLE_EQ(w.OptDealer()->OrderMaxValue, 12.5);
            EXPECT_EQ(w.OptDealer()->OrderMaxValueCurrency, "USD");
            // The first argument selects the variant: 0 is the hard one, 1 the soft one.
            EXPECT_EQ(w.OptDealer()->GetBasePeriod(0, -1), 30);
        });
    const auto back = ReadBack();
    EXPECT_DOUBLE_EQ(back->OrderMaxValue, 12.5);
    EXPECT_EQ(back->OrderMaxValueCurrency, "USD");
    EXPECT_EQ(back->GetBasePeriod(0, -1), 30);
}

// The base period typed on the hard or the soft node: the variant of the
// node changes, the other stays.
struct BasePeriodCase
{
    const char* name;
    // 27 is the hard node and 33 the soft one; both show the same page and the same edit.
    int node;
    const char* text;
    const char* message;
    int hard;
    int soft;
};

// A reported period is not necessarily a rejected one. Zero brings up the message and is stored
// all the same, while a text that is no whole number leaves the model as it was.
TEST_F(OrdersVolumePage, TheBasePeriodOfTheNodesVariantIsStoredAndOneBelowOneIsReported)
{
    // The file starts with 5 for hard and 7 for soft. "9" on node 33 gives 5 and 9, "0" on node 27
    // gives 0 and 7 with the message, and an empty text stores 0 silently.
    const BasePeriodCase cases[] = {
        {"hard, positive", 27, "9", nullptr, 9, 7},
        {"soft, positive", 33, "9", nullptr, 5, 9},
        {"hard, zero", 27, "0", "Допускаются лишь положительные значения базового периода!", 0, 7},
        {"soft, zero", 33, "0", "Допускаются лишь положительные значения базового периода!", 5, 0},
        {"soft, empty", 33, "", nullptr, 5, 0},
        {"hard, not a whole number", 27, "12x", "Недопустимый формат базового периода!", 5, 7},
    };
    for (const BasePeriodCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        win32ui::ClearMessageBoxLog();
        // The two variants start with different periods, so a value shown from or written to the
        // wrong one is noticed.
        Library({"[GENERAL]", "CheckSoftRestrictions=1", "[RestOrdVolumeByAvgTurnover]", "BasePeriod=5",
                 "[Soft_RestOrdVolumeByAvgTurnover]", "BasePeriod=7"});
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        // Session is called directly because OnPage selects a fixed node, while here the node
        // comes from the case.
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(c.node);
                TOrdersVolumePage& page = Page(w);
                EXPECT_EQ(page.edtRestOrdVolumeByAvgTurnoverBasePeriod->Text(), c.node == 27 ? "5" : "7");
                PutAndLeave(w, *page.edtRestOrdVolumeByAvgTurnoverBasePeriod, c.text);
                EXPECT_EQ(w.OptDealer()->GetBasePeriod(0, -1), c.hard);
                EXPECT_EQ(w.OptDealer()->GetBasePeriod(1, -1), c.soft);
                if (c.message != nullptr)
                {
                    // The edit keeps the focus; what it shows next is what
                    // the model holds, so that the session can end.
                    EXPECT_TRUE(page.edtRestOrdVolumeByAvgTurnoverBasePeriod->Focused());
                    // After "0" the model holds 0, and the edit is emptied, since an empty text is
                    // accepted without a message while "0" would be reported again. After "12x"
                    // the model still holds 5, so "5" is put back.
                    const int held = w.OptDealer()->GetBasePeriod(c.node == 27 ? 0 : 1, -1);
                    page.edtRestOrdVolumeByAvgTurnoverBasePeriod->SetText(held >= 1 ? std::to_string(held) : "");
                }
            }));
        EXPECT_EQ(Messages(), c.message ? Expected({c.message}) : std::vector<std::string>{});
        // The file is read once and both variants are checked, so a change that spills into the
        // other section is caught.
        const auto back = ReadBack();
        EXPECT_EQ(back->GetBasePeriod(0, -1), c.hard);
        EXPECT_EQ(back->GetBasePeriod(1, -1), c.soft);
    }
}

TEST_F(OrdersVolumePage, TheSoftNodeShowsOnlyTheTurnoverAndSettlementCurrencyRestrictions)
{
    Library({"[GENERAL]", "CheckSoftRestrictions=1", "OrderMaxValue=1000, RUB"});
    // This test looks at controls and changes no setting, so it passes false for accept and reads
    // nothing saved afterwards.
    Session(
        [&](TformDealerEditor& w)
        {
            // The soft node comes first, so the visit to the hard node also proves that what was
            // hidden is shown again.
            for (const int node : {33, 27})
            {
                SCOPED_TRACE(node);
                w.SelectNode(node);
                const bool hard = node == 27;
                TOrdersVolumePage& page = Page(w);
                EXPECT_EQ(w.pageOptions->ActivePage(), w.tabOrdersVolume);
                EXPECT_EQ(w.OrdersVolumeSoftMode(), hard ? 0 : 1);
                // The controls have different classes, and a braced list in a range-for needs one
                // element type, hence the casts to the common base.
                for (vcl::TControl* control :
                     {static_cast<vcl::TControl*>(page.Label145), static_cast<vcl::TControl*>(page.edtOrderMaxValue),
                      static_cast<vcl::TControl*>(page.Label315),
                      static_cast<vcl::TControl*>(page.edtOrderMaxValueCurr),
                      static_cast<vcl::TControl*>(page.pnlOrderMaxValue),
                      static_cast<vcl::TControl*>(page.frmMaxPositionLimit)})
                    EXPECT_EQ(control->Visible(), hard) << control->Name();
                EXPECT_EQ(page.tsOtherRestrictions->TabVisible(), hard);
                EXPECT_TRUE(page.pnlRestOrdVolumeByAvgTurnover->Visible());
                // The turnover panel is visible in both variants but moves: its left edge is at 8
                // on the hard node and at 4 on the soft one.
                EXPECT_EQ(page.pnlRestOrdVolumeByAvgTurnover->Left(), hard ? 8 : 4);
                EXPECT_EQ(page.pcVolumeRestrictions->ActivePage(), page.tsVolumeRestrictions);
                // Stops the look before the frame is dereferenced below. ASSERT leaves the lambda,
                // not the whole test.
                ASSERT_NE(page.frmGlobalRestrictMaximumOrderValueForSettlementCurrency, nullptr);
                // The frame has to be bound to the list of the node's own variant, index 0 for
                // hard and 1 for soft; bound to the other, it would edit the wrong restrictions.
                EXPECT_EQ(page.frmGlobalRestrictMaximumOrderValueForSettlementCurrency->List(),
                          w.OptDealer()->RestrictMaxValueForSettlementCurrency.Ref(hard ? 0 : 1, nullptr));
                EXPECT_EQ(page.frmGlobalRestrictMaximumOrderValueForSettlementCurrency->OptionNode,
                          w.treeOptions->Items().Item(node));
            }
        },
        false);
}

TEST_F(OrdersVolumePage, TheEnglishBuildSaysItsOwnMessages)
{
    // The language is set before the session, so that the window's captions and its messages both
    // come up in English.
    SetBuildLanguage(kEnglish);
    vcl::SetTextLanguage(kEnglish);
    Library({"[GENERAL]", "[MaxPositionLimit]", "LKOH=10,20"});
    // The boxes are queued in the order the steps below cause them: the value, the base period,
    // then the repeated instrument.
    for (const char* text :
         {"Inadmissible format for maximum trade volume", "Inadmissible base period! Allowable only positive values!",
          "Limits already exist for these instruments: \"SBER\""})
        ExpectMessageBox(IDOK, "", text);
    OnPage(
        [&](TformDealerEditor& w, TOrdersVolumePage& page)
        {
            EXPECT_EQ(page.Label145->Caption(), "Order volume limit:");
            EXPECT_EQ(page.tsOtherRestrictions->Caption(), "Other restrictions");
            PutAndLeave(w, *page.edtOrderMaxValue, "1..2");
            // An empty text is accepted silently, so the focus can move on to the next edit
            // without a second message. The base period below is emptied for the same reason.
            page.edtOrderMaxValue->SetText("");
            PutAndLeave(w, *page.edtRestOrdVolumeByAvgTurnoverBasePeriod, "0");
            page.edtRestOrdVolumeByAvgTurnoverBasePeriod->SetText("");
            page.pcVolumeRestrictions->SetActivePage(page.tsOtherRestrictions);
            vcl::TStringGrid& grid = *page.frmMaxPositionLimit->strGrid;
            Focus(grid);
            // Two rows for SBER are a repeat, which is refused when Away takes the focus from the
            // grid.
            SetRows(grid, {{"SBER", "1", ""}, {"SBER", "2", ""}});
            Away(w);
            EXPECT_EQ(grid.Cells(0, 0), "Instruments");
            grid.SetEditorMode(false);
            // The grid goes back to the model's rows; with the repeated ones still in it, closing
            // the session could bring up a fourth message.
            page.frmMaxPositionLimit->Fill(&w.OptDealer()->MaxPositionLimit);
        });
    EXPECT_EQ(Messages().size(), 3u);
}

// Position-limit rows when the frame is left: refused with the message (the
// model as it was, the node selected again) or taken over.
struct PositionCase
{
    const char* name;
    // The cells of a row are the instruments, the long limit and the short limit.
    std::vector<std::vector<std::string>> rows;
    const char* message;
    // The records kept: "instruments|long|short".
    std::vector<std::string> kept;
};

// Turns the records into text in list order, so a comparison covers the sorting as well as the
// values. A limit left blank appears as -1: SBER with only a short limit of 50 reads "SBER|-1|50".
std::vector<std::string> Limits(const TOwnedList<TMaxPositionLimit>& list)
{
    std::vector<std::string> rows;
    for (const auto& item : list)
        rows.push_back(JoinStringsWith(item->instruments, ",") + "|" + std::to_string(item->longLimit) + "|" +
                       std::to_string(item->shortLimit));
    return rows;
}

// The grid is taken over as a whole or not at all: one faulty row keeps the former LKOH record,
// and accepted rows replace it.
TEST_F(OrdersVolumePage, PositionLimitsAreTakenOverOnlyWithoutRepeatsAndWithWholeLimits)
{
    // The repeat is looked for inside the cells too: "GAZP,SBER" clashes with the row for SBER
    // above it. Accepted data is put in order on both levels, so SBER and GAZP rows come back as
    // GAZP, SBER, and a pasted "SBER;GAZP" becomes "GAZP,SBER".
    const PositionCase cases[] = {
        {"an instrument in two rows",
         {{"SBER", "100", ""}, {"GAZP,SBER", "", "5"}},
         "Ограничения на данные инструменты уже существуют: \"SBER\"",
         {"LKOH|10|20"}},
        {"a blank long limit", {{"SBER", "", "50"}, {"GAZP", "7", ""}}, nullptr, {"GAZP|7|-1", "SBER|-1|50"}},
        {"an empty instrument cell", {{"", "5", ""}}, "Допускаются только непустые значения!", {"LKOH|10|20"}},
        {"a long limit that is no whole number",
         {{"SBER", "1.5", ""}},
         "Некорректное значение ограничения длинной позиции 1.5",
         {"LKOH|10|20"}},
        {"a short limit that is no whole number",
         {{"SBER", "", "x"}},
         "Некорректное значение ограничения короткой позиции x",
         {"LKOH|10|20"}},
        {"a pasted semicolon", {{"SBER;GAZP", "3", "4"}}, nullptr, {"GAZP,SBER|3|4"}},
    };
    for (const PositionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        win32ui::ClearMessageBoxLog();
        Library({"[GENERAL]", "[MaxPositionLimit]", "LKOH=10,20"});
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        ASSERT_TRUE(OnPage(
            [&](TformDealerEditor& w, TOrdersVolumePage& page)
            {
                page.pcVolumeRestrictions->SetActivePage(page.tsOtherRestrictions);
                vcl::TStringGrid& grid = *page.frmMaxPositionLimit->strGrid;
                // The grid needs the focus before Away can take it from there, and it is that
                // leaving which collects the rows.
                Focus(grid);
                SetRows(grid, c.rows);
                Away(w);
                EXPECT_EQ(Limits(w.OptDealer()->MaxPositionLimit), c.kept);
                EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), TOrdersVolumePage::kNode);
                if (c.message != nullptr)
                {
                    // While a cell is edited the focus may be on the in-place editor, which is a
                    // control of its own, so either one counts as the grid having kept it.
                    EXPECT_TRUE(grid.Focused() || grid.InplaceEditor()->Focused());
                    EXPECT_TRUE(grid.EditorMode());
                    EXPECT_EQ(grid.Cells(0, 1), Cp1251(c.rows[0][0].c_str())) << "the rows stay as typed";
                    // The user gives up: the grid shows the model again.
                    grid.SetEditorMode(false);
                    // Without this the refused rows would still be in the grid when the session
                    // ends and would be refused again.
                    page.frmMaxPositionLimit->Fill(&w.OptDealer()->MaxPositionLimit);
                }
            }));
        EXPECT_EQ(Messages(), c.message ? Expected({c.message}) : std::vector<std::string>{});
        EXPECT_EQ(Limits(ReadBack()->MaxPositionLimit), c.kept);
    }
}

TEST_F(OrdersVolumePage, NonCompetitiveBidsTakeTheirClassFromThePickerAndTheExclusionsAsASortedList)
{
    Library({"[GENERAL]"});
    // What the class picker will answer; the Add button takes the class of the new row from it.
    host->classChoice = "TQBR";
    OnPage(
        [&](TformDealerEditor& w, TOrdersVolumePage& page)
        {
            page.pcVolumeRestrictions->SetActivePage(page.tsOtherRestrictions);
            TfrmTableWith3Cols& frame = *page.frmNonCompBidShareRestriction;
            ClickOn(*frame.bBtnAdd);
            vcl::TStringGrid& grid = *frame.sGrid;
            ASSERT_EQ(grid.RowCount(), 2);
            EXPECT_EQ(grid.Cells(0, 0), Cp1251("Класс"));
            EXPECT_EQ(grid.Cells(1, 0), Cp1251("Инструменты"));
            EXPECT_EQ(grid.Cells(2, 0), Cp1251("Ограничение, %"));
            EXPECT_EQ(grid.Cells(0, 1), "TQBR");
            // The class cannot be typed; the instruments and the share can.
            grid.FocusCell(0, 1);
            grid.SetEditorMode(true);
            // A key in the class column ends the editing instead of changing the cell, so TQBR
            // stays.
            TypeKeys(grid, "X");
            EXPECT_FALSE(grid.EditorMode());
            EXPECT_EQ(grid.Cells(0, 1), "TQBR");
            grid.FocusCell(1, 1);
            grid.SetEditorMode(true);
            // The semicolon and the comma in a row end up as one separator, and the codes are
            // sorted, so the file gives back "GAZP,SBER".
            TypeKeys(grid, "SBER;,GAZP");
            grid.SetEditorMode(false);
            grid.FocusCell(2, 1);
            grid.SetEditorMode(true);
            // The letter is dropped, leaving 25.
            TypeKeys(grid, "2a5");
            grid.SetEditorMode(false);
            // The exclusions are split at either separator, freed of repeats and sorted: "B2; A1,
            // B2" is read back as "A1, B2".
            PutAndLeave(w, *page.memNonCompBidShareRestriction, "B2; A1, B2");
        });
    const auto back = ReadBack();
    // The row is taken by index below, so the test has to stop here if none was written.
    ASSERT_EQ(back->NonCompBidShareRestriction.size(), 1u);
    const TThreeStringsStruct& row = *back->NonCompBidShareRestriction[0];
    EXPECT_EQ(row.first, "TQBR");
    EXPECT_EQ(row.second, "GAZP,SBER");
    EXPECT_EQ(row.third, "25");
    EXPECT_EQ(back->NonCompBidShareRestrictionText, "A1, B2");
}

} // namespace
} // namespace scrivel::testing
