// The grids with an enumerated column and the flood-control record.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "frames/EnumeratedColumnFrames.h"

namespace scrivel::testing
{
namespace
{

class EnumeratedColumnTest : public FrameTest
{
protected:
    // Creates a frame from its row in the instance table, as the class the test names, and shows
    // it on the form. The form is passed at creation and as parent, and the tests never delete the
    // result.
    template <class Frame>
    Frame* Make(const char* instance)
    {
        const TFrameInstance* row = FindFrameInstance(instance);
        // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns
        // void.
        EXPECT_NE(row, nullptr);
        auto* frame = dynamic_cast<Frame*>(CreateFrameInstance(*row, form.get()));
        EXPECT_NE(frame, nullptr);
        frame->SetParent(form.get());
        frame->SetBounds(0, 0, 560, 260);
        frame->Show();
        win32ui::testing::PumpMessages();
        return frame;
    }
};

TEST_F(EnumeratedColumnTest, PriceTypesMapByTheCombosTag)
{
    auto* byClass = Make<TfrmMiddlePrice>("frmMiddlePricePriceLimit");
    // The add handler takes the key of the new row from here, so it must be set before the click.
    byClass->KeyToAdd = "C1";
    byClass->bBtnAddClick(byClass->bBtnAdd);
    vcl::TStringGrid& grid = *byClass->strGrid;
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Класс|Отклонение от цены, %|Тип отклонения]"), "C1|0|"}));
    // A limit of -1 (not set) holds 0 in the cell: "by default".
    SetCellInteger(grid, 2, 1, -1 + 1);
    // Moving to a cell of the type column is what brings up the combo.
    grid.FocusCell(2, 1);
    ASSERT_TRUE(byClass->cBoxPriceType->Visible());
    EXPECT_EQ(byClass->cBoxPriceType->Text(), Cp1251("по умолч."));
    // By instrument the theoretical price is left out: bid/offer is 7.
    auto* byInstrument = Make<TfrmMiddlePrice>("frmMiddlePriceSecPriceLimit");
    EXPECT_EQ(byInstrument->cBoxPriceType->Tag(), 1);
    EXPECT_EQ(byInstrument->cBoxPriceType->Items().Count(), 7);
    // Turns the frame to instrument keys, which changes the first title from class to instrument.
    byInstrument->ClassKeys = false;
    byInstrument->KeyToAdd = "SBER";
    byInstrument->bBtnAddClick(byInstrument->bBtnAdd);
    vcl::TStringGrid& sec = *byInstrument->strGrid;
    EXPECT_EQ(sec.Cells(0, 0), Cp1251("Инструмент"));
    sec.FocusCell(2, 1);
    ASSERT_TRUE(byInstrument->cBoxPriceType->Visible());
    // The last of the seven items. One value has no item under tag 1, so numbers after the gap
    // shift: 5 is still item 5, but 7 is item 6.
    byInstrument->cBoxPriceType->SetItemIndex(6);
    EXPECT_EQ(sec.Cells(2, 1), Cp1251("спрос/предл."));
    EXPECT_EQ(CellInteger(sec, 2, 1), 7);
    EXPECT_EQ(PriceTypeItemOfValue(7, 1), 6);
    EXPECT_EQ(PriceTypeItemOfValue(5, 1), 5);
}

TEST_F(EnumeratedColumnTest, TheCorrelationProgramComesFromTheComboOnly)
{
    auto* frame = Make<TfrmAddCorrelation>("frmAddCorrelation");
    frame->bBtnAddCorrelationAddClick(frame->bBtnAddCorrelationAdd);
    vcl::TStringGrid& grid = *frame->strGrdAddCorrelation;
    EXPECT_EQ(Rows(grid)[1], "||OPEN|0|0|0");
    // OPEN is stored as 1 and, further down, CLOSE as 0 although it is item 1 of the combo, so the
    // stored number is not the item index.
    EXPECT_EQ(CellInteger(grid, 2, 1), 1);
    grid.SetCells(0, 1, "SBER");
    grid.FocusCell(2, 1);
    ASSERT_TRUE(frame->cBoxAddCorrEdit->Visible());
    // The handler takes the key by reference and sets it to zero to swallow it, so typing cannot
    // change the text of this column.
    char key = 'x';
    frame->strGrdAddCorrelationKeyPress(&grid, key);
    EXPECT_EQ(key, '\0');
    frame->cBoxAddCorrEdit->SetItemIndex(1);
    EXPECT_EQ(grid.Cells(2, 1), "CLOSE");
    EXPECT_EQ(CellInteger(grid, 2, 1), 0);
}

TEST_F(EnumeratedColumnTest, TheFloodControlRowAndRecord)
{
    auto* clients = Make<TfrmFloodControlOnClients>("frmUserFloodControlOnClients");
    vcl::TStringGrid& grid = *clients->strGrid;
    // The click asks for the client code in a prompt, so it runs inside AnswerPrompt, which
    // supplies "CL7".
    AnswerPrompt([&] { clients->bBtnAddClick(clients->bBtnAdd); }, "CL7");
    EXPECT_EQ(Rows(grid)[1], Cp1251("CL7|0|0|0|Контролировать"));
    EXPECT_EQ(CellInteger(grid, 4, 1), 1);

    auto* orders = Make<TfrmFloodControlOrders>("frmGlobalFloodControlOrders");
    EXPECT_EQ(orders->grpFloodControl->Caption(), Cp1251("Общее ограничение на количество транзакций"));
    TFloodControl record;
    // An empty count reads as -1, a text that is no number as -2, and " 15 " as 15 despite its
    // spaces.
    for (const auto& [text, count] : {std::pair{"", -1}, std::pair{"12a", -2}, std::pair{" 15 ", 15}})
    {
        SCOPED_TRACE(text);
        orders->edtCount->SetText(text);
        orders->cBoxEnabled->SetItemIndex(1);
        orders->GetData(record);
        EXPECT_EQ(record.count, count);
        // The combo is set to on in every pass, yet the record is on just where the count is
        // usable.
        EXPECT_EQ(record.on, count >= 0);
    }
    // "12a" cannot be typed.
    orders->edtCount->SetText("");
    orders->edtCount->SetFocus();
    // Real key presses go through the filter of the box, which SetText above went round; the "a"
    // is dropped.
    win32ui::input::Type(orders->edtCount->Handle(), "12a");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(orders->edtCount->Text(), "12");
    // A count of -1 shows as an empty box, and the on flag is shown as given, though reading such
    // a box back would give off.
    orders->SetData(TFloodControl{-1, true});
    EXPECT_EQ(orders->edtCount->Text(), "");
    EXPECT_EQ(orders->cBoxEnabled->ItemIndex(), 1);
}

} // namespace
} // namespace scrivel::testing
