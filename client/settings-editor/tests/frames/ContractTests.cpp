// The contract every grid frame follows, shown once on the reference-price
// frame: the empty state, Add, Escape, the Delete key beside an open editor,
// the decimal key, the row check on leaving a row, re-sorting.
#include <gtest/gtest.h>

#include <tuple>

#include "FrameFixture.h"
#include "GridFrameFixture.h"
#include "frames/EnumeratedColumnFrames.h"
#include "model/ListOrderings.h"
#include "vcl/ExtCtrls.h"

namespace scrivel::testing
{
namespace
{

// Names the frame by its member in the test form and the grid by its member in that frame; the
// frame and grid used in the tests come from these two.
class ContractTest : public GridFrameTest<FrameTest, &TFrameTestForm::frmReferencePrice, &TfrmReferencePrice::strGrid>
{
protected:
    void Add()
    {
        // Clicks the real button and then pumps, so that messages the click leaves in the queue
        // are handled before a test looks at the grid.
        win32ui::input::Click(frame->bBtnAdd->Handle());
        win32ui::testing::PumpMessages();
    }
    // The list of these prices (instrument, price, currency), the frame
    // filled from it.
    void FillPrices(TOwnedList<TReferencePrice>& list,
                    std::initializer_list<std::tuple<const char*, double, const char*>> prices)
    {
        // Appends to the list, so the grid shows just these prices only when the caller passes an
        // empty one.
        for (const auto& [instrument, price, currency] : prices)
            list.push_back(Price(instrument, price, currency));
        frame->Fill(&list);
    }
    static std::unique_ptr<TReferencePrice> Price(const char* instrument, double price, const char* currency)
    {
        auto record = std::make_unique<TReferencePrice>();
        record->instrument = instrument;
        record->price = price;
        // The currency column of this frame is kept in the record's kind.
        record->kind = currency;
        return record;
    }
};

TEST_F(ContractTest, AnEmptyListShowsTheUnfixedPlaceholderRowWithEditingOff)
{
    frame->Fill(nullptr);
    grid->SetFocus();
    win32ui::testing::PumpMessages();
    // In these row texts parentheses mark a first row that is not fixed and brackets a fixed title
    // row; the cells are joined by "|".
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{Cp1251("(<нет инструментов>||)")}));
    // Editing is off so that the placeholder text cannot be typed over as if it were an
    // instrument.
    EXPECT_EQ(grid->Options() & vcl::goEditing, 0u);
}

TEST_F(ContractTest, AddMakesTheTitleRowPutsZeroAndOpensTheKeyCell)
{
    frame->Fill(nullptr);
    Add();
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{Cp1251("[Инструмент|Цена|Валюта]"), "|0|"}));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_TRUE(grid->EditorMode());
    // The open editor is a window of its own, so the focus may rest on it or on the grid; either
    // will do.
    EXPECT_TRUE(grid->Focused() || grid->InplaceEditor()->Focused());
}

TEST_F(ContractTest, EscapeOnANewRowRemovesItWithoutAQuestion)
{
    frame->Fill(nullptr);
    Add();
    Press(*grid, VK_ESCAPE);
    // No message box was queued: one would have failed the test.
    EXPECT_EQ(grid->RowCount(), 1);
    // The row count alone would not show this: with the new row gone, the single row left must
    // also lose its fixed state, as in the empty grid.
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(ContractTest, DeleteAsksOnTheDefaultValueAndEditsOtherwise)
{
    TOwnedList<TReferencePrice> list;
    // GAZP with price 0 becomes row 1 and SBER with 12 row 2; the row counts of 3 below include
    // the title row.
    FillPrices(list, {{"GAZP", 0, "RUB"}, {"SBER", 12, "RUB"}});
    // An open editor on "12": Delete removes one character.
    Edit(*grid, 1, 2);
    // The caret goes to the front so that Delete takes the "1" of "12" and leaves "2".
    grid->InplaceEditor()->SetSelStart(0);
    Press(*grid, VK_DELETE);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(EditorText(*grid), "2");
    // On "0" it asks; No keeps the row, Yes deletes it.
    Edit(*grid, 1, 1);
    // Queued before the key press, because the box comes up while the key is being handled.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный инструмент?"));
    Press(*grid, VK_DELETE);
    EXPECT_EQ(grid->RowCount(), 3);
    // Opens the cell again so that the second Delete meets the same "0" in an open editor, with
    // the answer as the one difference.
    Edit(*grid, 1, 1);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный инструмент?"));
    Press(*grid, VK_DELETE);
    // SBER shows 2 and not 12: the character removed above was a real edit, and it outlived
    // leaving the cell and deleting the other row.
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{Cp1251("[Инструмент|Цена|Валюта]"), "SBER|2|RUB"}));
    // The last row gone, the single row keeps the titles, unfixed.
    grid->SetFocus();
    ExpectMessageBox(IDYES);
    // This time the row goes by the button, which asks as well.
    win32ui::input::Click(frame->bBtnDel->Handle());
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{Cp1251("(Инструмент|Цена|Валюта)")}));
}

TEST_F(ContractTest, TheDecimalKeysGiveTheSeparatorAndTheCurrencyStopsAtFour)
{
    frame->Fill(nullptr);
    Add();
    Type(*grid, "GAZP");
    Press(*grid, VK_RIGHT);
    Edit(*grid, 1, 1);
    // A new row starts with "0" in the price, which would otherwise mix with the typed text.
    grid->InplaceEditor()->SetText("");
    // The comma arrives as a point because the fixture sets the point as decimal separator.
    Type(*grid, "1,5");
    EXPECT_EQ(EditorText(*grid), "1.5");
    // Neither key gets in: the cell already has its one separator, and a letter is no part of a
    // price.
    Type(*grid, ".x");
    EXPECT_EQ(EditorText(*grid), "1.5");
    // A full currency cell takes no fifth key but Backspace still corrects.
    Edit(*grid, 2, 1);
    Type(*grid, "USDXY");
    EXPECT_EQ(EditorText(*grid), "USDX");
    Type(*grid, "\b");
    EXPECT_EQ(EditorText(*grid), "USD");
}

TEST_F(ContractTest, LeavingARowWithABadPriceIsRefusedWithTheCellOpen)
{
    TOwnedList<TReferencePrice> list;
    FillPrices(list, {{"GAZP", 1, "RUB"}, {"SBER", 2, "RUB"}});
    // Gives the frame a node it could select, so that the empty selection checked at the end means
    // something.
    frame->OptionNode = Node(1);
    Edit(*grid, 1, 1);
    // Set as text and not typed, since the key filter would refuse the second point and the row
    // check would never see a bad value.
    grid->InplaceEditor()->SetText("1.2.3");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение параметра: 1.2.3"));
    // Down would leave row 1, which starts the row check; the refusal shows as the selection
    // staying on the bad cell.
    Press(*grid, VK_DOWN);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->EditorMode());
    // The list-filled frame's checks leave the node to its main window.
    EXPECT_TRUE(SelectedNodes().empty());
}

TEST_F(ContractTest, ResortTableKeepsTheSelectedRecordSelected)
{
    TOwnedList<TReferencePrice> list;
    FillPrices(list, {{"AFLT", 1, "RUB"}, {"SBER", 2, "RUB"}});
    grid->FocusCell(0, 2);
    // GAZP is added at the end of the list but sorts between the other two, so SBER moves from row
    // 2 to row 3 and the selection must follow it.
    list.push_back(Price("GAZP", 3, "USD"));
    frame->ResortTable(list);
    EXPECT_EQ(Rows(*grid),
              (std::vector<std::string>{Cp1251("[Инструмент|Цена|Валюта]"), "AFLT|1|RUB", "GAZP|3|USD", "SBER|2|RUB"}));
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(ContractTest, ANotSetPriceShowsEmpty)
{
    TOwnedList<TReferencePrice> list;
    // A price of -1 means not set and gives an empty cell, whereas a price of 0 is shown as "0".
    FillPrices(list, {{"GAZP", -1, ""}});
    EXPECT_EQ(grid->Cells(1, 1), "");
}

TEST_F(ContractTest, TheTagFrameRefusesAFiveCharacterTag)
{
    TfrmTranoutTag* tags = form->frmTranoutTag;
    TOwnedList<TTranoutTag> list;
    auto tag = std::make_unique<TTranoutTag>();
    tag->code = "GAZP";
    tag->tag = "EQ";
    tag->currency = "RUB";
    list.push_back(std::move(tag));
    tags->Fill(&list);
    vcl::TStringGrid& g = *tags->strGrid;
    win32ui::input::Click(tags->bBtnAdd->Handle());
    win32ui::testing::PumpMessages();
    // The titles, GAZP and the new row. Asserted, because the cells written below rely on that row
    // being there.
    ASSERT_EQ(g.RowCount(), 3);
    g.SetCells(0, 1, "SBER");
    g.SetCells(1, 1, "ABCDE");
    g.SetFocus();
    // Starts in column 0 on purpose: when the check refuses the row, the selection must have moved
    // to column 1, where the long tag is.
    g.FocusCell(0, 1);
    ExpectMessageBox(IDOK, "", Cp1251("Слишком длинная строка: ABCDE"));
    Press(g, VK_DOWN);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

TEST_F(ContractTest, EnterClosesTheEditorAndMovesDownInItsColumn)
{
    TOwnedList<TReferencePrice> list;
    FillPrices(list, {{"AFLT", 1, "RUB"}, {"SBER", 2, "RUB"}});
    // Starts in column 1 and not 0, so that a jump back to the first column would show.
    Edit(*grid, 1, 1);
    Press(*grid, VK_RETURN);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    // Not past the last row.
    Edit(*grid, 1, 2);
    Press(*grid, VK_RETURN);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(ContractTest, EscapeOnANewTagRowAsksTheDeleteQuestion)
{
    TfrmTranoutTag* tags = form->frmTranoutTag;
    tags->Fill(nullptr);
    win32ui::input::Click(tags->bBtnAdd->Handle());
    win32ui::testing::PumpMessages();
    ASSERT_EQ(tags->strGrid->RowCount(), 2);
    // Unlike the price frame, which drops a new row silently, the tag frame asks first, so an
    // answer has to be waiting.
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный инструмент?"));
    Press(*tags->strGrid, VK_ESCAPE);
    EXPECT_EQ(Rows(*tags->strGrid), (std::vector<std::string>{Cp1251("(<нет инструментов>||)")}));
}

class InstanceTableTest : public FrameTest
{
};

TEST_F(InstanceTableTest, EveryInstanceIsMadeOfItsClassWithItsTexts)
{
    for (LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        // Walked once per language, with the frames made after the switch, as their captions and
        // radio texts are compared with texts the row gives for the current language.
        for (const TFrameInstance& row : FrameInstances())
        {
            SCOPED_TRACE(row.name);
            // Each frame is destroyed at the end of its pass, well before the form it was created
            // on.
            std::unique_ptr<TGridFrame> frame(CreateFrameInstance(row, form.get()));
            ASSERT_NE(frame, nullptr) << row.className << " is not registered";
            EXPECT_EQ(frame->Name(), row.name);
            // This class carries the row's tag on its price type combo, where it selects the set
            // of items, and not on the frame.
            if (auto* middle = dynamic_cast<TfrmMiddlePrice*>(frame.get()))
                EXPECT_EQ(middle->cBoxPriceType->Tag(), row.tag);
            else
                EXPECT_EQ(frame->Tag(), row.tag);
            EXPECT_EQ(frame->ClassKeys, row.classKeys);
            EXPECT_EQ(frame->AllAllowed, row.allAllowed);
            EXPECT_EQ(frame->GroupsAllowed, row.groupsAllowed);
            // The text is split at its first and last "|": "Cap|One|Two" would give the caption
            // "Cap" and the last item "Two", and a group of two items must end with it. Without a
            // "|", rfind gives npos, adding 1 wraps to 0, and the caption alone is compared.
            if (const AnsiString radio = row.RadioTexts(); !radio.empty())
            {
                const AnsiString caption = radio.substr(0, radio.find('|'));
                const AnsiString last = radio.substr(radio.rfind('|') + 1);
                bool found = false;
                for (int i = 0; i < frame->ComponentCount(); ++i)
                    if (auto* group = dynamic_cast<vcl::TRadioGroup*>(frame->Components(i)))
                        found = found || (group->Caption() == caption &&
                                          (radio.find('|') == AnsiString::npos ||
                                           (group->Items().Count() == 2 && group->Items().Strings(1) == last)));
                EXPECT_TRUE(found) << "radio texts " << radio;
            }
            if (row.Caption().empty())
                continue;
            // One match among the frame's controls is enough, whichever control shows the caption.
            bool shown = false;
            for (int i = 0; i < frame->ComponentCount(); ++i)
                if (auto* control = dynamic_cast<vcl::TControl*>(frame->Components(i)))
                    shown = shown || control->Caption() == row.Caption();
            EXPECT_TRUE(shown) << "caption " << row.Caption();
        }
    }
    EXPECT_EQ(FindFrameInstance("frmNoSuchFrame"), nullptr);
    ASSERT_NE(FindFrameInstance("frmTranoutTag"), nullptr);
    EXPECT_STREQ(FindFrameInstance("frmTranoutTag")->className, "TfrmTranoutTag");
}

} // namespace
} // namespace scrivel::testing
