// The commission-currency grid, rebuilt from the grid only when every row
// passes, and the write-off frame that stores each edit at once.
#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "../GridFrameFixture.h"
#include "RecordLists.h"

namespace scrivel::testing
{
namespace
{

// Both frames are shown at once on one form. They work on tags and record through the pointers
// passed to SetDataAndRefill, so a test reads a frame's result straight from these members.
class CommissionCurrencyTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        currency->Show();
        writeOff->Show();
    }
    void Tag(const char* key, const char* value)
    {
        auto tag = std::make_unique<TBoardTag>();
        tag->key = key;
        tag->value = value;
        tags.push_back(std::move(tag));
    }
    // Flattens the list to text such as "EUR=C1, C2 USD=eqbr", so one comparison covers the count,
    // the order and the exact spelling.
    static std::string Tags(const TOwnedList<TBoardTag>& list)
    {
        return ListedText(list, [](const TBoardTag& t) -> std::string { return t.key + "=" + t.value; });
    }
    // Calls the Add handler directly; AnswerPrompt wraps that call because the prompt for the code
    // is answered while the handler runs.
    void AddWriteOff(const char* code)
    {
        AnswerPrompt([&] { writeOff->bBtnAddClick(writeOff->bBtnAdd); }, code);
    }

    FormControl<&TFrameTestForm::frmCommissionSettingsCurrency> currency{form};
    FormControl<&TFrameTestForm::frmGlobalCommissionWriteOffCurrency> writeOff{form};
    TOwnedList<TBoardTag> tags;
    TCommissionWriteOffRecord record;
};

TEST_F(CommissionCurrencyTest, AListedCurrencyIsToldAndNotAddedAgain)
{
    Tag("USD", "C1");
    currency->SetDataAndRefill(&tags, true, true, Node(1));
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование валюты: USD"));
    // Typed in lower case, the code still matches the stored "USD". Two rows are the title row and
    // the one old currency, so nothing was appended.
    AnswerPrompt([&] { currency->bBtnCommissionCurrencyAddClick(currency->bBtnCommissionCurrencyAdd); }, "usd");
    EXPECT_EQ(currency->strGrdCommissionCurrency->RowCount(), 2);
    EXPECT_EQ(Tags(tags), "USD=C1");
}

TEST_F(CommissionCurrencyTest, AClassInTwoRowsIsRefusedAndTheListStaysAsItWas)
{
    // The stored value differs from both grid rows below, so a refused ApplyGrid that had already
    // touched the list would show up in the comparison.
    Tag("EUR", "C2");
    currency->SetDataAndRefill(&tags, false, false, Node(1));
    vcl::TStringGrid& grid = *currency->strGrdCommissionCurrency;
    // C1 stands last in one list and first in the other, once after a comma with a space and once
    // after a bare comma. The clash is found only if the cells are split into trimmed codes.
    FillRows(grid, {{"EUR", "C1, C2"}, {"USD", "EQBR,C1"}});
    ExpectMessageBox(IDOK, "",
                     Cp1251("Код класса/группы C1 задан для нескольких валют. Не разрешается дублирование кода "
                            "класса/группы"));
    EXPECT_FALSE(currency->ApplyGrid());
    EXPECT_EQ(Tags(tags), "EUR=C2");
    // The second row holding the class is selected at its class cell, and the node given at
    // binding is selected in the tree.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
    // Classes only: an unknown entry is named as an invalid class code.
    grid.SetCells(1, 2, "ZZ");
    ExpectMessageBox(IDOK, "", Cp1251("Недопустимый код класса ZZ"));
    EXPECT_FALSE(currency->ApplyGrid());
    // The class is recognised whatever its case but stored as typed, so the list ends with "eqbr"
    // and not "EQBR".
    grid.SetCells(1, 2, "eqbr");
    EXPECT_TRUE(currency->ApplyGrid());
    EXPECT_EQ(Tags(tags), "EUR=C1, C2 USD=eqbr");
}

TEST_F(CommissionCurrencyTest, AllPassesOnceWhereItIsAllowed)
{
    currency->SetDataAndRefill(&tags, true, true, nullptr);
    vcl::TStringGrid& grid = *currency->strGrdCommissionCurrency;
    grid.SetRowCount(2);
    // The VCL wants fewer fixed rows than rows, so the row count is raised first.
    grid.SetFixedRows(1);
    grid.SetCells(0, 1, "USD");
    grid.SetCells(1, 1, "<all>");
    EXPECT_TRUE(currency->ApplyGrid());
    EXPECT_EQ(Tags(tags), "USD=<all>");
    // A second "<all>" clashes just as a repeated class code does.
    grid.SetRowCount(3);
    grid.SetCells(0, 2, "EUR");
    grid.SetCells(1, 2, "<all>");
    ExpectMessageBox(IDOK, "", Cp1251("Код класса/группы <all> задан для нескольких валют"));
    EXPECT_FALSE(currency->ApplyGrid());
    // Not allowed: "<ALL>" typed is no class (one the list held would stay
    // as read).
    tags.clear();
    currency->SetDataAndRefill(&tags, false, false, nullptr);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetCells(0, 1, "USD");
    grid.SetCells(1, 1, "<all>");
    ExpectMessageBox(IDOK, "", Cp1251("Недопустимый код класса <all>"));
    EXPECT_FALSE(currency->ApplyGrid());
}

TEST_F(CommissionCurrencyTest, ACurrencyAddedThreeTimesTakesTheThreeTypes)
{
    writeOff->SetDataAndRefill(&record, Node(1));
    // One currency may appear once for each type. The adds take types 0, 1 and 2 in turn, so the
    // three USD rows differ in their second column.
    for (int i = 0; i < 3; ++i)
    {
        AddWriteOff("usd");
        // The new row needs its classes before the next Add.
        writeOff->strGrid->SetCells(2, writeOff->strGrid->Row(), "C1");
        // Writing a cell from code does not raise the edit event in the VCL, so the handler is
        // called by hand to bring the classes into the record.
        writeOff->strGridSetEditText(writeOff->strGrid, 2, writeOff->strGrid->Row(), "C1");
    }
    EXPECT_EQ(Rows(*writeOff->strGrid),
              (std::vector<std::string>{Cp1251("[Валюта|Тип комиссии|Список классов и групп инструментов]"),
                                        Cp1251("USD|Суммарная|C1"), Cp1251("USD|ТС|C1"), Cp1251("USD|Брокерская|C1")}));
    // Focus starts on the last row, so ending on row 1 shows that the refused fourth add jumped to
    // the first USD row.
    writeOff->strGrid->FocusCell(0, 3);
    AddWriteOff("USD");
    EXPECT_EQ(record.items.size(), 3u);
    EXPECT_EQ(writeOff->strGrid->Row(), 1);
}

TEST_F(CommissionCurrencyTest, TwoRowsOfOneCurrencyAndTypeAreReportedWithTheLaterSelected)
{
    for (int i = 0; i < 2; ++i)
    {
        auto* item = new TDECommissionWriteOffCurrencyItem();
        item->code = "USD";
        item->kind = 1;
        // Only the classes differ. The clash lies in the pair of code and type, here "USD" with
        // type 1, whatever classes the rows list.
        item->currencies.Add(i == 0 ? "C1" : "C2");
        record.items.emplace_back(item);
    }
    writeOff->SetDataAndRefill(&record, Node(1));
    ExpectMessageBox(IDOK, "",
                     Cp1251("Сочетания значений кода валюты и типа комиссии должны быть уникальными.\rСочетание кода "
                            "валюты \"USD\" и типа комиссии \"ТС\" уже существует"));
    writeOff->FrameExit(writeOff);
    EXPECT_EQ(writeOff->strGrid->Row(), 2);
    EXPECT_EQ(writeOff->strGrid->Col(), 0);
    EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
    // The combo over the type cell chooses the type; placing it changes
    // no row.
    writeOff->strGrid->SetFocus();
    writeOff->strGrid->FocusCell(0, 1);
    writeOff->strGrid->FocusCell(1, 2);
    // Row 1 was passed on the way to the type cell of row 2; its stored code and type must come
    // through unchanged.
    EXPECT_EQ(record.items[0]->kind, 1);
    EXPECT_EQ(record.items[0]->code, "USD");
    ASSERT_TRUE(writeOff->CBoxCommType->Visible());
    EXPECT_EQ(writeOff->CBoxCommType->ItemIndex(), 1);
    // The item index equals the stored kind. Setting it is enough here to store type 2, rewrite
    // the cell and hide the combo.
    writeOff->CBoxCommType->SetItemIndex(2);
    EXPECT_EQ(record.items[1]->kind, 2);
    EXPECT_EQ(writeOff->strGrid->Cells(1, 2), Cp1251("Брокерская"));
    EXPECT_FALSE(writeOff->CBoxCommType->Visible());
}

} // namespace
} // namespace scrivel::testing
